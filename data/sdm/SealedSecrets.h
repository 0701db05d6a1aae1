#pragma once

#include <QString>

// Secrets kept at rest in settings (the web edition's password, the mail password). The
// stored form is a prefix naming the kind followed by the base64 of a random nonce and the
// secret sealed with authenticated encryption (libsodium's secretbox) under a key that
// lives in its own file beside Database.Ini: created on first use, readable by its owner
// only, written whole under a name of its own and linked into place, never replaced. So
// neither the database nor the program holds what opens a secret, and a copied database
// carries none that can be used.
class SealedSecrets {
public:
    struct Kind {
        QString keyFileName;   // the key file's name beside Database.Ini
        QString prefix;        // what a stored value of this kind starts with
        QString owner;         // the secret in messages about its key file ("Web şifresinin")
        QString reentered;     // what must be entered again when the key is lost ("web şifresi")
    };

    explicit SealedSecrets(Kind kind) : m_kind(std::move(kind)) {}

    // The stored form of a secret. Throws std::runtime_error when the key file can be
    // neither read nor created, or holds no whole key (it is never replaced).
    QString seal(const QString &secret) const;
    // The secret of a stored value: a value without the prefix is plain text from before
    // and is returned as it is; a sealed value that this installation's key cannot open
    // (another key, a damaged value) gives an empty text.
    QString open(const QString &stored) const;
    bool isSealed(const QString &stored) const { return stored.startsWith(m_kind.prefix); }
    QString keyFile() const;

private:
    QByteArray readKey() const;
    QByteArray createKey() const;
    [[noreturn]] void keyFileError(const QString &what) const;

    Kind m_kind;
};

// The secret of a setting kept sealed (read as GizliParamGetir reads, so that the settings
// trace never shows it; a missing row is stored with `storedDefault`, a stored form). A value
// stored in clear from before is sealed where it lies, then given as it was.
QString MuhurluParamGetir(const SealedSecrets &secrets, const QString &section, const QString &key,
                          const QString &storedDefault = {});
