/*
 * Runs FTP requests one at a time on a single libcurl handle that is created on demand. Options of
 * the connection are set once per handle, while those of a request are put back to neutral before
 * each new one, because libcurl keeps every option until it is changed. A public call checks its
 * path, readies the handle, sets its own options and goes through perform(), which records the
 * outcome. disconnect() drops the handle but keeps the settings, so a later request logs in again
 * with them.
 */
#include "ftp/FtpClient.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// libcurl aborts the transfer when fewer bytes are reported than it handed over, so a short write,
// as on a full disk, ends the download with an error.
size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    const qint64 bytes = qint64(size * count);
    return static_cast<QFile *>(user)->write(data, bytes) == bytes ? size * count : 0;
}

// Without a buffer (a request that fetches nothing, where libcurl still hands over the
// size and date it learnt) the data is dropped.
size_t writeToBuffer(char *data, size_t size, size_t count, void *user)
{
    if (user)
        static_cast<QByteArray *>(user)->append(data, qsizetype(size * count));
    return size * count;
}

size_t readFromFile(char *buffer, size_t size, size_t count, void *user)
{
    const qint64 got = static_cast<QFile *>(user)->read(buffer, qint64(size * count));
    // Zero tells libcurl that the file has ended. A read error must abort instead, or a cut file
    // would pass for a finished upload.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// The host goes into the address without encoding, so characters such as "/", "@" or ":" would
// change the address's meaning.
bool usableHost(const QString &host)
{
    return !host.isEmpty() && std::all_of(host.cbegin(), host.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
    });
}

// A path's parts; control characters would become commands of their own on the wire.
bool pathParts(const QString &path, QStringList *parts)
{
    if (std::any_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return false;
    *parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return true;
}

// Control characters are shown as "?" so that the rejected name cannot break up the message.
QString badPath(const QString &path)
{
    static const QRegularExpression control(QStringLiteral("\\p{Cc}"));
    return QStringLiteral("Geçersiz uzak dosya adı: ") + QString(path).replace(control, QStringLiteral("?"));
}

} // namespace

FtpClient::FtpClient()
{
    initialiseCurl();
}

FtpClient::~FtpClient()
{
    disconnect();
}

void FtpClient::disconnect()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
    m_curl = nullptr;
    m_connected = false;
    // The next connection may be to another server, so MLSD gets a fresh try.
    m_noMlsd = false;
}

bool FtpClient::ensureHandle(QString *error)
{
    if (m_curl)
        return true;
    m_curl = curl_easy_init();
    if (!m_curl) {
        if (error)
            *error = QStringLiteral("FTP istemcisi hazırlanamadı.");
        return false;
    }
    // Only a new handle receives the settings; changing m_settings has no effect on one that is
    // already open.
    applySettings();
    return true;
}

void FtpClient::applySettings()
{
    CURL *c = m_curl;
    // At least one second, since libcurl reads 0 as its own default or as no limit.
    const long seconds = std::max(1, m_settings.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    // Without this libcurl may use signals for timeouts, which is unsuitable when calls run on
    // worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    // An empty string, unlike null, also overrides proxies named in environment variables.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // Together with the next option: a transfer averaging below 1 byte per second for the whole
    // timeout is given up.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds);
    m_failure.attach(c);
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     long(m_settings.tls == FtpTls::Required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    verifyServerCertificates(c, m_settings.extraCaFile);
    // libcurl copies string options, so the temporary byte arrays may go after the call. The same
    // holds for the addresses set below.
    curl_easy_setopt(c, CURLOPT_USERNAME, m_settings.userName.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_settings.password.toUtf8().constData());
}

// An option that a request method sets must be put back here, or it leaks into the next request on
// the handle.
void FtpClient::resetRequest()
{
    CURL *c = m_curl;
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
}

QByteArray FtpClient::urlOf(const QString &path, bool folder) const
{
    QStringList parts;
    (void)pathParts(path, &parts);
    QByteArray url = "ftp://" + m_settings.host.toUtf8() + ':' + QByteArray::number(m_settings.port) + '/';
    for (const QString &part : parts)
        url += QUrl::toPercentEncoding(part) + '/';
    if (!folder && !parts.isEmpty())
        url.chop(1);
    return url;
}

bool FtpClient::perform(QString *error)
{
    m_failure.clear();
    const CURLcode result = curl_easy_perform(m_curl);
    // Set by every request, so it describes the latest one only.
    m_missing = result == CURLE_REMOTE_FILE_NOT_FOUND;
    if (result == CURLE_OK) {
        m_connected = true;
        return true;
    }
    if (error)
        *error = m_failure.reason(result);
    return false;
}

bool FtpClient::connect(const FtpSettings &settings, QString *error)
{
    // The old handle has to go first, because the new settings reach libcurl only when a handle is
    // created.
    disconnect();
    m_settings = settings;
    if (!usableHost(m_settings.host)) {
        if (error)
            *error = QStringLiteral("Geçersiz FTP sunucusu adı: ") + m_settings.host;
        return false;
    }
    if (!ensureHandle(error))
        return false;
    resetRequest();
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(QString(), true).constData());
    // Nothing is fetched: the request only logs in and enters the login folder.
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    if (perform(error))
        return true;
    disconnect();
    return false;
}

// The path is checked before any handle is made. An empty folder path is valid and means the login
// folder, whereas a file path such as "/" has no parts and is refused.
bool FtpClient::startRequest(const QString &path, PathKind kind, QStringList *parts, QString *error)
{
    if (!pathParts(path, parts) || (kind == PathKind::File && parts->isEmpty())) {
        if (error)
            *error = badPath(path);
        return false;
    }
    if (!ensureHandle(error))
        return false;
    resetRequest();
    return true;
}

bool FtpClient::makeDir(const QString &folder, QString *error)
{
    QStringList parts;
    if (!startRequest(folder, PathKind::Folder, &parts, error))
        return false;
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(folder, true).constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    // If entering a folder fails, libcurl creates it and tries again, so one that another session
    // made in the meantime is no error.
    curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    return perform(error);
}

bool FtpClient::fileExists(const QString &path, QString *error)
{
    QStringList parts;
    if (!startRequest(path, PathKind::File, &parts, error))
        return false;
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(path, false).constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    QString reason;
    if (perform(&reason))
        return true;
    // Lets the caller tell an absent file (empty error) from a failed check.
    if (error)
        *error = m_missing ? QString() : reason;
    return false;
}

bool FtpClient::rename(const QString &path, const QString &newName, QString *error)
{
    if (!usableRemoteName(newName)) {
        if (error)
            *error = badPath(newName);
        return false;
    }
    QStringList parts;
    if (!startRequest(path, PathKind::File, &parts, error))
        return false;
    // For "a/b/c.txt" the parts left are a and b, which form the address, and the commands then
    // need only the bare name c.txt.
    const QString name = parts.takeLast();
    // The commands go after the change into the file's folder, whatever folder a
    // connection that is used again was left in.
    CurlSlist commands;
    curlAppend(commands, QStringLiteral("RNFR ") + name);
    curlAppend(commands, QStringLiteral("RNTO ") + newName);
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(parts.join(QLatin1Char('/')), true).constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, commands.get());
    const bool ok = perform(error);
    // libcurl does not copy the list, so the handle must let go of it before it is freed on
    // return.
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    return ok;
}

bool FtpClient::upload(const QString &localFile, const QString &remotePath, QString *error)
{
    QStringList parts;
    if (!startRequest(remotePath, PathKind::File, &parts, error))
        return false;
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(remotePath, false).constData());
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    const bool ok = perform(error);
    // Takes the address of the local file object off the handle before that object goes away.
    resetRequest();
    return ok;
}

bool FtpClient::download(const QString &remotePath, const QString &localFile, QString *error)
{
    // Cleared here as well as in perform(), since a bad path or an unopenable local file returns
    // before any request is made.
    m_missing = false;
    QStringList parts;
    if (!startRequest(remotePath, PathKind::File, &parts, error))
        return false;
    QFile file(localFile);
    // Truncation comes before the request, so earlier local content is lost even when the remote
    // file turns out to be missing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(remotePath, false).constData());
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &file);
    bool ok = perform(error);
    resetRequest();
    // QFile buffers its writes, so a disk error may show up only here.
    if (ok && !file.flush()) {
        ok = false;
        if (error)
            *error = file.errorString();
    }
    return ok;
}

// Resets the handle itself because list() may call it twice after one startRequest(). The reply
// goes to the buffer callback that the reset installs.
bool FtpClient::listWith(const char *command, const QString &folder, QByteArray *text, QString *error)
{
    resetRequest();
    curl_easy_setopt(m_curl, CURLOPT_URL, urlOf(folder, true).constData());
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, text);
    const bool ok = perform(error);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
    return ok;
}

bool FtpClient::list(const QString &folder, QList<FtpEntry> *entries, QString *error)
{
    QStringList parts;
    if (!startRequest(folder, PathKind::Folder, &parts, error))
        return false;
    QByteArray text;
    if (!m_noMlsd) {
        // Kept apart from the caller's error, so a refused MLSD followed by a good LIST leaves no
        // message behind.
        QString reason;
        if (listWith("MLSD", folder, &text, &reason)) {
            *entries = parseMlsdListing(text);
            return true;
        }
        long code = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
        // Only a server that does not know the command is asked again, in the older form.
        if (code != 500 && code != 502 && code != 504) {
            if (error)
                *error = reason;
            return false;
        }
        // Remembered until disconnect(), which spares later listings the refused command.
        m_noMlsd = true;
        text.clear();
    }
    if (!listWith("LIST", folder, &text, error))
        return false;
    *entries = parseListListing(text);
    return true;
}
