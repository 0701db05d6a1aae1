/*
 * Builds SOAP envelopes as text, turns values into a comparable text, and runs the real writer and
 * reader for one port. A fault is a reply whose body is a Fault element, so faultEnvelope ends in
 * replyEnvelope. The two describe overloads call each other to walk nested objects and arrays. The
 * last three functions create their own SoapWriter or SoapReader on each call, so no state here
 * carries over from one message to the next.
 */
#include "SoapTestHelpers.h"

#include "soap/SoapHeader.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"
#include "soap/XmlTree.h"

// The body and header are pasted in as they are, so the caller passes well-formed, escaped XML.
// The encoding argument only fills the XML declaration; the bytes returned are UTF-8 whatever it
// names.
QByteArray requestEnvelope(const QString &body, const QString &header, const QString &encoding, bool encoded)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>"
                                  "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                                  " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                                  " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")
                       .arg(encoding);
    if (encoded)
        text += QStringLiteral(" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"");
    text += QLatin1Char('>');
    if (!header.isEmpty())
        text += QStringLiteral("<SOAP-ENV:Header>") + header + QStringLiteral("</SOAP-ENV:Header>");
    if (encoded)
        text += QStringLiteral("<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">");
    else
        text += QStringLiteral("<SOAP-ENV:Body>");
    text += body + QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");
    return text.toUtf8();
}

QByteArray replyEnvelope(const QString &body, const QString &header)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
                                  " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                                  " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n");
    if (!header.isEmpty())
        text += QStringLiteral("<soap:Header>") + header + QStringLiteral("</soap:Header>\n");
    text += QStringLiteral("  <soap:Body>") + body + QStringLiteral("</soap:Body>\n</soap:Envelope>\n");
    return text.toUtf8();
}

QByteArray faultEnvelope(const QString &code, const QString &text, const QString &detail)
{
    // The two-argument arg() replaces both places in one pass, so a "%2" inside the code is not
    // taken for the place of the text.
    QString fault = QStringLiteral("<soap:Fault><faultcode>%1</faultcode><faultstring>%2</faultstring>").arg(code, text);
    if (!detail.isEmpty())
        fault += QStringLiteral("<detail>") + detail + QStringLiteral("</detail>");
    fault += QStringLiteral("</soap:Fault>");
    return replyEnvelope(fault);
}

QString describe(const soap::SoapValue &value)
{
    // Unset and nil get texts of their own, so that a member that was never sent differs from one
    // sent as nil.
    if (value.isUnset())
        return QStringLiteral("<unset>");
    if (value.isNil())
        return QStringLiteral("nil");
    if (value.object())
        return describe(*value.object());
    if (value.isArray()) {
        QStringList items;
        for (const auto &item : value.items())
            items << describe(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    const QVariant &v = value.scalar();
    switch (v.typeId()) {
    // Base64 keeps bytes that are not text distinguishable in the comparison and printable in a
    // failure message.
    case QMetaType::QByteArray: return QStringLiteral("b64:") + QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // The quotes tell the string "true" from the Boolean true, and an empty string from no text at
    // all.
    case QMetaType::QString: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    default: return v.toString();
    }
}

QString describe(const soap::SoapObject &object)
{
    QStringList parts;
    const auto &members = object.type().members;
    // Type members and object values share one index. Unset members are left out, so an object
    // with a = 5 and b unset gives T{a=5}.
    for (size_t i = 0; i < members.size(); ++i)
        if (!object.valueAt(i).isUnset())
            parts << members[i]->name + QLatin1Char('=') + describe(object.valueAt(i));
    return object.type().name + QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString elementXml(const soap::SoapObject &object, const soap::PortInfo &port)
{
    soap::SoapWriter writer(*port.client, port);
    auto holder = soap::XmlNode::element({}, QStringLiteral("t"));
    // The search for "<t>" below needs the holder's opening tag bare, without any namespace
    // declaration on it.
    holder->declareChildNamespaces = false;
    const soap::TypeRegistration reg = writer.registrationOf(object.type());
    writer.writeValue(*holder, reg.ns, reg.wireName(), object.type(), soap::SoapValue(object.clone()));
    const QString document = QString::fromUtf8(soap::writeXmlDocument(*holder, QStringLiteral("utf-8")));
    // Finding "<t>" skips the XML declaration, and the 4 taken off the end is the length of
    // "</t>". For a document of just <t><A/></t>, 11 characters, start is 3 and 11 - 3 - 4 = 4
    // characters remain: <A/>.
    const qsizetype start = document.indexOf(QLatin1String("<t>")) + 3;
    return document.mid(start, document.size() - start - 4);
}

QByteArray writeRequest(const soap::PortInfo &port, const QString &operation, const std::vector<soap::SoapValue> &args,
                        const std::vector<std::unique_ptr<soap::TSOAPHeader>> &headers, unsigned soapOptions)
{
    soap::SoapWriter writer(*port.client, port, soapOptions);
    // The name must be that of an operation of this port, because the result of the lookup is
    // dereferenced at once.
    return writer.writeRequest(*port.operation(operation), args, headers);
}

soap::SoapValue readReply(const soap::PortInfo &port, const QString &operation, const QByteArray &reply)
{
    soap::SoapReader reader(*port.client, port);
    // Required by readResponse but dropped on return, so a test sees only the operation's result
    // here.
    std::vector<soap::SoapValue> args;
    return reader.readResponse(*port.operation(operation), reply, args);
}
