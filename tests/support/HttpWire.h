#pragma once

#include <QByteArray>
#include <QMap>

#include <optional>

// The HTTP/1.1 framing the local test servers speak: requests with a Content-Length body,
// answers with a Content-Length.
struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

// Takes the first complete request out of `buffer`; nothing while its head or body is
// still arriving.
std::optional<HttpRequest> takeHttpRequest(QByteArray &buffer);

// A whole answer. `keepAlive` leaves the connection open for the next request.
QByteArray httpAnswer(int status, const QByteArray &contentType, const QByteArray &body, bool keepAlive);
