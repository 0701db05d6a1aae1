#include "ExportFixture.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "export/SheetTable.h"
#include "export/SpreadsheetMlFile.h"
#include "export/TableTextFiles.h"
#include "export/Worksheet.h"
#include "sdm/Formats.h"

#include <QDomDocument>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>

namespace {

// Doubles whose texts go wrong one way or another: the limits, subnormals, a negative zero
// and values whose shortest text needs 17 digits.
const struct {
    const char *fault;
    double value;
} kDoubles[] = {
    {"the largest double", DBL_MAX},
    {"the most negative double", -DBL_MAX},
    {"the smallest normal double", DBL_MIN},
    {"the smallest subnormal", 5e-324},
    {"the largest subnormal", 2.2250738585072009e-308},
    {"negative zero lost its sign", -0.0},
    {"0.1 + 0.2 needs 17 digits", 0.30000000000000004},
    {"a 17-digit value near one", 1.0000000000000002},
    {"a third", 1.0 / 3},
};

std::uint64_t bits(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

// The double a text reads back as (a decimal comma taken for a point); NaN when it does not
// read whole.
double readBack(QString text)
{
    const QByteArray s = text.replace(Formatlar().ondalikAyirac, QLatin1Char('.')).toLatin1();
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? d : std::nan("");
}

QStringList elementTexts(const QByteArray &xml, const QString &tag)
{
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
    for (const auto &d : kDoubles)
        table.appendRow({d.value}, ExportRowKind::Data, 0);

    QStringList separated = separatedText(table, QLatin1Char('|'), false).split(QStringLiteral("\r\n"));
    separated.removeLast();
    const QStringList xml = elementTexts(xmlTableText(table).toUtf8(), QStringLiteral("value"));
    Worksheet sheet;
    placeTable(sheet, table, 1, {}, false);
    QStringList spreadsheet = elementTexts(spreadsheetMlBytes({&sheet}), QStringLiteral("Data"));
    spreadsheet = spreadsheet.mid(spreadsheet.size() - qsizetype(std::size(kDoubles)));  // after the title and heading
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
        ASSERT_EQ(w.texts.size(), qsizetype(std::size(kDoubles))) << w.writer;
        for (qsizetype i = 0; i < w.texts.size(); ++i)
            EXPECT_EQ(bits(readBack(w.texts[i])), bits(kDoubles[i].value))
                << w.writer << ": " << kDoubles[i].fault << " came out as " << w.texts[i].left(40).toStdString();
    }
    ASSERT_EQ(fromRecordset.rows.size(), qsizetype(std::size(kDoubles)));
    for (qsizetype i = 0; i < fromRecordset.rows.size(); ++i)
        EXPECT_EQ(bits(fromRecordset.rows[i].value(0).toDouble()), bits(kDoubles[i].value))
            << "the recordset XML: " << kDoubles[i].fault;
}
