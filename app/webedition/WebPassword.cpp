#include "webedition/WebPassword.h"

#include "sdm/ProgramKlasoru.h"

#include <QByteArray>
#include <QFile>

#include <sodium.h>

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("CWP1:");

void initSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

QByteArray readKey()
{
    QFile f(webPasswordKeyFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

// Writes a new key readable and writable by the owner only. When another process made the
// file first, its key is the one to use.
QByteArray createKey()
{
    const QByteArray path = QFile::encodeName(webPasswordKeyFile());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        const QByteArray existing = readKey();
        if (!existing.isEmpty())
            return existing;
        // A damaged key file opens nothing; a fresh key replaces it.
        ::unlink(path.constData());
        const int again = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (again < 0)
            throw std::runtime_error("the web password key file cannot be created");
        const bool written = ::write(again, key.constData(), size_t(key.size())) == key.size();
        ::close(again);
        if (!written)
            throw std::runtime_error("the web password key file cannot be written");
        return key;
    }
    const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path.constData());
        throw std::runtime_error("the web password key file cannot be written");
    }
    return key;
}

} // namespace

QString webPasswordKeyFile()
{
    return ProgramKlasoru() + QStringLiteral("CorvanaWeb.key");
}

bool isProtectedWebPassword(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString protectWebPassword(const QString &password)
{
    initSodium();
    QByteArray key = readKey();
    if (key.isEmpty())
        key = createKey();
    const QByteArray plain = password.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

QString readWebPassword(const QString &stored)
{
    if (!isProtectedWebPassword(stored))
        return stored;
    initSodium();
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    QByteArray key = readKey();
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
    return opened == 0 ? QString::fromUtf8(plain) : QString();
}
