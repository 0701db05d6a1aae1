/*
 * Writes a WS-Security user name header into a SOAP message and declares its type in a client unit
 * that has no ports; callers fill UserName and PassWord before the message is written.
 */
#include "wssecurity/EntCyberSoft.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"

#include "soap/SoapWriter.h"

#include <QUuid>

namespace einvoice {

using namespace soap;

void WSSecHeaderMdlIsl::write(SoapWriter &writer, XmlNode &headerElement)
{
    // The type is a holder without members: the generic writing adds no element of its own, and
    // the header attributes land on the Header element.
    writeHeaderAttributes(headerElement);
    // Both prefixes are declared at the envelope, above every element that uses them.
    writer.envelope().declareNamespace(QStringLiteral("wsse"), ns::WsSecurityExt);
    writer.envelope().declareNamespace(QStringLiteral("wsu"), ns::WsSecurityUtility);
    XmlNode &security = headerElement.addElement(ns::WsSecurityExt, QStringLiteral("Security"));
    XmlNode &token = security.addElement(ns::WsSecurityExt, QStringLiteral("UsernameToken"));
    token.declareNamespace(QStringLiteral("wsu"), ns::WsSecurityUtility);
    // Each write creates a new GUID, so repeated messages never share an Id. It keeps its braces
    // and is upper-cased; the prefix is not.
    token.setAttribute(ns::WsSecurityUtility, QStringLiteral("Id"),
                       QStringLiteral("SecurityToken-") + QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
    token.addElement(ns::WsSecurityExt, QStringLiteral("Username")).addText(UserName);
    XmlNode &password = token.addElement(ns::WsSecurityExt, QStringLiteral("Password"));
    password.setAttribute({}, QStringLiteral("Type"), ns::PasswordTextType);
    password.addText(PassWord);
    // Must receive the same text as the Password element.
    writer.addSecret(PassWord);
}

const ClientDecl &EntCyberSoftDecl()
{
    // Without ports, the unit contributes only the header class.
    static const ClientDecl decl{
        .unit = "EntCyberSoft",
        .ports = {},
        .types = {Class("WSSecHeaderMdlIsl", {}).derivesFrom("TSOAPHeader").withOptions(xoHolderClass)},
    };
    return decl;
}

const SoapClient &EntCyberSoft()
{
    return registeredEInvoiceClient(EntCyberSoftDecl());
}

}  // namespace einvoice
