#pragma once

#include <QString>

// Operation passwords and the system password are settings of section "Sistem". They are
// stored as salted hashes (Argon2id, in libsodium's self-describing text form) and an
// entry is compared against the hash. A stored value that is not a hash (the old plain
// form) is compared as it is, and replaced by a hash when the password is next set.
// The values are never traced, logged or shown.

bool SifreKorumali(const QString &stored);
QString SifreKoru(const QString &password);
bool SifreEslesiyor(const QString &stored, const QString &entered);

// Stores the password protected; an empty password stays empty (no password).
void IslemSifresiKaydet(const QString &key, const QString &password);
// Reads the stored value without the settings trace; a missing setting is stored with the
// default, protected.
QString IslemSifresiOku(const QString &key, const QString &def);
