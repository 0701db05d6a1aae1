/*
 * Turns a title into a sheet name by filtering its characters one by one, then cutting and
 * trimming as the naming rule asks.
 */
#include "export/SheetName.h"

QString sheetNameOf(const QString &title, SheetNaming naming, const QString &fallback)
{
    static const QString kUnusable = QStringLiteral("[]:*?/\\");
    static const QString kUnusableInFileTitles = QStringLiteral(",()\"'");
    QString name;
    for (const QChar c : title) {
        if (!kUnusable.contains(c) && !(naming == SheetNaming::FileTitle && kUnusableInFileTitles.contains(c)))
            name += c;
        else if (naming == SheetNaming::Replaced)
            name += QLatin1Char('_');
    }
    switch (naming) {
    case SheetNaming::Replaced:
        // Trimmed after the cut, since cutting can leave a blank at the end.
        name = name.left(kLongestSheetName).trimmed();
        break;
    case SheetNaming::Dropped:
        name = name.trimmed().left(kLongestSheetName).trimmed();
        break;
    case SheetNaming::FileTitle:
        name = name.left(kLongestSheetName - 1);
        break;
    }
    // Under FileTitle a title of blanks is not empty and does not give way to the fallback.
    return name.isEmpty() ? fallback : name;
}
