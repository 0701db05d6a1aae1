/*
 * Walks the parts from left to right and lists a folder only when the part is not there as
 * spelled; each name found leads to the folder searched for the next.
 */
#include "files/CaseInsensitivePath.h"

#include <QDir>
#include <QStringList>

QString caseInsensitivePath(const QString &base, const QString &relative)
{
    QString path = base;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // Empty parts are skipped, so "/a//b" gives "a" and "b".
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString found = part;
        // With an empty base the first part is looked up in the current folder, but no "./" enters
        // the result.
        const QDir folder(path.isEmpty() ? QStringLiteral(".") : path);
        if (!folder.exists(part)) {
            const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        path += found;
        if (i + 1 < parts.size())
            path += QLatin1Char('/');
    }
    return path;
}
