#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class QObject;
class QTcpSocket;

// A key and certificate that a local test server presents.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
    // The server side of TLS with this identity.
    QSslConfiguration serverConfiguration() const;
};

// A certificate authority of the test's own, made by the openssl command in a temporary
// folder; it signs server certificates for the names a test asks for. Nothing is trusted
// until a client is given caFile().
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const QString &commonName = QStringLiteral("Corvana Test CA"));
    // Empty when the authority was made; otherwise what went wrong.
    const QString &error() const { return m_error; }
    // The authority's certificate as a PEM file.
    QString caFile() const;
    // A server certificate signed by this authority for subject alternative names in
    // openssl's form ("IP:127.0.0.1", "DNS:localhost"). A null identity on failure
    // (see error()).
    TlsIdentity issue(const QStringList &altNames);
    // The same, but valid only for a day long past (expired).
    TlsIdentity issueExpired(const QStringList &altNames);

private:
    TlsIdentity issue(const QStringList &altNames, bool expired);
    bool sign(const QString &name, bool expired);
    bool openssl(const QStringList &arguments);
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_error;
    int m_issued = 0;
};

// An accepted connection as the server side: plain without `tls`, otherwise a TLS socket
// that has started the server's handshake (what is written meanwhile waits for it).
QTcpSocket *acceptLocalConnection(qintptr handle, const std::optional<QSslConfiguration> &tls, QObject *parent);
