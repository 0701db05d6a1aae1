#pragma once

#include "PythonPeer.h"
#include "TestTls.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A real SMTP server for a test: Debian's aiosmtpd, run by the handler script smtp_peer.py
// on 127.0.0.1 at a free port, for as long as this object lives. Every message it accepts
// is kept as a JSON object (see the script): the connection (the client's port), the TLS
// in use, the logged-in user, the envelope, the headers and the parts, decoded.
class LocalSmtpServer {
public:
    enum class Tls { None, StartTls, Implicit };
    struct Options {
        Tls tls = Tls::None;
        TlsIdentity identity;   // the server's certificate when it speaks TLS
        QString user;           // AUTH required with these credentials when set
        QString password;
        QStringList refuse;     // recipients refused with 550
        int delayMs = 0;        // the answer to DATA waits this long
    };

    explicit LocalSmtpServer(const Options &options);
    LocalSmtpServer(const LocalSmtpServer &) = delete;
    LocalSmtpServer &operator=(const LocalSmtpServer &) = delete;

    // Empty when the server runs; otherwise why it does not.
    const QString &error() const { return m_error; }
    int port() const { return m_port; }
    // The messages stored so far, in arrival order, once at least `count` have arrived
    // (waiting up to ten seconds for them).
    QList<QJsonObject> messages(int count = 0) const;

private:
    QTemporaryDir m_dir;
    PythonPeer m_peer;
    QString m_error;
    int m_port = 0;
};
