/*
 * Builds the name one character at a time; a title of control characters alone gives an empty
 * name.
 */
#include "files/TitleFileName.h"

QString fileNameFromTitle(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name += QLatin1Char('_');
        else if (c.category() != QChar::Other_Control)
            name += c;
    }
    return name;
}
