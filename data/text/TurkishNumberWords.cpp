/*
 * Spells a number by cutting its last fifteen digits into five groups of three and putting a scale
 * word after each group that is not empty. AmountToTurkishWords builds the text from the lowest
 * group upwards, and GroupToTurkishWords spells each group.
 */
#include "text/TurkishNumberWords.h"

#include <array>
#include <cmath>

namespace {

const std::array<const char16_t *, 10> kOnes = {u"",      u" bir",  u" iki",  u" üç",    u" dört",
                                                u" beş",  u" altı", u" yedi", u" sekiz", u" dokuz"};
const std::array<const char16_t *, 10> kTens = {u"",       u" on",     u" yirmi",   u" otuz",   u" kırk",
                                                u" elli",  u" altmış", u" yetmiş", u" seksen", u" doksan"};

// A missing character or one that is not a digit counts as 0, which keeps the indexes into kOnes
// and kTens within 0 to 9.
int digitAt(const QString &digits, qsizetype i)
{
    const int d = i < digits.size() ? digits.at(i).digitValue() : 0;
    return d < 0 ? 0 : d;
}

} // namespace

QString GroupToTurkishWords(const QString &digits)
{
    const int hundreds = digitAt(digits, 0);
    QString words;
    if (hundreds == 1)
        words = QStringLiteral("yüz");
    else if (hundreds > 1)
        words = QString::fromUtf16(kOnes[hundreds]) + QStringLiteral("yüz");
    words += QString::fromUtf16(kTens[digitAt(digits, 1)]);
    words += QString::fromUtf16(kOnes[digitAt(digits, 2)]);
    return words;
}

QString AmountToTurkishWords(double number)
{
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(number > 0) || !std::isfinite(number))
        return {};
    // Format 'f' with no decimals rounds to a whole number, and the zeros guarantee fifteen
    // digits: 1234 ends in the groups "001" and "234" and gives "Bin ikiyüz otuz dört".
    const QString padded = QStringLiteral("000000000000000") + QString::number(number, 'f', 0);
    const QString digits = padded.right(15);
    auto group = [&](int index) { return GroupToTurkishWords(digits.mid(index * 3, 3)); };

    QString words = group(4);
    if (const QString thousands = group(3); !thousands.isEmpty())
        words = (digits.mid(9, 3) == QLatin1String("001") ? QStringLiteral("Bin") : thousands + QStringLiteral(" bin")) +
                words;
    static const char16_t *const kScales[] = {u" trilyon", u" milyar", u" milyon"};
    // Group 2 holds the millions and group 0 the trillions, so counting down puts each larger
    // scale in front.
    for (int g = 2; g >= 0; --g)
        if (const QString scaled = group(g); !scaled.isEmpty())
            words = scaled + QString::fromUtf16(kScales[g]) + words;
    return words;
}
