#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace soap {

struct HttpResult {
    int status = 0;
    QByteArray body;
    QString reason;
};

// One synchronous HTTP exchange over Qt Network. The caller's thread waits in a local event
// loop that does not take user input; the exchange is aborted after `timeoutMs`. Connection
// failures and time-outs raise SoapTransportError; any HTTP status is returned to the caller.
// TLS is used where the address is https, with the platform's certificate checks.
class HttpTransport {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static HttpResult post(const QUrl &url, const QByteArray &body, const Headers &headers, int timeoutMs);
    static HttpResult get(const QUrl &url, int timeoutMs);
};

}  // namespace soap
