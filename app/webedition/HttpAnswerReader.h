#pragma once

#include "webedition/HttpExchange.h"

#include <QByteArray>
#include <QString>

// Reads an HTTP/1.x answer as its bytes arrive: the status line and headers, then a body
// framed by Content-Length, by chunks, or by the end of the connection. Each call costs
// the bytes it is given; a misframed answer (a status line that is not one, a length that
// is not a decimal number, a chunk size that is not a hex number or does not fit, chunk
// data not followed by CR LF, a head or chunk line that never ends) is refused.
class HttpAnswerReader {
public:
    // False when what arrived cannot be a well-framed HTTP answer; framingError() says why.
    bool feed(const QByteArray &data);
    // The peer closed the connection: an answer read until the close is whole then.
    void closed();

    bool done() const { return m_step == Step::Done; }
    // The connection may carry the next request: the answer asked for it and nothing
    // arrived beyond the answer's end.
    bool keepAlive() const { return m_keepAlive && m_in.isEmpty(); }
    bool anythingArrived() const { return m_any; }
    const QString &framingError() const { return m_error; }

    HttpAnswer answer;

    // The longest head (status line and headers, or a chunk's size line and trailers).
    static constexpr qsizetype kLongestHead = 64 * 1024;

private:
    enum class Step { Head, Body, Chunks, Trailers, UntilClose, Done };

    bool readHead();
    bool readChunk();
    bool fail(const QString &why);
    // Where the terminator of a head (or line) at the buffer's start stands; -1 while it
    // has not come, or when the head runs past the longest one (then refused).
    qsizetype headEnd(const QByteArray &terminator, const QString &what);
    // Where "\r\n" (or "\r\n\r\n") first stands in the buffer at or after `from`, searched
    // only where it has not been searched before.
    qsizetype findLineEnd(const QByteArray &terminator, qsizetype from);

    QByteArray m_in;
    Step m_step = Step::Head;
    qsizetype m_length = 0;
    qsizetype m_searched = 0;  // the buffer holds no terminator that starts before this
    bool m_keepAlive = true;
    bool m_any = false;
    QString m_error;
};
