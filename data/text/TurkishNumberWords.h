#pragma once

#include <QString>

// Whole numbers in Turkish words, as the reports print amounts. Every word begins with a
// blank, except "yüz" for a hundreds digit of one and "Bin" for a thousands group of one,
// which the reports have always run into the word before.

// One group of three digit characters ("234" gives " ikiyüz otuz dört"); "000" gives
// empty text.
QString GroupToTurkishWords(const QString &digits);

// A whole number of up to fifteen digits; digits beyond the fifteenth from the right are
// dropped. Empty for zero and for negative numbers.
QString AmountToTurkishWords(double number);
