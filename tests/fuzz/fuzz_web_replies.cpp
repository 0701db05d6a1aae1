// The web edition's replies: the login, the table list and the existing keys, and the
// masking of what is logged of them.
#include "FuzzCheck.h"

#include "webedition/LogMasking.h"
#include "webedition/TableListReply.h"
#include "webedition/WebMessages.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

void login(const QString &reply)
{
    const LoginReply r = readLoginReply(reply);
    FUZZ_CHECK(r.succeeded == r.failure.isEmpty(), "a login either succeeds or says why");
    FUZZ_CHECK(!r.succeeded || !r.token.isEmpty(), "a successful login has a token");
    FUZZ_CHECK(r.succeeded || r.token.isEmpty(), "a failed login gives no token");
}

void tableList(const QString &reply)
{
    try {
        const TableListReply list(reply);
        const int n = list.rowLimit();
        FUZZ_CHECK(n >= 0, QStringLiteral("row limit %1").arg(n));
        for (int i = 0; i < qMin(n, 1000); ++i) {
            const std::optional<TabloSatiri> row = list.row(i);
            if (!row)
                break;
            FUZZ_CHECK(row->TabloAdi != QLatin1String("null"), "a row named null ends the list");
        }
    } catch (const TableListError &) {
    }
}

void existingKeys(const QString &reply)
{
    const ExistingKeysReply r = readExistingKeysReply(reply);
    FUZZ_CHECK(r.wellFormed || r.keys.isEmpty(), "a malformed reply names no keys");
    if (!r.wellFormed || r.keys.isEmpty())
        return;
    // The keys written back in quotes, as the web edition writes them (their own quotes as
    // they are), read back the same; a key holding a quote before a comma cannot be
    // written so.
    static const QRegularExpression quoteBeforeComma(QStringLiteral("'\\s*,"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList quoted;
    for (const QString &k : r.keys) {
        if (k.contains(quoteBeforeComma))
            return;
        quoted << QLatin1Char('\'') + k + QLatin1Char('\'');
    }
    const QString again = QStringLiteral("[[{\"IDS\":") + jsonString(quoted.join(QLatin1Char(','))) + QStringLiteral("}]]");
    const ExistingKeysReply back = readExistingKeysReply(again);
    FUZZ_CHECK(back.wellFormed && back.keys == r.keys,
               QStringLiteral("keys [%1] came back as [%2]").arg(r.keys.join(QLatin1Char('|')), back.keys.join(QLatin1Char('|'))));
    for (const QString &k : r.keys)
        FUZZ_CHECK(existingKeyReadings(k).value(0) == k, "a key's first reading is the key as written");
}

void masking(const QString &text)
{
    const QString masked = maskSecrets(text);
    FUZZ_CHECK(maskSecrets(masked) == masked, "masking twice changes the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromUtf8(fuzzBytes(data, size));
    login(reply);
    tableList(reply);
    existingKeys(reply);
    masking(reply);
    return 0;
}
