#pragma once

#include <QString>

class TCorvanaDB;

// Keeps a sentence's translation in the setup database's sentence dictionary: the LANGSENT
// row of the key (inserted with empty form and component names when missing) and its
// LANGSENTD row of the language (edited, or inserted), with the translation marked as
// translated. Values travel as bound parameters. A database error raises EDatabaseError.
void CumleCevirisiniKaydet(TCorvanaDB &setup, const QString &key, const QString &langCode,
                           const QString &translation);
