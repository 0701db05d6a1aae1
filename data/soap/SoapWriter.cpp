/*
 * Turns an operation and its arguments into the bytes of a SOAP request. writeRequest() builds a
 * tree of XmlNode, lets each header write itself, and has writeParameters() fill the body in the
 * shape of the port's style. Values then pass through writeSlot(), which recurses through
 * writeMembers() and writeArray() until scalarText() yields plain text. The flag encoded_, set
 * once from the port, decides between typed, unqualified RPC elements and namespaced document
 * elements. Texts marked Secret are collected on the way, and unknown types or unusable values end
 * the writing with an exception.
 */
#include "soap/SoapWriter.h"

#include "soap/SoapErrors.h"
#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace soap {

namespace {

qint64 integerOf(const SoapValue &value)
{
    bool ok = false;
    const qint64 number = value.scalar().toLongLong(&ok);
    if (!ok)
        throw SoapConversionError(QStringLiteral("'%1' is not a valid integer value").arg(value.toText()));
    return number;
}

QString formatDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Gives the shortest digits that read back as the same double, so 0.1 is written 0.1 without a
    // tail of rounding digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The XML Schema type a variant's value is written with; empty for a kind that has none.
QString variantXsdType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return QStringLiteral("boolean");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt: return QStringLiteral("int");
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("long");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("double");
    case QMetaType::QByteArray: return QStringLiteral("base64Binary");
    case QMetaType::QDateTime: return QStringLiteral("dateTime");
    case QMetaType::QDate: return QStringLiteral("date");
    case QMetaType::QTime: return QStringLiteral("time");
    case QMetaType::QString: return QStringLiteral("string");
    default: return {};
    }
}

QString variantText(const QVariant &value)
{
    // The cases must stay in step with variantXsdType(), as the text has to be valid for the type
    // written beside it. Integers and strings use the default.
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: return formatDouble(value.toDouble());
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return value.toTime().toString(Qt::ISODateWithMs);
    default: return value.toString();
    }
}

// A nillable parameter that carries no value (none given, or an empty text) goes out nil.
bool nilParameter(const ParamInfo &param, const SoapValue &value)
{
    if (!(param.kind & Nillable) || !param.type)
        return false;
    const ValueKind kind = param.type->valueKind();
    if (kind == ValueKind::Object || kind == ValueKind::Array)
        return false;
    // An empty text for a nillable Integer parameter thus goes out nil rather than failing in
    // integerOf(). Members of objects do not pass through here, so an empty string there stays an
    // empty element.
    return value.isUnset()
           || (value.isSet() && value.scalar().typeId() == QMetaType::QString && value.toText().isEmpty());
}

}  // namespace

SoapWriter::SoapWriter(const SoapClient &client, const PortInfo &port, unsigned soapOptions)
    : client_(client), port_(port), soapOptions_(soapOptions), encoded_(port.style() == WireStyle::RpcEncoded)
{
}

TypeRegistration SoapWriter::registrationOf(const TypeInfo &type) const
{
    return client_.registrationOf(type);
}

void SoapWriter::addSecret(const QString &value)
{
    if (!value.isEmpty() && !secrets_.contains(value))
        secrets_ << value;
}

QByteArray SoapWriter::writeRequest(const OperationInfo &operation, const std::vector<SoapValue> &args,
                                    const std::vector<std::unique_ptr<TSOAPHeader>> &headers)
{
    envelope_ = XmlNode::element(SoapEnvelopeNs, QStringLiteral("Envelope"));
    envelope_->declareNamespace(QStringLiteral("SOAP-ENV"), SoapEnvelopeNs);
    envelope_->declareNamespace(QStringLiteral("xsd"), XmlSchemaNs);
    envelope_->declareNamespace(QStringLiteral("xsi"), XmlSchemaInstanceNs);
    if (encoded_)
        envelope_->declareNamespace(QStringLiteral("SOAP-ENC"), SoapEncodingNs);
    envelope_->declareChildNamespaces = false;
    // SOAP puts the optional Header before the Body, so headers are written first, and the element
    // is left out when there are none.
    if (!headers.empty()) {
        XmlNode &headerElement = envelope_->addElement(SoapEnvelopeNs, QStringLiteral("Header"));
        headerElement.declareChildNamespaces = false;
        for (const auto &header : headers)
            header->write(*this, headerElement);
    }
    XmlNode &body = envelope_->addElement(SoapEnvelopeNs, QStringLiteral("Body"));
    body.declareChildNamespaces = false;
    writeParameters(body, operation, args);
    return writeXmlDocument(*envelope_, port_.encoding.isEmpty() ? QStringLiteral("utf-8") : port_.encoding);
}

void SoapWriter::writeParameters(XmlNode &body, const OperationInfo &operation, const std::vector<SoapValue> &args)
{
    // Both are static because argument() returns references to them. A missing argument at the end
    // of the list counts as unset.
    static const SoapValue unset;
    static const SoapValue nil = SoapValue::nil();
    const auto argument = [&](size_t i) -> const SoapValue & {
        const SoapValue &given = i < args.size() ? args[i] : unset;
        return nilParameter(operation.params[i], given) ? nil : given;
    };

    // Raw XML passed directly or in a list is checked before the first parameter is written. XML
    // inside objects is checked later, when writeMembers() reaches it.
    for (size_t i = 0; i < operation.params.size(); ++i)
        if (operation.params[i].type)
            refuseMalformedXml(*operation.params[i].type, argument(i), operation.params[i].name);

    switch (port_.style()) {
    case WireStyle::DocumentLiteral:
        for (size_t i = 0; i < operation.params.size(); ++i) {
            const ParamInfo &p = operation.params[i];
            if (!p.type)
                throw typeNotRegistered(p.typeName);
            const SoapValue &a = argument(i);
            if (p.type->valueKind() == ValueKind::Object) {
                // The class of the object passed, not the declared parameter type, names the
                // element, so a derived object appears under its own registered name and gets no
                // type attribute here.
                const TypeInfo &actual = a.object() ? a.object()->type() : *p.type;
                const TypeRegistration reg = registrationOf(actual);
                if (!a.object()) {
                    writeNil(body, {reg.ns, reg.wireName(), p.type, p.typeName, p.kind, {}, {}, false});
                    continue;
                }
                writeMembers(body.addElement(reg.ns, reg.wireName()), *a.object());
            } else if (p.type->valueKind() == ValueKind::Array) {
                // A list is a global element too: its items stand in the element of its type.
                const TypeRegistration reg = registrationOf(p.type->resolved());
                writeSlot(body, {reg.ns, reg.wireName(), p.type, p.typeName, p.kind, p.arrayItemName, p.arrayItemNs, false},
                          a);
            } else {
                // A simple value is named after the parameter, in the port's namespace unless the
                // parameter gives one.
                writeSlot(body, {p.ns.isEmpty() ? port_.ns : p.ns, p.wireName(), p.type, p.typeName, p.kind,
                                 p.arrayItemName, p.arrayItemNs, false},
                          a);
            }
        }
        break;
    case WireStyle::DocumentWrapped: {
        // A request namespace from the operation replaces the port's, and the parameters take over
        // the result unless they name their own.
        const QString opNs = operation.requestNs.isEmpty() ? port_.ns : operation.requestNs;
        XmlNode &opElement = body.addElement(opNs, operation.wireName());
        for (size_t i = 0; i < operation.params.size(); ++i) {
            const ParamInfo &p = operation.params[i];
            writeSlot(opElement, {p.ns.isEmpty() ? opNs : p.ns, p.wireName(), p.type, p.typeName, p.kind,
                                  p.arrayItemName, p.arrayItemNs, false},
                      argument(i));
        }
        break;
    }
    case WireStyle::RpcEncoded: {
        body.setAttribute(SoapEnvelopeNs, QStringLiteral("encodingStyle"), SoapEncodingNs);
        XmlNode &opElement = body.addElement(port_.ns, operation.wireName());
        for (size_t i = 0; i < operation.params.size(); ++i) {
            const ParamInfo &p = operation.params[i];
            // RPC parameters are unqualified, and their item names are not passed on, since
            // writeArray() gives encoded items the fixed name item.
            writeSlot(opElement, {{}, p.wireName(), p.type, p.typeName, p.kind, {}, {}, false}, argument(i));
        }
        break;
    }
    }
}

void SoapWriter::writeValue(XmlNode &parent, const QString &ns, const QString &name, const TypeInfo &type,
                            const SoapValue &value, unsigned kind)
{
    writeSlot(parent, {ns, name, &type, type.name, kind, {}, {}, false}, value);
}

void SoapWriter::writeMembers(XmlNode &element, const SoapObject &object, const QString &childNs)
{
    const TypeInfo &type = object.type();
    const unsigned objectOptions = type.options | object.options();
    for (size_t i = 0; i < type.members.size(); ++i) {
        const MemberInfo &m = *type.members[i];
        const SoapValue &v = object.valueAt(i);
        // Optional leaves out an unset member, but one set to nil goes on to the code below. The
        // test stands before the type check, so an unresolved type raises no error while its
        // member stays off the wire.
        if ((m.kind & OffWire) || ((m.kind & Optional) && v.isUnset()))
            continue;
        if (!m.type)
            throw typeNotRegistered(m.typeName);
        refuseMalformedXml(*m.type, v, m.name);
        const MemberWire wire = type.wire(m);
        if (m.kind & Attribute) {
            // An attribute cannot carry nil, so it is left out; an unset one that is not optional
            // gets the default text, such as 0 for an Integer.
            if (v.isNil())
                continue;
            // An attribute is unqualified unless its external text names a namespace or it is
            // marked qualified (then in its declaring type's namespace).
            const QString ns = !wire.ns.isEmpty()         ? wire.ns
                               : (m.kind & Qualified) ? registrationOf(*m.declaringType).ns
                                                      : QString();
            element.setAttribute(ns, wire.name, scalarText(*m.type, v, m.kind));
            continue;
        }
        if (m.kind & Text) {
            if (m.type->valueKind() == ValueKind::XmlData)
                element.addRaw(v.toText());
            else if (!v.isNil())
                element.addText(scalarText(*m.type, v, m.kind));
            continue;
        }
        // The first rule that applies decides. The last one uses the declaring class, not the
        // object's: a member of TBase in urn:a stays in urn:a when the object is a TDerived in
        // urn:b.
        QString ns;
        if (encoded_ || (m.kind & Unqualified))
            ns.clear();
        else if (!wire.ns.isEmpty())
            ns = wire.ns;
        else if (m.kind & Reference)
            ns = registrationOf(*m.type).ns;
        else if (!childNs.isEmpty())
            ns = childNs;
        else
            ns = registrationOf(*m.declaringType).ns;
        writeSlot(element, {ns, wire.name, m.type, m.typeName, m.kind, wire.arrayItemName, wire.arrayItemNs,
                            bool(objectOptions & xoInlineArrays)},
                  v);
    }
}

void SoapWriter::writeSlot(XmlNode &parent, const Slot &slot, const SoapValue &value)
{
    if (!slot.type)
        throw typeNotRegistered(slot.typeName);
    const ValueKind kind = slot.type->valueKind();
    if (kind == ValueKind::Array) {
        writeArray(parent, slot, value);
        return;
    }
    if (kind == ValueKind::Object) {
        const SoapObject *object = value.object();
        // A missing object is written nil even when the slot is not marked nillable.
        if (!object) {
            writeNil(parent, slot);
            return;
        }
        const TypeInfo &actual = object->type();
        const unsigned options = actual.options | object->options();
        // A holder gets no element of its own; its members go straight into the parent.
        if (options & xoHolderClass) {
            writeMembers(parent, *object);
            return;
        }
        XmlNode &element = parent.addElement(slot.ns, slot.name);
        // Resolving the slot's type keeps an alias from looking like a different class. In the
        // document styles a true subtype carries a type attribute, so the receiver can tell which
        // class was sent, unless xoLiteralParam is set.
        const bool subtype = &actual != &slot.type->resolved() && actual.derivesFrom(slot.type->resolved());
        if (encoded_ || (subtype && !(options & xoLiteralParam)))
            writeTypeAttribute(element, actual);
        writeMembers(element, *object);
        return;
    }
    // Unset, an object-valued member has no value to write, and a nillable one says so; so has a
    // variant that holds nothing.
    const bool noVariant = kind == ValueKind::Variant && value.isSet() && !value.scalar().isValid();
    // An unset Integer goes out nil if nillable and as 0 if not, while an unset date goes out nil
    // in both cases.
    if (value.isNil() || noVariant || (value.isUnset() && (isObjectValued(kind) || (slot.kind & Nillable)))) {
        writeNil(parent, slot);
        return;
    }
    // The type is settled before the element is added, so a value with no schema type throws
    // without leaving an empty element behind.
    QString variantType;
    if (kind == ValueKind::Variant) {
        variantType = variantXsdType(value.scalar());
        if (variantType.isEmpty())
            throw SoapConversionError(QStringLiteral("%1 holds a value of type %2, which has no XML Schema type")
                                          .arg(slot.name, QString::fromLatin1(value.scalar().metaType().name())));
    }
    XmlNode &element = parent.addElement(slot.ns, slot.name);
    // A variant names its type in the document styles too, because the schema type anyType says
    // nothing about the content.
    if (kind == ValueKind::Variant) {
        element.setQNameAttribute(XmlSchemaInstanceNs, QStringLiteral("type"), XmlSchemaNs, variantType);
    } else if (encoded_) {
        writeTypeAttribute(element, *slot.type);
    }
    if (kind == ValueKind::XmlData)
        element.addRaw(value.toText());
    else
        element.addText(scalarText(*slot.type, value, slot.kind));
}

void SoapWriter::writeArray(XmlNode &parent, const Slot &slot, const SoapValue &value)
{
    const TypeInfo *item = slot.type->itemType();
    if (!item)
        throw typeNotRegistered(slot.type->resolved().baseName);
    // This applies to an explicit nil; an unset array goes on to the code below.
    if (value.isNil()) {
        writeNil(parent, slot);
        return;
    }
    const TypeInfo &arrayType = slot.type->resolved();
    // RPC encoding needs the wrapper for its array attributes, so inlining is limited to the
    // document styles.
    const bool inlineItems = !encoded_ && (slot.inlineArray || (slot.kind & Unbounded) || (arrayType.options & xoInlineArrays));
    if (inlineItems) {
        // Each item repeats the member's own element, so an empty list writes nothing. Unbounded
        // is dropped from the flags; otherwise it would inline an item that is itself an array.
        for (const SoapValue &v : value.items())
            writeSlot(parent, {slot.ns, slot.name, item, item->name, slot.kind & (Secret | Nillable), {}, {}, false}, v);
        return;
    }
    XmlNode &wrapper = parent.addElement(slot.ns, slot.name);
    if (encoded_) {
        const TypeRegistration itemReg = registrationOf(*item);
        wrapper.setQNameAttribute(XmlSchemaInstanceNs, QStringLiteral("type"), SoapEncodingNs, QStringLiteral("Array"));
        // Three strings give the value string[3], with string qualified by the XML Schema
        // namespace.
        wrapper.setQNameAttribute(SoapEncodingNs, QStringLiteral("arrayType"), itemReg.ns,
                                  QStringLiteral("%1[%2]").arg(itemReg.wireName()).arg(value.items().size()));
        for (const SoapValue &v : value.items())
            writeSlot(wrapper, {{}, QStringLiteral("item"), item, item->name, slot.kind & Secret, {}, {}, false}, v);
        return;
    }
    const TypeRegistration arrayReg = registrationOf(arrayType);
    // An item namespace from the slot comes first, then that of the array type. An array type
    // without a registration has just an implied namespace, so its items follow the slot instead.
    QString itemNs = !slot.itemNs.isEmpty() ? slot.itemNs : (arrayReg.implicit ? slot.ns : arrayReg.ns);
    if (slot.kind & Unqualified)
        itemNs.clear();
    // Without a given name the item type's wire name is used: an array of Integer holding 5 and 7
    // writes two elements named int.
    const QString itemName = slot.itemName.isEmpty() ? registrationOf(*item).wireName() : slot.itemName;
    for (const SoapValue &v : value.items())
        writeSlot(wrapper, {itemNs, itemName, item, item->name, slot.kind & Secret, {}, {}, false}, v);
}

void SoapWriter::refuseMalformedXml(const TypeInfo &type, const SoapValue &value, const QString &name) const
{
    const TypeInfo *item = type.itemType();
    const TypeInfo &held = item ? *item : type;
    if (held.valueKind() != ValueKind::XmlData)
        return;
    // Raw XML stands inside the envelope, where only the envelope's own prefixes are declared.
    std::vector<std::pair<QString, QString>> prefixes = {
        {QStringLiteral("SOAP-ENV"), SoapEnvelopeNs},
        {QStringLiteral("xsd"), XmlSchemaNs},
        {QStringLiteral("xsi"), XmlSchemaInstanceNs},
    };
    // This list must match the prefixes that writeRequest() declares, where SOAP-ENC is likewise
    // added for encoded ports alone.
    if (encoded_)
        prefixes.emplace_back(QStringLiteral("SOAP-ENC"), SoapEncodingNs);
    const auto check = [&](const SoapValue &v) {
        if (!v.isSet())
            return;
        const QString reason = xmlFragmentError(v.toText(), prefixes);
        if (!reason.isEmpty())
            throw SoapConversionError(QStringLiteral("%1 holds XML that is not well-formed: %2").arg(name, reason));
    };
    if (item) {
        for (const SoapValue &v : value.items())
            check(v);
    } else {
        check(value);
    }
}

void SoapWriter::writeNil(XmlNode &parent, const Slot &slot)
{
    // The option drops the whole element, so the receiver sees an absent value instead of a nil
    // one.
    if (soapOptions_ & soDontSendEmptyNodes)
        return;
    XmlNode &element = parent.addElement(slot.ns, slot.name);
    element.setAttribute(XmlSchemaInstanceNs, QStringLiteral("nil"), QStringLiteral("true"));
}

void SoapWriter::writeTypeAttribute(XmlNode &element, const TypeInfo &type)
{
    // An unregistered alias is announced under the name of its final type; a registered one keeps
    // its own name.
    const TypeRegistration reg = registrationOf(type.form == TypeForm::Alias && !type.registered ? type.resolved() : type);
    element.setQNameAttribute(XmlSchemaInstanceNs, QStringLiteral("type"), reg.ns, reg.wireName());
}

QString SoapWriter::scalarText(const TypeInfo &type, const SoapValue &value, unsigned kind)
{
    const ValueKind valueKind = type.valueKind();
    // Unset and nil fall back to the same defaults, such as the first enumeration value, 0 or
    // false. A caller that wants nil to show on the wire must handle it before calling.
    const bool empty = value.isUnset() || value.isNil();
    QString text;
    switch (valueKind) {
    case ValueKind::Enumeration:
        if (empty) {
            const auto &values = type.resolved().values;
            text = values.empty() ? QString() : values.front().wireValue();
        } else {
            text = type.enumWireValue(value.toText());
        }
        break;
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::SmallInt:
    case ValueKind::Byte: text = QString::number(empty ? 0 : integerOf(value)); break;
    case ValueKind::Boolean: text = (!empty && value.toBool()) ? QStringLiteral("true") : QStringLiteral("false"); break;
    case ValueKind::Double: text = formatDouble(empty ? 0.0 : value.toDouble()); break;
    case ValueKind::Bytes: text = QString::fromLatin1(value.toBytes().toBase64()); break;
    case ValueKind::Variant: text = empty ? QString() : variantText(value.scalar()); break;
    default: text = value.toText(); break;
    }
    // Recorded after conversion, so the list holds the text as it goes out, for example Base64 for
    // Bytes.
    if (kind & Secret)
        addSecret(text);
    return text;
}

}  // namespace soap
