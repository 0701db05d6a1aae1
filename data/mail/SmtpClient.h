#pragma once

#include "net/CurlCommon.h"

#include <QString>

// A message on its way out: what the data module's mail service fills before it sends.
struct OutgoingMail {
    QString fromAddress;
    QString fromName;
    QString recipients;   // an address list (MailAddress.h)
    QString cc;           // an address list
    QString subject;
    QString body;
    bool html = false;    // the body is HTML; otherwise plain text
    QString attachment;   // a file to attach; empty for none

    void clear() { *this = OutgoingMail(); }
};

// How TLS is used on the connection.
enum class SmtpTls {
    None,       // plain SMTP
    Implicit,   // TLS from the first byte (smtps)
    Required,   // STARTTLS, the connection fails when the server does not offer it
    Explicit,   // STARTTLS as well: nothing is sent in clear when the server lacks it
};

struct SmtpSettings {
    QString host;
    int port = 587;
    QString userName;   // no login when empty
    QString password;
    SmtpTls tls = SmtpTls::None;
    // Certificate authorities (PEM) to trust besides the system's own; empty for none.
    QString extraCaFile;
};

// An SMTP client on one libcurl handle. The handle keeps its connection open after a
// message, so the messages of a batch go over one connection until close() (or a failure)
// ends it. Certificates are always verified, against the system's authorities and the
// extra file, and TLS is 1.2 or newer. Calls block: a caller that must keep its window
// alive runs them on a worker thread. The password is handed to libcurl and to nothing
// else; the client never logs what it sends.
class SmtpClient {
public:
    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    // New settings; an open connection is closed.
    void setup(const SmtpSettings &settings);
    const SmtpSettings &settings() const { return m_settings; }

    // Connects and logs in unless connected. False with the reason in `error`.
    bool connect(QString *error);
    bool isConnected() const { return m_connected; }
    // Sends the message over the open connection (one is opened when there is none).
    // A file to attach that does not exist is left out. False with the reason in `error`;
    // after a failure the connection is closed.
    bool send(const OutgoingMail &mail, QString *error);
    // Ends the connection (QUIT); the next call connects again.
    void close();

private:
    bool perform(QString *error);
    bool validHost(QString *error) const;
    void applySettings();

    CURL *m_curl = nullptr;
    SmtpSettings m_settings;
    bool m_connected = false;
    CurlFailureText m_failure;
};
