/*
 * Turns a dataset into a styled worksheet or a CSV text and writes it to disk. On the workbook
 * path the data passes from the dataset to an ExportTable, then to a Worksheet, gets its heading
 * rows and perhaps a ledger or trial-balance layout, and is saved last. The layouts overwrite
 * cells and formats the table placement has set, so they have to run after it. They find their
 * rows from the row count R: data in rows 6 to R+5, sums in row R+6. The CSV path skips the
 * worksheet and encodes the table's text directly.
 */
#include "sdm/ExcelExport.h"

#include "db/DataSet.h"
#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/SheetName.h"
#include "export/SheetTable.h"
#include "export/Worksheet.h"
#include "export/XlsxFile.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/EFCreateError.h"
#include "sdm/Messages.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/UygulamaBileseni.h"
#include "text/CodePage.h"
#include "text/Formats.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <cmath>

namespace {

using Range = Worksheet::Range;

// These two rows belong together, and the layouts also build on them with fixed offsets (R+5,
// R+6). With R = 3 the data takes rows 6 to 8 and the sums row 9; moving the title row means
// changing all of these places.
constexpr int kTitleRow = 5;
constexpr int kDataRow = 6;
constexpr int kNavy = 0x000080;
const QString kUrunAdi = QStringLiteral("Corvana");

bool isOne(const QString &value)
{
    return value == QLatin1String("1");
}

// The program's date and time patterns in the workbook's codes.
QString workbookDateFormat()
{
    // Only the month letter differs in case between the two notations: "dd.MM.yyyy" becomes
    // "dd.mm.yyyy".
    return QString(Formatlar().kisaTarih).replace(QLatin1Char('M'), QLatin1Char('m'));
}

QString workbookTimeFormat()
{
    return QString(Formatlar().uzunSaat).replace(QLatin1Char('H'), QLatin1Char('h'));
}

// A date pattern as the Turkish settings write it ("gg.aa.yyyy": gün, ay, yıl) in the
// workbook's codes; a pattern already in those codes stays as it is.
QString workbookDateCodes(const QString &pattern)
{
    QString out;
    // Text between double quotes is literal in a number format, so its letters are copied
    // unchanged. Outside quotes "gg.aa.yyyy" becomes "dd.mm.yyyy".
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && (c == QLatin1Char('g') || c == QLatin1Char('G')))
            out += QLatin1Char('d');
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            out += QLatin1Char('m');
        else
            out += c;
    }
    return out;
}

// The suite's look of exported tables. Without the background colours (start-up setting
// "Excelde Background Renkleri Kullan") the fills are white and the white texts black.
SheetTableStyles suiteStyles()
{
    SheetTableStyles styles;
    styles.title.bold = true;
    styles.title.fontColour = 0xFFFFFF;
    styles.title.fill = 0x004080;
    styles.title.border = CellStyle::Border::Thin;
    styles.data.fontSize = 8;
    styles.data.fill = 0xFFFFCC;
    styles.data.border = CellStyle::Border::Thin;
    styles.summary.fontSize = 11;
    styles.summary.bold = true;
    styles.summary.fontColour = 0xFFFFFF;
    styles.summary.fill = 0x800040;
    styles.summary.wrap = true;
    styles.summary.border = CellStyle::Border::Double;
    // Fill and font colour have to change together: the title and sum texts are white and would
    // vanish on a white fill.
    if (!ExcelArkaPlanRenkleri) {
        for (CellStyle *style : {&styles.title, &styles.data, &styles.summary}) {
            style->fill = 0xFFFFFF;
            style->fontColour = -1;
        }
    }
    styles.dateFormat = workbookDateFormat();
    styles.timeFormat = workbookTimeFormat();
    styles.dateTimeFormat = styles.dateFormat + QLatin1Char(' ') + styles.timeFormat;
    return styles;
}

// Rows 1 to 3 of an exported sheet; N is the column of the date, the time and the title's
// right-hand end.
void sayfaBasligiYaz(Worksheet &sheet, int N, const QString &title)
{
    // The clamp keeps the column within A to ZZ, so a table without columns still gets a valid
    // heading cell.
    const int last = qBound(1, N, 702);
    const int z = 26;
    sheet.setValue(1, 1, kUrunAdi);
    sheet.setValue(2, 1, OtelAdi);
    CellStyle right;
    right.align = CellStyle::Align::Right;
    right.numberFormat = workbookDateFormat();
    sheet.setStyle(1, last, right);
    sheet.setValue(1, last, QDate::currentDate());
    right.numberFormat = workbookTimeFormat();
    sheet.setStyle(2, last, right);
    // Counting whole seconds from midnight drops the milliseconds: 14:05:09.730 is stored as
    // 14:05:09.
    sheet.setValue(2, last, QTime(0, 0).addSecs(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    // The font ranges of the heading run to column Z whatever the table's width, while the
    // centring and the merge of row 3 end at its last column.
    sheet.format({1, 1, 2, z}, [](CellStyle &s) { s.fontSize = 8; });
    sheet.format({3, 1, 3, last}, [](CellStyle &s) { s.align = CellStyle::Align::Centre; });
    sheet.merge({3, 1, 3, last});
    sheet.setValue(3, 1, title.trimmed());
    sheet.format({3, 1, 3, z}, [](CellStyle &s) {
        s.fontSize = 14;
        s.fontColour = kNavy;
    });
}

// The one naming rule for files: ExceleAktar uses the result for the sheet and the CSV file, and
// `kaydet` derives it again from the raw title for the workbook file.
QString dosyaAdi(const QString &title)
{
    return sheetNameOf(title, SheetNaming::FileTitle, kUrunAdi);
}

// A sheet of the suite's look holding the table under its column titles, with the sums.
Worksheet tabloSayfasi(const ExportTable &table, const QString &name)
{
    Worksheet sheet;
    sheet.name = name;
    placeTable(sheet, table, kTitleRow, suiteStyles(), true);
    return sheet;
}

// Writes the workbook into the export folder under the title and, when it is to be seen,
// opens it on the desktop. Returns the file.
QString kaydet(const QString &title, const Worksheet &sheet, bool visible)
{
    // The file name is joined straight onto the folder, so the folder text has to end with a
    // separator.
    const QString path = ExportKlasoruGetir() + dosyaAdi(title) + QStringLiteral(".xlsx");
    QString error;
    int cut = 0;
    if (!writeXlsxFile(path, {&sheet}, &error, &cut))
        throw EFCreateError(path, error);
    // 32767 characters is Excel's limit for one cell. Shortened texts do not fail the export; the
    // workbook is already written when the user is told.
    if (cut > 0)
        MesajVerFmt(QStringLiteral("%d hücrenin metni 32767 karakterden uzun olduğu için kısaltıldı."),
                    {QString::number(cut)});
    if (visible)
        MasaustundeAc(path);
    return path;
}

// A cell whose content is not a number counts as 0, so a blank amount leaves the running balance
// as it was.
double sayi(const Worksheet &sheet, int row, int column)
{
    return sheet.value(row, column).toDouble();
}

} // namespace

// Letters count from 1 with no zero digit, hence the two subtractions. For 52, 51 / 26 - 1 = 0
// gives "A" and 51 % 26 = 25 gives "Z", so "AZ"; 53 gives "BA".
QString ExcelKolonHarfi(int n)
{
    n = qBound(1, n, 702);
    if (n <= 26)
        return QString(QChar(u'A' + (n - 1)));
    return QString(QChar(u'A' + (n - 1) / 26 - 1)) + QChar(u'A' + (n - 1) % 26);
}

QString ExcelTemizBaslik(const QString &title)
{
    return sheetNameOf(title, SheetNaming::FileTitle);
}

// The sign goes into the letter and the amount is printed positive, without thousands separators:
// with a decimal comma, -1250.5 becomes "1250,50 (A)".
QString MuavinBakiyeMetni(double x)
{
    const auto text = [](double amount) {
        return QString::number(amount, 'f', 2).replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    };
    if (x > 0)
        return text(x) + QStringLiteral(" (B)");
    if (x < 0)
        return text(-x) + QStringLiteral(" (A)");
    return text(0) + QStringLiteral(" (-)");
}

// Expects a sheet already filled from row 6 in the ledger's column order, because every column is
// addressed by its fixed number. The formats run to row R+10, which takes in the sums row and four
// rows below it.
void MuavinExcelBicimle(Worksheet &sheet, int R)
{
    const int n = R + 10;
    const QString sayiFormati = PCParamGetir(QStringLiteral("Excele Aktarım"), QStringLiteral("Sayı Formatı"),
                                             QStringLiteral("#,##0.00"));
    // The stored pattern may use the Turkish letters, which a workbook would not read as day and
    // month, so it is converted first.
    const QString tarihFormati = workbookDateCodes(
        PCParamGetir(QStringLiteral("Excele Aktarım"), QStringLiteral("Tarih Formatı"), QStringLiteral("gg.aa.yyyy")));
    const auto numberFormat = [&sheet, n](int first, int last, const QString &format) {
        sheet.format({kDataRow, first, n, last}, [&format](CellStyle &s) { s.numberFormat = format; });
    };
    numberFormat(5, 5, tarihFormati);
    numberFormat(8, 10, sayiFormati);
    numberFormat(11, 13, sayiFormati);
    numberFormat(15, 17, sayiFormati);
    sheet.setColumnWidth(8, 15);

    // Debit, credit and the balance column of each group: local currency, foreign, quantity.
    const int groups[3][3] = {{8, 9, 10}, {11, 12, 13}, {15, 16, 17}};
    for (const auto &group : groups) {
        // The sums start afresh for each group, so local currency, foreign currency and quantity
        // never mix. A debit of 100 followed by a credit of 150 writes "100,00 (B)" and then
        // "50,00 (A)".
        double debit = 0;
        double credit = 0;
        for (int r = kDataRow; r <= R + 5; ++r) {
            debit += sayi(sheet, r, group[0]);
            credit += sayi(sheet, r, group[1]);
            sheet.setValue(r, group[2], MuavinBakiyeMetni(debit - credit));
        }
        // The sums row gets the closing balance in place of a column total, since adding up
        // running balances would mean nothing. With no data rows this is row 6 and reads "0,00
        // (-)".
        sheet.setValue(R + 6, group[2], MuavinBakiyeMetni(debit - credit));
        sheet.format({kDataRow, group[2], n, group[2]}, [](CellStyle &s) { s.align = CellStyle::Align::Right; });
    }

    // Hiding columns A to D would take the product and company names in A1 and A2 out of sight, so
    // they are repeated in column E. The report conditions go into the free row 4, and just in
    // this case.
    if (isOne(PCParamGetir(QStringLiteral("Excele Aktarım"), QStringLiteral("Muavin Defterde ilk 4 kolonu gizle"),
                           QStringLiteral("1")))) {
        sheet.hideColumns(1, 4);
        sheet.setValue(1, 5, kUrunAdi);
        sheet.setValue(2, 5, OtelAdi);
        if (!RaporKosullari.trimmed().isEmpty())
            sheet.setValue(4, 5, RaporKosullari);
    }
    for (const auto &[column, width] : {std::pair{8, 14.0}, {9, 14.0}, {10, 15.0}, {11, 14.0}, {12, 14.0}, {13, 15.0},
                                        {15, 14.0}, {16, 14.0}, {17, 15.0}})
        sheet.setColumnWidth(column, width);
    if (isOne(PCParamGetir(QStringLiteral("Excele Aktarım"), QStringLiteral("Muavin Defterde YTL Kolonları gizle"),
                           QStringLiteral("1"))))
        sheet.hideColumns(8, 10);
    if (isOne(PCParamGetir(QStringLiteral("Excele Aktarım"), QStringLiteral("Muavin Defterde Dövizli Kolonları gizle"),
                           QStringLiteral("1"))))
        sheet.hideColumns(11, 14);
    // This setting is kept in section "Excel", unlike the other column settings in "Excele
    // Aktarım"; reading it from there would miss the stored values.
    if (isOne(PCParamGetir(QStringLiteral("Excel"), QStringLiteral("Muavin Defterde Miktarlı Kolonları gizle"),
                           QStringLiteral("1"))))
        sheet.hideColumns(15, 18);
    sheet.setColumnWidth(19, 0.1);
    // Pads the numbers of column F with zeros to seven digits: 123 shows as 0000123.
    numberFormat(6, 6, QStringLiteral("0000000"));
    sheet.format({kDataRow, 1, n, 7}, [](CellStyle &s) { s.align = CellStyle::Align::Left; });
}

// Needs the data module with q5 open, which ExceleAktar checks before the call.
void MizanExcelBicimle(Worksheet &sheet, int R)
{
    const int n = R + 10;
    for (int r = kDataRow; r <= R + 5; ++r) {
        // The length of the account code in column A decides: "120" has three characters and goes
        // bold, "120.01" has six and does not. An empty cell has length 0 and stays plain.
        const qsizetype length = sheet.value(r, 1).toString().size();
        if (length >= 1 && length <= 3)
            sheet.format({r, 1, r, 7}, [](CellStyle &s) { s.bold = true; });
    }
    DataSet &q5 = *dataModule().q5;
    const int totals = R + 6;
    // Both sets of names fill the same cells, D to G of the sums row, in list order: TBORC goes to
    // column 4, TALACAKB to column 7. Names the query lacks are skipped, and where both sets exist
    // the second one stands.
    for (const QStringList &names : {QStringList{QStringLiteral("TBORC"), QStringLiteral("TALACAK"),
                                                 QStringLiteral("TBORCB"), QStringLiteral("TALACAKB")},
                                     QStringList{QStringLiteral("KTBORC"), QStringLiteral("KTALACAK"),
                                                 QStringLiteral("KTBORCB"), QStringLiteral("KTALACAKB")}}) {
        for (int i = 0; i < names.size(); ++i)
            if (const Field field = q5.FindField(names.at(i)); field.isValid())
                sheet.setValue(totals, 4 + i, field.Value());
    }
    sheet.format({kDataRow, 1, n, 3}, [](CellStyle &s) { s.align = CellStyle::Align::Left; });
    const QString sayiFormati = PCParamGetir(QStringLiteral("Excele Aktarım"), QStringLiteral("Sayı Formatı"),
                                             QStringLiteral("#,##0.00"));
    sheet.format({kDataRow, 4, n, 7}, [&sayiFormati](CellStyle &s) {
        s.align = CellStyle::Align::Right;
        s.numberFormat = sayiFormati;
    });
}

QString ExceleAktar(DataSet &Data, const QString &Title)
{
    const QString clean = dosyaAdi(Title);
    // The CSV branch returns before the wait display starts and before the open-or-not setting is
    // read; CSVDosyasiYaz has its own setting for opening.
    if (isOne(PCParamGetir(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("0"))))
        return CSVDosyasiYaz(ExportKlasoruGetir() + clean, Data);

    BeklemeBaslat();
    // The guard ends the wait display on every way out, including an EFCreateError from `kaydet`.
    const auto restore = qScopeGuard([] { BeklemeBitir(); });
    // The setting means "save without opening", so the sense is reversed: "0" opens the workbook
    // and any other value leaves it closed.
    const bool visible = PCParamGetir(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"),
                                      QStringLiteral("0")) == QLatin1String("0");
    const ExportTable table = tableFromDataSet(Data, true);
    Worksheet sheet = tabloSayfasi(table, clean);
    sayfaBasligiYaz(sheet, int(table.columns.size()), Title);
    const int R = int(table.rows.size());
    // The layouts are chosen by what is open in the program, not by what Data holds. The two tests
    // are independent, so both layouts can be applied, the ledger first.
    if (UygulamaBileseni(QStringLiteral("FMuavin")))
        MuavinExcelBicimle(sheet, R);
    if (FSDM && FSDM->q5->Active())
        MizanExcelBicimle(sheet, R);
    return kaydet(Title, sheet, visible);
}

QString DogrudanExceleAktar(DataSet &Data, const QString &Title)
{
    BeklemeBaslat();
    // Runs after the workbook is written and also when writing throws. A caller that passes the
    // shared query q as Data finds it closed afterwards.
    const auto finish = qScopeGuard([] {
        if (FSDM)
            FSDM->q->Close();
        BeklemeBitir();
    });
    // Not the setting ExceleAktar reads: this key is spelled with Turkish letters and fetched with
    // ParamGetir instead of PCParamGetir, so the two can differ.
    const bool visible = ParamGetir(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"),
                                    QStringLiteral("0")) == QLatin1String("0");
    Worksheet sheet = tabloSayfasi(tableFromDataSet(Data, true), kUrunAdi);
    sayfaBasligiYaz(sheet, Data.FieldCount(), Title);
    return kaydet(Title, sheet, visible);
}

QString CSVDosyasiYaz(const QString &FileName, DataSet &Data)
{
    const QFileInfo given(FileName);
    // Upper-casing comes first so that the removals below also catch extensions in small letters:
    // "rapor.xls" ends as "RAPOR.csv".
    QString name = given.fileName().toUpper();
    name.remove(QStringLiteral(".XLS"));
    name.remove(QStringLiteral(".RPR"));
    const QString path = given.dir().filePath(name + QStringLiteral(".csv"));

    int replaced = 0;
    const QByteArray bytes = encodeWindows1254Replacing(csvText(tableFromDataSet(Data, false)), &replaced);
    QString error;
    if (!writeWholeFile(path, bytes, &error))
        throw EFCreateError(path, error);
    // Replaced characters are reported once the file is complete; they do not stop the export.
    if (replaced > 0)
        MesajVerFmt(QStringLiteral("%d karakter Windows-1254 kod sayfasında bulunmadığı için \"?\" olarak yazıldı: %s"),
                    {QString::number(replaced), path});
    if (isOne(PCParamGetir(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"), QStringLiteral("0"))))
        MasaustundeAc(path);
    return path;
}
