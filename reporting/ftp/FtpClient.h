#pragma once

#include "net/CurlCommon.h"
#include "ftp/FtpListing.h"

#include <QByteArray>
#include <QList>
#include <QString>

// How TLS is used on the control and data connections.
enum class FtpTls {
    WhenOffered,   // AUTH TLS is asked for; a server that refuses it is spoken to in clear
    Required,      // no TLS, no login: the connection fails before the password is sent
};

struct FtpSettings {
    QString host;
    int port = 21;
    QString userName;
    QString password;
    FtpTls tls = FtpTls::WhenOffered;
    // Certificate authorities (PEM) to trust besides the system's own; empty for none.
    QString extraCaFile;
    // Connecting, waiting for an answer, and a transfer that moves nothing, each fail
    // after this long.
    int timeoutSeconds = 15;
};

// An FTP client on one libcurl handle, which keeps its control connection between calls
// until disconnect(). Transfers are passive and binary over IPv4, never through a proxy.
// Certificates are always verified (the system's authorities and the extra file) and TLS
// is 1.2 or newer. The password goes to libcurl's login options only, never into an
// address, a message or a log; only the server's answers are looked at.
//
// Remote paths are "/"-separated and start in the login folder. Calls block: a caller that
// must keep its window alive runs them on a worker thread. Each call gives false on
// failure with the reason (libcurl's text and the server's last refusal) in `error`.
class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Logs in with these settings (an open connection is closed first).
    bool connect(const FtpSettings &settings, QString *error);
    bool isConnected() const { return m_connected; }
    // Ends the connection (QUIT).
    void disconnect();

    // Creates the folder and the folders above it that are missing.
    bool makeDir(const QString &folder, QString *error);
    // Whether a file exists (the server's SIZE); false with an empty error when it does not.
    bool fileExists(const QString &path, QString *error);
    // Renames a file within its folder.
    bool rename(const QString &path, const QString &newName, QString *error);
    // Sends a local file; the remote folder is created when missing.
    bool upload(const QString &localFile, const QString &remotePath, QString *error);
    // Fetches a remote file into a local file, which is created or truncated. After a
    // failure the local file holds whatever arrived; remoteFileMissing() says whether the
    // server reported that there is no such file.
    bool download(const QString &remotePath, const QString &localFile, QString *error);
    bool remoteFileMissing() const { return m_missing; }
    // The entries of a folder: MLSD where the server knows it, LIST otherwise.
    bool list(const QString &folder, QList<FtpEntry> *entries, QString *error);

private:
    enum class PathKind { File, Folder };
    // Checks a remote path (a file's must name one) and readies the handle for a request.
    bool startRequest(const QString &path, PathKind kind, QStringList *parts, QString *error);
    bool ensureHandle(QString *error);
    void applySettings();
    void resetRequest();
    bool perform(QString *error);
    QByteArray urlOf(const QString &path, bool folder) const;
    bool listWith(const char *command, const QString &folder, QByteArray *text, QString *error);

    CURL *m_curl = nullptr;
    FtpSettings m_settings;
    bool m_connected = false;
    bool m_missing = false;
    bool m_noMlsd = false;   // the server answered MLSD as an unknown command
    CurlFailureText m_failure;
};
