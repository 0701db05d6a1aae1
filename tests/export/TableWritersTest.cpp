/*
 * Builds a small grouped table and sends it through the HTML, XML, SpreadsheetML and xlsx writers,
 * then parses what they wrote and checks it by element, cell and style. Plain text has a table of
 * its own and is compared whole. For the two workbook formats placeTable first lays the table out
 * on a Worksheet, which the file writer then takes by pointer. The last test makes writing
 * impossible and checks the reported error and what is left in the folder.
 */
#include "ExportFixture.h"
#include "XlsxReadBack.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/SheetTable.h"
#include "export/SpreadsheetMlFile.h"
#include "export/TableTextFiles.h"
#include "export/XlsxFile.h"

#include <QDomDocument>
#include <QFile>

namespace {

using Kind = ExportColumn::Kind;

// Two groups of a city list with their footers and the table's footer; the texts hold the
// characters markup must escape.
ExportTable cityTable()
{
    // By index, rows 0 and 4 are groups, 1, 2 and 5 data, 3 and 6 group footers and 7 the table's
    // footer. The tests address rows by these positions, so a row added here shifts what they
    // expect.
    ExportTable t;
    t.title = QStringLiteral("Cari <Liste> & Özet");
    // The 120 pixels of the first column are read back in the HTML and both workbook tests, each
    // time in that format's own unit.
    t.columns = {{QStringLiteral("ADI"), QStringLiteral("Adı"), Kind::Text, 120},
                 {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), Kind::Number, 70},
                 {QStringLiteral("TARIH"), QStringLiteral("Tarih"), Kind::Date},
                 {QStringLiteral("AKTIF"), QStringLiteral("Aktif"), Kind::Boolean}};
    // A group row holds one value for the whole row instead of one per column.
    t.appendRow({QStringLiteral("Şehir : ANKARA")}, ExportRowKind::Group, 0);
    t.appendRow({QStringLiteral("Ali \"<b>\" & Co"), 100.5, QDate(2024, 3, 1), true}, ExportRowKind::Data, 1);
    t.appendRow({QStringLiteral("Can"), 5, QVariant(), false}, ExportRowKind::Data, 1);
    // Footer values are given, not calculated: 100.5 + 5 = 105.5 here, and 105.5 + 10 = 115.5 in
    // the last row. A group's footer is on level 1, the table's on level 0.
    t.appendRow({QVariant(), 105.5, QVariant(), QVariant()}, ExportRowKind::Summary, 1);
    t.appendRow({QStringLiteral("Şehir : BURSA")}, ExportRowKind::Group, 0);
    t.appendRow({QStringLiteral("Şule"), 10, QDate(2023, 12, 31), true}, ExportRowKind::Data, 1);
    t.appendRow({QVariant(), 10, QVariant(), QVariant()}, ExportRowKind::Summary, 1);
    t.appendRow({QVariant(), 115.5, QVariant(), QVariant()}, ExportRowKind::Summary, 0);
    return t;
}

QDomDocument parsed(const QByteArray &bytes)
{
    QDomDocument doc;
    QString message;
    int line = 0;
    // The true turns on namespace processing, which localName and the NS lookups of the
    // SpreadsheetML test depend on. An ASSERT cannot stand in a function that returns a value, so
    // after malformed markup the caller goes on with whatever document there is.
    EXPECT_TRUE(doc.setContent(bytes, true, &message, &line)) << message.toStdString() << " at line " << line;
    return doc;
}

// Texts come in document order, and an element without content gives an empty string, so empty
// values keep their place in the list.
QStringList texts(const QDomNodeList &nodes)
{
    QStringList out;
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement().text();
    return out;
}

// A file that cannot be opened gives empty bytes, which parsed then reports as a failure.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ExportTest, AnHtmlTableEscapesItsTextsAndSpansItsGroupRows)
{
    const QString path = program.path(QStringLiteral("liste.html"));
    QString error;
    // Going through a file checks the encoding too: the Turkish letters have to survive toUtf8 and
    // the parser's decoding.
    ASSERT_TRUE(writeWholeFile(path, htmlTableText(cityTable()).toUtf8(), &error)) << error.toStdString();
    const QDomDocument doc = parsed(fileBytes(path));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("title")).at(0).toElement().text(), QStringLiteral("Cari <Liste> & Özet"));
    EXPECT_EQ(texts(doc.elementsByTagName(QStringLiteral("th"))),
              (QStringList{QStringLiteral("Adı"), QStringLiteral("Tutar"), QStringLiteral("Tarih"), QStringLiteral("Aktif")}));
    // Taking the rows from tbody leaves out the heading row, so the count is that of cityTable and
    // the indexes match its rows.
    const QDomNodeList rows = doc.elementsByTagName(QStringLiteral("tbody")).at(0).toElement().elementsByTagName(QStringLiteral("tr"));
    ASSERT_EQ(rows.size(), 8);
    const QDomElement group = rows.at(0).toElement();
    EXPECT_EQ(group.attribute(QStringLiteral("class")), QStringLiteral("group"));
    // The single cell spans the table's four columns.
    EXPECT_EQ(group.firstChildElement().attribute(QStringLiteral("colspan")), QStringLiteral("4"));
    EXPECT_EQ(group.text(), QStringLiteral("Şehir : ANKARA"));
    const QDomNodeList first = rows.at(1).toElement().elementsByTagName(QStringLiteral("td"));
    // Values are in their display form here, with a decimal comma, the day first and a capital
    // True. The parser undoes the escaping, so the original quotes, brackets and ampersand must
    // come back.
    EXPECT_EQ(texts(first), (QStringList{QStringLiteral("Ali \"<b>\" & Co"), QStringLiteral("100,5"),
                                         QStringLiteral("01.03.2024"), QStringLiteral("True")}));
    EXPECT_TRUE(first.at(1).toElement().attribute(QStringLiteral("style")).contains(QStringLiteral("right")));
    EXPECT_TRUE(first.at(0).toElement().attribute(QStringLiteral("style")).contains(QStringLiteral("left")));
    EXPECT_EQ(rows.at(7).toElement().attribute(QStringLiteral("class")), QStringLiteral("summary"));
    // Index 1 is the Tutar column, so the null value before it must have a cell of its own.
    EXPECT_EQ(rows.at(7).toElement().elementsByTagName(QStringLiteral("td")).at(1).toElement().text(), QStringLiteral("115,5"));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("col")).at(0).toElement().attribute(QStringLiteral("style")),
              QStringLiteral("width: 120px"));
}

TEST_F(ExportTest, AnXmlTableWritesOneElementPerRowWithNeutralValues)
{
    // Unlike the HTML, the XML has to be readable by programs in any locale: a decimal point,
    // year-first dates and lower-case booleans.
    const QDomDocument doc = parsed(xmlTableText(cityTable()).toUtf8());
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("table"));
    EXPECT_EQ(root.attribute(QStringLiteral("title")), QStringLiteral("Cari <Liste> & Özet"));
    const QDomNodeList columns = root.elementsByTagName(QStringLiteral("column"));
    ASSERT_EQ(columns.size(), 4);
    QStringList kinds;
    for (int i = 0; i < columns.size(); ++i)
        kinds << columns.at(i).toElement().attribute(QStringLiteral("kind"));
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("text"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("boolean")}));
    EXPECT_EQ(columns.at(0).toElement().attribute(QStringLiteral("title")), QStringLiteral("Adı"));

    const QDomNodeList rows = root.elementsByTagName(QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 8);
    struct Expected {
        const char *kind;
        int level;
        QStringList values;
    };
    // The first four rows cover the three row kinds. A null is expected as an empty value element,
    // because a reader can tell the column only by position; the group row has just its one value.
    const QList<Expected> expected = {
        {"group", 0, {QStringLiteral("Şehir : ANKARA")}},
        {"data", 1, {QStringLiteral("Ali \"<b>\" & Co"), QStringLiteral("100.5"), QStringLiteral("2024-03-01"), QStringLiteral("true")}},
        {"data", 1, {QStringLiteral("Can"), QStringLiteral("5"), QString(), QStringLiteral("false")}},
        {"summary", 1, {QString(), QStringLiteral("105.5"), QString(), QString()}},
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QDomElement row = rows.at(i).toElement();
        EXPECT_EQ(row.attribute(QStringLiteral("kind")), QLatin1String(expected[i].kind)) << i;
        EXPECT_EQ(row.attribute(QStringLiteral("level")).toInt(), expected[i].level) << i;
        EXPECT_EQ(texts(row.elementsByTagName(QStringLiteral("value"))), expected[i].values) << i;
    }
}

TEST_F(ExportTest, PlainTextIsPaddedIntoColumnsWithoutASeparatorAndJoinedWithOne)
{
    ExportTable t;
    // The widest heading or data cell sets a column's width: 4 from "Kodu" and 6 from "1250,5". So
    // "K22" gets one blank of padding, one blank parts the columns and "3" gets five blanks before
    // it, seven in a row.
    t.columns = {{QStringLiteral("KODU"), QStringLiteral("Kodu")},
                 {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), Kind::Number},
                 {QStringLiteral("ADI"), QStringLiteral("Adı")}};
    // At six characters this text is wider than the first column's four, and it must not widen
    // that column.
    t.appendRow({QStringLiteral("Grup A")}, ExportRowKind::Group, 0);
    t.appendRow({QStringLiteral("K1"), 1250.5, QStringLiteral("Ali")}, ExportRowKind::Data, 1);
    t.appendRow({QStringLiteral("K22"), 3, QVariant()}, ExportRowKind::Data, 1);
    // A group on level 1 starts with two blanks, before the begin string if there is one. The data
    // rows are on level 1 as well and are not indented.
    t.appendRow({QStringLiteral("Grup B")}, ExportRowKind::Group, 1);

    struct Case {
        const char *name;
        // The cases fill this in the order separator, begin string, end string; what they leave
        // out keeps its default.
        TextTableOptions options;
        QString expected;
    };
    const QList<Case> cases = {
        {"no separator: padded, numbers to the right, the last cell unpadded",
         {},
         QStringLiteral("Kodu  Tutar Adı\r\n"
                        "Grup A\r\n"
                        "K1   1250,5 Ali\r\n"
                        "K22       3 \r\n"
                        "  Grup B\r\n")},
        {"separator with begin and end strings",
         {QStringLiteral(";"), QStringLiteral("\""), QStringLiteral("\"")},
         QStringLiteral("\"Kodu\";\"Tutar\";\"Adı\"\r\n"
                        "\"Grup A\"\r\n"
                        "\"K1\";\"1250,5\";\"Ali\"\r\n"
                        "\"K22\";\"3\";\"\"\r\n"
                        "  \"Grup B\"\r\n")},
        {"tab separator without begin or end",
         {QStringLiteral("\t")},
         QStringLiteral("Kodu\tTutar\tAdı\r\nGrup A\r\nK1\t1250,5\tAli\r\nK22\t3\t\r\n  Grup B\r\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plainTableText(t, c.options), c.expected) << c.name;
}

TEST_F(ExportTest, ASpreadsheetMlWorkbookKeepsKindsLooksMergesAndWidths)
{
    Worksheet sheet;
    sheet.name = QStringLiteral("Cari Listesi");
    SheetTableStyles styles;
    // The group style is left at its default, which the checks on the group row expect to be bold
    // already.
    styles.title.bold = true;
    styles.summary.bold = true;
    styles.summary.border = CellStyle::Border::Thin;
    // The heading takes row 1 and the eight table rows take 2 to 9, so the returned row 10 is the
    // first free one. The false leaves out the sum row.
    const int next = placeTable(sheet, cityTable(), 1, styles, false);
    EXPECT_EQ(next, 10);
    const QString path = program.path(QStringLiteral("liste.xls"));
    QString error;
    ASSERT_TRUE(writeSpreadsheetMlFile(path, {&sheet}, &error)) << error.toStdString();
    // Under the usual Unix umask a new file is readable by everyone, so the writer has to restrict
    // the rights itself.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions()) << "guest data";

    const QByteArray bytes = fileBytes(path);
    // This instruction tells Windows to open the XML in Excel. It stands outside the root element,
    // where the element lookups below would not notice its absence.
    ASSERT_TRUE(bytes.contains("<?mso-application progid=\"Excel.Sheet\"?>"));
    const QDomDocument doc = parsed(bytes);
    // Most lookups go by this namespace, so an element or attribute with the right name but
    // outside the namespace does not count.
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.localName(), QStringLiteral("Workbook"));
    EXPECT_EQ(root.namespaceURI(), ss);
    const QDomElement ws = root.elementsByTagNameNS(ss, QStringLiteral("Worksheet")).at(0).toElement();
    EXPECT_EQ(ws.attributeNS(ss, QStringLiteral("Name")), QStringLiteral("Cari Listesi"));

    // Styles by ID, to look a cell's up.
    QHash<QString, QDomElement> styleOf;
    const QDomNodeList styleNodes = root.elementsByTagNameNS(ss, QStringLiteral("Style"));
    for (int i = 0; i < styleNodes.size(); ++i)
        styleOf.insert(styleNodes.at(i).toElement().attributeNS(ss, QStringLiteral("ID")), styleNodes.at(i).toElement());
    // A cell without a known style gives a null element here, and its missing Bold attribute reads
    // as not bold, so the lambda needs no check of its own.
    const auto bold = [&](const QDomElement &cell) {
        return styleOf.value(cell.attributeNS(ss, QStringLiteral("StyleID")))
                   .firstChildElement(QStringLiteral("Font"))
                   .attributeNS(ss, QStringLiteral("Bold")) == QStringLiteral("1");
    };

    const QDomNodeList rows = ws.elementsByTagNameNS(ss, QStringLiteral("Row"));
    // The heading row and the eight table rows, so the table's row n is at index n + 1 here.
    ASSERT_EQ(rows.size(), 9);
    // The index counts the Cell elements written, not sheet columns. Finding the footer's sum at
    // cell 1 therefore also proves that its empty first cell was written.
    const auto cells = [&](int row) { return rows.at(row).toElement().elementsByTagNameNS(ss, QStringLiteral("Cell")); };
    const auto data = [&](int row, int cell) {
        // Type and text are joined, as in "Number:100.5", so one comparison catches a number
        // stored as a string.
        const QDomElement d = cells(row).at(cell).toElement().firstChildElement(QStringLiteral("Data"));
        return d.attributeNS(ss, QStringLiteral("Type")) + QLatin1Char(':') + d.text();
    };
    EXPECT_EQ(data(0, 0), QStringLiteral("String:Adı"));
    EXPECT_TRUE(bold(cells(0).at(0).toElement()));
    // The group row: one cell merged across the table, in the group's bold look.
    ASSERT_EQ(cells(1).size(), 1);
    // MergeAcross counts the cells added to the first one, so four columns give 3, where the HTML
    // colspan gives 4.
    EXPECT_EQ(cells(1).at(0).toElement().attributeNS(ss, QStringLiteral("MergeAcross")), QStringLiteral("3"));
    EXPECT_EQ(data(1, 0), QStringLiteral("String:Şehir : ANKARA"));
    EXPECT_TRUE(bold(cells(1).at(0).toElement()));
    // A data row keeps its kinds.
    EXPECT_EQ(data(2, 0), QStringLiteral("String:Ali \"<b>\" & Co"));
    EXPECT_EQ(data(2, 1), QStringLiteral("Number:100.5"));
    EXPECT_EQ(data(2, 2), QStringLiteral("DateTime:2024-03-01T00:00:00.000"));
    EXPECT_EQ(data(2, 3), QStringLiteral("Boolean:1"));
    EXPECT_FALSE(bold(cells(2).at(0).toElement()));
    // The cell holds the date in ISO form; the day-first look comes from the number format of its
    // style.
    const QDomElement dateStyle = styleOf.value(cells(2).at(2).toElement().attributeNS(ss, QStringLiteral("StyleID")));
    EXPECT_EQ(dateStyle.firstChildElement(QStringLiteral("NumberFormat")).attributeNS(ss, QStringLiteral("Format")),
              QStringLiteral("dd.mm.yyyy"));
    // The footer row is a summary row.
    EXPECT_EQ(data(8, 1), QStringLiteral("Number:115.5"));
    EXPECT_TRUE(bold(cells(8).at(1).toElement()));
    // Shown widths: 120 pixels are about 17 characters.
    const QDomElement firstColumn = ws.elementsByTagNameNS(ss, QStringLiteral("Column")).at(0).toElement();
    // In points this is 120 / 7 * 5.25 = 90 for the characters plus 3.75 of padding, 93.75 in all.
    EXPECT_NEAR(firstColumn.attributeNS(ss, QStringLiteral("Width")).toDouble(), 120 / 7.0 * 5.25 + 3.75, 0.01);
}

TEST_F(ExportTest, AWorkbookOfATableWithGroupsSumsOnlyItsDataRows)
{
    Worksheet sheet;
    // The true asks for a sum row, which lands in row 10, right below the table's footer.
    placeTable(sheet, cityTable(), 1, SheetTableStyles(), true);
    const QString path = program.path(QStringLiteral("liste.xlsx"));
    QString error;
    ASSERT_TRUE(writeXlsxFile(path, {&sheet}, &error)) << error.toStdString();
    const XlsxReadBack book(path);
    // A workbook that could not be read back would make the checks below fail without saying why,
    // so its error comes first.
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    // Sheet rows count from 1 and the heading is row 1, so the groups at table rows 0 and 4 are in
    // rows 2 and 6.
    EXPECT_TRUE(book.merges().contains(QStringLiteral("A2:D2")));
    EXPECT_TRUE(book.merges().contains(QStringLiteral("A6:D6")));
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral("Şehir : ANKARA"));
    EXPECT_TRUE(book.style(QStringLiteral("A2")).bold);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("B5")), 105.5);
    // The sum row adds the data rows only, not the group footers and the footer.
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("B10")), 115.5);
    // The width is in characters here, about 17.14, and the tolerance leaves room for the padding
    // a format may add.
    EXPECT_NEAR(book.column(1).width, 120 / 7.0, 0.75);
}

TEST_F(ExportTest, AWriterThatCannotWriteGivesTheReasonAndLeavesNothingBehind)
{
    // A folder stands where the file should go.
    const QString path = program.path(QStringLiteral("liste.xls"));
    // A folder in the way stops the write even for a user whom missing write permission would not
    // stop.
    ASSERT_TRUE(QDir().mkpath(path));
    Worksheet sheet;
    placeTable(sheet, cityTable(), 1, SheetTableStyles(), false);
    QString error;
    EXPECT_FALSE(writeSpreadsheetMlFile(path, {&sheet}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writeWholeFile(path, htmlTableText(cityTable()).toUtf8(), &error));
    EXPECT_FALSE(error.isEmpty());
    // QDir::Files leaves out the blocking folder itself. Hidden files are listed too, and the
    // search is for a part of the name, so that a temporary file named after the target is also
    // found.
    const QStringList left = QDir(program.path(QString())).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        EXPECT_FALSE(name.contains(QStringLiteral("liste"))) << name.toStdString();
}
