#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonValue;

// The JSON messages exchanged with the web edition. Every request is one object whose
// members stand one per line, lines joined by CR LF, in the order the web edition expects;
// every text value is a JSON string escaped as RFC 8259 requires.

// A text as a JSON string literal, quotes included.
QString jsonString(const QString &text);

// The text of a member of a reply: strings as they are, numbers and true/false as written;
// null, arrays and objects give no text.
QString jsonValueText(const QJsonValue &value);
// A JSON number that is a whole number a 64-bit integer holds; nothing for any other value.
std::optional<qint64> jsonWholeNumber(const QJsonValue &value);
// Whether a 64-bit integer holds the whole part of `d`.
bool fitsWholeNumber(double d);

QString loginRequest(const QString &tenant, const QString &userCode, const QString &password);
QString tableListRequest(const QString &token);
// The page request in UTF-8, in two parts around the page's hex digits (as
// SP_LUMORIX_MIGRATE returns them), so that the digits of megabytes are written once,
// straight into the request: head, digits, tail.
QByteArray pageRequestHead(const QString &token, const QString &spName);
inline constexpr char kPageRequestTail[] = "\"}\r\n}";
// `ids` is the batch of keys as SQL string literals joined by commas.
QString existingKeysRequest(const QString &token, const QString &ids, const QString &table, const QString &field);

// The reply to a login.
struct LoginReply {
    bool succeeded = false;
    QString token;
    // Why the login failed, for the user (empty on success).
    QString failure;
};
LoginReply readLoginReply(const QString &reply);

// The reply to an existing-keys request: [[{"IDS":"<keys>"}]] written compactly.
struct ExistingKeysReply {
    bool wellFormed = false;
    // The keys as the web edition wrote them, one pair of enclosing quotes removed; empty
    // when it holds none of the batch.
    QStringList keys;
};
ExistingKeysReply readExistingKeysReply(const QString &reply);
// What a key of that reply may stand for: the key as written and, when it holds doubled
// quotes, the key with them made single (a web edition may write a key's quotes either way).
QStringList existingKeyReadings(const QString &key);

// The start and end that frame the keys of an existing-keys reply.
inline constexpr QStringView kExistingKeysPrefix = u"[[{\"IDS\":\"";
inline constexpr QStringView kExistingKeysSuffix = u"\"}]]";
