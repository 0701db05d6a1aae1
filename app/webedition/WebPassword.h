#pragma once

#include <QString>

// The web edition's password at rest: a sealed secret (sdm/SealedSecrets.h) of prefix
// "CWP1:" under the key file CorvanaWeb.key beside Database.Ini.

// The stored form of a password. Throws std::runtime_error when the key file can be
// neither read nor created, or holds no whole key (it is never replaced).
QString protectWebPassword(const QString &password);

// The password of a stored value: a value that is not in the protected form is plain text
// from before and is returned as it is; a protected value that this computer's key cannot
// open (another computer's key, a damaged value) gives an empty text.
QString readWebPassword(const QString &stored);

bool isProtectedWebPassword(const QString &stored);

// The key file.
QString webPasswordKeyFile();
