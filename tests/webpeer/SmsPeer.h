#pragma once

#include "HttpWire.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The SMS gateways of the demo: the Mobilus XML gateway at /com.mobilus and the TTMesaj
// service at /service1.asmx, on the demo web edition's port. The account is CORVANA with
// company DM0001 and password "secret"; a wrong account is refused as each gateway refuses it
// ("01", or a "WP:" text). The credit is 5000 and the originators DEMO OTEL and CORVANA; each
// message accepted gets the next reference from 100001 on.
class SmsPeer {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QString what;   // one line for the request log: gateway, action or number, and the answer
    };

    // The answer to a request of either gateway; nothing for a request of another path.
    std::optional<Answer> answer(const HttpRequest &request);

private:
    Answer mobilus(const QByteArray &body);
    Answer ttmesaj(const HttpRequest &request);
    QString nextReference();

    int m_reference = 100000;
};
