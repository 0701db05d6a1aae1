/*
 * Moves SOAP header entries between objects and XML. TSOAPHeader handles just the envelope
 * attributes, while SoapObjectHeader also has the writer or reader process the members of the
 * object it owns. Both directions handle the members first and the attributes second.
 */
#include "soap/SoapHeader.h"

#include "soap/SoapObject.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"

namespace soap {

void TSOAPHeader::read(SoapReader &, const XmlNode &element)
{
    readHeaderAttributes(element);
}

void TSOAPHeader::writeHeaderAttributes(XmlNode &element) const
{
    if (mustUnderstand)
        element.setAttribute(SoapEnvelopeNs, QStringLiteral("mustUnderstand"), QStringLiteral("1"));
    if (!actor.isEmpty())
        element.setAttribute(SoapEnvelopeNs, QStringLiteral("actor"), actor);
}

// An absent attribute leaves its field as it was. For mustUnderstand, "1" and "true" in any case
// count as set; other text clears it.
void TSOAPHeader::readHeaderAttributes(const XmlNode &element)
{
    if (const XmlAttribute *a = element.attribute(SoapEnvelopeNs, QStringLiteral("mustUnderstand"))) {
        const QString v = a->value.trimmed();
        mustUnderstand = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (const XmlAttribute *a = element.attribute(SoapEnvelopeNs, QStringLiteral("actor")))
        actor = a->value;
}

SoapObjectHeader::SoapObjectHeader(std::unique_ptr<SoapObject> object) : object_(std::move(object)) {}

SoapObjectHeader::~SoapObjectHeader() = default;

// Name and namespace fall back separately: a port's header entry with a name but no namespace
// keeps that name and takes the type's registered namespace.
std::pair<QString, QString> SoapObjectHeader::registeredElement(const SoapWriter &writer) const
{
    const TypeInfo &type = object_->type();
    const TypeRegistration reg = writer.registrationOf(type);
    const HeaderInfo *registered = writer.port().header(type);
    return {registered && !registered->name.isEmpty() ? registered->name : reg.wireName(),
            registered && !registered->ns.isEmpty() ? registered->ns : reg.ns};
}

void SoapObjectHeader::write(SoapWriter &writer, XmlNode &headerElement)
{
    const auto [name, ns] = registeredElement(writer);
    XmlNode &element = headerElement.addElement(ns, name);
    writer.writeMembers(element, *object_);
    writeHeaderAttributes(element);
}

void SoapObjectHeader::read(SoapReader &reader, const XmlNode &element)
{
    reader.readMembers(element, *object_);
    readHeaderAttributes(element);
}

}  // namespace soap
