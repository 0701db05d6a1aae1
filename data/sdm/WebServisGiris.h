#pragma once

#include <QString>

#include <stdexcept>

// The central login web service: when the web-service login is on, the login dialog asks
// it whether a user may log in (and tells it when the user leaves). Requests are SOAP
// envelopes built from templates kept in CONFIG (section "Login"), posted over HTTP.

// True after a login the service accepted, false after a logout it accepted.
extern bool WebServisGirisYapildi;

// A post that did not complete (no connection, time-out, an HTTP error the client reports
// itself). The text is the client's own.
class EWebServisHatasi : public std::runtime_error {
public:
    explicit EWebServisHatasi(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Posts the request as text/xml and returns the reply body. A completed post whose status
// is not 200 shows "İşlem gerçekleştirilemedi. URL:" + URL and aborts (SilentAbort).
QString WebServisPost(const QString &url, const QString &request);

// True when the service accepted; a refusal shows the service's description and aborts.
bool WebServisGiris(const QString &userCode, const QString &password);
bool WebServisCikis(const QString &userCode);

// The application id the service knows this program kind by (empty for other kinds).
QString WebServisUygulamaId();
