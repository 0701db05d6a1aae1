/*
 * Gives the UyumSoft tests short ways to the client: its one port, its types by name, and requests
 * and replies as text. Requests, replies and object texts all go through integration(), so they
 * follow that port's rules.
 */
#include "UyumSoftTestSupport.h"

#include "SoapTestHelpers.h"

#include "EInvoiceNamespaces.h"
#include "uyumsoft/WSDLUyumSoft.h"

using namespace soap;

const PortInfo &integration()
{
    return einvoice::WSDLUyumSoft().port("IIntegration");
}

std::unique_ptr<SoapObject> create(const QString &type)
{
    return einvoice::WSDLUyumSoft().create(type);
}

QString withNamespaces(QString text)
{
    namespace ns = einvoice::ns;
    const std::pair<const char *, QString> names[] = {
        {"{inv}", ns::UblInvoice},   {"{cbc}", ns::UblBasic},         {"{cac}", ns::UblAggregate}, {"{ext}", ns::UblExtension},
        {"{udt}", ns::UblDataTypes}, {"{ds}", ns::XmlSignature},      {"{tmp}", ns::DotNetDefault},
        {"{xsi}", soap::XmlSchemaInstanceNs},
    };
    for (const auto &[shortName, uri] : names)
        text.replace(QLatin1String(shortName), uri);
    return text;
}

QString xmlOf(const SoapObject &object)
{
    return elementXml(object, integration());
}

QString requestBody(const QString &operation, std::vector<SoapValue> args)
{
    const QString request = QString::fromUtf8(writeRequest(integration(), operation, args));
    // 15 is the length of the opening Body tag, so start is the first character of the content.
    const qsizetype start = request.indexOf(QLatin1String("<SOAP-ENV:Body>")) + 15;
    return request.mid(start, request.indexOf(QLatin1String("</SOAP-ENV:Body>")) - start);
}

SoapValue readResult(const QString &operation, const QString &result)
{
    // One arg call fills both places, so a "%1" inside the result text stays as it is.
    return readReply(integration(), operation,
                     replyEnvelope(QStringLiteral("<%1Response xmlns=\"http://tempuri.org/\">%2</%1Response>").arg(operation, result)));
}
