/*
 * Builds export file names from a form's caption, with the extension chosen by the file format.
 */
#include "stddev/ListeDosyaAdlari.h"

#include "files/TitleFileName.h"
#include "text/Karakter.h"

QString ListeExcelDosyaAdi(const QString &caption, const QDate &day, int number, bool xls)
{
    // Only the caption is cut, so the date and number survive a long one; it also stays outside
    // the arg() chain, leaving a "%1" in it untouched.
    return ilkKarakterler(fileNameFromTitle(caption), 25) + QStringLiteral("_%1_%2_%3%4")
                                                     .arg(day.year())
                                                     .arg(day.month())
                                                     .arg(day.day())
                                                     .arg(number) +
           tableFileExtension(xls ? TableFileFormat::SpreadsheetMl : TableFileFormat::Xlsx);
}

QString ListeDosyaAdi(const QString &caption, TableFileFormat format)
{
    return fileNameFromTitle(caption) + tableFileExtension(format);
}
