#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The English version of a template's texts. The column ruler (the first line holding
// "----") finds them: the captions above it, column by column as the ruler's dash runs
// mark them; the line three above it, as a whole; every line further up word by word,
// except fields ("[...") and line 1, the SQL statement. Each text is replaced by its
// translation fitted to the room it had, so the columns keep their positions.

// One translation: the text as it stands in the template in, its translation out (the
// text itself when there is none).
using SablonCevirmeni = std::function<QString(const QString &metin)>;

// The translation padded with at most 18 blanks, or cut, to `uzunluk` characters.
QString CeviriyiSigdir(const QString &ceviri, int uzunluk);

// The lines with their texts translated; unchanged without a ruler. Only lines that exist
// below line 1 are touched, wherever the ruler stands.
QStringList SablonuCevir(QStringList satirlar, const SablonCevirmeni &cevir);
