/*
 * Formats a number in three steps. splitSections cuts the format at its semicolons, parse turns
 * one section into a token list with slot counts, and apply rounds the magnitude and writes it
 * through those tokens. formatDelphiFloat picks the section from the sign and from whether the
 * value rounds to zero, and deals with the minus sign, which apply knows nothing of.
 */
#include "sdm/DelphiNumberFormat.h"

#include "sdm/Formats.h"

#include <QList>
#include <QStringList>

#include <cmath>

namespace {

struct Token {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    QString text;              // literal text
    bool zero = false;         // "0" rather than "#"
    bool alwaysSign = false;   // "E+" rather than "E-"
    // Least number of exponent digits; a longer exponent is written in full.
    int exponentDigits = 0;
};

// One parsed section. The counts cover the whole section, because apply must round and pad the
// number before it writes the first token.
struct Pattern {
    QList<Token> tokens;
    bool thousands = false;
    int integerSlots = 0;
    int integerZeros = 0;
    int fractionSlots = 0;
    int fractionZeros = 0;     // fraction digits always shown
    bool scientific = false;
};

// Quotes stay in the pieces because parse needs them again. There is at least one piece, even for
// an empty format, so the caller may read the first without a check.
QStringList splitSections(const QString &format)
{
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        // Inside quotes only the same quote character ends the text, so a semicolon or the other
        // kind of quote is kept as text.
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
        current += c;
    }
    out << current;
    return out;
}

Pattern parse(const QString &s)
{
    Pattern p;
    bool afterPoint = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            p.tokens.append(Token{Token::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            Token t{Token::Digit, QString()};
            t.zero = c == QLatin1Char('0');
            if (afterPoint) {
                ++p.fractionSlots;
                if (t.zero)
                    p.fractionZeros = p.fractionSlots;
            } else {
                ++p.integerSlots;
                p.integerZeros += t.zero ? 1 : 0;
            }
            p.tokens.append(t);
        } else if (c == QLatin1Char('.')) {
            // Later points add no token and are dropped.
            if (!afterPoint)
                p.tokens.append(Token{Token::Point, QString()});
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // Leaves a flag and no token, so the comma itself is not printed.
            p.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size() &&
                   (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            Token t{Token::Exponent, QString(c)};
            t.alwaysSign = s[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < s.size() && s[i] == QLatin1Char('0')) {
                ++t.exponentDigits;
                ++i;
            }
            // The loop's own ++i follows, so step back onto the last character that was used.
            --i;
            p.scientific = true;
            p.tokens.append(t);
        } else {
            p.tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    return p;
}

QString plainNumber(double value)
{
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    return s;
}

QString grouped(const QString &digits)
{
    QString out = digits;
    // Working from the right keeps the remaining positions valid: "1234567" is split at 4, then at
    // 1.
    for (qsizetype i = out.size() - 3; i > 0; i -= 3)
        out.insert(i, Formatlar().binlikAyirac);
    return out;
}

// `magnitude` is not negative; the sign is the caller's.
QString apply(const Pattern &p, double magnitude)
{
    int exponent = 0;
    // Zero keeps exponent 0, as its logarithm is not finite. Otherwise the number is scaled to
    // have as many integer digits as there are slots: 1234.5 in "0.00E+00" becomes 1.2345 with
    // exponent 3.
    if (p.scientific && magnitude != 0) {
        const int whole = qMax(1, p.integerSlots);
        exponent = int(std::floor(std::log10(magnitude))) - (whole - 1);
        magnitude /= std::pow(10.0, exponent);
        // Rounding can add a digit: 9.999 in "0.00E+00" would print as 10.00, so it is scaled once
        // more and gives "1.00E+01".
        if (std::round(magnitude * std::pow(10.0, p.fractionSlots)) >= std::pow(10.0, whole + p.fractionSlots)) {
            magnitude /= 10;
            ++exponent;
        }
    }
    const QString fixed = QString::number(magnitude, 'f', p.fractionSlots);
    QString integer = fixed.section(QLatin1Char('.'), 0, 0);
    QString fraction = fixed.section(QLatin1Char('.'), 1);
    // Drops zeros that only "#" slots would show: 1.50 in "0.0#" becomes "1.5", but 1.00 keeps one
    // zero.
    while (fraction.size() > p.fractionZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a "0" before the point a lone zero disappears, so 0.5 in "#.##" starts with the
    // decimal separator.
    if (integer == QLatin1String("0") && p.integerZeros == 0)
        integer.clear();
    integer = integer.rightJustified(p.integerZeros, QLatin1Char('0'));
    // Grouped text no longer matches the slots one to one, so the first integer slot writes all of
    // it and the others write nothing.
    const bool oneSlot = p.thousands || p.integerSlots <= 1;
    if (p.thousands)
        integer = grouped(integer);

    QString out;
    int integerSlot = 0;
    int fractionSlot = 0;
    bool afterPoint = false;
    for (const Token &t : p.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            // With no fraction left, the separator is left out too: 2 in "0.##" gives "2".
            if (!fraction.isEmpty())
                out += Formatlar().ondalikAyirac;
            break;
        case Token::Digit:
            if (afterPoint) {
                if (fractionSlot < fraction.size())
                    out += fraction[fractionSlot];
                ++fractionSlot;
            } else if (oneSlot) {
                if (integerSlot++ == 0)
                    out += integer;
            } else {
                // Digits fill the slots from the right; the first slot takes what is left over.
                const qsizetype at = integer.size() - p.integerSlots + integerSlot;
                // 12345 in "00-00" has one digit more than slots, so the first slot writes "12"
                // and the rest "3", "4" and "5", giving "123-45".
                if (integerSlot == 0)
                    out += integer.left(qMax<qsizetype>(0, at + 1));
                else if (at >= 0)
                    out += integer[at];
                ++integerSlot;
            }
            break;
        case Token::Exponent:
            out += t.text;
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (t.alwaysSign)
                out += QLatin1Char('+');
            out += QString::number(std::abs(exponent)).rightJustified(t.exponentDigits, QLatin1Char('0'));
            break;
        }
    }
    return out;
}

bool roundsToZero(const Pattern &p, double value)
{
    // Tests the value as it will be printed: -0.004 counts as zero in "0.00" but not in "0.000".
    return !p.scientific && QString::number(std::fabs(value), 'f', p.fractionSlots).toDouble() == 0;
}

} // namespace

QString formatDelphiFloat(const QString &format, double value)
{
    if (std::isnan(value) || std::isinf(value) || format.isEmpty())
        return plainNumber(value);
    const QStringList sections = splitSections(format);
    const Pattern positive = parse(sections[0]);
    // Must come before the negative test: -0.001 with "0.00;-0.00;'Sıfır'" gives "Sıfır". The
    // first section's precision decides, for negative values too.
    if (sections.size() >= 3 && !sections[2].isEmpty() && (value == 0 || roundsToZero(positive, value)))
        return apply(parse(sections[2]), 0);
    // The negative section brings its own sign or brackets, so no minus is added here.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return apply(parse(sections[1]), -value);
    if (sections[0].isEmpty())
        return plainNumber(value);
    const QString text = apply(positive, std::fabs(value));
    // The minus goes before the whole text, literals included, and is left out when only zeros
    // would follow.
    return value < 0 && !roundsToZero(positive, value) ? QLatin1Char('-') + text : text;
}
