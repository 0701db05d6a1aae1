/*
 * Checks the texts exchanged with the web edition as plain values, without a form, a database or a
 * network connection. The request builders are compared character by character and parsed back as
 * JSON, while the reply readers are fed good, odd and broken replies. The last test covers the
 * masking that keeps passwords and tokens out of logged text. The tests share no state and can run
 * in any order; most go through a table of cases whose first field is printed when a check fails.
 */
#include "webedition/LogMasking.h"
#include "webedition/TableListReply.h"
#include "webedition/WebMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(WebMessages, RequestsAreByteExact)
{
    EXPECT_EQ(loginRequest(QStringLiteral("7"), QStringLiteral("ADMIN"), QStringLiteral("s3cret")),
              QStringLiteral("{\r\n\"Action\":\"Login\",\r\n\"Tenant\":\"7\",\r\n\"Usercode\":\"ADMIN\",\r\n"
                             "\"Password\":\"s3cret\"\r\n}"));
    EXPECT_EQ(tableListRequest(QStringLiteral("T1")),
              QStringLiteral("{\r\n\"LoginToken\":\"T1\",\r\n\"Action\":\"Select\",\r\n\"Object\":\"MIGRATE_INFO\",\r\n"
                             "\"TotalCount\":true,\r\n\"Paging\":{\"Current\":1,\"ItemsPerPage\":999},\r\n"
                             "\"Parameters\":{\"HOTELID\":\"1\"}\r\n}"));
    // The head ends inside the open HEXBIN string and the tail closes it, so the hex digits go
    // between them without quotes of their own. The comparison is made on UTF-8 bytes, where the Ç
    // of the object name takes two.
    EXPECT_EQ(pageRequestHead(QStringLiteral("T1"), QStringLiteral("SP_WEB_ÇOK")) + "3C005400" + kPageRequestTail,
              QStringLiteral("{\r\n\"LoginToken\":\"T1\",\r\n\"Action\":\"Execute\",\r\n\"Object\":\"SP_WEB_ÇOK\",\r\n"
                             "\"Parameters\":{\"HEXBIN\":\"3C005400\"}\r\n}")
                  .toUtf8());
    // The key list goes in as one JSON string. Its single quotes, and the doubled one in O''Brien,
    // need no JSON escape and must arrive unchanged.
    EXPECT_EQ(existingKeysRequest(QStringLiteral("T1"), QStringLiteral("'1','O''Brien'"), QStringLiteral("Agency"),
                                  QStringLiteral("Id")),
              QStringLiteral("{\r\n\"LoginToken\":\"T1\",\r\n\"Action\":\"Execute\",\r\n"
                             "\"Object\":\"SP_LUMORIX_GETEXISTINGIDS\",\r\n"
                             "\"Parameters\":{\"IDS\":\"'1','O''Brien'\",\"TABLE\":\"Agency\",\"FIELD\":\"Id\"}\r\n}"));
}

TEST(WebMessages, TextValuesAreEscapedAsRfc8259Requires)
{
    // The text mixes characters that must be escaped (quote, backslash, tab, control character 1)
    // with ones that must stay as they are (slash, é, ş).
    const QString password = QStringLiteral("a\"b\\c/dé\tş\x01");
    EXPECT_EQ(jsonString(password), QStringLiteral("\"a\\\"b\\\\c/dé\\tş\\u0001\""));
    EXPECT_EQ(jsonString(QStringLiteral("plain İçerik")), QStringLiteral("\"plain İçerik\"")) << "nothing to escape";

    QJsonParseError error;
    // Parsing the request back proves that a value cannot break out of its string. Unescaped, the
    // tenant 1"} would close both the string and the object early.
    const QJsonDocument doc = QJsonDocument::fromJson(
        loginRequest(QStringLiteral("1\"}"), QStringLiteral("u\\"), password).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.object().value(QLatin1String("Password")).toString(), password);
    EXPECT_EQ(doc.object().value(QLatin1String("Tenant")).toString(), QStringLiteral("1\"}"));
    EXPECT_EQ(doc.object().value(QLatin1String("Usercode")).toString(), QStringLiteral("u\\"));
}

namespace {

// One login reply and what must be read from it. The expected token is empty for a failed login
// even when the reply carried one, as in the case with Success false and token abc.
struct LoginCase {
    const char *fault;
    const char *reply;
    bool succeeded;
    const char *token;
};

// Several names state the mistake the case guards against, not the expected result. A numeric
// token is accepted as its digits, but 9223372036854775808 is one more than a signed 64-bit
// integer holds and must be refused, not converted.
const LoginCase kLoginCases[] = {
    {"success with a string token", R"({"Success":true,"LoginToken":"abc"})", true, "abc"},
    {"string true counts as success", R"({"Success":"true","LoginToken":"abc"})", true, "abc"},
    {"json false is a failed login", R"({"Success":false,"LoginToken":"abc"})", false, ""},
    {"string false is a failed login", R"({"Success":"false"})", false, ""},
    {"reply not json taken as success", "<html>Bad gateway</html>", false, ""},
    {"json array taken as success", R"([{"Success":true}])", false, ""},
    {"missing Success taken as success", R"({"LoginToken":"abc"})", false, ""},
    {"missing token taken as success", R"({"Success":true})", false, ""},
    {"null token taken as success", R"({"Success":true,"LoginToken":null})", false, ""},
    {"numeric token not read as its digits", R"({"Success":true,"LoginToken":12345})", true, "12345"},
    {"token of 2^63 converted out of range", R"({"Success":true,"LoginToken":9223372036854775808})", false, ""},
    {"token of -1e300 converted out of range", R"({"Success":true,"LoginToken":-1e300})", false, ""},
};

} // namespace

TEST(WebMessages, LoginRepliesAreReadStrictly)
{
    for (const LoginCase &c : kLoginCases) {
        const LoginReply r = readLoginReply(QString::fromUtf8(c.reply));
        EXPECT_EQ(r.succeeded, c.succeeded) << c.fault;
        EXPECT_EQ(r.token, QString::fromUtf8(c.token)) << c.fault;
        // The failure text is empty exactly when the login succeeded, so a caller can rely on
        // having a reason for each refusal.
        EXPECT_EQ(r.failure.isEmpty(), c.succeeded) << c.fault << ": a failed login says why";
        if (!c.succeeded) {
            EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Login olamadı."))) << c.fault;
        }
    }
}

namespace {

// One reply to the question which keys exist. When wellFormed is false the expected key list is
// empty, so no part of a bad reply is handed on.
struct KeysCase {
    const char *fault;
    const char *reply;
    bool wellFormed;
    QStringList keys;
};

} // namespace

TEST(WebMessages, ARowCountThatNoIntegerHoldsIsABadTableList)
{
    // The total is placed in the JSON as written, so "\"7\"" tests a string and "7" a number. A
    // null total means 100 rows and a negative one none. 2147483648 is one above the largest
    // 32-bit int and is refused, as is the fraction 2.5.
    const struct {
        const char *total;
        int rows;  // -1: a bad reply
    } cases[] = {{"7", 7}, {"\"7\"", 7}, {"null", 100}, {"-3", 0}, {"1e300", -1}, {"-1e300", -1}, {"9.3e18", -1},
                 {"2147483648", -1}, {"2.5", -1}};
    for (const auto &c : cases) {
        const TableListReply reply(QStringLiteral("{\"TotalCount\":%1,\"ResultSets\":[[]]}").arg(QLatin1String(c.total)));
        if (c.rows >= 0) {
            EXPECT_EQ(reply.rowLimit(), c.rows) << c.total;
        } else {
            // The reply object is built outside this check, so the error has to come from
            // rowLimit() and not from the constructor.
            EXPECT_THROW(reply.rowLimit(), TableListError) << c.total;
        }
    }
}

TEST(WebMessages, ExistingKeysRepliesGiveTheKeysBack)
{
    // A quote closes a quoted key only where a comma or the end follows, blanks aside. In
    // 'AB'','C' the first quote after AB is followed by another quote, so it belongs to the key
    // and AB' results. In 'a,b no closing quote is found, so the text is split at the comma into
    // 'a and b. The frame around the list is matched exactly: a blank between the brackets is
    // valid JSON but still not well formed here.
    const KeysCase cases[] = {
        {"bare keys", R"([[{"IDS":"1,2,3"}]])", true, {"1", "2", "3"}},
        {"quoted keys", R"([[{"IDS":"'1','2'"}]])", true, {"1", "2"}},
        {"blanks around keys dropped", R"([[{"IDS":" '1' , 2 "}]])", true, {"1", "2"}},
        {"inner blank kept", R"([[{"IDS":"'A B','C'"}]])", true, {"A B", "C"}},
        {"doubled quote kept for the check to read", R"([[{"IDS":"'O''Brien','x'"}]])", true, {"O''Brien", "x"}},
        {"inner quote as it is ends no key", R"([[{"IDS":"'A]B','DBL','O'S','SGL'"}]])", true,
         {"A]B", "DBL", "O'S", "SGL"}},
        {"quote at the end of a key", R"([[{"IDS":"'AB'','C'"}]])", true, {"AB'", "C"}},
        {"bare key with a quote", R"([[{"IDS":"O'S,SGL"}]])", true, {"O'S", "SGL"}},
        {"comma inside a quoted key", R"([[{"IDS":"'a,b','c'"}]])", true, {"a,b", "c"}},
        {"unclosed quote read up to the comma", R"([[{"IDS":"'a,b"}]])", true, {"'a", "b"}},
        {"json escapes decoded", R"([[{"IDS":"'\u015e\"k','\\'"}]])", true, {"Ş\"k", "\\"}},
        {"no keys held", R"([[{"IDS":""}]])", true, {}},
        {"prefix missing", R"([{"IDS":"1"}])", false, {}},
        {"suffix missing", R"([[{"IDS":"1"}])", false, {}},
        {"blank after bracket", R"([ [{"IDS":"1"}]])", false, {}},
        {"not json at all", "Internal error", false, {}},
    };
    for (const KeysCase &c : cases) {
        const ExistingKeysReply r = readExistingKeysReply(QString::fromUtf8(c.reply));
        EXPECT_EQ(r.wellFormed, c.wellFormed) << c.fault;
        EXPECT_EQ(r.keys, c.keys) << c.fault;
    }
}

// A doubled quote in a reply may be an escaped single one or two real ones, and the text alone
// cannot decide. O''S therefore gives two readings, while O'S has nothing to undouble and gives
// one.
TEST(WebMessages, AReplyKeyWithDoubledQuotesIsReadBothWays)
{
    EXPECT_EQ(existingKeyReadings(QStringLiteral("O'S")), QStringList{QStringLiteral("O'S")});
    EXPECT_EQ(existingKeyReadings(QStringLiteral("O''S")), (QStringList{QStringLiteral("O''S"), QStringLiteral("O'S")}))
        << "as written first: a key may hold two quotes of its own";
}

TEST(LogMasking, PasswordsAndTokensBecomeStars)
{
    // A name counts only as a whole and with a colon after it, so PasswordHint and the value
    // "Password" stay. An escaped quote does not end the value: p\"w is masked in full. An
    // unclosed value is masked to the end of the text and gets a closing quote.
    const struct {
        const char *fault;
        const char *text;
        const char *masked;
    } cases[] = {
        {"login request password",
         "{\r\n\"Action\":\"Login\",\r\n\"Password\":\"p\\\"w\"\r\n}", "{\r\n\"Action\":\"Login\",\r\n\"Password\":\"***\"\r\n}"},
        {"login reply token", R"({"Success":true,"LoginToken":"abc"})", R"({"Success":true,"LoginToken":"***"})"},
        {"blanks around the colon", R"({"LoginToken" : "abc", "x":1})", R"({"LoginToken" : "***", "x":1})"},
        {"every occurrence", R"([{"Password":"a"},{"Password":"b"}])", R"([{"Password":"***"},{"Password":"***"}])"},
        {"a value named Password is not a member", R"({"a":"Password","b":"c"})", R"({"a":"Password","b":"c"})"},
        {"other names untouched", R"({"PasswordHint":"x","Token":"y"})", R"({"PasswordHint":"x","Token":"y"})"},
        {"a non-string value stays", R"({"LoginToken":null})", R"({"LoginToken":null})"},
        {"quoted inside a failure text", "500 Internal\r\n\r\n{\"LoginToken\":\"t\"}\r\nfail",
         "500 Internal\r\n\r\n{\"LoginToken\":\"***\"}\r\nfail"},
        {"plain text with a stray quote", "0 \r\nHost \"x unreachable", "0 \r\nHost \"x unreachable"},
        {"unclosed secret masked to the end", R"({"Password":"abc)", R"({"Password":"***")"},
        {"a secret beside text that is not ASCII", R"({"Object":"Müşteri","LoginToken":"ş"})",
         R"({"Object":"Müşteri","LoginToken":"***"})"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(maskSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked)) << c.fault;
        // The bytes of a request are logged as the pieces around their masks.
        QByteArray joined;
        // The pieces are views that own no bytes, so they are joined into an array of their own
        // before comparing. Both ways of masking must give the same result for each case.
        for (const QByteArrayView piece : maskedPieces(c.text))
            joined += piece;
        EXPECT_EQ(joined, QByteArray(c.masked)) << c.fault << " (bytes)";
    }
}
