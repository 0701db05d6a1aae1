#pragma once

#include <QString>

// The suite's reversible password encoding, the stored form of "Pswd Encrypted" in the
// database INI file and of encoded user passwords. Other programs of the suite read the
// same files and tables, so the format is fixed: each character's code minus the shift
// as three decimal digits, groups in reverse character order.
//
// This is an obfuscation, not protection: anyone with the file can decode it.
inline constexpr int SifreKaydirmaSabiti = 7;

QString Sifrele(const QString &text);
QString SifreyiCoz(const QString &text);
