/*
 * Makes throwaway certificates by running the openssl command, and wraps accepted connections for
 * a test server. The authority's constructor creates a key and a self-signed certificate in a
 * temporary folder; each issue then writes an extensions file, makes a key and a request, has
 * sign() turn the request into a certificate, and loads the result into memory. The steps pass
 * their data on through files in that folder. They also share m_error: the first failure is kept
 * there and stops later issues.
 */
#include "TestTls.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Shared by the authority's key and the server keys. "-nodes" leaves the key file without a
// passphrase, so openssl does not stop to ask for one and the key can be loaded without one.
const QStringList kEcKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

QSslConfiguration TlsIdentity::serverConfiguration() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    // On the server side this means that the client is not asked for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return config;
}

TestCertificateAuthority::TestCertificateAuthority(const QString &commonName)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // With "prompt = no" openssl takes the name from [dn] instead of asking for it. The [ca]
    // section holds the extensions that let this certificate sign others. Server requests use the
    // same file, but replace the name with "-subj".
    const QByteArray config = "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = " + commonName.toUtf8() +
                              "\n[ca]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
                              "subjectKeyIdentifier = hash\n";
    if (!writeFile(path(QStringLiteral("ca.cnf")), config)) {
        m_error = QStringLiteral("cannot write the openssl configuration");
        return;
    }
    // The result needs no check here: on failure openssl() has set m_error, and issue() looks at
    // that first.
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                        QStringLiteral("-extensions"), QStringLiteral("ca")} +
            kEcKey +
            QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                        QStringLiteral("-days"), QStringLiteral("2")});
}

QString TestCertificateAuthority::caFile() const
{
    return path(QStringLiteral("ca.pem"));
}

TlsIdentity TestCertificateAuthority::issue(const QStringList &altNames)
{
    return issue(altNames, false);
}

TlsIdentity TestCertificateAuthority::issueExpired(const QStringList &altNames)
{
    return issue(altNames, true);
}

TlsIdentity TestCertificateAuthority::issue(const QStringList &altNames, bool expired)
{
    // An error is never cleared, so after any failure, in the constructor or in an earlier issue,
    // this authority gives only null identities.
    if (!m_error.isEmpty())
        return TlsIdentity();
    // The counter keeps the files of each certificate apart: server1.key, server1.csr and
    // server1.pem, then server2.key and so on.
    const QString name = QStringLiteral("server%1").arg(++m_issued);
    const QByteArray extensions = "basicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature,keyEncipherment\n"
                                  "extendedKeyUsage = serverAuth\nsubjectAltName = " +
                                  altNames.join(QLatin1Char(',')).toUtf8() + "\n";
    if (!writeFile(path(name + QStringLiteral(".ext")), extensions)) {
        m_error = QStringLiteral("cannot write the certificate's extensions");
        return TlsIdentity();
    }
    const bool requested =
        openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=") + name} +
                kEcKey +
                QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                            name + QStringLiteral(".csr")});
    // Signing needs the request file, so it is skipped when the request failed; the reason is then
    // already in m_error.
    const bool made = requested && sign(name, expired);
    if (!made)
        return TlsIdentity();
    QFile certificate(path(name + QStringLiteral(".pem")));
    QFile key(path(name + QStringLiteral(".key")));
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read the issued certificate");
        return TlsIdentity();
    }
    // The key type given here must match the one in kEcKey, or the key loads as null.
    return {QSslCertificate(certificate.readAll(), QSsl::Pem), QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem)};
}

bool TestCertificateAuthority::sign(const QString &name, bool expired)
{
    // The serial number is one more than the counter, so the first certificate gets 2 and the
    // second 3, and no two from this authority share one.
    if (!expired)
        return openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
                        QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                        QStringLiteral("-set_serial"), QString::number(m_issued + 1), QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-extfile"), name + QStringLiteral(".ext"),
                        QStringLiteral("-out"), name + QStringLiteral(".pem")});
    // "openssl x509" dates a certificate from now on; "openssl ca" takes any dates.
    const QByteArray config = "[ca]\ndefault_ca = d\n[d]\ndatabase = " + name.toUtf8() + ".db\nserial = " +
                              name.toUtf8() + ".srl\nnew_certs_dir = .\ncertificate = ca.pem\nprivate_key = ca.key\n"
                              "default_md = sha256\npolicy = p\n[p]\ncommonName = supplied\n";
    // "openssl ca" expects its database and serial files to exist already. The database may start
    // empty; the serial is hexadecimal, padded to two digits: counter 1 gives "02", counter 15
    // gives "10". Each certificate has its own set of files, so no state carries over from one
    // signing to the next.
    if (!writeFile(path(name + QStringLiteral(".cnf")), config) || !writeFile(path(name + QStringLiteral(".db")), {}) ||
        !writeFile(path(name + QStringLiteral(".srl")), QByteArray::number(m_issued + 1, 16).rightJustified(2, '0') + '\n')) {
        m_error = QStringLiteral("cannot write the signing configuration");
        return false;
    }
    // "-batch" signs without asking for confirmation, and "-notext" keeps the readable dump out of
    // the file, leaving only the PEM block.
    return openssl({QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"), QStringLiteral("-config"),
                    name + QStringLiteral(".cnf"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
                    QStringLiteral("-out"), name + QStringLiteral(".pem"), QStringLiteral("-startdate"),
                    QStringLiteral("20200101000000Z"), QStringLiteral("-enddate"), QStringLiteral("20200102000000Z"),
                    QStringLiteral("-extfile"), name + QStringLiteral(".ext")});
}

bool TestCertificateAuthority::openssl(const QStringList &arguments)
{
    QProcess p;
    // The arguments and configuration files use bare names such as ca.pem, which are found only
    // from this folder.
    p.setWorkingDirectory(m_dir.path());
    // openssl writes its complaints to standard error; merging the channels lets readAll() below
    // put them into the message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    // This covers a command that could not be started, ran longer than 30 seconds, crashed or
    // returned a failure code. For the first two, errorString() carries the reason, as there may
    // be no output.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1: %2 %3")
                      .arg(arguments.join(QLatin1Char(' ')), p.errorString(), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

QTcpSocket *acceptLocalConnection(qintptr handle, const std::optional<QSslConfiguration> &tls, QObject *parent)
{
    if (!tls) {
        auto *socket = new QTcpSocket(parent);
        socket->setSocketDescriptor(handle);
        return socket;
    }
    // The order matters: the certificate and key must be set before the handshake begins, and the
    // handshake needs a socket that already has its connection. The function returns without
    // waiting for the handshake to finish. The socket belongs to the parent, if one is given.
    auto *socket = new QSslSocket(parent);
    socket->setSslConfiguration(*tls);
    socket->setSocketDescriptor(handle);
    socket->startServerEncryption();
    return socket;
}
