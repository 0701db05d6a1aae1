#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// One HTTP/1.1 POST and its answer, for the web edition's JSON requests. The request goes
// out in one write on a socket without send delay, and the connection stays open for the
// next request to the same host: a page of megabytes then costs what its bytes cost, not
// a wait on the peer's delayed acknowledgement. https URLs go over TLS.
struct HttpAnswer {
    bool complete = false;  // a whole answer arrived
    int status = 0;         // 0 when no status line arrived
    QString statusText;
    QByteArray body;
    QString error;          // the connection's error text, empty when none
    bool timedOut = false;
    bool misframed = false;  // what arrived broke the HTTP framing (`error` says how)
    // Why the request went once more on a new connection; empty when it went once.
    QString resent;
};

// Waits at most `timeoutMs` for connecting and for each step of the answer. Meanwhile
// the caller's thread runs its timers and network events but no user input.
// The body is sent as UTF-8.
// An https server's certificate must be valid for the URL's host and issued by an
// authority of the system's store or of `caFile` (PEM or DER, when given); otherwise the
// request fails with a text that names the address and what is wrong with the certificate.
HttpAnswer httpPost(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, QStringView body,
                    int timeoutMs, const QString &caFile = {});
