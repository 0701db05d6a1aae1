/*
 * Sends the same list of awkward doubles through each table writer and demands the identical bits
 * back. One single-column table feeds the separated text, the XML table, the SpreadsheetML
 * workbook and the recordset XML. The first three are reduced to lists of texts and converted by
 * readBack(), while the recordset goes through its own parser. All are then compared with
 * kAwkwardDoubles by position, so writers must keep the row order.
 */
#include "AwkwardDoubles.h"
#include "ExportFixture.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "export/SheetTable.h"
#include "export/SpreadsheetMlFile.h"
#include "export/TableTextFiles.h"
#include "export/Worksheet.h"
#include "text/Formats.h"

#include <QDomDocument>

namespace {

// The double a text in the locale's form reads back as.
double readBack(QString text)
{
    // The locale's decimal separator is turned into a point before parsing, so 0,5 is read as 0.5.
    // A text that already uses a point passes through unchanged. The parameter is a copy because
    // replace() alters it.
    return readDouble(text.replace(Formatlar().ondalikAyirac, QLatin1Char('.')));
}

QStringList elementTexts(const QByteArray &xml, const QString &tag)
{
    // A parse failure is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The list then comes back empty and the caller's size check stops the test.
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml));
    QStringList out;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement().text();
    return out;
}

} // namespace

TEST_F(ExportTest, EveryTableWriterWritesADoubleThatReadsBackBitForBit)
{
    ExportTable table;
    table.title = QStringLiteral("Oranlar");
    table.columns = {{QStringLiteral("ORAN"), QStringLiteral("Oran"), ExportColumn::Kind::Number}};
    for (const AwkwardDouble &d : kAwkwardDoubles)
        table.appendRow({d.value}, ExportRowKind::Data, 0);

    QStringList separated = separatedText(table, QLatin1Char('|'), false).split(QStringLiteral("\r\n"));
    // The text ends with a line break, so split() leaves one empty piece after the last row.
    separated.removeLast();
    const QStringList xml = elementTexts(xmlTableText(table).toUtf8(), QStringLiteral("value"));
    Worksheet sheet;
    placeTable(sheet, table, 1, {}, false);
    QStringList spreadsheet = elementTexts(spreadsheetMlBytes({&sheet}), QStringLiteral("Data"));
    // Counts back from the end, which holds as long as the data rows are the last thing on the
    // sheet.
    spreadsheet = spreadsheet.mid(spreadsheet.size() - qsizetype(std::size(kAwkwardDoubles)));  // after the title and heading
    QByteArray recordset;
    QString error;
    ASSERT_TRUE(recordsetXml(table, &recordset, &error)) << error.toStdString();
    ExportTable fromRecordset;
    ASSERT_TRUE(parseRecordsetXml(recordset, &fromRecordset, &error)) << error.toStdString();

    const struct {
        const char *writer;
        QStringList texts;
    } writers[] = {
        {"the value texts of CSV, HTML and plain text", separated},
        {"the XML table", xml},
        {"the SpreadsheetML workbook", spreadsheet},
    };
    for (const auto &w : writers) {
        // Has to stop the test on a wrong count, because the loop below uses the same index for
        // both lists.
        ASSERT_EQ(w.texts.size(), qsizetype(std::size(kAwkwardDoubles))) << w.writer;
        // Bits are compared instead of values because == treats 0.0 and -0.0 as equal and would
        // hide a lost sign.
        for (qsizetype i = 0; i < w.texts.size(); ++i)
            EXPECT_EQ(doubleBits(readBack(w.texts[i])), doubleBits(kAwkwardDoubles[i].value))
                << w.writer << ": " << kAwkwardDoubles[i].fault << " came out as " << w.texts[i].left(40).toStdString();
    }
    ASSERT_EQ(fromRecordset.rows.size(), qsizetype(std::size(kAwkwardDoubles)));
    for (qsizetype i = 0; i < fromRecordset.rows.size(); ++i)
        EXPECT_EQ(doubleBits(fromRecordset.rows[i].value(0).toDouble()), doubleBits(kAwkwardDoubles[i].value))
            << "the recordset XML: " << kAwkwardDoubles[i].fault;
}
