/*
 * Turns passwords into hashes for the settings and checks entries against them. Reading gives back
 * the stored form, not the password, so the result of IslemSifresiOku belongs in SifreEslesiyor
 * and not in a string comparison.
 */
#include "opener/IslemSifreleri.h"

#include "sdm/Globals.h"
#include "sdm/Settings.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void ensureSodium()
{
    // Runs once per process; sodium_init returns 1 when the library was already initialised, so
    // only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

const QString &section()
{
    static const QString s = QStringLiteral("Sistem");
    return s;
}

// Settings read while this is alive are not written to the step trace.
class IzsizOkuma {
public:
    IzsizOkuma() : m_old(ParametreleriEkrandaGoster) { ParametreleriEkrandaGoster = false; }
    // The old value returns even when the read throws.
    ~IzsizOkuma() { ParametreleriEkrandaGoster = m_old; }

private:
    bool m_old;
};

} // namespace

bool SifreKorumali(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString SifreKoru(const QString &password)
{
    ensureSodium();
    const QByteArray plain = password.toUtf8();
    // Each call draws a new salt, so hashing the same password twice gives different texts.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while protecting a password");
    return QString::fromLatin1(out);
}

bool SifreEslesiyor(const QString &stored, const QString &entered)
{
    if (!SifreKorumali(stored))
        return stored == entered;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = entered.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), quint64(plain.size())) == 0;
}

void IslemSifresiKaydet(const QString &key, const QString &password)
{
    ParamYaz(section(), key, password.isEmpty() ? QString() : SifreKoru(password));
}

QString IslemSifresiOku(const QString &key, const QString &def)
{
    IzsizOkuma izsiz;
    // An empty default stays empty: its hash would be a non-empty text and would look like a set
    // password.
    return ParamOku(section(), key, def.isEmpty() ? def : SifreKoru(def));
}
