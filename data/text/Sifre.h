#pragma once

#include <QString>

#include <stdexcept>

// The suite's reversible password encoding, the stored form of "Pswd Encrypted" in the
// database INI file and of encoded user passwords. Other programs of the suite read the
// same files and tables, so the format is fixed: each character's code minus the shift
// as three decimal digits, groups in reverse character order.
//
// This is an obfuscation, not protection: anyone with the file can decode it.
inline constexpr int SifreKaydirmaSabiti = 7;

// A text the encoding cannot hold, or a stored value that is not one of its texts.
class PasswordEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PasswordEncodingError when a character cannot be encoded (its code minus the
// shift is not between 0 and 999): nothing is left out silently.
QString Sifrele(const QString &text);
// Throws PasswordEncodingError when a group of three is not three decimal digits; a
// trailing group of fewer than three characters is ignored, as the format has it.
QString SifreyiCoz(const QString &text);

// The characters of `text` that the encoding cannot hold, each once, in order.
QString unstorablePasswordCharacters(const QString &text);
// What to tell the user who chose such a password; empty when it can be stored.
QString unstorablePasswordMessage(const QString &password);
