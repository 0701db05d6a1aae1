#pragma once

#include "PythonPeer.h"
#include "TestTls.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real FTP server for a test: Debian's pyftpdlib, run by the script ftp_peer.py on
// 127.0.0.1 at a free port, for as long as this object lives. It serves one account from a
// home folder of its own (home()), and keeps a log of connections and logins (with
// whether the login came over TLS).
class LocalFtpServer {
public:
    struct Options {
        QString user = QStringLiteral("otel");
        QString password = QStringLiteral("ftp-Parola-7");
        bool tls = false;         // offers explicit TLS (AUTH TLS); plain stays allowed
        TlsIdentity identity;     // the server's certificate with TLS
        bool noMlsd = false;      // knows LIST only
        QStringList crafted;      // names listed in the home folder that are no files
        QStringList cut;          // files whose download breaks off halfway
    };

    explicit LocalFtpServer(const Options &options);
    LocalFtpServer(const LocalFtpServer &) = delete;
    LocalFtpServer &operator=(const LocalFtpServer &) = delete;

    // Empty when the server runs; otherwise why it does not.
    const QString &error() const { return m_error; }
    int port() const { return m_port; }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    // Writes a file below the home folder (folders made as needed).
    bool put(const QString &relative, const QByteArray &content) const;
    // The contents of a file below the home folder; a null array when there is none.
    QByteArray get(const QString &relative) const;
    // The names in a folder below the home folder.
    QStringList names(const QString &relative = {}) const;
    // The log entries so far, of one event ("connect", "login") or all.
    QList<QJsonObject> log(const QString &event = {}) const;

private:
    QTemporaryDir m_dir;
    PythonPeer m_peer;
    QString m_error;
    int m_port = 0;
};
