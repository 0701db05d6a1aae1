/*
 * Writes tables as recordset XML, parses them back and compares, and also feeds the parser
 * hand-written files, both valid and faulty. recordsetXml and parseRecordsetXml work on bytes in
 * memory; writeRecordsetXml and readRecordsetXml do the same through a file. All report failure by
 * returning false and filling the error text. Most comparisons use describe(), which flattens a
 * table into strings so that a difference can be read directly in the test output. Titles are not
 * part of the format, so column names identify the data.
 */
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = ExportColumn::Kind;

// Two rows over ten columns: the first fills every column, the second holds nulls, an empty text,
// false and a negative number. Together they show whether null and empty stay apart. The last
// integer is 2^53 + 1, which a double cannot hold, so a detour through double would return it one
// lower.
ExportTable everyKind()
{
    ExportTable t;
    t.columns = {{"ID", "ID", Kind::Integer},       {.name = "APPNAME", .title = "App", .kind = Kind::Text, .size = 20},
                 {.name = "TR", .title = "Turkish", .kind = Kind::Text, .size = 500}, {"NOTE", "Notes", Kind::Text},
                 {"TUTAR", "Tutar", Kind::Number},   {"AKTIF", "Aktif", Kind::Boolean},
                 {"TARIH", "Tarih", Kind::DateTime}, {"GUN", "Gün", Kind::Date},
                 {"SAAT", "Saat", Kind::Time},       {"BÜYÜK SAYI", "Büyük", Kind::Integer}};
    t.rows = {
        {1, "CORVANAV4", "Kaydet", "a'b\"c <&> d\nikinci satır\tsekme", 10.25, true,
         QDateTime(QDate(2024, 3, 5), QTime(10, 0, 1, 250)), QDate(2024, 2, 29), QTime(23, 59, 58),
         qlonglong(9007199254740993)},
        {2, QVariant(), "Çıkış İşlemi ğüşöç", "", -0.5, false, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QVariant(),
         QVariant(), QVariant()},
    };
    return t;
}

// The texts of a table: each column as "name:kind:size", each row's values as text ("-" for null).
QStringList describe(const ExportTable &t)
{
    // The kind appears as its enumerator's number, so reordering ExportColumn::Kind changes the
    // expected strings in the tests below. Values are compared as text, which makes an int and a
    // 64-bit integer of the same value equal. A text consisting of "-" would look like a null
    // here.
    QStringList out;
    for (const ExportColumn &c : t.columns)
        out << QStringLiteral("%1:%2:%3").arg(c.name).arg(int(c.kind)).arg(c.size);
    for (const QVariantList &row : t.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TEST(RecordsetXml, EveryKindNullsAndAwkwardTextsComeBackAsWritten)
{
    const ExportTable written = everyKind();
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(recordsetXml(written, &bytes, &error)) << error.toStdString();
    ExportTable read;
    ASSERT_TRUE(parseRecordsetXml(bytes, &read, &error)) << error.toStdString();

    ExportTable expected = written;
    for (ExportColumn &c : expected.columns)
        c.title = c.name;   // the file keeps no titles
    EXPECT_EQ(describe(read), describe(expected));
    EXPECT_EQ(read.rows.at(0).at(1).toString(), QStringLiteral("CORVANAV4"));
    // The direct checks for null back up describe(), which shows both states only as strings.
    EXPECT_TRUE(read.rows.at(1).at(1).isNull()) << "a null value is no attribute and reads back null";
    EXPECT_FALSE(read.rows.at(1).at(3).isNull()) << "an empty text stays an empty text";
    EXPECT_EQ(read.rows.at(0).at(9).toLongLong(), 9007199254740993LL) << "a 64-bit integer keeps every digit";

    const QString text = QString::fromUtf8(bytes);
    // Checked on the raw text because a round trip alone would also pass if writer and parser
    // shared the same departure from the format.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'")));
    // A space is not allowed in an XML name, so the column is given c and its position counted
    // from zero: the tenth column is c9.
    EXPECT_TRUE(text.contains(QStringLiteral("<s:AttributeType name='c9' rs:name='BÜYÜK SAYI'")))
        << "a column name that is no XML name travels in rs:name";
    // Line break and tab are written as character references. An XML parser turns raw ones inside
    // an attribute into spaces, and the text would come back changed.
    EXPECT_TRUE(text.contains(QStringLiteral("NOTE='a&apos;b&quot;c &lt;&amp;&gt; d&#xA;ikinci satır&#x9;sekme'")));
    EXPECT_TRUE(text.contains(QStringLiteral("TARIH='2024-03-05T10:00:01.250'")));
    // ID is followed at once by TR because the null APPNAME between them is left out of the row.
    EXPECT_TRUE(text.contains(QStringLiteral("<z:row ID='2' TR=")));
}

// The input differs from what recordsetXml writes, so the parser must go by namespace and not by
// prefix, and must accept both places for the data type.
TEST(RecordsetXml, AFileAsThePlatformWritesItReads)
{
    // Double-quoted and single-quoted attributes, the data type on the attribute type itself,
    // rows inside rs:insert, other prefixes for the same namespaces.
    const QByteArray file =
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "     xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:row=\"#RowsetSchema\">\n"
        "<s:Schema id='RowsetSchema'>\n"
        " <s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n"
        "  <s:AttributeType name='ID' rs:number='1' rs:keycolumn='true' rs:autoincrement='true'>\n"
        "   <s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true' rs:maybenull='false'/>\n"
        "  </s:AttributeType>\n"
        "  <s:AttributeType name='TYPE' rs:number='2' dt:type='i2'/>\n"
        "  <s:AttributeType name='TR' rs:number='3' rs:nullable='true' rs:writeunknown='true'>\n"
        "   <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='500'/>\n"
        "  </s:AttributeType>\n"
        "  <s:AttributeType name='AKTIF' rs:number='4'><s:datatype dt:type='boolean' dt:maxLength='2'/></s:AttributeType>\n"
        "  <s:extends type='rs:rowbase'/>\n"
        " </s:ElementType>\n"
        "</s:Schema>\n"
        "<rs:data>\n"
        " <row:row ID=\"7\" TYPE='1' TR='KAYDET' AKTIF='True'/>\n"
        " <rs:insert><row:row TYPE='0' TR='IPTAL' AKTIF='0'/></rs:insert>\n"
        "</rs:data>\n"
        "</xml>";
    ExportTable t;
    QString error;
    ASSERT_TRUE(parseRecordsetXml(file, &t, &error)) << error.toStdString();
    // The second row has no ID attribute and reads as null. True and 0 are both accepted as
    // booleans. A dt:maxLength is kept as the size for the text column TR, 500, but the ones on ID
    // and AKTIF are dropped and their size stays 0.
    EXPECT_EQ(describe(t), (QStringList{"ID:1:0", "TYPE:1:0", "TR:0:500", "AKTIF:6:0", "7|1|KAYDET|true", "-|0|IPTAL|false"}));
}

TEST(RecordsetXml, TextsThatAreNotTheFormatAreRefusedWithTheirReason)
{
    // Opens the root element without closing it, so each case built on it adds its own ending; the
    // file cut short leaves that out on purpose.
    const QByteArray head = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
                            "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
                            "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>";
    const QByteArray schema = "<s:Schema id='RowsetSchema'><s:ElementType name='row'>"
                              "<s:AttributeType name='N'><s:datatype dt:type='int'/></s:AttributeType>"
                              "</s:ElementType></s:Schema>";
    // Record numbers in the messages count from 1: the value bir stands in the second row and is
    // reported as "2. kayıtta". In the last case the clash is between a plain name and an rs:name,
    // so uniqueness is judged by the name a column ends up with, not by its attribute name.
    const struct {
        const char *fault;
        QByteArray text;
        const char *reason;
    } cases[] = {
        {"not XML at all", "TR;EN\r\nKAYDET;Save\r\n", ""},
        {"another root", "<dictionary><row TR='KAYDET'/></dictionary>", "kök öğe 'xml' değil"},
        {"no schema", head + "<rs:data><z:row N='1'/></rs:data></xml>", "veriden önce şema yok"},
        {"no data", head + schema + "</xml>", "veri (rs:data) yok"},
        {"a schema without columns",
         head + "<s:Schema id='RowsetSchema'><s:ElementType name='row'/></s:Schema><rs:data/></xml>", "şemada sütun yok"},
        {"a row attribute the schema does not name", head + schema + "<rs:data><z:row N='1' X='2'/></rs:data></xml>",
         "1. kayıtta şemada olmayan alan: X"},
        {"a value that is no integer", head + schema + "<rs:data><z:row N='1'/><z:row N='bir'/></rs:data></xml>",
         "2. kayıtta N alanının değeri okunamadı: bir"},
        {"a file cut short", head + schema + "<rs:data><z:row N='1'/>", ""},
        {"a name given again as another column's rs:name",
         head + "<s:Schema id='RowsetSchema'><s:ElementType name='row'>"
                "<s:AttributeType name='N'/><s:AttributeType name='c1' rs:name='N'/>"
                "</s:ElementType></s:Schema><rs:data/></xml>",
         "sütun iki kez tanımlı: N"},
    };
    // Table and error are new for each case, so a reason left over from the case before cannot
    // satisfy the check.
    for (const auto &c : cases) {
        ExportTable t;
        QString error;
        EXPECT_FALSE(parseRecordsetXml(c.text, &t, &error)) << c.fault;
        EXPECT_FALSE(error.isEmpty()) << c.fault;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.fault << ": " << error.toStdString();
    }
}

TEST(RecordsetXml, AColumnNamedAsNoXmlNameNeverTakesTheNameOfAnother)
{
    ExportTable written;
    // 1D starts with a digit and needs a substitute name. By its position that would be c0, which
    // the next column already has, and the likely way out, c0_1, is taken as well. The writer has
    // to find a name that is free among all columns. 2 AD has a space and needs a substitute too.
    written.columns = {{"1D", "1D", Kind::Integer}, {"c0", "c0", Kind::Text}, {"c0_1", "c0_1", Kind::Text},
                       {"2 AD", "2 AD", Kind::Text}};
    written.rows = {{1, "bir", "iki", "üç"}};
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(recordsetXml(written, &bytes, &error)) << error.toStdString();
    ExportTable read;
    ASSERT_TRUE(parseRecordsetXml(bytes, &read, &error)) << error.toStdString();
    EXPECT_EQ(describe(read), (QStringList{"1D:1:0", "c0:0:0", "c0_1:0:0", "2 AD:0:0", "1|bir|iki|üç"}));
}

TEST(RecordsetXml, AValueXmlCannotCarryIsRefusedAndTheFileNamedOnReading)
{
    ExportTable t;
    t.columns = {{"TR", "TR", Kind::Text}};
    // XML 1.0 has no way to write the control character 0x07, not even as a character reference.
    // The writer refuses the table and names the record and the column instead of dropping the
    // character.
    t.rows = {{QStringLiteral("ok")}, {QStringLiteral("bell\x07")}};
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(recordsetXml(t, &bytes, &error));
    EXPECT_EQ(error, QStringLiteral("2. kayıttaki TR alanı XML'in taşıyamadığı bir karakter içeriyor"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sozluk.xml"));
    // With the bad row gone the same table can be written, so one row is expected from the file.
    t.rows.removeLast();
    ASSERT_TRUE(writeRecordsetXml(path, t, &error)) << error.toStdString();
    ExportTable read;
    ASSERT_TRUE(readRecordsetXml(path, &read, &error));
    EXPECT_EQ(read.rows.size(), 1);
    // The message has to start with the full path, because a parse or open error alone would not
    // tell the user which file is meant.
    EXPECT_FALSE(readRecordsetXml(dir.filePath(QStringLiteral("yok.xml")), &read, &error));
    EXPECT_TRUE(error.startsWith(dir.filePath(QStringLiteral("yok.xml")))) << error.toStdString();
}

TEST(RecordsetXml, EveryCharacterOfATextIsKept)
{
    // U+FEFF alone, at the start or inside a text; characters beyond the basic plane.
    ExportTable t;
    t.columns = {{"TR", "TR", Kind::Text}};
    // Built from its code because the character is invisible in source text. At the start of a
    // stream the same code is a byte order mark, so a reader that strips it would lose part of a
    // value.
    const QString zeroWidth(QChar(0xFEFF));
    // The emoji and the clef take two UTF-16 units each in a QString, so a writer that handled
    // units singly would break them.
    const QStringList texts = {zeroWidth, zeroWidth + QStringLiteral("başta"), QStringLiteral("or") + zeroWidth + QStringLiteral("tada"),
                               QStringLiteral("emoji 😀 𝄞")};
    for (const QString &text : texts)
        t.rows.append({text});
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(recordsetXml(t, &bytes, &error)) << error.toStdString();
    ExportTable read;
    ASSERT_TRUE(parseRecordsetXml(bytes, &read, &error)) << error.toStdString();
    // A different row count has to stop the test here, since at(r) below needs the index to exist
    // in both lists.
    ASSERT_EQ(read.rows.size(), texts.size());
    for (qsizetype r = 0; r < texts.size(); ++r)
        EXPECT_EQ(read.rows.at(r).at(0).toString(), texts.at(r)) << r;
}
