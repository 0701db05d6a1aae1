/*
 * Cuts HTTP requests out of a growing receive buffer and composes whole answers. The caller
 * appends bytes as they arrive and calls takeHttpRequest again until it gets a request; an
 * incomplete one leaves the buffer untouched.
 */
#include "HttpWire.h"

#include <QList>

#include <utility>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Error";
    }
}

} // namespace

std::optional<HttpRequest> takeHttpRequest(QByteArray &buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    HttpRequest request;
    // Splitting at '\n' leaves a '\r' on the lines, which the trimmed() calls remove.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a name before the colon are skipped; a repeated header keeps its last
        // value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length reads as 0, so such a request is complete once its head is.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    // A request that is the whole buffer (a page of megabytes) keeps its bytes: the head
    // is cut off the front without moving the body.
    if (buffer.size() == headerEnd + 4 + length) {
        request.body = std::exchange(buffer, QByteArray());
        request.body.remove(0, headerEnd + 4);
    } else {
        // Bytes after the body belong to the next request and stay in the buffer: with a 40-byte
        // head, blank line included, and a length of 10, a buffer of 70 keeps 20.
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
    }
    return request;
}

QByteArray httpAnswer(int status, const QByteArray &contentType, const QByteArray &body, bool keepAlive)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           (keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n") + body;
}
