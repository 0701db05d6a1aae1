#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class QNetworkAccessManager;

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
    // A whole answer with a status of 200 to 299.
    bool basarili() const;
    // What went wrong, for the user: the transport's error, else the status that is no success.
    QString hataMetni() const;
};

// A client that keeps what a site sets in cookies for its life and sends its own headers with
// every request (a form that talks to one gateway holds one).
class Web2Istemcisi {
public:
    Web2Istemcisi();
    ~Web2Istemcisi();
    Web2Istemcisi(const Web2Istemcisi &) = delete;
    Web2Istemcisi &operator=(const Web2Istemcisi &) = delete;

    // A header sent with every request from now on ("User-Agent", "Accept", ...).
    void basligiAyarla(const QByteArray &name, const QByteArray &value);
    // One request with any verb; a body goes with it whatever the verb (a GET may carry one),
    // under `contentType` when that is given.
    Web2Cevabi gonder(const QByteArray &verb, const QUrl &url, const QByteArray &contentType, const QByteArray &body,
                      int timeoutMs);

private:
    std::unique_ptr<QNetworkAccessManager> m_client;
    QList<QPair<QByteArray, QByteArray>> m_basliklar;
};

Web2Cevabi Web2Get(const QUrl &url, int timeoutMs);
Web2Cevabi Web2Post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, int timeoutMs);

// Form fields as "application/x-www-form-urlencoded" text: names and values in UTF-8, every
// byte but the unreserved ones percent-encoded, a blank as "+".
QByteArray Web2FormMetni(const QList<QPair<QString, QString>> &fields);
inline constexpr const char *Web2FormTuru = "application/x-www-form-urlencoded";
