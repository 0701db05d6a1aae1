#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// A real HTTP server on 127.0.0.1 for the tests of SOAP clients. It runs in the test's thread:
// the client's call waits in a local event loop, which also serves this server's sockets.
class LocalSoapServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml; charset=utf-8";
        bool silent = false;  // never answer (for time-outs)
    };
    using Handler = std::function<Response(const Request &)>;

    LocalSoapServer();
    ~LocalSoapServer() override;

    QString url(const QString &path = QStringLiteral("/service.asmx")) const;
    // Answers every request; without a handler, queued responses are used in order, then 404.
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void enqueue(Response response) { queue_.append(std::move(response)); }
    const QList<Request> &requests() const { return requests_; }

private:
    void accept();
    void serve(QTcpSocket *socket);

    QTcpServer server_;
    Handler handler_;
    QList<Response> queue_;
    QList<Request> requests_;
    QMap<QTcpSocket *, QByteArray> buffers_;
};
