/*
 * Formats a number by a pattern of up to three used sections: positive, negative and zero. The
 * pattern is split first, then the value's sign and size choose a section. That section is walked
 * twice, once to count its placeholders and once to write digits and literal text. Both walks must
 * treat quotes, points and commas alike, or the digit positions would no longer fit the counts.
 */
#include "text/NumberPattern.h"

#include <QStringList>

#include <cmath>

namespace {

// The pattern's sections, split at ';' outside quotes.
QStringList sections(const QString &pattern)
{
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        // Quote marks stay in the section, because the later walks need them to tell literal text
        // from placeholders. An unclosed quote runs to the pattern's end, semicolons included.
        current += c;
    }
    out << current;
    return out;
}

struct SectionLayout {
    int integerPlaceholders = 0;
    int requiredInteger = 0;   // placeholders from the first '0' of the integer part to its end
    int fractionPlaceholders = 0;
    int requiredFraction = 0;  // up to the last '0' of the fraction part
    bool grouping = false;
    bool hasPlaceholders = false;
};

SectionLayout layoutOf(const QString &section)
{
    SectionLayout l;
    QChar quote;
    bool inFraction = false;
    int firstZero = -1;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('.')) {
            inFraction = true;
        } else if (c == QLatin1Char(',')) {
            if (!inFraction)
                l.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            l.hasPlaceholders = true;
            if (inFraction) {
                ++l.fractionPlaceholders;
                if (c == QLatin1Char('0'))
                    l.requiredFraction = l.fractionPlaceholders;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = l.integerPlaceholders;
                ++l.integerPlaceholders;
            }
        }
    }
    // In "#,##0.00" the first '0' follows three placeholders out of four, so one integer digit is
    // required; "0000" requires four.
    if (firstZero >= 0)
        l.requiredInteger = l.integerPlaceholders - firstZero;
    return l;
}

QString formatSection(const QString &section, double magnitude, QChar dec, QChar thou)
{
    const SectionLayout l = layoutOf(section);
    const QString fixed = QString::number(magnitude, 'f', l.fractionPlaceholders);
    QString intDigits = fixed.section(QLatin1Char('.'), 0, 0);
    QString fracDigits = fixed.section(QLatin1Char('.'), 1);
    // A lone zero is dropped so that "#.##" writes 0.5 without it; a '0' placeholder brings it
    // back through the padding below.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    // Only zeros beyond the last required decimal go: with "0.0#", 2.50 keeps "5" and 2.00 keeps
    // one "0".
    while (fracDigits.size() > l.requiredFraction && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    const int total = int(qMax<qsizetype>(intDigits.size(), l.requiredInteger));
    const QString digits = intDigits.rightJustified(total, QLatin1Char('0'));

    QString out;
    QChar quote;
    bool inFraction = false;
    int integerSlot = 0;
    int fractionSlot = 0;
    auto emitDigit = [&](int i) {
        out += digits[i];
        // Digits to the right of this one; a separator follows when they form whole groups of
        // three, wherever the pattern's comma stands.
        const int left = total - 1 - i;
        if (l.grouping && left > 0 && left % 3 == 0)
            out += thou;
    };
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('.')) {
            // With no decimals left the separator goes too, so 5 in "0.##" is "5".
            if (!inFraction && !fracDigits.isEmpty())
                out += dec;
            inFraction = true;
        } else if (c == QLatin1Char(',')) {
            continue;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (inFraction) {
                if (fractionSlot < fracDigits.size())
                    out += fracDigits[fractionSlot];
                ++fractionSlot;
                continue;
            }
            // Aligns digits with placeholders from the right. For 1234567 in "#,##0", total is 7
            // and first starts at 3, so the first placeholder also writes the three extra digits.
            // For 5 it starts at -3, and only the last placeholder writes.
            const int first = total - l.integerPlaceholders + integerSlot;
            if (integerSlot == 0)
                for (int i = 0; i < first; ++i)
                    emitDigit(i);
            if (first >= 0)
                emitDigit(first);
            ++integerSlot;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString formatNumberPattern(const QString &pattern, double value, QChar decimalSeparator, QChar thousandSeparator)
{
    const QStringList s = sections(pattern);
    if (s.first().isEmpty() && s.size() == 1)
        return QString::number(value, 'g', 15).replace(QLatin1Char('.'), decimalSeparator);
    const QString &positive = s.first();
    const int decimals = layoutOf(positive).fractionPlaceholders;
    // Decided by the positive section's decimals: under "0.00" anything nearer to zero than 0.005
    // counts as zero, so -0.004 gets neither a minus sign nor the negative section.
    const bool roundsToZero = std::fabs(value) < 0.5 * std::pow(10.0, -decimals) || value == 0;
    if (roundsToZero)
        return formatSection(s.size() >= 3 && !s[2].isEmpty() ? s[2] : positive, 0, decimalSeparator, thousandSeparator);
    if (value < 0) {
        // This section receives the magnitude and must show the sign itself: -5 in "0;(0)" gives
        // "(5)". If it is missing or empty, the positive one is used behind a minus sign.
        if (s.size() >= 2 && !s[1].isEmpty())
            return formatSection(s[1], -value, decimalSeparator, thousandSeparator);
        return QLatin1Char('-') + formatSection(positive, -value, decimalSeparator, thousandSeparator);
    }
    return formatSection(positive, value, decimalSeparator, thousandSeparator);
}
