/*
 * Checks how database values become the XML text and HEXBIN digits of a migration page. There are
 * two routes to the same page: formatXmlValue and PageXmlWriter build text that toHexBin encodes,
 * while PageHexWriter writes digits directly from PageCell values. Many tests send one value down
 * both routes and demand equal results, so a change to one route has to be matched in the other.
 * The rest cover float round trips, a leading U+FEFF, reading the last key back from the digits,
 * refused control characters and the encoding itself.
 */
#include "AwkwardDoubles.h"
#include "migration/PageXml.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One value with its declared column type and the expected element content in UTF-8. The type held
// by the QVariant matters as well as the declared one, since it decides which kind of PageCell the
// digit check builds.
struct FormatCase {
    const char *fault;
    const char *type;
    QVariant value;
    const char *xml;
};

} // namespace

// One row per line of the type table beside the serializer.
TEST(PageXml, ValuesAreWrittenAsSqlServerWritesThemInXml)
{
    // Some values sit on an edge. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // passing it through one would change the last digit. -0.0005 at scale 3 rounds away from zero
    // to -0.001. NCHAR(3) counts "<" as one character although it is written as "&lt;", so two
    // spaces follow.
    const FormatCase cases[] = {
        {"int", "INT", QVariant(qlonglong(-42)), "-42"},
        {"bigint keeps every digit", "BIGINT", QVariant(qlonglong(9007199254740993LL)), "9007199254740993"},
        {"integer stored as real", "INTEGER", QVariant(7.0), "7"},
        {"bit true", "BIT", QVariant(qlonglong(1)), "1"},
        {"bit false", "BIT", QVariant(qlonglong(0)), "0"},
        {"decimal keeps its scale", "DECIMAL(19, 2)", QVariant(12.5), "12.50"},
        {"decimal of a whole number", "DECIMAL(19,2)", QVariant(qlonglong(3)), "3.00"},
        {"decimal rounds to its scale", "NUMERIC(10,3)", QVariant(-0.0005), "-0.001"},
        {"decimal without scale", "DECIMAL(18)", QVariant(4.0), "4"},
        {"money has four decimals", "MONEY", QVariant(1.5), "1.5000"},
        {"float in scientific form, its fewest digits", "FLOAT", QVariant(12.5), "1.25e+001"},
        {"negative float, negative exponent", "FLOAT", QVariant(-0.00125), "-1.25e-003"},
        {"float zero", "FLOAT", QVariant(0.0), "0e+000"},
        {"real as a float", "REAL", QVariant(2.0), "2e+000"},
        {"datetime with T", "DATETIME", QVariant(QStringLiteral("2024-01-05 10:20:30.000")), "2024-01-05T10:20:30"},
        {"datetime milliseconds", "DATETIME", QVariant(QStringLiteral("2024-01-05 10:20:30.120")),
         "2024-01-05T10:20:30.120"},
        {"datetime of a date-only text", "DATETIME", QVariant(QStringLiteral("2024-01-05")), "2024-01-05T00:00:00"},
        {"smalldatetime drops seconds", "SMALLDATETIME", QVariant(QStringLiteral("2024-01-05 10:20:30")),
         "2024-01-05T10:20:00"},
        {"date", "DATE", QVariant(QStringLiteral("2024-01-05 00:00:00.000")), "2024-01-05"},
        {"time", "TIME", QVariant(QStringLiteral("07:08:09")), "07:08:09"},
        {"guid upper case without braces", "UNIQUEIDENTIFIER",
         QVariant(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")), "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {"char padded", "CHAR(4)", QVariant(QStringLiteral("AB")), "AB  "},
        {"nchar padded after escaping", "NCHAR(3)", QVariant(QStringLiteral("<")), "&lt;  "},
        {"varbinary as base64", "VARBINARY(10)", QVariant(QByteArray("\x01\x02\x03", 3)), "AQID"},
        {"text markup escaped", "NVARCHAR(50)", QVariant(QStringLiteral("a & b <c> \"d\" 'e'")),
         "a &amp; b &lt;c&gt; \"d\" 'e'"},
        {"carriage return entitized, line feed and tab kept", "VARCHAR(50)",
         QVariant(QStringLiteral("a\r\nb\tc")), "a&#x0D;\nb\tc"},
        {"turkish letters as they are", "NVARCHAR(50)", QVariant(QStringLiteral("İĞÜŞÖÇığüşöç")), "İĞÜŞÖÇığüşöç"},
        {"no declared type: integer", "", QVariant(qlonglong(5)), "5"},
        {"no declared type: real", "", QVariant(0.5), "5e-001"},
        {"no declared type: text", "", QVariant(QStringLiteral("x<y")), "x&lt;y"},
        {"text in a numeric column stays text", "INT", QVariant(QStringLiteral("a&b")), "a&amp;b"},
        {"float value in an int column is truncated like a double", "INT", QVariant(2.75f), "2"},
        {"float value in a bit column is a bit", "BIT", QVariant(0.5f), "1"},
        {"float value without a declared type is a float", "", QVariant(0.5f), "5e-001"},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(formatXmlValue(c.value, QString::fromLatin1(c.type), QStringLiteral("C")), QString::fromUtf8(c.xml))
            << c.fault;
        // The stand-in writes SQLite's values straight as digits: the same page, for every
        // value SQLite can hold.
        QByteArray utf8;
        // The integer, the double and the bytes have separate slots, and only the one named by the
        // type is filled.
        PageCell cell;
        switch (c.value.typeId()) {
        case QMetaType::LongLong:
            cell = {PageCell::Type::Integer, c.value.toLongLong(), 0, {}};
            break;
        case QMetaType::Double:
            cell = {PageCell::Type::Float, 0, c.value.toDouble(), {}};
            break;
        case QMetaType::QString:
            utf8 = c.value.toString().toUtf8();
            cell = {PageCell::Type::Text, 0, 0, utf8};
            break;
        case QMetaType::QByteArray:
            utf8 = c.value.toByteArray();
            cell = {PageCell::Type::Blob, 0, 0, utf8};
            break;
        default:
            // Single-precision values end here, after the text check alone: SQLite's reals are
            // doubles, so no cell could carry them.
            continue;
        }
        // Starting with content proves that the writer appends to the buffer and does not clear
        // it.
        QByteArray digits = "before";
        PageHexWriter hex({{QStringLiteral("C"), QString::fromLatin1(c.type)}}, digits);
        hex.addRow(&cell);
        EXPECT_EQ(QString::fromLatin1(digits),
                  QStringLiteral("before") + toHexBin(QStringLiteral("<TBL><C>") + QString::fromUtf8(c.xml) +
                                                      QStringLiteral("</C></TBL>")))
            << c.fault << " (digits)";
    }
}

TEST(PageXml, StoredTextIsReadAsQtReadsUtf8)
{
    // What SQLite hands over for a text column need not be well-formed UTF-8.
    const struct {
        const char *fault;
        // In the stray byte case the literal is split in two because "b" would otherwise be read
        // as a further digit of the hex escape.
        QByteArray utf8;
    } cases[] = {
        {"ascii with markup", "a&b<c>\r\n"},
        {"two- and three-byte letters", "Şükrü € ı"},
        {"a letter outside the basic plane", "x\xF0\x9F\x98\x80y"},
        {"a stray continuation byte", "a\x80" "b"},
        {"a sequence cut short", "a\xC5"},
        {"an overlong slash", "\xC0\xAF"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"past the last code point", "\xF4\x90\x80\x80"},
    };
    // The expected page passes the bytes through QString::fromUtf8 first, so the direct writer
    // must replace malformed sequences exactly as Qt does, in number as well as in place.
    // Otherwise the same stored text would differ between the two routes.
    for (const auto &c : cases) {
        QByteArray digits;
        PageHexWriter hex({{QStringLiteral("C"), QStringLiteral("NVARCHAR(50)")}}, digits);
        const PageCell cell{PageCell::Type::Text, 0, 0, c.utf8};
        hex.addRow(&cell);
        EXPECT_EQ(QString::fromLatin1(digits),
                  toHexBin(QStringLiteral("<TBL><C>") +
                           formatXmlValue(QString::fromUtf8(c.utf8), QStringLiteral("NVARCHAR(50)"), QStringLiteral("C")) +
                           QStringLiteral("</C></TBL>")))
            << c.fault;
    }
}

namespace {

// The page's text of a value written straight as digits from what SQLite hands over.
QString straightFromSqlite(const PageCell &cell, const QString &declaredType)
{
    QByteArray digits;
    PageHexWriter hex({{QStringLiteral("C"), declaredType}}, digits);
    hex.addRow(&cell);
    const QString xml = fromHexBin(QString::fromLatin1(digits));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<TBL><C>")) && xml.endsWith(QStringLiteral("</C></TBL>"))) << qPrintable(xml);
    // The opening tags take 8 characters and the closing tags 10. For <TBL><C>7</C></TBL>, 19
    // characters long, that leaves 19 - 18 = 1 character, the "7".
    return xml.mid(8, xml.size() - 8 - 10);
}

} // namespace

TEST(PageXml, EveryFloatIsWrittenSoThatItReadsBackBitForBit)
{
    // Each double is tried with two float types, no type and a text type, as the declared type
    // selects the written form.
    for (const AwkwardDouble &c : kAwkwardDoubles) {
        for (const char *type : {"FLOAT", "REAL", "", "NVARCHAR(50)"}) {
            const QString declared = QString::fromLatin1(type);
            const QString viaQt = formatXmlValue(c.value, declared, QStringLiteral("C"));
            const QString straight = straightFromSqlite({PageCell::Type::Float, 0, c.value, {}}, declared);
            EXPECT_EQ(straight, viaQt) << c.fault << " in " << type;
            // Comparing bits rather than values also catches a lost sign on zero, since -0.0 ==
            // 0.0 holds for doubles.
            EXPECT_EQ(doubleBits(readDouble(viaQt)), doubleBits(c.value)) << c.fault << " in " << type << ": " << qPrintable(viaQt);
            // The pattern wants one digit before the point and three exponent digits, as in
            // 5e-001. The text column is left out because it uses the plain form, such as 0.1,
            // which would not match.
            if (declared != u"NVARCHAR(50)")
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d(\\.\\d+)?e[+-]\\d{3}$")).match(viaQt).hasMatch())
                    << c.fault << " in " << type << ": SQL Server's form of a float, not " << qPrintable(viaQt);
        }
    }
    // The largest double needs all 17 significant digits to read back unchanged.
    EXPECT_EQ(formatXmlValue(DBL_MAX, QStringLiteral("FLOAT"), QStringLiteral("C")),
              QStringLiteral("1.7976931348623157e+308"));
    EXPECT_EQ(formatXmlValue(0.1, QStringLiteral("NVARCHAR(50)"), QStringLiteral("C")), QStringLiteral("0.1"))
        << "a float in a text column in its plain form";
}

TEST(PageXml, ALeadingFeffIsTheValuesFirstCharacterNotAByteOrderMark)
{
    const QChar feff(0xFEFF);
    const struct {
        const char *fault;
        QString value;
    } cases[] = {
        {"one in front was dropped", feff + QStringLiteral("Ayşe")},
        {"two in front lost the first", QString(2, feff) + QStringLiteral("Ayşe")},
        {"one alone", QString(feff)},
        {"one in the middle", QStringLiteral("Ay") + feff + QStringLiteral("şe")},
        {"U+FFFE in front", QChar(0xFFFE) + QStringLiteral("x")},
        {"in front of markup", feff + QStringLiteral("<a&b>")},
    };
    for (const auto &c : cases) {
        QString escaped = c.value;
        // The ampersand has to be replaced first, or the & of a fresh "&lt;" would be escaped
        // again. "<a&b>" becomes "&lt;a&amp;b&gt;".
        escaped.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
        escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        for (const char *type : {"NVARCHAR(MAX)", "", "NCHAR(12)"}) {
            const QString declared = QString::fromLatin1(type);
            // The padding counts the characters before escaping, U+FEFF included: U+FEFF plus
            // "Ayşe" has 5, so 7 spaces follow.
            const QString expected =
                declared == u"NCHAR(12)" ? escaped + QString(12 - c.value.size(), QLatin1Char(' ')) : escaped;
            EXPECT_EQ(formatXmlValue(c.value, declared, QStringLiteral("C")), expected) << c.fault << " in " << type;
            // U+FEFF is encoded as EF BB BF, the same bytes as a UTF-8 byte order mark, so a
            // decoder that strips such a mark would lose the first character of the value.
            const QByteArray utf8 = c.value.toUtf8();
            EXPECT_EQ(straightFromSqlite({PageCell::Type::Text, 0, 0, utf8}, declared), expected)
                << c.fault << " in " << type << ", written straight from SQLite's bytes";
        }
        const QByteArray utf8 = c.value.toUtf8();
        // The same character must survive in the variant too: a key that lost it would compare
        // differently, and the next page would start at the wrong row.
        EXPECT_EQ(PageCell({PageCell::Type::Text, 0, 0, utf8}).toVariant().toString(), c.value)
            << c.fault << ": the value as a key to read on from";
    }
    // Bytes that are no UTF-8 go through Qt's reading, and the U+FEFF before them stays.
    const QByteArray broken("\xEF\xBB\xBF" "a\x80");
    // EF BB BF stays as U+FEFF, "a" is kept and the lone 80 becomes U+FFFD, which makes three
    // characters.
    EXPECT_EQ(straightFromSqlite({PageCell::Type::Text, 0, 0, broken}, QStringLiteral("NVARCHAR(10)")),
              feff + QStringLiteral("a") + QChar(0xFFFD));
}

TEST(PageXml, APagesLastKeyIsReadFromItsDigits)
{
    // Builds a page by the text route, so lastPageKey is tested on digits made by the writer, not
    // on hand-written ones. An invalid QVariant in a row leaves that element out.
    const auto page = [](const QList<QVariantList> &rows) {
        PageXmlWriter w({{QStringLiteral("KOD"), QStringLiteral("NVARCHAR(20)")},
                         {QStringLiteral("ADI SOYADI"), QStringLiteral("NVARCHAR(20)")}});
        for (const QVariantList &r : rows)
            w.addRow(r);
        return toHexBin(w.xml()).toLatin1();
    };
    const QChar feff(0xFEFF);
    // An empty optional means that the last row has no such key. In the case with a NULL key the
    // answer must be empty and not "A" from the row before. The key "a<TBL>&b" is stored escaped,
    // so its "<TBL>" must not be taken for the start of a row.
    const struct {
        const char *fault;
        QByteArray digits;
        const char *key;
        std::optional<QString> last;
    } cases[] = {
        {"the last of three rows", page({{"A", "x"}, {"B", "y"}, {"C", "z"}}), "KOD", QStringLiteral("C")},
        {"the key named in another case", page({{"A", "x"}, {"B", "y"}}), "kod", QStringLiteral("B")},
        {"markup in the key comes back decoded", page({{"a<TBL>&b", "x"}}), "KOD", QStringLiteral("a<TBL>&b")},
        {"a column whose name is escaped", page({{"A", "Ali Can"}}), "ADI SOYADI", QStringLiteral("Ali Can")},
        {"a key that begins with U+FEFF", page({{feff + QStringLiteral("K"), "x"}}), "KOD", feff + QStringLiteral("K")},
        {"a last row without the key", page({{"A", "x"}, {QVariant(), "y"}}), "KOD", std::nullopt},
        {"a key column the rows lack", page({{"A", "x"}}), "NO", std::nullopt},
        {"an empty page", QByteArray(), "KOD", std::nullopt},
    };
    // The column name is given unescaped, so "ADI SOYADI" has to be matched with the element
    // ADI_x0020_SOYADI.
    for (const auto &c : cases)
        EXPECT_EQ(lastPageKey(c.digits, QString::fromLatin1(c.key)), c.last) << c.fault;
}

TEST(PageXml, AControlCharacterRefusesThePageAsSqlServerDoes)
{
    // XML 1.0 has no way to write U+0001, not even as a character reference, so the value is
    // refused rather than altered. The error has to name both the column and the character, so
    // that the offending data can be found.
    try {
        formatXmlValue(QStringLiteral("a\x01"), QStringLiteral("VARCHAR(10)"), QStringLiteral("NOTE"));
        FAIL() << "a text with U+0001 was written as XML";
    } catch (const PageXmlError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("'NOTE'"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("0x0001"))) << e.text().toStdString();
    }
    QByteArray digits;
    PageHexWriter hex({{QStringLiteral("NOTE"), QStringLiteral("VARCHAR(10)")}}, digits);
    const PageCell cell{PageCell::Type::Text, 0, 0, "a\x01"};
    EXPECT_THROW(hex.addRow(&cell), PageXmlError) << "the same text written straight as digits";
}

TEST(PageXml, RowsAreRootlessTblElementsWithoutNullColumns)
{
    // Two of the names are not valid XML names. A space turns into _x0020_, and a leading digit is
    // replaced by its code, so 1TUTAR becomes _x0031_TUTAR.
    PageXmlWriter w({{QStringLiteral("ID"), QStringLiteral("INT")},
                     {QStringLiteral("ADI SOYADI"), QStringLiteral("VARCHAR(20)")},
                     {QStringLiteral("1TUTAR"), QStringLiteral("DECIMAL(9,2)")}});
    w.addRow({qlonglong(1), QStringLiteral("Ayşe"), 10.0});
    // Only ID is set here, so the row shrinks to a single element, yet it still counts as a row.
    w.addRow({qlonglong(2), QVariant(), QVariant()});
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_EQ(w.xml(), QStringLiteral("<TBL><ID>1</ID><ADI_x0020_SOYADI>Ayşe</ADI_x0020_SOYADI><_x0031_TUTAR>10.00"
                                      "</_x0031_TUTAR></TBL><TBL><ID>2</ID></TBL>"));
}

TEST(PageXml, HexBinIsUtf16LittleEndianInUpperCaseHex)
{
    const QString xml = QStringLiteral("<TBL>ş€</TBL>");
    const QString hex = toHexBin(xml);
    EXPECT_TRUE(hex.startsWith(QStringLiteral("3C005400"))) << "'<' then 'T', low byte first";
    EXPECT_TRUE(hex.contains(QStringLiteral("5F01AC20"))) << "ş is U+015F, € is U+20AC";
    EXPECT_EQ(hex, hex.toUpper());
    EXPECT_EQ(fromHexBin(hex), xml);
    EXPECT_EQ(fromHexBin(hex.toLower()), xml);
    // Bad input gives an empty string, not a partial text. "3C0" has three digits where a UTF-16
    // unit needs four; "3C0G" has the right length and fails on the G alone.
    EXPECT_TRUE(fromHexBin(QStringLiteral("3C0")).isEmpty()) << "not whole UTF-16 units";
    EXPECT_TRUE(fromHexBin(QStringLiteral("3C0G")).isEmpty()) << "not a hex digit";
}
