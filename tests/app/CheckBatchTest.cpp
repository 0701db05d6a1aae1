// The keys of a transfer-check batch: the text they are asked about in, and which batch
// key a key of the web edition's reply names.
#include "CheckBatch.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Checks both directions of a CheckBatch: the quoted key list that ids() sends, and the way find()
// maps the text of a reply's key back to a position in the batch. The table-driven test builds one
// batch per row from the column type's page format, compares the whole list, then tries several
// spellings of the same keys. The second test does this for FLOAT keys, where the format's
// serverFloats flag changes the digits that are sent and therefore which reply text matches.
struct BatchCase {
    const char *fault;
    const char *type;        // the key column's declared type
    QVariantList keys;       // as the table gives them
    const char *ids;         // the IDS sent
    // The number is the zero-based position in keys, so a reply is tied to the row it came from
    // and not merely recognised.
    QList<QPair<const char *, int>> replies;  // a reply's key and the batch key it names (-1: none)
};

} // namespace

TEST(CheckBatch, KeysAreAskedAboutInTheirPageTextAndFoundInEitherForm)
{
    // In the DECIMAL(10,2) row, 12.5 is sent as '12.50'; the replies 12.50 and 12.5 both name key
    // 0, while 12,50 with a comma names none. The BIGINT row uses 9007199254740993, which is 2^53
    // + 1: a double would round it to 9007199254740992, so that reply has to give -1.
    const BatchCase cases[] = {
        {"date-time sent as the check's own text, never confirmed by a web edition comparing texts", "DATETIME",
         {QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-01-02 10:20:30.120")},
         "'2026-01-01T00:00:00','2026-01-02T10:20:30.120'",
         {{"2026-01-01T00:00:00", 0},
          {"2026-01-01 00:00:00", 0},
          {"2026-01-01 00:00:00.000", 0},
          {"2026-01-02T10:20:30.12", 1},
          {"2026-01-02 10:20:30", -1},
          {"01.01.2026", -1}}},
        {"date-time read from SQL Server as a date-time value", "datetime",
         {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 2), QTime(10, 20, 30, 120))},
         "'2026-01-01T00:00:00','2026-01-02T10:20:30.120'", {{"2026-01-02 10:20:30.120", 1}}},
        {"date key", "DATE", {QStringLiteral("2026-01-01")}, "'2026-01-01'",
         {{"2026-01-01", 0}, {"2026-01-01T00:00:00", 0}, {"2026-01-02", -1}}},
        {"decimal sent without its scale", "DECIMAL(10,2)", {12.5, 3LL}, "'12.50','3.00'",
         {{"12.50", 0}, {"12.5", 0}, {"3", 1}, {"+3.000", 1}, {"3.001", -1}, {"12,50", -1}}},
        {"bit sent as True/False", "BIT", {0LL, 1LL}, "'0','1'", {{"1", 1}, {"0", 0}, {"True", 1}, {"false", 0}}},
        {"whole numbers compared as numbers, never through a double", "BIGINT", {7LL, 9007199254740993LL},
         "'7','9007199254740993'", {{"07", 0}, {"9007199254740993", 1}, {"9007199254740992", -1}}},
        {"signs and zeros of whole numbers", "INT", {-5LL, 0LL, 10LL}, "'-5','0','10'",
         {{"-5", 0}, {"-05", 0}, {"0", 1}, {"-0", 1}, {"+0", 1}, {"00", 1}, {"10", 2}, {"10.0", 2}, {"1e1", -1}}},
        {"a negative decimal and one below one", "DECIMAL(9,3)", {-0.5, 0.25}, "'-0.500','0.250'",
         {{"-0.5", 0}, {"-.5", 0}, {"0.25", 1}, {".250", 1}, {"0.2500", 1}, {"0.025", -1}}},
        {"fixed-length text padded as the page pads it", "CHAR(5)", {QStringLiteral("AB")}, "'AB   '",
         {{"AB   ", 0}, {"AB", 0}, {"ab", 0}}},
        {"guid upper-cased as in the page", "UNIQUEIDENTIFIER", {QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")},
         "'6F9619FF-8B86-D011-B42D-00C04FC964FF'",
         {{"6F9619FF-8B86-D011-B42D-00C04FC964FF", 0}, {"{6f9619ff-8b86-d011-b42d-00c04fc964ff}", 0}}},
        {"text keys: quotes doubled in the literal, no XML entities", "VARCHAR(20)",
         {QStringLiteral("O'S"), QStringLiteral("a&b<c")}, "'O''S','a&b<c'", {{"O'S", 0}, {"a&b<c", 1}, {"a&amp;b<c", -1}}},
        {"an exact match wins over one regardless of case", "NVARCHAR(10)",
         {QStringLiteral("ıa"), QStringLiteral("ia")}, "'ıa','ia'", {{"ia", 1}, {"ıa", 0}}},
    };
    for (const BatchCase &c : cases) {
        const CheckBatch batch(c.keys, pageValueFormat(QString::fromLatin1(c.type)));
        // The expected text is decoded as UTF-8 because the NVARCHAR row contains a dotless ı,
        // which Latin-1 cannot hold.
        EXPECT_EQ(batch.ids(), QString::fromUtf8(c.ids)) << c.fault;
        for (const auto &[reply, at] : c.replies)
            EXPECT_EQ(batch.find(QString::fromUtf8(reply)), at) << c.fault << ": " << reply;
    }
}

TEST(CheckBatch, FloatKeysAreAskedAboutInTheDigitsOfThePageThatCarriedThem)
{
    // The second key is the double just above the one nearest to 0.3. It takes 17 significant
    // digits to tell them apart, so a 16-digit form loses the difference.
    const QVariantList keys{12.5, 0.30000000000000004};
    PageValueFormat own = pageValueFormat(QStringLiteral("FLOAT"));
    PageValueFormat server = own;
    server.serverFloats = true;
    const CheckBatch ownPages(keys, own);
    const CheckBatch serverPages(keys, server);
    EXPECT_EQ(ownPages.ids(), QStringLiteral("'1.25e+001','3.0000000000000004e-001'"))
        << "the program's own pages: the fewest digits that read back";
    EXPECT_EQ(serverPages.ids(), QStringLiteral("'1.250000000000000e+001','3.000000000000000e-001'"))
        << "SQL Server's pages: its 16 digits";
    EXPECT_EQ(ownPages.find(QStringLiteral("12.5")), 0);
    EXPECT_EQ(ownPages.find(QStringLiteral("0.30000000000000004")), 1);
    EXPECT_EQ(serverPages.find(QStringLiteral("12.5")), 0);
    // With 16 digits the key was sent as 3.000000000000000e-001, so a reply of 0.3 must match it
    // although the key's own double is slightly larger.
    EXPECT_EQ(serverPages.find(QStringLiteral("0.3")), 1) << "the value the server's page carried";
}
