/*
 * Holds the libcurl helpers its clients share: start-up, string lists, failure texts and
 * certificate checks. Attaching a failure text makes the handle write into that object, which must
 * stay in place while the handle lives.
 */
#include "net/CurlCommon.h"

#include <QFile>

namespace {

const char *const kSystemAuthorities = "/etc/ssl/certs";

int keepRefusals(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // The data is not null-terminated, hence the size. A later refusal replaces an earlier one,
    // and "550 No such user" is kept without its line end.
    if (type != CURLINFO_HEADER_IN || size == 0 || (data[0] != '4' && data[0] != '5'))
        return 0;
    *static_cast<QByteArray *>(user) = QByteArray(data, qsizetype(size)).trimmed();
    return 0;
}

} // namespace

void initialiseCurl()
{
    // A local static is initialised once, even when threads arrive together.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done);
}

void curlAppend(CurlSlist &list, const QString &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.toUtf8().constData());
    // The result is the head of the same list, so ownership is released first; reset() alone would
    // free the list just grown.
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

void CurlFailureText::attach(CURL *curl)
{
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl calls the trace function only in verbose mode.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, keepRefusals);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &lastRefusal);
}

void CurlFailureText::clear()
{
    errorBuffer[0] = '\0';
    lastRefusal.clear();
}

QString CurlFailureText::reason(CURLcode result) const
{
    QString text = QString::fromUtf8(errorBuffer);
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(result));
    const QString refusal = QString::fromUtf8(lastRefusal);
    // "RCPT failed: 550" becomes "RCPT failed: 550 (550 No such user)"; words already in the text
    // are not repeated.
    if (!refusal.isEmpty() && !text.contains(refusal))
        text += QStringLiteral(" (") + refusal + QLatin1Char(')');
    return text;
}

void verifyServerCertificates(CURL *curl, const QString &extraCaFile)
{
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCaFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(extraCaFile).constData());
        // The extra file takes the place of libcurl's default bundle, so the system's directory is
        // named as well.
        curl_easy_setopt(curl, CURLOPT_CAPATH, kSystemAuthorities);
    }
}
