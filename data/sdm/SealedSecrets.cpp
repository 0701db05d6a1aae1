/*
 * Encrypts settings with a secret key kept in a file of the program folder, using libsodium's
 * secretbox. Sealing reads the key, or creates it when there is none, and returns the prefix
 * followed by base64 of nonce, authentication tag and ciphertext. Opening reverses this with the
 * same key file, so values sealed under a lost key cannot be recovered. Reading a setting through
 * the last function also converts a plain stored value to the sealed form.
 */
#include "sdm/SealedSecrets.h"

#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"

#include <QByteArray>
#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {

void initSodium()
{
    // A negative result is failure; repeated calls are allowed and return 1, so both seal and open
    // can call this.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString SealedSecrets::keyFile() const
{
    return ProgramKlasoru() + m_kind.keyFileName;
}

QByteArray SealedSecrets::readKey() const
{
    QFile f(keyFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reads one byte more than a key has, so a file that is too long shows up as 33 bytes and is
    // refused just like a short one.
    const QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

// Does not return: it throws, and createKey relies on that after its failed steps.
void SealedSecrets::keyFileError(const QString &what) const
{
    throw std::runtime_error(QStringLiteral("%1 anahtar dosyası %2: %3").arg(m_kind.owner, what, keyFile()).toStdString());
}

// Makes the key file and returns its key. The key is written whole under a name of its own
// and then linked to the key file's name, so the name appears with the whole key or not at
// all, and a key file that exists (another process's, made meanwhile) is never replaced:
// its key is the one to use.
QByteArray SealedSecrets::createKey() const
{
    const QByteArray path = QFile::encodeName(keyFile());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // created 0600
    if (fd < 0)
        keyFileError(QStringLiteral("oluşturulamadı"));
    // The data must reach the disk before the link below gives it the final name, otherwise a
    // crash could leave that name on an incomplete key.
    const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        keyFileError(QStringLiteral("yazılamadı"));
    }
    const int linked = ::link(temporary.constData(), path.constData());
    // Saved at once, because the unlink that follows may change errno.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked == 0)
        return key;
    if (linkError != EEXIST)
        keyFileError(QStringLiteral("oluşturulamadı"));
    // The name was already taken, either by a process that was quicker or by a damaged file. The
    // first yields a usable key; the second reads as empty and ends in an error rather than a new
    // key, which would make earlier sealed values unreadable.
    const QByteArray existing = readKey();
    if (existing.isEmpty())
        keyFileError(QStringLiteral("bozuk; içindeki anahtarla saklanan şifre açılamaz. Dosya silinirse yeni bir anahtar "
                                    "oluşturulur ve %1 yeniden girilir")
                         .arg(m_kind.reentered));
    return existing;
}

QString SealedSecrets::seal(const QString &secret) const
{
    initSodium();
    QByteArray key = readKey();
    // Empty means missing or of the wrong length; createKey tells the two apart.
    if (key.isEmpty())
        key = createKey();
    const QByteArray plain = secret.toUtf8();
    // Layout is 24 bytes of nonce, 16 of tag, then the ciphertext, as long as the UTF-8 text.
    // "abc" takes 43 bytes, or 60 base64 characters after the prefix.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh random nonce for this call makes two seals of the same text differ, so sealed
    // strings cannot be compared for equality.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    return m_kind.prefix + QString::fromLatin1(sealed.toBase64());
}

QString SealedSecrets::open(const QString &stored) const
{
    if (!isSealed(stored))
        return stored;
    initSodium();
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(m_kind.prefix.size()).toLatin1());
    QByteArray key = readKey();
    // The length test keeps the size computed for the plain text from going negative; exactly 40
    // bytes is a sealed empty string.
    if (key.isEmpty() || sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const qsizetype cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES,
                                                  static_cast<unsigned long long>(cipherSize), nonce,
                                                  reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    // A different key or a changed byte fails authentication and gives an empty string, not an
    // error.
    return opened == 0 ? QString::fromUtf8(plain) : QString();
}

QString MuhurluParamGetir(const SealedSecrets &secrets, const QString &section, const QString &key,
                          const QString &storedDefault)
{
    const QString stored = GizliParamGetir(section, key, storedDefault);
    // A plain value is replaced by its sealed form on first read, while an empty one stays as it
    // is. An exception from seal, such as an unwritable key file, reaches the caller before
    // anything is stored.
    if (!stored.isEmpty() && !secrets.isSealed(stored))
        ParamYaz(section, key, secrets.seal(stored));
    // Uses the value as it was read; when that was plain, open hands it back unchanged.
    return secrets.open(stored);
}
