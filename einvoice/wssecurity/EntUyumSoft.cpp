/*
 * Builds and writes SOAP header objects whose types are described in one static declaration.
 * EntUyumSoftDecl holds that declaration, EntUyumSoft passes it on to obtain a client, and
 * TMndSOAPHeader::create asks that client for the message object a header wraps.
 * TMndSOAPHeader::write later turns the object into a child of the header element, using the
 * type's registered namespace wherever the caller has fixed none.
 */
#include "wssecurity/EntUyumSoft.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"

#include "soap/SoapWriter.h"

namespace einvoice {

using namespace soap;

std::unique_ptr<TMndSOAPHeader> TMndSOAPHeader::create(const QString &typeName)
{
    auto header = std::make_unique<TMndSOAPHeader>(EntUyumSoft().create(typeName));
    // write falls back to the type name when SNodeName is empty, so without these two names the
    // elements would go out as "ToHeader" and "eFatura_Security".
    if (typeName == QLatin1String("ToHeader"))
        header->SNodeName = QStringLiteral("To");
    else if (typeName == QLatin1String("eFatura_Security"))
        header->SNodeName = QStringLiteral("Security");
    return header;
}

void TMndSOAPHeader::write(SoapWriter &writer, XmlNode &headerElement)
{
    const QString given = registeredElement(writer).second;
    // The namespaces filled in here stay on the header, so a second writing reuses them instead of
    // taking the registered one again.
    if (SNodeNamespace.isEmpty())
        SNodeNamespace = given;
    if (SChildNamespace.isEmpty())
        SChildNamespace = given;
    // The header element's own namespace is worked out at each writing and not stored, so
    // SHeaderNamespace can still be set between two writings.
    const QString headerNs = !SHeaderNamespace.isEmpty() ? SHeaderNamespace : given;
    XmlNode &element = headerElement.addElement(headerNs, SNodeName.isEmpty() ? object().type().name : SNodeName);
    writer.writeMembers(element, object(), SChildNamespace);
    // The explicit "0" is added only while mustUnderstand is false, so it cannot contradict a
    // header that must be understood.
    if (!mustUnderstand && AlwaysMustUnderstand)
        element.setAttribute(SoapEnvelopeNs, QStringLiteral("mustUnderstand"), QStringLiteral("0"));
    writeHeaderAttributes(element);
}

void TXSDateTimeWSE::SetAsDateTime(const QDateTime &value)
{
    // The "Z" is plain text and no time zone is converted: 14:07:09.850 on 5 March 2024 becomes
    // "2024-03-05T14:07:09Z" whatever zone the value carries.
    text_ = value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QLatin1Char('Z');
}

const ClientDecl &EntUyumSoftDecl()
{
    static const QString wsa = ns::WsAddressing;
    static const QString wsse = ns::WsSecurityExt;
    static const QString wsu = ns::WsSecurityUtility;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The three namespace strings above must be initialised before it because its
    // initialiser reads them.
    static const ClientDecl decl{
        .unit = "EntUyumSoft",
        .ports = {},
        .types =
            {
                Class("TMndSOAPHeader", {}).derivesFrom("TSOAPHeader").unregistered(),
                Class("TSOAPHeaderChild", {}, {{"Value", "AnsiString", Text}}).derivesFrom("TMndSOAPHeader").unregistered(),
                Alias("TXSDateTimeWSE", "TXSDateTime", {}).unregistered(),
                Class("Action", wsa).derivesFrom("TSOAPHeaderChild"),
                Class("ReplyTo", wsa, {{"Address", "AnsiString"}}).derivesFrom("TMndSOAPHeader"),
                Class("ToHeader", wsa).derivesFrom("TSOAPHeaderChild").xml("To"),
                Class("MessageID", wsa).derivesFrom("TSOAPHeaderChild"),
                Class("Security", wsse, {{"Timestamp", "Timestamp", Reference}, {"UsernameToken", "UsernameToken", Reference}})
                    .derivesFrom("TMndSOAPHeader"),
                Class("eFatura_Security", wsse, {{"UsernameToken", "eFatura_UsernameToken", Reference}})
                    .derivesFrom("TMndSOAPHeader"),
                Class("Timestamp", wsu, {{"Created", "Created"}, {"Expires", "Expires"}, {"Id", "Id_vexa", Attribute}}),
                Alias("Created", "TXSDateTimeWSE", wsu),
                Alias("Expires", "TXSDateTimeWSE", wsu),
                Class("UsernameToken", wsse,
                      {{"Username", "AnsiString"},
                       {"Password", "Password"},
                       {"Nonce", "Nonce"},
                       {"Created", "Created", Reference},
                       {"Id", "Id_vexa", Attribute}}),
                Class("eFatura_UsernameToken", wsse, {{"Username", "AnsiString"}, {"Password", "Password"}}),
                Class("Password", wsse, {{"Type_", "WideString", Optional | Attribute, "Type"}}).derivesFrom("AttributedString"),
                Alias("Nonce", "AnsiString", wsse),
                Enumeration("tTimestampFault", wsu, {{"wsu_MessageExpired", "wsu:MessageExpired"}}),
                Alias("Id_vexa", "WideString", wsu).xml("Id"),
                Class("AttributedString", wsse,
                      {{"Text", "WideString", Text | Secret}, {"Id", "Id_vexa", Optional | Attribute}}),
            },
    };
    return decl;
}

const SoapClient &EntUyumSoft()
{
    return registeredEInvoiceClient(EntUyumSoftDecl());
}

}  // namespace einvoice
