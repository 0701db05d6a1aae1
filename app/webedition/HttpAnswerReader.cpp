/*
 * Turns the bytes of an HTTP answer, in whatever pieces they come, into a status and a body.
 * feed() appends them to one buffer and runs a state machine: readHead() picks the body's framing,
 * readChunk() takes chunks off the front, and finished parts are removed so that the next one
 * starts at offset 0. When a step returns false, m_error tells a refusal from a mere lack of
 * bytes; once set, it makes feed() reject further input. An answer that runs until the close needs
 * closed() after the last feed().
 */
#include "webedition/HttpAnswerReader.h"

#include <QList>

#include <limits>

namespace {

// A whole number written in the given base with nothing else around it, or -1 when it is
// not one or exceeds `limit`.
qint64 parseNumber(const QByteArray &text, int base, qint64 limit)
{
    if (text.isEmpty())
        return -1;
    qint64 n = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // The test comes before the multiplication, so n cannot pass the limit or overflow. With
        // limit 999 and n = 99, a 9 is taken because (999 - 9) / 10 = 99; after 999 a further
        // digit is refused.
        if (digit < 0 || n > (limit - digit) / base)
            return -1;
        n = n * base + digit;
    }
    return n;
}

// Sizes beyond this cannot be held, and sums with them cannot overflow.
constexpr qint64 kLargestSize = std::numeric_limits<qsizetype>::max() / 4;

} // namespace

bool HttpAnswerReader::fail(const QString &why)
{
    // The result is false in every case, so a caller can refuse and leave in one statement.
    m_error = QStringLiteral("Cevap HTTP kurallarına uymuyor: ") + why;
    return false;
}

qsizetype HttpAnswerReader::findLineEnd(const QByteArray &terminator, qsizetype from)
{
    const qsizetype start = qMax(from, m_searched);
    const qsizetype at = m_in.indexOf(terminator, start);
    // The last bytes may be the start of a terminator and are searched again: 100 bytes without
    // "\r\n\r\n" leave this at 97. It must be 0 again once bytes are removed from the front.
    if (at < 0)
        m_searched = qMax(from, m_in.size() - terminator.size() + 1);
    return at;
}

qsizetype HttpAnswerReader::headEnd(const QByteArray &terminator, const QString &what)
{
    const qsizetype end = findLineEnd(terminator, 0);
    if (end > kLongestHead)
        fail(what + QStringLiteral(" çok uzun"));
    else if (end < 0 && m_in.size() > kLongestHead + terminator.size() - 1)
        fail(what + QStringLiteral(" bitmiyor"));  // no terminator still to come ends within the limit
    else
        return end;
    return -1;
}

bool HttpAnswerReader::feed(const QByteArray &data)
{
    if (!m_error.isEmpty())
        return false;
    m_in += data;
    // One call may finish several steps, such as a head and its whole body, so the loop runs until
    // a step lacks bytes or the answer ends.
    for (;;) {
        switch (m_step) {
        case Step::Head:
            if (!readHead())
                return m_error.isEmpty();
            break;
        case Step::Body:
            if (m_in.size() < m_length)
                return true;
            answer.body = m_in.left(m_length);
            m_in.remove(0, m_length);
            m_step = Step::Done;
            break;
        case Step::Chunks:
            if (!readChunk())
                return m_error.isEmpty();
            break;
        case Step::Trailers: {
            // From the CR LF of the last chunk's size line to the empty line that ends them.
            const qsizetype end = headEnd("\r\n\r\n", QStringLiteral("son parçanın ekleri"));
            if (end < 0)
                return m_error.isEmpty();
            m_in.remove(0, end + 4);
            m_searched = 0;
            m_step = Step::Done;
            break;
        }
        case Step::UntilClose:
            answer.body += m_in;
            m_in.clear();
            return true;
        // Bytes beyond the answer's end stay in the buffer, which makes keepAlive() false.
        case Step::Done:
            answer.complete = true;
            return true;
        }
    }
}

void HttpAnswerReader::closed()
{
    // A close in another step changes nothing, so a body cut short stays incomplete.
    if (m_step == Step::UntilClose)
        answer.complete = true;
}

bool HttpAnswerReader::readHead()
{
    const qsizetype end = headEnd("\r\n\r\n", QStringLiteral("başlık"));
    if (end < 0)
        return false;
    m_any = true;
    const QList<QByteArray> lines = m_in.left(end).split('\n');
    m_in.remove(0, end + 4);
    m_searched = 0;
    const QByteArray statusLine = lines.value(0).trimmed();
    // "HTTP/1.x NNN text"
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ' ||
        (statusLine.size() > 12 && statusLine[12] != ' '))
        return fail(QStringLiteral("durum satırı yok"));
    const qint64 status = parseNumber(statusLine.mid(9, 3), 10, 999);
    if (status < 100)
        return fail(QStringLiteral("durum kodu okunamadı"));
    m_keepAlive = !statusLine.startsWith("HTTP/1.0");
    qint64 length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 n = parseNumber(value, 10, kLargestSize);
            // A repeated Content-Length passes only with the same value: 5 and 5 are taken, 5 and
            // 6 refused.
            if (n < 0 || (length >= 0 && n != length))
                return fail(QStringLiteral("Content-Length okunamadı"));
            length = n;
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        } else if (name == "connection") {
            // HTTP/1.1 starts as true and HTTP/1.0 as false; "keep-alive" turns it on, "close"
            // turns it off, and other values leave it as it was.
            m_keepAlive = value.toLower() == "keep-alive" || (m_keepAlive && value.toLower() != "close");
        }
    }
    // The step stays Head, so feed() goes on to read the next head from the same buffer.
    if (status < 200)
        return true;  // an interim answer; the real one follows
    answer.status = int(status);
    answer.statusText = QString::fromLatin1(statusLine.mid(13));
    // Chunks win over a length when both are given. With neither, 204 and 304 have no body; for
    // other statuses only the close marks the end, which rules out reuse.
    if (chunked)
        m_step = Step::Chunks;
    else if (length >= 0)
        m_length = length, m_step = Step::Body;
    else if (status == 204 || status == 304)
        m_step = Step::Done;
    else
        m_step = Step::UntilClose, m_keepAlive = false;
    return true;
}

bool HttpAnswerReader::readChunk()
{
    const qsizetype lineEnd = headEnd("\r\n", QStringLiteral("parça boyu satırı"));
    if (lineEnd < 0)
        return false;
    // "size[;extension]"
    const qint64 size = parseNumber(m_in.left(lineEnd).split(';').value(0).trimmed(), 16, kLargestSize);
    if (size < 0)
        return fail(QStringLiteral("parça boyu okunamadı: ") +
                    QString::fromLatin1(m_in.left(qMin<qsizetype>(lineEnd, 40)).toHex(' ')));
    // The line's own CR LF stays in the buffer: for "0\r\n\r\n" without trailers, the Trailers
    // step then finds its "\r\n\r\n" at offset 0.
    if (size == 0) {
        m_in.remove(0, lineEnd);
        m_searched = 0;
        m_step = Step::Trailers;
        return true;
    }
    const qsizetype dataStart = lineEnd + 2;
    // A chunk is taken only whole, with its closing CR LF. The sum cannot overflow because
    // parseNumber() was limited to kLargestSize.
    if (m_in.size() - dataStart < size + 2) {
        m_searched = lineEnd;  // the size line is read again when the data is in
        return false;
    }
    if (m_in.mid(dataStart + size, 2) != "\r\n")
        return fail(QStringLiteral("parçanın ardından CR LF gelmiyor"));
    answer.body += m_in.mid(dataStart, size);
    m_in.remove(0, dataStart + size + 2);
    m_searched = 0;
    return true;
}
