/*
 * Carries one web service call from argument values to result: invoke looks the operation up in
 * the port, asks endpoint for the address, has a SoapWriter build the envelope, posts it and lets
 * a SoapReader decode the reply. endpoint prefers the URL and otherwise gets an address from the
 * WSDL document through readWsdl and addressInWsdl. The observers receive masked copies, so writer
 * and reader must live until the reply has been observed.
 */
#include "soap/THTTPRIO.h"

#include "soap/HttpTransport.h"
#include "soap/SecretMask.h"
#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"
#include "soap/XmlTree.h"

#include <QFile>

namespace soap {

namespace {

QByteArray readWsdl(const QString &location, int timeoutMs)
{
    // fromUserInput accepts an absolute file path as well as a web address, so one location string
    // serves both branches below.
    const QUrl url = QUrl::fromUserInput(location);
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            throw SoapTransportError(QStringLiteral("The WSDL document %1 cannot be read: %2").arg(location, file.errorString()));
        return file.readAll();
    }
    const HttpResult result = HttpTransport::get(url, timeoutMs);
    if (result.status < 200 || result.status > 299)
        throw SoapTransportError(
            QStringLiteral("The WSDL document %1 cannot be read: HTTP status %2 %3").arg(location).arg(result.status).arg(result.reason),
            result.status);
    return result.body;
}

// The soap:address of a port of a service in a WSDL document (the first of each when unnamed).
QString addressInWsdl(const XmlNode &definitions, const QString &service, const QString &port)
{
    // Elements match by local name in any namespace. An empty service or port switches its filter
    // off, and a port without an address or location is passed over, so the search goes on to the
    // next one instead of ending empty.
    for (const XmlNode *s : definitions.childrenNamed(QStringLiteral("service"))) {
        const XmlAttribute *serviceName = s->attribute(QStringLiteral("name"));
        if (!service.isEmpty() && (!serviceName || serviceName->value != service))
            continue;
        for (const XmlNode *p : s->childrenNamed(QStringLiteral("port"))) {
            const XmlAttribute *portName = p->attribute(QStringLiteral("name"));
            if (!port.isEmpty() && (!portName || portName->value != port))
                continue;
            if (const XmlNode *address = p->child(QStringLiteral("address")))
                if (const XmlAttribute *location = address->attribute(QStringLiteral("location")))
                    return location->value;
        }
    }
    return {};
}

}  // namespace

// The port is held by reference and must outlive this object.
THTTPRIO::THTTPRIO(const PortInfo &port) : port_(port) {}

THTTPRIO::~THTTPRIO() = default;

QString THTTPRIO::endpoint()
{
    if (!url_.isEmpty())
        return url_;
    if (wsdlLocation_.isEmpty())
        throw SoapError(QStringLiteral("No WSDL or URL property was set in the THTTPRIO component. "
                                       "You must set the WSDL or URL property before invoking the Web Service"));
    // Only a non-empty address is stored, so a download or lookup that throws leaves the field
    // empty and the next call tries again.
    if (wsdlAddress_.isEmpty()) {
        std::unique_ptr<XmlNode> definitions;
        try {
            definitions = readXmlDocument(readWsdl(wsdlLocation_, timeoutMs_));
        } catch (const XmlParseError &e) {
            throw SoapTransportError(QStringLiteral("The WSDL document %1 cannot be read: %2").arg(wsdlLocation_, e.message()));
        }
        wsdlAddress_ = addressInWsdl(*definitions, service_, wsdlPort_);
        if (wsdlAddress_.isEmpty())
            throw SoapTransportError(QStringLiteral("The WSDL document %1 holds no address for the service %2, port %3")
                                         .arg(wsdlLocation_, service_, wsdlPort_));
    }
    return wsdlAddress_;
}

SoapValue THTTPRIO::invoke(const QString &operationName, std::vector<SoapValue> &args)
{
    const OperationInfo *operation = port_.operation(operationName);
    if (!operation)
        throw SoapError(
            QStringLiteral("The port %1 of %2 has no operation %3").arg(port_.name, port_.client->unit(), operationName));
    const QString address = endpoint();

    SoapWriter writer(*port_.client, port_, soapOptions_);
    const QByteArray request = writer.writeRequest(*operation, args, headers_);
    if (onBeforeExecute)
        onBeforeExecute(operationName, maskSecrets(request, writer.secrets()));

    // SOAP 1.1 wants the SOAPAction value in double quotes, so an empty action still goes out as a
    // pair of quotes.
    const QByteArray action = port_.soapAction(*operation).toUtf8();
    const HttpTransport::Headers httpHeaders{
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8")},
        {QByteArrayLiteral("SOAPAction"), '"' + action + '"'},
    };
    // The unmasked request is what gets posted. An exception from the post itself bypasses
    // onAfterExecute, as there is no reply to show.
    const HttpResult result = HttpTransport::post(QUrl(address), request, httpHeaders, timeoutMs_);
    SoapReader reader(*port_.client, port_);
    // The reply is observed once it was read, so that the secrets it carries (a session that a
    // login returns) are masked as well as the request's; a reply that fails is observed too.
    const auto observeReply = [&] {
        if (onAfterExecute)
            onAfterExecute(operationName, maskSecrets(result.body, writer.secrets() + reader.secrets()));
    };
    SoapValue value;
    try {
        // A fault may come with any status (normally 500); only then is a status an error.
        const bool success = result.status >= 200 && result.status <= 299;
        // Status 500 with a fault body goes on to readResponse, while 502 with a body that is no
        // fault throws here. The trim removes the blank left at the end when the reason is empty.
        if (!success && !SoapReader::isFault(result.body))
            throw SoapTransportError(QStringLiteral("The service at %1 answered with HTTP status %2 %3")
                                         .arg(address)
                                         .arg(result.status)
                                         .arg(result.reason)
                                         .trimmed(),
                                     result.status);
        // Cleared first so that a reply that fails to decode does not leave the headers of an
        // earlier call behind.
        responseHeaders_.clear();
        value = reader.readResponse(*operation, result.body, args);
        responseHeaders_ = reader.takeHeaders();
    } catch (...) {
        observeReply();
        throw;
    }
    observeReply();
    return value;
}

}  // namespace soap
