#include "webedition/LogMasking.h"

#include <QList>
#include <QPair>

namespace {

// Index just past the JSON string whose opening quote is at `open`; text.size() when the
// string is not closed. A quote after an odd run of backslashes is part of the string.
qsizetype stringEnd(const QString &text, qsizetype open)
{
    qsizetype quote = text.indexOf(QLatin1Char('"'), open + 1);
    while (quote >= 0) {
        qsizetype backslashes = 0;
        while (quote - 1 - backslashes > open && text[quote - 1 - backslashes] == QLatin1Char('\\'))
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote + 1;
        quote = text.indexOf(QLatin1Char('"'), quote + 1);
    }
    return text.size();
}

qsizetype skipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                               text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')))
        ++i;
    return i;
}

bool isSecretName(QStringView name)
{
    return name == u"Password" || name == u"LoginToken";
}

} // namespace

QString maskSecrets(const QString &text)
{
    // Spans [from, to) of secret values, quotes included.
    QList<QPair<qsizetype, qsizetype>> spans;
    const qsizetype n = text.size();
    qsizetype i = text.indexOf(QLatin1Char('"'));
    while (i >= 0 && i < n) {
        const qsizetype end = stringEnd(text, i);
        const QStringView name = QStringView(text).mid(i + 1, qMax<qsizetype>(0, end - i - 2));
        qsizetype next = end;
        if (isSecretName(name)) {
            qsizetype colon = skipBlanks(text, end);
            if (colon < n && text[colon] == QLatin1Char(':')) {
                const qsizetype value = skipBlanks(text, colon + 1);
                if (value < n && text[value] == QLatin1Char('"')) {
                    const qsizetype valueEnd = stringEnd(text, value);
                    spans.append({value, valueEnd});
                    next = valueEnd;
                }
            }
        }
        i = text.indexOf(QLatin1Char('"'), next);
    }
    if (spans.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const auto &span : spans) {
        out += QStringView(text).mid(from, span.first - from);
        out += QLatin1String("\"***\"");
        from = span.second;
    }
    out += QStringView(text).mid(from);
    return out;
}
