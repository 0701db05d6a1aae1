#pragma once

#include "LocalHttpServer.h"

#include <QList>
#include <QString>

// The local HTTP server as the tests of SOAP clients use it: the service's usual address,
// and answers queued in order (then 404) unless a handler answers every request.
class LocalSoapServer : public LocalHttpServer {
public:
    LocalSoapServer();

    QString url(const QString &path = QStringLiteral("/service.asmx")) const { return LocalHttpServer::url(path); }
    void enqueue(Response response) { queue_.append(std::move(response)); }

private:
    QList<Response> queue_;
};
