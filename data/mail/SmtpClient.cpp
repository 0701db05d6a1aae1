/*
 * Sends mail through one libcurl handle that is created on the first connect and reused until it
 * is closed. A send checks the addresses, makes sure of a login, builds envelope, headers and MIME
 * parts, and runs the transfer. Settings reach the handle just once, when it is created, so
 * changing them means dropping it. A failed transfer also drops the handle, which is why code that
 * runs after one tests the pointer before touching it.
 */
#include "mail/SmtpClient.h"

#include "mail/MailAddress.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace {

// Covers the connection phase; the limit below watches the transfer itself.
constexpr long kConnectSeconds = 30;
// A transfer that moves nothing for this long has failed.
constexpr long kStalledSeconds = 60;

// Lets a message's MIME tree, parts included, be freed on whichever path leaves the sending
// function.
struct MimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

QString rfc2822Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The sign is taken from the whole offset in minutes, not from the hours, which are 0 for
    // offsets under an hour. An offset of 180 gives +0300 and one of -210 gives -0330. The C
    // locale keeps day and month names English, as the header needs.
    const int minutes = now.offsetFromUtc() / 60;
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) +
           QString::asprintf("%c%02d%02d", minutes < 0 ? '-' : '+', qAbs(minutes) / 60, qAbs(minutes) % 60);
}

} // namespace

SmtpClient::SmtpClient()
{
    // Must come before the first handle, which is made later, in connect().
    initialiseCurl();
}

SmtpClient::~SmtpClient()
{
    close();
}

void SmtpClient::setup(const SmtpSettings &settings)
{
    // Without this the old handle would live on with the old settings, as connect() applies them
    // to a new handle only.
    close();
    m_settings = settings;
}

void SmtpClient::close()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
    // Clearing the pointer makes a second call harmless and tells connect() to build a new handle.
    m_curl = nullptr;
    m_connected = false;
}

bool SmtpClient::validHost(QString *error) const
{
    // The name is put into the URL unescaped, so a "/", "@" or "?" in it would change what the URL
    // means. Colons and brackets are let through for IPv6 addresses.
    const QString &host = m_settings.host;
    const bool usable = !host.isEmpty() && std::all_of(host.cbegin(), host.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
               c == QLatin1Char(':') || c == QLatin1Char('[') || c == QLatin1Char(']');
    });
    if (!usable && error)
        *error = QStringLiteral("Geçersiz mail sunucusu adı: ") + host;
    return usable;
}

void SmtpClient::applySettings()
{
    CURL *c = m_curl;
    const bool implicitTls = m_settings.tls == SmtpTls::Implicit;
    // The path of the address is the name the client greets the server with.
    const QString url = QStringLiteral("%1://%2:%3/%4")
                            .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), m_settings.host)
                            .arg(m_settings.port)
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(QSysInfo::machineHostName())));
    // libcurl copies string options, so the temporary byte arrays here and below may go at the end
    // of their statements.
    curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which matters when calls run on a worker
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    // Less than one byte per second over the whole stall time ends the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    // The handle now points into m_failure. The destructor closes the handle before the members
    // go, so the pointers stay valid as long as they are used.
    m_failure.attach(c);
    // Both modes make the transfer fail rather than continue without TLS; None leaves libcurl's
    // default and Implicit is covered by the smtps scheme.
    if (m_settings.tls == SmtpTls::Required || m_settings.tls == SmtpTls::Explicit)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    verifyServerCertificates(c, m_settings.extraCaFile);
    if (!m_settings.userName.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, m_settings.userName.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_settings.password.toUtf8().constData());
    }
}

bool SmtpClient::perform(QString *error)
{
    m_failure.clear();
    const CURLcode result = curl_easy_perform(m_curl);
    if (result == CURLE_OK) {
        m_connected = true;
        return true;
    }
    // The text is independent of the handle, so it stays usable after close().
    if (error)
        *error = m_failure.reason(result);
    close();
    return false;
}

bool SmtpClient::connect(QString *error)
{
    // The flag says that the last transfer succeeded; the server is not asked again here.
    if (m_connected)
        return true;
    if (!validHost(error))
        return false;
    if (!m_curl) {
        m_curl = curl_easy_init();
        if (!m_curl) {
            if (error)
                *error = QStringLiteral("SMTP istemcisi hazırlanamadı.");
            return false;
        }
        applySettings();
    }
    // A NOOP after the greeting, TLS and the login.
    curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, nullptr);
    // With a recipient list set, libcurl would start a mail transaction instead of sending the
    // bare command.
    curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    const bool ok = perform(error);
    // perform() has already closed the handle if it failed. On success the command settings are
    // undone, or the next send would repeat the NOOP instead of delivering a message.
    if (m_curl) {
        curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    }
    return ok;
}

bool SmtpClient::send(const OutgoingMail &mail, QString *error)
{
    // The three lists are parsed before connecting, so a bad address costs no network traffic.
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> from;
    if (!parseMailAddresses(mail.recipients, &to, error) || !parseMailAddresses(mail.cc, &cc, error) ||
        !parseMailAddresses(mail.fromAddress, &from, error))
        return false;
    if (to.isEmpty() && cc.isEmpty()) {
        if (error)
            *error = QStringLiteral("Alıcı adresi yok.");
        return false;
    }
    if (!connect(error))
        return false;

    CurlSlist recipients;
    // The server gets To and Cc recipients alike; the difference shows only in the headers.
    for (const MailAddress &a : to + cc)
        curlAppend(recipients, QLatin1Char('<') + a.address + QLatin1Char('>'));
    CurlSlist headers;
    curlAppend(headers, QStringLiteral("Date: ") + rfc2822Date());
    if (!from.isEmpty()) {
        // A name written with the address wins over fromName. Further sender addresses are
        // ignored, here and in the envelope.
        MailAddress sender = from.first();
        if (sender.name.isEmpty())
            sender.name = mail.fromName;
        curlAppend(headers, QStringLiteral("From: ") + headerAddress(sender));
    }
    const auto addressHeader = [](const QList<MailAddress> &list) {
        QStringList shown;
        for (const MailAddress &a : list)
            shown << headerAddress(a);
        return shown.join(QStringLiteral(", "));
    };
    if (!to.isEmpty())
        curlAppend(headers, QStringLiteral("To: ") + addressHeader(to));
    if (!cc.isEmpty())
        curlAppend(headers, QStringLiteral("Cc: ") + addressHeader(cc));
    curlAppend(headers, QStringLiteral("Subject: ") + encodedHeaderText(mail.subject));

    Mime mime(curl_mime_init(m_curl));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    // curl_mime_data copies the bytes, while the attachment is read from disk during the transfer.
    const QByteArray body = mail.body.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, mail.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    const QFileInfo attachment(mail.attachment);
    if (!mail.attachment.isEmpty() && attachment.isFile()) {
        curl_mimepart *file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, QFile::encodeName(attachment.absoluteFilePath()).constData());
        // Set after the file data, which would otherwise leave its own choice of name.
        curl_mime_filename(file, attachment.fileName().toUtf8().constData());
        curl_mime_type(file, QMimeDatabase().mimeTypeForFile(attachment).name().toUtf8().constData());
        curl_mime_encoder(file, "base64");
    }

    // Without a sender address the envelope carries the null sender "<>", and no From header is
    // written.
    const QByteArray sender = from.isEmpty() ? QByteArray("<>") : '<' + from.first().address.toUtf8() + '>';
    curl_easy_setopt(m_curl, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, mime.get());
    const bool sent = perform(error);
    if (m_curl) {
        // The lists and parts go with this message; the handle must not point at them.
        curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
    }
    return sent;
}
