#pragma once

#include <QString>

// The web edition's password at rest. The stored form is "CWP1:" followed by the base64
// of a random nonce and the password sealed with authenticated encryption under a key
// that lives in its own file beside Database.Ini (created on first use, readable by the
// owner only), so that neither the database nor the program holds what opens it.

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
