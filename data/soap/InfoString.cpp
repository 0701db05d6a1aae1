/*
 * Reads an info string into its named parts with a single forward scan, without regular
 * expressions. Empty text gives an empty result, and text without a leading bracket becomes the
 * external name.
 */
#include "soap/InfoString.h"

namespace soap {

InfoString InfoString::parse(const QString &text)
{
    InfoString info;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return info;
    if (!trimmed.startsWith(QLatin1Char('['))) {
        info.extName = trimmed;
        return info;
    }
    // The pairs Key="value", read by hand: every unit's info strings are read at start-up.
    const auto word = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const qsizetype n = trimmed.size();
    qsizetype i = 0;
    // `i` marks the end of what is consumed and `j` looks ahead for the equals sign and the quote.
    // When either is missing, the scan resumes behind the word, so a stray word is skipped.
    while (i < n) {
        while (i < n && !word(trimmed.at(i)))
            ++i;
        const qsizetype keyStart = i;
        while (i < n && word(trimmed.at(i)))
            ++i;
        const QString key = trimmed.mid(keyStart, i - keyStart);
        qsizetype j = i;
        while (j < n && trimmed.at(j).isSpace())
            ++j;
        if (j >= n || trimmed.at(j) != QLatin1Char('='))
            continue;
        ++j;
        while (j < n && trimmed.at(j).isSpace())
            ++j;
        if (j >= n || trimmed.at(j) != QLatin1Char('"'))
            continue;
        // There is no escape for a quote inside a value; commas and brackets in it are kept.
        // Without a closing quote the scan stops and keeps the pairs read so far.
        const qsizetype close = trimmed.indexOf(QLatin1Char('"'), j + 1);
        if (close < 0)
            break;
        const QString value = trimmed.mid(j + 1, close - j - 1);
        i = close + 1;
        // Keys are case-sensitive, unknown ones are dropped, and a repeated key keeps its last
        // value.
        if (key == QLatin1String("ExtName"))
            info.extName = value;
        else if (key == QLatin1String("ReturnName"))
            info.returnName = value;
        else if (key == QLatin1String("RequestNS"))
            info.requestNs = value;
        else if (key == QLatin1String("ResponseNS"))
            info.responseNs = value;
        else if (key == QLatin1String("SOAPAction"))
            info.soapAction = value;
        else if (key == QLatin1String("Namespace"))
            info.ns = value;
        else if (key == QLatin1String("ArrayItemName"))
            info.arrayItemName = value;
        else if (key == QLatin1String("ArrayItemNS"))
            info.arrayItemNs = value;
    }
    return info;
}

}  // namespace soap
