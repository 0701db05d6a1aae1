/*
 * Builds the requests to the web edition as text and reads its replies back. Requests are put
 * together by hand from member and object, which fixes the member order and line breaks;
 * jsonString escapes each text that goes in. Replies go through QJsonDocument, and jsonValueText
 * levels strings, numbers and booleans to text. The readers report trouble in the returned struct
 * instead of throwing: LoginReply carries a message for the user, ExistingKeysReply a wellFormed
 * flag.
 */
#include "webedition/WebMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// `jsonValue` goes in unescaped, so it must already be valid JSON: a jsonString result, a literal
// such as true, or a whole object.
QString member(const char *name, const QString &jsonValue)
{
    return QLatin1Char('"') + QLatin1String(name) + QLatin1String("\":") + jsonValue;
}

QString object(const QStringList &members)
{
    return QLatin1Char('{') + kLineBreak + members.join(QLatin1Char(',') + kLineBreak) + kLineBreak +
           QLatin1Char('}');
}

// Splits the key list of an existing-keys reply into its items, blanks around each
// removed. Items are joined by commas; a key may stand bare or in one pair of quotes,
// its own quotes written as they are or doubled. A quoted item ends at a quote that is
// followed by a comma or by the end, so a comma or a quote inside it stays in the key.
QStringList splitKeys(const QString &text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && text[i].isSpace())
            ++i;
        qsizetype end = -1;
        if (i < n && text[i] == QLatin1Char('\'')) {
            // For 'a,b','O'K' the quote at 4 is followed by a comma and ends the first item; in
            // the second, the quote before K is passed over and the last one, at the end of the
            // text, closes it.
            for (qsizetype q = i + 1; q < n && end < 0; ++q) {
                if (text[q] != QLatin1Char('\''))
                    continue;
                qsizetype after = q + 1;
                while (after < n && text[after].isSpace())
                    ++after;
                if (after == n || text[after] == QLatin1Char(','))
                    end = after;
            }
        }
        // Reached by bare keys and by an opening quote that no closing quote matches; both run to
        // the next comma.
        if (end < 0) {
            end = text.indexOf(QLatin1Char(','), i);
            if (end < 0)
                end = n;
        }
        const QString item = text.mid(i, end - i).trimmed();
        // Empty items are dropped, so a trailing or doubled comma adds no key.
        if (!item.isEmpty())
            items << item;
        if (end >= n)
            return items;
        i = end + 1;
    }
}

QString unquoteKey(const QString &item)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Doubled quotes inside stay: 'O''K' becomes O''K, which existingKeyReadings resolves later.
    if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')))
        return item.mid(1, item.size() - 2);
    return item;
}

} // namespace

bool fitsWholeNumber(double d)
{
    // -2^63 <= d < 2^63: the doubles a 64-bit integer holds (NaN fails both tests).
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

std::optional<qint64> jsonWholeNumber(const QJsonValue &v)
{
    // The range test must come before the cast below, since converting a double outside the 64-bit
    // range is undefined behaviour.
    if (!v.isDouble() || !fitsWholeNumber(v.toDouble()))
        return std::nullopt;
    const double d = v.toDouble();
    const qint64 n = qint64(d);
    // 12.5 is cut to 12, which differs from 12.5, so it gives nothing; 12.0 gives 12.
    return double(n) == d ? std::optional<qint64>(n) : std::nullopt;
}

QStringList existingKeyReadings(const QString &key)
{
    if (!key.contains(QLatin1String("''")))
        return {key};
    return {key, QString(key).replace(QLatin1String("''"), QLatin1String("'"))};
}

QString jsonValueText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const std::optional<qint64> whole = jsonWholeNumber(v);
        // Whole numbers are printed without exponent or decimals, so 1e3 reads as 1000; 17
        // significant digits are enough to tell any two doubles apart.
        return whole ? QString::number(*whole) : QString::number(v.toDouble(), 'g', 17);
    }
    default:
        // Null, arrays, objects and missing members all end here, so callers can test for empty
        // text to catch them together.
        return {};
    }
}

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // Runs of characters that stand as they are go in whole (a batch's keys are kilobytes).
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\')
            continue;
        // Flushes the plain characters before this one, then starts the next run after it. For a"b
        // the a goes out here, the quote as an escape, and the b after the loop.
        out += QStringView(text).sliced(run, i - run);
        run = i + 1;
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default: out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    out += QStringView(text).sliced(run);
    out += QLatin1Char('"');
    return out;
}

// The member name Password here, like LoginToken in the other requests, is what maskSecrets looks
// for; under another name the value would reach the logs unmasked.
QString loginRequest(const QString &tenant, const QString &userCode, const QString &password)
{
    return object({member("Action", jsonString(QStringLiteral("Login"))), member("Tenant", jsonString(tenant)),
                   member("Usercode", jsonString(userCode)), member("Password", jsonString(password))});
}

QString tableListRequest(const QString &token)
{
    return object({member("LoginToken", jsonString(token)), member("Action", jsonString(QStringLiteral("Select"))),
                   member("Object", jsonString(QStringLiteral("MIGRATE_INFO"))),
                   member("TotalCount", QStringLiteral("true")),
                   member("Paging", QStringLiteral("{\"Current\":1,\"ItemsPerPage\":999}")),
                   member("Parameters", QStringLiteral("{\"HOTELID\":\"1\"}"))});
}

QByteArray pageRequestHead(const QString &token, const QString &spName)
{
    // object() cannot be used, because this part stops inside the open HEXBIN string. The caller
    // appends the hex digits, which need no escaping, and then kPageRequestTail, which closes the
    // string and both objects.
    return (QLatin1Char('{') + kLineBreak + member("LoginToken", jsonString(token)) + QLatin1Char(',') + kLineBreak +
            member("Action", jsonString(QStringLiteral("Execute"))) + QLatin1Char(',') + kLineBreak +
            member("Object", jsonString(spName)) + QLatin1Char(',') + kLineBreak +
            QLatin1String("\"Parameters\":{\"HEXBIN\":\""))
        .toUtf8();
}

QString existingKeysRequest(const QString &token, const QString &ids, const QString &table, const QString &field)
{
    const QString parameters = QLatin1String("{\"IDS\":") + jsonString(ids) + QLatin1String(",\"TABLE\":") +
                               jsonString(table) + QLatin1String(",\"FIELD\":") + jsonString(field) +
                               QLatin1Char('}');
    return object({member("LoginToken", jsonString(token)), member("Action", jsonString(QStringLiteral("Execute"))),
                   member("Object", jsonString(QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"))),
                   member("Parameters", parameters)});
}

LoginReply readLoginReply(const QString &reply)
{
    LoginReply r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // The quoted reply is cut to 200 characters to keep the message short.
        r.failure = QStringLiteral("Login olamadı. Web sürümünün cevabı okunamadı: ") + reply.left(200);
        return r;
    }
    const QJsonObject o = doc.object();
    if (!o.contains(QLatin1String("Success"))) {
        r.failure = QStringLiteral("Login olamadı. Web sürümünün cevabında \"Success\" yok.");
        return r;
    }
    // Compared as text, so both false and "false" count as a refusal. Any other value goes on to
    // the token check, which decides.
    if (jsonValueText(o.value(QLatin1String("Success"))) == QLatin1String("false")) {
        // The web edition's own word on the refusal, when it gives one.
        const QString said = jsonValueText(o.value(QLatin1String("Message"))).trimmed();
        r.failure = QStringLiteral("Login olamadı.");
        if (!said.isEmpty() && said != QLatin1String("null"))
            r.failure += QLatin1Char(' ') + said;
        return r;
    }
    const QJsonValue tokenValue = o.value(QLatin1String("LoginToken"));
    // A number beyond the 64-bit range would turn into text such as 1e+30, which is no usable
    // token, so the login is refused.
    if (tokenValue.isDouble() && !fitsWholeNumber(tokenValue.toDouble())) {
        r.failure = QStringLiteral("Login olamadı. Web sürümünün cevabındaki \"LoginToken\" okunamadı: ") +
                    jsonValueText(tokenValue);
        return r;
    }
    const QString token = jsonValueText(tokenValue);
    if (token.isEmpty()) {
        r.failure = QStringLiteral("Login olamadı. Web sürümünün cevabında \"LoginToken\" yok.");
        return r;
    }
    r.succeeded = true;
    r.token = token;
    return r;
}

ExistingKeysReply readExistingKeysReply(const QString &reply)
{
    ExistingKeysReply r;
    // The frame must match to the character. The prefix ends and the suffix begins with a quote,
    // so the 13 characters of [[{"IDS":"}]] pass both tests by sharing one; the length test
    // demands 14.
    if (!reply.startsWith(kExistingKeysPrefix) || !reply.endsWith(kExistingKeysSuffix) ||
        reply.size() < kExistingKeysPrefix.size() + kExistingKeysSuffix.size())
        return r;
    // The keys are a JSON string: read it as one, so that escaped characters come back.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8());
    const QJsonValue ids = doc.array().at(0).toArray().at(0).toObject().value(QLatin1String("IDS"));
    if (!ids.isString())
        return r;
    // Set before the keys are looked at: a well-formed reply without keys means none exist, while
    // wellFormed = false means the reply could not be read.
    r.wellFormed = true;
    const QString text = ids.toString();
    if (text.trimmed().isEmpty())
        return r;
    for (const QString &item : splitKeys(text))
        r.keys << unquoteKey(item);
    return r;
}
