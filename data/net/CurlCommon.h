#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

// What the clients on libcurl (mail, FTP) share: the one-time set-up, the failure text,
// and the certificate checks.

// Sets libcurl up once for the process; every client calls it before its first handle.
void initialiseCurl();

struct CurlSlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;
// Adds a line to a list (UTF-8); the list stays as it was when libcurl has no memory.
void curlAppend(CurlSlist &list, const QString &line);

// A handle's failure text: libcurl's error buffer and the server's last refusal (a 4xx or
// 5xx answer). Only answers are looked at: what the client sends (the login among it) is
// never kept.
struct CurlFailureText {
    char errorBuffer[256] = {};
    QByteArray lastRefusal;

    // Points the handle's error buffer and its trace of the server's answers here.
    void attach(CURL *curl);
    // Empties both before a request.
    void clear();
    // The reason of a failed request: libcurl's text with the server's own words added.
    QString reason(CURLcode result) const;
};

// TLS 1.2 or newer, the server's certificate and name always verified against the system's
// authorities, and those of a PEM file besides them when one is named.
void verifyServerCertificates(CURL *curl, const QString &extraCaFile);
