#pragma once

#include "soap/SoapHeader.h"
#include "soap/SoapSchema.h"

#include <QString>

// A WS-Security header with a UsernameToken that carries the user name and the password as
// plain text (UsernameToken Profile 1.0), for the CyberSoft services. A caller adds it to a
// call's headers; no port registers it.
namespace einvoice {

class WSSecHeaderMdlIsl : public soap::TSOAPHeader {
public:
    QString UserName;
    QString PassWord;

    // Writes Security > UsernameToken (wsu:Id "SecurityToken-" and a new GUID) > Username,
    // Password with its Type; declares wsse and wsu on the envelope.
    void write(soap::SoapWriter &writer, soap::XmlNode &headerElement) override;
};

const soap::ClientDecl &EntCyberSoftDecl();
const soap::SoapClient &EntCyberSoft();

}  // namespace einvoice
