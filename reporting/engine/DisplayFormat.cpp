/*
 * Turns a value into the text a report shows. formatDisplayValue chooses the route: plain text, a
 * date-time pattern, a C-style format if the format contains '%', or else a number pattern. The
 * C-style route copies the text around the directives and has each directive converted by its type
 * letter, then padded to its width. A value that will not convert to a number falls back to its
 * plain text.
 */
#include "engine/DisplayFormat.h"

#include "engine/ReportError.h"
#include "engine/Values.h"

#include "sdm/DelphiDateFormat.h"
#include "text/Formats.h"

#include <QStringList>

#include <cmath>

namespace report {
namespace {
QChar separatorOr(const QString &chosen, QChar programs)
{
    // Only the first character of a chosen separator counts.
    return chosen.isEmpty() ? programs : chosen.at(0);
}

// Works on the absolute value and adds the sign last, so grouping does not count the minus. With
// two decimals, grouping, ',' and '.', -1234.5 goes from "1234.50" to "1.234,50" and then
// "-1.234,50".
QString fixedText(double value, int precision, bool grouping, QChar dec, QChar thou)
{
    QString plain = QString::number(std::fabs(value), 'f', precision);
    QString whole = plain.section(QLatin1Char('.'), 0, 0);
    const QString frac = plain.section(QLatin1Char('.'), 1);
    // Inserting from the right keeps the remaining positions valid: "1234567" takes one at 4, then
    // one at 1. Stopping above 0 avoids a leading separator.
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, thou);
    QString out = precision > 0 ? whole + dec + frac : whole;
    // A value that rounds to zero loses its minus: -0.004 with two decimals gives "0.00", whose
    // three zeros and one point make up its whole length.
    const bool zero = plain.count(QLatin1Char('0')) + plain.count(QLatin1Char('.')) == plain.size();
    return value < 0 && !zero ? QLatin1Char('-') + out : out;
}

// A precision of -1 means that the format gave none, and the type's default applies.
QString specText(QChar type, int precision, const QVariant &value, QChar dec, QChar thou)
{
    switch (type.toLower().unicode()) {
    case 'd':
    case 'u': {
        const qint64 n = values::toInteger(value);
        QString digits = QString::number(n < 0 ? -n : n);
        // For integers the precision is the least number of digits: 7 under ".3" gives "007", and
        // -7 gives "-007" as the sign comes after the padding.
        if (precision > digits.size())
            digits = digits.rightJustified(precision, QLatin1Char('0'));
        return n < 0 ? QLatin1Char('-') + digits : digits;
    }
    case 'f':
        return fixedText(values::toNumber(value), precision < 0 ? 2 : precision, false, dec, thou);
    case 'n':
    case 'm':
        return fixedText(values::toNumber(value), precision < 0 ? 2 : precision, true, dec, thou);
    case 'e': {
        // The precision counts all the digits, but Qt's argument only those after the point, hence
        // the minus 1: 1234 under ".3" gives "1.23E+03".
        QString s = QString::number(values::toNumber(value), 'E', qMax(0, (precision < 0 ? 15 : precision) - 1));
        return s.replace(QLatin1Char('.'), dec);
    }
    case 'g': {
        QString s = QString::number(values::toNumber(value), 'G', precision < 0 ? 15 : qMax(1, precision));
        return s.replace(QLatin1Char('.'), dec);
    }
    case 'x':
        return QString::number(values::toInteger(value), 16).toUpper();
    default:
        return values::toText(value);
    }
}

} // namespace

QString formatCStyle(const QString &format, const QVariant &value, QChar decimalSeparator, QChar thousandSeparator)
{
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // A '%' as the last character starts no directive and is copied.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            ++i;
            continue;
        }
        if (format[i + 1] == QLatin1Char('%')) {
            out += c;
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        const bool leftJustify = format[j] == QLatin1Char('-');
        if (leftJustify)
            ++j;
        int width = 0;
        while (j < format.size() && format[j].isDigit())
            width = width * 10 + format[j++].digitValue();
        // -1 keeps "no precision" apart from a bare point, which means 0.
        int precision = -1;
        if (j < format.size() && format[j] == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < format.size() && format[j].isDigit())
                precision = precision * 10 + format[j++].digitValue();
        }
        // The format ended before a type letter, so the unfinished directive is shown as written.
        if (j >= format.size()) {
            out += format.mid(i);
            break;
        }
        const QString text = specText(format[j], precision, value, decimalSeparator, thousandSeparator);
        // The width pads but never cuts. Each directive shows the same value, as there is only
        // one.
        out += leftJustify ? text.leftJustified(width) : text.rightJustified(width);
        i = j + 1;
    }
    return out;
}

QString formatDisplayValue(const QVariant &raw, const DisplayFormat &format)
{
    const QVariant value = values::normalized(raw);
    // Null shows as nothing, whatever the format.
    if (values::isNull(value))
        return {};
    if (format.format.isEmpty() || format.kind == FormatKind::Text)
        return values::toText(value);
    if (format.kind == FormatKind::DateTime) {
        if (!values::isDateTime(value))
            return values::toText(value);
        return formatDelphiDateTime(format.format, value.toDateTime());
    }
    if (!values::isNumber(value) && !values::isText(value))
        return values::toText(value);
    const QChar dec = separatorOr(format.decimalSeparator, Formatlar().ondalikAyirac);
    const QChar thou = separatorOr(format.thousandSeparator, Formatlar().binlikAyirac);
    try {
        // A text that does not read as a number throws here and is shown as it is by the catch
        // below.
        const double number = values::toNumber(value);
        // An integer is passed on unconverted, because a double holds whole numbers exactly only
        // up to 2^53.
        if (format.format.contains(QLatin1Char('%')))
            return formatCStyle(format.format, values::isInteger(value) ? value : QVariant(number), dec, thou);
        return formatNumberPattern(format.format, number, dec, thou);
    } catch (const EvaluationError &) {
        return values::toText(value);
    }
}

} // namespace report
