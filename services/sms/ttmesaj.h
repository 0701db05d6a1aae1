#pragma once

#include "ServiceNamespaces.h"

#include "soap/SoapSchema.h"
#include "soap/THTTPRIO.h"

#include <QString>
#include <QStringList>

#include <memory>

// The client of the SMS provider TTMesaj's web service, port Service1Soap: single, many-to-many
// and group messages, delivery details, credit, originators (sender names), the blacklist,
// sub-users, groups and summary reports. Every operation but sendSMSbyInteractive carries the
// account's user name and password first.
namespace services {

// The ASP.NET default namespace; every type is registered in it.
inline const QString TTMesajNs = ns::DotNetDefault;

// The provider's published endpoint: a placeholder host with the service's path, until an
// installation sets its own address (the SMS form keeps it in a setting).
inline const QString TTMesajServisAdresi = QStringLiteral("https://ttmesaj.example.com/service1.asmx");
inline const QString TTMesajWsdlAdresi = TTMesajServisAdresi + QStringLiteral("?wsdl");

const soap::ClientDecl &ttmesajDecl();
const soap::SoapClient &ttmesaj();

// The port bound to an address, with typed calls for the operations the SMS form uses. The
// service's failures (transport, fault) reach the caller as the runtime's errors.
class Service1Soap {
public:
    explicit Service1Soap(std::shared_ptr<soap::THTTPRIO> rio) : m_rio(std::move(rio)) {}
    soap::THTTPRIO &rio() const { return *m_rio; }

    QString sendSingleSMS(const QString &username, const QString &password, const QString &numbers,
                          const QString &message, const QString &origin, const QString &sd, const QString &ed) const;
    QString getSmsDetailFromID(const QString &username, const QString &password, const QString &msgid) const;
    QString getSMSCredit(const QString &username, const QString &password) const;
    QStringList getSmsOriginatorListbyList(const QString &username, const QString &password) const;

private:
    QString text(const QString &operation, std::vector<soap::SoapValue> args) const;

    std::shared_ptr<soap::THTTPRIO> m_rio;
};

// Binds the port. An empty address is the service's default: its WSDL document with the
// flag set, else its URL. With the flag the address is a WSDL document whose service
// "Service1", port "Service1Soap" gives the endpoint. A remote-interface object that is
// given must be one of this port; otherwise there is no port (null).
std::unique_ptr<Service1Soap> GetService1Soap(bool useWSDL = false, const QString &addr = {},
                                              std::shared_ptr<soap::THTTPRIO> rio = {});

}  // namespace services
