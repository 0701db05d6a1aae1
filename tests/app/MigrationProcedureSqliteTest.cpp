/*
 * Runs the paged migration call against a real SQLite file and checks the pages it returns. Each
 * test fills a table, asks for pages through the same call text, and decodes the HEXBIN digits
 * back into rows with the test's own decoder. The paging tests lean on numbered rows, so a skipped
 * or repeated row shows up as a wrong ID. Later tests compare the digits returned by the call with
 * those appended straight to a request, and the two ways of reading keys.
 */
#include "PageDecoder.h"
#include "db/DbError.h"
#include "db/SqlServerDialect.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "migration/SqliteMigrateProcedure.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SqliteMigrate : public ::testing::Test {
protected:
    void SetUp() override
    {
        installSqliteMigrateProcedure();
        // The temporary folder starts out empty, so the database file has to be created by the
        // open.
        db.CreateIfMissing = true;
        db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("h.sqlite")));
        db.Open();
    }

    // HEXBIN of one page, empty for NULL.
    QString page(int size, int page, const QString &table, const QString &key, const QString &condition = {})
    {
        // The size travels as text while the page number stays an integer;
        // BadCallsFailWithTheServersText relies on the size being convertible from text.
        QSqlQuery q = db.Execute(migrationPageCall(), {QString::number(size), page, table, key, condition});
        EXPECT_TRUE(q.next());
        return q.value(0).isNull() ? QString() : q.value(0).toString();
    }

    QStringList keys(const QString &hex, const QString &key = QStringLiteral("ID"))
    {
        QStringList out;
        for (const PeerRow &r : decodeHexBinPage(hex))
            out << r.value(key);
        return out;
    }

    // Fills N with IDs 1 to count, where GRUP is the ID modulo 2 and AD is "r" plus the ID: row 7
    // is (7, 1, "r7"). One transaction spares a commit for each row.
    void numbers(int count)
    {
        db.Execute(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, GRUP INT, AD VARCHAR(10))"));
        db.BeginTrans();
        for (int i = 1; i <= count; ++i)
            db.Execute(QStringLiteral("INSERT INTO N VALUES (?, ?, ?)"), {i, i % 2, QStringLiteral("r%1").arg(i)});
        db.CommitTrans();
    }

    // Both ends are included, and the numbers are text because decoded keys are text: range(1, 3)
    // is "1", "2", "3".
    static QStringList range(int from, int to)
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QString::number(i);
        return out;
    }

    // Declared before db, so it is destroyed after it: the connection goes away before the folder
    // and its file are removed.
    QTemporaryDir dir;
    TCorvanaDB db{QStringLiteral("migrate")};
};

} // namespace

TEST_F(SqliteMigrate, APageOfEveryColumnTypeReadsBackAsTheSourceRows)
{
    db.Execute(QStringLiteral(
        "CREATE TABLE [MİSAFİR KART] (KOD VARCHAR(20) COLLATE TURKISH_CI_AS PRIMARY KEY, ADI NVARCHAR(50) COLLATE "
        "TURKISH_CI_AS, ADET INT, TUTAR DECIMAL(19,2), ORAN FLOAT, AKTIF BIT, TARIH DATETIME, GUN DATE, "
        "GUID UNIQUEIDENTIFIER, NOTLAR TEXT, KUR MONEY, SAAT TIME, KODC CHAR(3), RESIM VARBINARY(10), "
        "WEBAKTARILDI BIT)"));
    // Fourteen placeholders for fifteen columns: WEBAKTARILDI is NULL in both rows and so must be
    // absent from both decoded rows.
    const QString insert = QStringLiteral("INSERT INTO [MİSAFİR KART] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,NULL)");
    db.Execute(insert, {QStringLiteral("O'Brien"), QStringLiteral("Şükrü <Ağa> & Çiğdem"), 3, 1234.5, 0.125, 1,
                        QStringLiteral("2024-02-29 23:59:58.120"), QStringLiteral("2024-02-29"),
                        QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"), QStringLiteral("satır1\r\nsatır2"), 2.5,
                        QStringLiteral("12:00:01"), QStringLiteral("A"), QByteArray("\x00\xff", 2)});
    db.Execute(insert, {QStringLiteral("İZMİR"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});

    const QString hex = page(300, 0, QStringLiteral("MİSAFİR KART"), QStringLiteral("KOD"));
    ASSERT_TRUE(hex.startsWith(QStringLiteral("3C005400")));
    const QList<PeerRow> rows = decodeHexBinPage(hex);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (PeerRow{{"KOD", "İZMİR"}})) << "key order by the column's Turkish collation; NULLs left out";
    // Several values change form on the way: 0.125 in a FLOAT becomes 1.25e-001, CHAR(3) pads "A"
    // with two spaces, the GUID turns upper case, and the bytes 00 FF become AP8= in base64.
    EXPECT_EQ(rows[1], (PeerRow{{"KOD", "O'Brien"},
                                {"ADI", "Şükrü <Ağa> & Çiğdem"},
                                {"ADET", "3"},
                                {"TUTAR", "1234.50"},
                                {"ORAN", "1.25e-001"},
                                {"AKTIF", "1"},
                                {"TARIH", "2024-02-29T23:59:58.120"},
                                {"GUN", "2024-02-29"},
                                {"GUID", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                                {"NOTLAR", "satır1\r\nsatır2"},
                                {"KUR", "2.5000"},
                                {"SAAT", "12:00:01"},
                                {"KODC", "A  "},
                                {"RESIM", "AP8="}}));
}

TEST_F(SqliteMigrate, PagesAreConsecutiveRowsInKeyOrderAndAnEmptyPageEndsTheTable)
{
    // 650 rows in pages of 300 make two full pages, one of 50 rows and then an empty one, which
    // tells the reader to stop.
    numbers(650);
    EXPECT_EQ(keys(page(300, 0, QStringLiteral("N"), QStringLiteral("ID"))), range(1, 300));
    EXPECT_EQ(keys(page(300, 1, QStringLiteral("N"), QStringLiteral("ID"))), range(301, 600));
    EXPECT_EQ(keys(page(300, 2, QStringLiteral("N"), QStringLiteral("ID"))), range(601, 650));
    EXPECT_TRUE(page(300, 3, QStringLiteral("N"), QStringLiteral("ID")).isEmpty());
    EXPECT_TRUE(page(0, 0, QStringLiteral("N"), QStringLiteral("ID")).isEmpty()) << "page size 0 reads nothing";
}

TEST_F(SqliteMigrate, APageReadOutOfTurnOrAfterAChangeCountsFromTheStart)
{
    numbers(650);
    // Page 2 must skip 2 x 300 = 600 rows by itself, as no earlier page has left a key to read on
    // from.
    EXPECT_EQ(keys(page(300, 2, QStringLiteral("N"), QStringLiteral("ID"))), range(601, 650)) << "no page before it";
    EXPECT_EQ(keys(page(300, 0, QStringLiteral("N"), QStringLiteral("ID"))), range(1, 300));
    TCorvanaDB other(QStringLiteral("other"));
    other.setConnectionString(db.ConnectionString());
    other.Execute(QStringLiteral("DELETE FROM N WHERE ID <= 10"));
    // With IDs 1-10 gone, page 1 skips the 300 rows 11-310 and starts at 311. Reading on from page
    // 0's last key, 300, would start at 301 instead.
    EXPECT_EQ(keys(page(300, 1, QStringLiteral("N"), QStringLiteral("ID"))), range(311, 610))
        << "another connection deleted ten rows: page 1 is rows 301-600 of what is there now";
    db.Execute(QStringLiteral("DELETE FROM N WHERE ID <= 20"));
    // Now 21-650 remain; skipping 600 rows passes 21-620 and leaves the last 30. Reading on after
    // key 610 would wrongly begin at 611.
    EXPECT_EQ(keys(page(300, 2, QStringLiteral("N"), QStringLiteral("ID"))), range(621, 650))
        << "this connection deleted rows too";
}

TEST_F(SqliteMigrate, TheConditionRestrictsBothThePagesAndThePaging)
{
    numbers(650);
    const QString even = QStringLiteral(" AND GRUP = 0 ");
    QStringList sent;
    // The 325 even IDs fill pages 0 to 2, leave 25 for page 3 and make page 4 empty. The bound of
    // 10 ends the test if paging never reaches an empty page.
    for (int p = 0;; ++p) {
        const QString hex = page(100, p, QStringLiteral("N"), QStringLiteral("ID"), even);
        if (hex.isEmpty())
            break;
        sent += keys(hex);
        ASSERT_LT(p, 10);
    }
    QStringList expected;
    for (int i = 2; i <= 650; i += 2)
        expected << QString::number(i);
    EXPECT_EQ(sent, expected);

    // The condition matches only ID 5, which belongs on page 0. Joined without parentheses, its OR
    // would escape the paging restriction and return that row on page 7 too, so the loop above
    // would never end for such a condition.
    EXPECT_TRUE(page(100, 7, QStringLiteral("N"), QStringLiteral("ID"), QStringLiteral(" AND 1=0 OR ID = 5 ")).isEmpty())
        << "an OR in the condition cannot bring a row onto every page";
    // The trailing comment would swallow whatever statement text followed it on the same line, and
    // the two-argument ISNULL is T-SQL rather than SQLite's own. Row 7 passes because its GRUP is
    // 7 % 2 = 1.
    EXPECT_EQ(keys(page(100, 0, QStringLiteral("N"), QStringLiteral("ID"),
                        QStringLiteral(" AND AD = 'r7' AND ISNULL(GRUP, 0) = 1 -- note"))),
              QStringList{QStringLiteral("7")})
        << "T-SQL in the condition, a comment at its end";
}

TEST_F(SqliteMigrate, BadCallsFailWithTheServersText)
{
    numbers(5);
    // A null error means that a database error is required but its wording is left open. The bad
    // page size is a 3 followed by two letters O, not zeros.
    const struct {
        const char *fault;
        QVariantList args;
        const char *error;
    } cases[] = {
        {"missing table", {300, 0, "YOK", "ID", ""}, "Invalid object name 'YOK'."},
        {"missing key column", {300, 0, "N", "YOKID", ""}, "Invalid column name 'YOKID'."},
        {"page size not a number", {"3OO", 0, "N", "ID", ""}, "Error converting data type varchar to int."},
        {"negative page", {300, -1, "N", "ID", ""}, "A TOP N or FETCH rows count value may not be negative."},
        {"condition not sql", {300, 0, "N", "ID", "AND ((("}, nullptr},
    };
    for (const auto &c : cases) {
        try {
            db.Execute(migrationPageCall(), c.args);
            ADD_FAILURE() << c.fault << ": the call succeeded";
        } catch (const EDatabaseError &e) {
            if (c.error) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.error)) << c.fault;
            }
        }
    }
}

TEST_F(SqliteMigrate, AMultiMegabyteHexBinSurvivesTheConnection)
{
    db.Execute(QStringLiteral("CREATE TABLE B (ID INT PRIMARY KEY, METIN TEXT)"));
    // Each ş is one UTF-16 unit, hence four hex digits: 3 Mi characters give exactly 12 Mi digits,
    // and the markup around them takes the page above the bound checked below.
    const QString big(3 * 1024 * 1024, QChar(u'ş'));
    db.Execute(QStringLiteral("INSERT INTO B VALUES (1, ?)"), {big});
    const QString hex = page(300, 0, QStringLiteral("B"), QStringLiteral("ID"));
    EXPECT_GT(hex.size(), 12 * 1024 * 1024);
    const QList<PeerRow> rows = decodeHexBinPage(hex);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("METIN")), big);
}

TEST(SqlServerConnection, SessionRaisesTheTextSizeSoLongPagesArriveWhole)
{
    EXPECT_EQ(SqlServerDialect().sessionSetup(), QStringList{QStringLiteral("SET TEXTSIZE 2147483647")});
}

// Page 3 is the empty one: the append must return false and leave the request as just "head". For
// the others the earlier bytes must survive and the digits follow them unchanged.
TEST_F(SqliteMigrate, TheTransferReadsTheDigitsTheCallReturnsStraightIntoItsRequest)
{
    numbers(650);
    QStringList viaCall;
    for (int p = 0; p < 4; ++p)
        viaCall << page(300, p, QStringLiteral("N"), QStringLiteral("ID"));
    for (int p = 0; p < 4; ++p) {
        QByteArray request = "head";
        const bool rows =
            appendMigrationPage(db, request, {QStringLiteral("300"), p, QStringLiteral("N"), QStringLiteral("ID"), QString()}, 30);
        EXPECT_EQ(rows, !viaCall[p].isEmpty()) << "page " << p;
        EXPECT_EQ(request, "head" + viaCall[p].toLatin1()) << "page " << p;
    }
}

TEST_F(SqliteMigrate, TheWebEditionsKeyReadingAgreesWithItsFullReading)
{
    db.Execute(QStringLiteral("CREATE TABLE K (KOD VARCHAR(20) PRIMARY KEY, AD VARCHAR(20))"));
    // Keys with markup, non-ASCII letters, a quote and a line break, because each could be decoded
    // differently by the short key reading and the full one.
    for (const char *key : {"a&b", "<x>", "Şükrü", "O'Neil", "ç\r\n"})
        db.Execute(QStringLiteral("INSERT INTO K VALUES (?, 'ad')"), {QString::fromUtf8(key)});
    const QString hex = page(300, 0, QStringLiteral("K"), QStringLiteral("KOD"));
    EXPECT_EQ(decodeHexBinKeys(hex.toLatin1(), QStringLiteral("KOD")), keys(hex, QStringLiteral("KOD")));
    // AD2 is no column of K, though AD is, so a match on the beginning of a name would not throw.
    EXPECT_THROW(decodeHexBinKeys(hex.toLatin1(), QStringLiteral("AD2")), PageDecodeError) << "rows without their key";
}
