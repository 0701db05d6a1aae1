/*
 * Finds secret values by scanning quoted strings instead of parsing JSON, so broken or cut-off
 * text can be masked too. secretSpans walks from string to string and collects the value spans;
 * maskSecrets builds a new text from them, and maskedPieces returns views around the same mask.
 * The scan is one template for UTF-16 and UTF-8, with the find and isSecretName overloads
 * supplying what differs.
 */
#include "webedition/LogMasking.h"

#include <QPair>

#include <cstring>

namespace {

using Span = QPair<qsizetype, qsizetype>;

// The index of `c` in `text` from `from` on, -1 when it is not there.
qsizetype find(QStringView text, char c, qsizetype from)
{
    return text.indexOf(QLatin1Char(c), from);
}

qsizetype find(QByteArrayView text, char c, qsizetype from)
{
    // stringEnd may search from text.size() when a quote is the last byte; the length below must
    // not go negative before its cast to size_t.
    if (from >= text.size())
        return -1;
    const void *at = std::memchr(text.data() + from, c, size_t(text.size() - from));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

bool isSecretName(QStringView name)
{
    return name == u"Password" || name == u"LoginToken";
}

bool isSecretName(QByteArrayView name)
{
    return name == "Password" || name == "LoginToken";
}

// Index just past the JSON string whose opening quote is at `open`; text.size() when the
// string is not closed. A quote after an odd run of backslashes is part of the string.
template <typename View>
qsizetype stringEnd(View text, qsizetype open)
{
    qsizetype quote = find(text, '"', open + 1);
    while (quote >= 0) {
        qsizetype backslashes = 0;
        // In "a\"b" with the opening quote at 0, the quote at 3 follows one backslash and is
        // skipped; the one at 5 follows none, so the result is 6.
        while (quote - 1 - backslashes > open && text[quote - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote + 1;
        quote = find(text, '"', quote + 1);
    }
    return text.size();
}

template <typename View>
qsizetype skipBlanks(View text, qsizetype i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    return i;
}

// Spans [from, to) of the secret values, quotes included.
template <typename View>
QList<Span> secretSpans(View text)
{
    QList<Span> spans;
    const qsizetype n = text.size();
    qsizetype i = find(text, '"', 0);
    while (i >= 0 && i < n) {
        const qsizetype end = stringEnd(text, i);
        qsizetype next = end;
        // For a lone quote at the end of the text, end - i - 2 is -1, hence the lower bound of 0.
        if (isSecretName(text.sliced(i + 1, qMax<qsizetype>(0, end - i - 2)))) {
            const qsizetype colon = skipBlanks(text, end);
            if (colon < n && text[colon] == ':') {
                const qsizetype value = skipBlanks(text, colon + 1);
                if (value < n && text[value] == '"') {
                    // An unclosed value ends at text.size(), so a secret cut off midway is masked
                    // to the end.
                    const qsizetype valueEnd = stringEnd(text, value);
                    spans.append({value, valueEnd});
                    next = valueEnd;
                }
            }
        }
        i = find(text, '"', next);
    }
    return spans;
}

constexpr char kMask[] = "\"***\"";

} // namespace

QString maskSecrets(const QString &text)
{
    const QList<Span> spans = secretSpans(QStringView(text));
    if (spans.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const auto &span : spans) {
        out += QStringView(text).mid(from, span.first - from);
        out += QLatin1String(kMask);
        from = span.second;
    }
    out += QStringView(text).mid(from);
    return out;
}

// The pieces point into the caller's bytes, which must outlive them. Two secrets give five pieces,
// some possibly empty.
QList<QByteArrayView> maskedPieces(QByteArrayView utf8)
{
    QList<QByteArrayView> pieces;
    qsizetype from = 0;
    for (const auto &span : secretSpans(utf8)) {
        pieces << utf8.sliced(from, span.first - from) << QByteArrayView(kMask);
        from = span.second;
    }
    pieces << utf8.sliced(from);
    return pieces;
}
