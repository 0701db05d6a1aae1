#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// Time-outs of the web edition's requests, in milliseconds.
inline constexpr int kLoginTimeoutMs = 5000;
inline constexpr int kRequestTimeoutMs = 999000;

// A request to the web edition that did not complete: no answer (no connection, name not
// resolved, time-out) or an answer with a status of 500 or above. The text, for the logs,
// is the status code (0 without an answer), a blank, the status text, then on lines of
// their own the client's error text, the reply body and the client's own failure;
// passwords and login tokens in it are masked. The client's own failure is the one line a
// person reads (what()): the address and why it gave no answer, in the interface language.
class EWebIstekHatasi : public std::runtime_error {
public:
    EWebIstekHatasi(const QString &text, const QString &shown)
        : std::runtime_error(shown.toStdString()), m_text(text), m_shown(shown)
    {
    }
    const QString &text() const { return m_text; }
    const QString &shown() const { return m_shown; }

private:
    QString m_text;
    QString m_shown;
};

// One exchange with the web edition: POSTs `body` (UTF-8, application/json) to baseUrl +
// resource, waits for the answer at most `timeoutMs` for connecting and for each wait on
// the answer, and returns the reply body. Any status below 500 completes the exchange,
// client errors included. The masked body goes to the day's request log as the request is
// handed to the connection (whatever then becomes of it), the masked reply to the day's
// response log after a completed exchange. The caller blocks meanwhile: timers and the
// network run, user input waits until the call returns.
// `onResent`, when given, hears why a request went once more on a new connection (a kept
// connection that the web edition had closed), whatever the second sending's outcome.
// `whileWaiting`, when given, runs once while the web edition works on the request (after
// its log entry), whatever then becomes of the exchange; it must not throw.
// Throws EWebIstekHatasi.
QString JsonPost(const QString &baseUrl, const QString &resource, const QString &body, const QString &headerName,
                 const QString &headerValue, int timeoutMs,
                 const std::function<void(const QString &why)> &onResent = {},
                 const std::function<void()> &whileWaiting = {});
// The same with the body already in UTF-8: these very bytes go to the socket, and to the
// request log with only the secrets masked (a page of megabytes is not copied on its way).
QString JsonPost(const QString &baseUrl, const QString &resource, const QByteArray &body, const QString &headerName,
                 const QString &headerValue, int timeoutMs,
                 const std::function<void(const QString &why)> &onResent = {},
                 const std::function<void()> &whileWaiting = {});
