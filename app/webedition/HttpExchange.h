#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// One HTTP/1.1 POST and its answer, for the web edition's JSON requests. The request goes
// out at once on a socket without send delay, its body from the caller's own bytes, and
// the connection stays open for the next request to the same host: a page of megabytes
// then costs what its bytes cost, not a copy or a wait on the peer's delayed
// acknowledgement. https URLs go over TLS.
struct HttpAnswer {
    bool complete = false;  // a whole answer arrived
    int status = 0;         // 0 when no status line arrived
    QString statusText;
    QByteArray body;
    QString error;          // the connection's error text, empty when none
    // Why no whole answer arrived, in the user's words (empty when one did).
    QString reason;
    bool timedOut = false;
    bool misframed = false;  // what arrived broke the HTTP framing (`error` says how)
    // Why the request went once more on a new connection; empty when it went once.
    QString resent;
};

// Waits at most `timeoutMs` for connecting and for each step of the answer. Meanwhile
// the caller's thread runs its timers and network events but no user input.
// The body goes out as it is, after the head.
// An https server's certificate must be valid for the URL's host and issued by an
// authority of the system's store or of `caFile` (PEM or DER, when given); otherwise the
// request fails with a text that names the address and what is wrong with the certificate.
// `whileWaiting`, when given, runs once the request is in the socket's hands (or could not
// be), while the server works on it: the caller's own writing then costs no time of its own.
HttpAnswer httpPost(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body,
                    int timeoutMs, const QString &caFile = {}, const std::function<void()> &whileWaiting = {});
