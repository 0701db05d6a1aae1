#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <QVariant>

// The data module's HTTP client: one request at a time, waited for in a local event loop
// that runs timers and network events but no user input. The time-out runs from the start
// of the request, so it also ends a connect that never completes. https addresses are
// verified against the system's authorities.
struct Web2Cevabi {
    QVariant status;   // the HTTP status; invalid when no answer arrived
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    // No answer within the time-out.
    bool timedOut() const { return !status.isValid() && error == QNetworkReply::OperationCanceledError; }
};

Web2Cevabi Web2Get(const QUrl &url, int timeoutMs);
Web2Cevabi Web2Post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, int timeoutMs);
