/*
 * Turns the bytes of a reply into a result, in-out arguments and headers, or throws the fault they
 * carry. readResponse raises a fault first, indexes the body's children by id, reads the headers
 * and then picks the result element by wire style. readValue follows references and nil marks and
 * hands over to readObject, readItems or readScalar; readObject fills members through readMembers,
 * which calls readValue again for nested elements. The body pointer and the reference index point
 * into the parsed document, so readResponse resets them before it returns. Texts of Secret members
 * gather in secrets_ along the way.
 */
#include "soap/SoapReader.h"

#include "soap/SoapErrors.h"
#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"

#include <QScopeGuard>

#include <limits>

namespace soap {

namespace {

// Matches by local name and namespace, so the prefix the service chose does not matter. Null means
// that the document is not an envelope or has no Body.
const XmlNode *bodyOf(const XmlNode &envelope)
{
    if (envelope.name != QLatin1String("Envelope") || envelope.ns != SoapEnvelopeNs)
        return nullptr;
    for (XmlNode *child : envelope.elementChildren())
        if (child->name == QLatin1String("Body") && child->ns == SoapEnvelopeNs)
            return child;
    return nullptr;
}

const XmlNode *faultOf(const XmlNode &envelope)
{
    const XmlNode *body = bodyOf(envelope);
    if (!body)
        return nullptr;
    // Only the first element of the body is looked at; a Fault that follows another element is not
    // taken as one.
    const XmlNode *first = body->firstElementChild();
    return first && first->name == QLatin1String("Fault") && first->ns == SoapEnvelopeNs ? first : nullptr;
}

QString childText(const XmlNode &element, const QString &name)
{
    const XmlNode *child = element.child(name);
    return child ? child->textContent() : QString();
}

// Names the element (or attribute) that held the value, so that the faulty part of a reply can be found.
SoapConversionError invalidValue(const QString &text, const QString &typeName, const XmlNode &element)
{
    return SoapConversionError(QStringLiteral("'%1' is not a valid %2 value in %3").arg(text, typeName, element.name));
}

// Gathers scalar texts, going down into lists and leaving out empty texts and duplicates. An
// object adds nothing here, because its own Secret members are noted when readMembers fills it.
void collectSecrets(const SoapValue &value, QStringList &secrets)
{
    if (value.isSet() && !value.isArray() && !value.object()) {
        const QString text = value.toText();
        if (!text.isEmpty() && !secrets.contains(text))
            secrets << text;
    }
    for (const SoapValue &item : value.items())
        collectSecrets(item, secrets);
}

// An attribute member by its wire name, in whatever namespace the service puts it, but never
// one of XML Schema instance's own attributes (xsi:type, xsi:nil).
const XmlAttribute *memberAttribute(const XmlNode &element, const QString &name)
{
    const XmlAttribute *found = nullptr;
    for (const auto &a : element.attributes) {
        if (a.name != name || a.ns == XmlSchemaInstanceNs)
            continue;
        // An attribute without a namespace wins at once, even after a qualified one: with a:id="1"
        // id="2" the member id reads 2. Failing that, the first qualified match in document order
        // is used.
        if (a.ns.isEmpty())
            return &a;
        if (!found)
            found = &a;
    }
    return found;
}

// Finds the hook nearest to the type in its chain of base classes. Only that one runs, so a hook
// on a derived type replaces its base's hook.
const ReadHook *readHookOf(const TypeInfo &type)
{
    for (const TypeInfo *t = &type; t && t->form == TypeForm::Class; t = t->base)
        if (t->afterRead)
            return &t->afterRead;
    return nullptr;
}

// xs:boolean: "true" or "1", "false" or "0" (white space collapsed); an empty element reads false.
bool booleanOf(const QString &trimmed, const XmlNode &element)
{
    if (trimmed == QLatin1String("true") || trimmed == QLatin1String("1"))
        return true;
    if (trimmed.isEmpty() || trimmed == QLatin1String("false") || trimmed == QLatin1String("0"))
        return false;
    // The comparison is case-sensitive, so "TRUE" ends up here as well as "yes".
    throw invalidValue(trimmed, QStringLiteral("boolean"), element);
}

// xs:double and its kin, with the special values INF, -INF and NaN; an empty element reads 0.
double doubleOf(const QString &trimmed, const XmlNode &element, const QString &typeName)
{
    if (trimmed == QLatin1String("INF"))
        return std::numeric_limits<double>::infinity();
    if (trimmed == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    if (trimmed == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double number = trimmed.isEmpty() ? 0.0 : trimmed.toDouble(&ok);
    if (!ok && !trimmed.isEmpty())
        throw invalidValue(trimmed, typeName, element);
    return number;
}

bool isNilElement(const XmlNode &element)
{
    const XmlAttribute *nil = element.attribute(XmlSchemaInstanceNs, QStringLiteral("nil"));
    return nil && nil->value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Both arguments are kept as references and have to outlive the reader.
SoapReader::SoapReader(const SoapClient &client, const PortInfo &port) : client_(client), port_(port) {}

bool SoapReader::isFault(const QByteArray &reply)
{
    try {
        const auto document = readXmlDocument(reply);
        return faultOf(*document) != nullptr;
    } catch (const XmlParseError &) {
        // Bytes that are not well-formed XML are simply not a fault; the parse error does not
        // reach the caller.
        return false;
    }
}

// Returns normally when the envelope holds no fault, so the caller can go on to read the response.
void SoapReader::raiseFault(const XmlNode &envelope) const
{
    const XmlNode *fault = faultOf(envelope);
    if (!fault)
        return;
    const QString faultString = childText(*fault, QStringLiteral("faultstring"));
    const QString faultCode = childText(*fault, QStringLiteral("faultcode")).trimmed();
    const QString faultActor = childText(*fault, QStringLiteral("faultactor"));
    const XmlNode *detail = fault->child(QStringLiteral("detail"));
    if (!detail)
        throw ERemotableException(faultString, faultCode, faultActor);

    // The fault type: the detail's own xsi:type, else its first child's xsi:type, else the
    // first child's own name.
    const XmlNode *source = detail;
    std::pair<QString, QString> typeName;
    if (const XmlAttribute *t = detail->attribute(XmlSchemaInstanceNs, QStringLiteral("type"))) {
        typeName = detail->resolveQName(t->value);
    } else if (const XmlNode *first = detail->firstElementChild()) {
        // The object is read from the same element that named its type: the detail itself when it
        // carries the xsi:type, otherwise its first child.
        source = first;
        if (const XmlAttribute *ft = first->attribute(XmlSchemaInstanceNs, QStringLiteral("type")))
            typeName = first->resolveQName(ft->value);
        else
            typeName = {first->ns, first->name};
    }
    const TypeInfo *type = typeName.second.isEmpty() ? nullptr : client_.typeForXmlName(typeName.first, typeName.second);
    // A detail whose type is not registered, or is not an exception class, still reaches the
    // caller as raw XML, just without an object.
    if (!type || type->form != TypeForm::Class || !type->isException())
        throw ERemotableException(faultString, faultCode, faultActor, detail->innerXml());
    std::shared_ptr<SoapObject> object = readObject(*source, *type);
    throw ERemotableException(faultString, faultCode, faultActor, detail->innerXml(), std::move(object));
}

SoapValue SoapReader::readResponse(const OperationInfo &operation, const QByteArray &reply, std::vector<SoapValue> &args)
{
    std::unique_ptr<XmlNode> document;
    try {
        document = readXmlDocument(reply);
    } catch (const XmlParseError &e) {
        throw SoapTransportError(QStringLiteral("The reply is not a SOAP message: %1").arg(e.message()));
    }
    // A fault also sits in a Body, so it has to be raised before the first body element is taken
    // for the response.
    raiseFault(*document);
    body_ = bodyOf(*document);
    if (!body_)
        throw SoapTransportError(QStringLiteral("The reply is not a SOAP message: no SOAP Body element"));
    // Indexed before any value is read, headers included, because an href may point to an element
    // that comes later in the body. When an id occurs twice, the first element keeps it.
    references_.clear();
    for (const XmlNode *child : body_->elementChildren())
        if (const XmlAttribute *id = child->attribute(QStringLiteral("id")); id && !references_.contains(id->value))
            references_.insert(id->value, child);
    // Runs on every exit from here on, exceptions included. Being declared after the document, the
    // guard is destroyed before it, so the pointers are dropped while the tree they point into
    // still exists.
    const auto forgetBody = qScopeGuard([this] {
        body_ = nullptr;
        references_.clear();
    });
    readHeaders(*document);

    // The response is the body's first element; in RPC style, multi-reference targets (which
    // carry an id) may stand beside it.
    const XmlNode *response = nullptr;
    for (XmlNode *child : body_->elementChildren()) {
        // For example, an RPC body that holds an element with id="r1" and then the response
        // without an id yields the second. In the document styles the first element is taken
        // whether it has an id or not.
        if (port_.style() != WireStyle::RpcEncoded || !child->attribute(QStringLiteral("id"))) {
            response = child;
            break;
        }
    }
    // An operation without a result returns an unset value, but its in-out parameters are still
    // read if there is a response element.
    if (!response || !operation.result) {
        if (response)
            readInOutParameters(operation, *response, args);
        return {};
    }
    const TypeInfo &result = *operation.result;
    const ValueKind kind = result.valueKind();
    SoapValue value;
    const WireStyle style = port_.style();

    if (style == WireStyle::DocumentLiteral) {
        if (kind == ValueKind::Array) {
            // In this style the response element is itself the array, so its children are the
            // items and no return element is looked up.
            value = readItems(response->elementChildren(), *result.itemType());
        } else {
            // A type held to its namespace takes no answer from an element of another namespace.
            const TypeInfo &type = result.resolved();
            if (!(type.options & xoExactNamespaces) || response->ns == client_.registrationOf(type).ns)
                value = readValue(*response, result);
        }
    } else if (kind == ValueKind::Object && ((result.options | result.instanceOptions()) & xoHolderClass)) {
        // A holder result has no return element of its own: its members are read straight from the
        // response element.
        value = SoapValue(readObject(*response, result));
    } else if (kind == ValueKind::Array && style == WireStyle::DocumentWrapped
               && ((operation.resultKind & Unbounded) || (result.resolved().options & xoInlineArrays))) {
        // The items stand directly under the response with no element around the list, so each
        // child of the response becomes one item.
        value = readItems(response->elementChildren(), *result.itemType());
    } else {
        QString returnName = operation.returnName;
        // In RPC style the port's list takes precedence over the operation's own name. With index
        // 2 and three names the third is used; with only two names the operation's name stays. An
        // empty name from either source then becomes "return".
        if (style == WireStyle::RpcEncoded && operation.index < port_.returnParamNames.size())
            returnName = port_.returnParamNames.at(operation.index);
        if (returnName.isEmpty())
            returnName = QStringLiteral("return");
        const XmlNode *returnElement = response->child(returnName);
        if (!returnElement && style == WireStyle::RpcEncoded) {
            // The first accessor that is not an in-out parameter is the return value.
            for (XmlNode *child : response->elementChildren()) {
                bool isParam = false;
                for (const auto &p : operation.params)
                    isParam = isParam || (p.inOut && p.wireName() == child->name);
                if (!isParam) {
                    // If "count" is an in-out parameter and the response holds count and total,
                    // then total is the return value.
                    returnElement = child;
                    break;
                }
            }
        }
        // With no matching element the result stays unset, which is not an error.
        if (returnElement)
            value = readValue(*returnElement, result);
    }

    // A secret result (a login's session or token) is noted like a secret member.
    if (operation.resultKind & Secret)
        collectSecrets(value, secrets_);
    readInOutParameters(operation, *response, args);
    return value;
}

void SoapReader::readInOutParameters(const OperationInfo &operation, const XmlNode &response,
                                     std::vector<SoapValue> &args) const
{
    for (size_t i = 0; i < operation.params.size(); ++i) {
        const ParamInfo &p = operation.params[i];
        // Arguments share their index with operation.params, so skipped parameters still take up a
        // position.
        if (!p.inOut || !p.type)
            continue;
        if (const XmlNode *element = response.child(p.wireName())) {
            // The caller may have passed fewer arguments than there are parameters. With one
            // argument and an in-out parameter at index 2, the list grows to three and the one
            // between stays unset.
            if (args.size() <= i)
                args.resize(i + 1);
            args[i] = readValue(*element, *p.type);
        }
    }
}

void SoapReader::readHeaders(const XmlNode &envelope)
{
    const XmlNode *header = nullptr;
    for (XmlNode *child : envelope.elementChildren())
        if (child->name == QLatin1String("Header") && child->ns == SoapEnvelopeNs)
            header = child;
    if (!header)
        return;
    for (XmlNode *element : header->elementChildren()) {
        for (const HeaderInfo &h : port_.headers) {
            // Registrations for requests only are passed over, and both name and namespace have to
            // match. An element that fits no registration is ignored.
            if (!h.type || h.direction == HeaderDirection::Input || h.name != element->name || h.ns != element->ns)
                continue;
            auto object = std::make_unique<SoapObject>(*h.type);
            auto result = std::make_unique<SoapObjectHeader>(std::move(object));
            result->read(*this, *element);
            // Kept only once read() has succeeded. The list is not cleared here, so headers
            // collect until takeHeaders() moves them out.
            headers_.push_back(std::move(result));
            break;
        }
    }
}

// Resolves one step only: href="#r1" gives the body child with the id r1. A link that does not
// start with #, an unknown id, or a call made while no body is set gives back the element itself.
const XmlNode &SoapReader::dereference(const XmlNode &element) const
{
    const XmlAttribute *href = element.attribute(QStringLiteral("href"));
    if (!href || !href->value.startsWith(QLatin1Char('#')) || !body_)
        return element;
    const XmlNode *target = references_.value(href->value.mid(1));
    return target ? *target : element;
}

const TypeInfo &SoapReader::actualType(const XmlNode &element, const TypeInfo &declared) const
{
    const TypeInfo &base = declared.resolved();
    const XmlAttribute *typeAttribute = element.attribute(XmlSchemaInstanceNs, QStringLiteral("type"));
    if (!typeAttribute)
        return base;
    const auto [ns, name] = element.resolveQName(typeAttribute->value);
    const TypeInfo *named = client_.typeForXmlName(ns, name);
    // The subtype check keeps every declared member available to the caller, since
    // SoapObject::value() throws for a name its type does not have.
    if (named && named->form == TypeForm::Class && named->derivesFrom(base))
        return *named;
    return base;
}

std::unique_ptr<SoapObject> SoapReader::readObject(const XmlNode &element, const TypeInfo &type) const
{
    auto object = std::make_unique<SoapObject>(type);
    // The hook runs after the members are filled, so it can see and change what was read; it also
    // receives the element's source XML.
    readMembers(element, *object);
    if (const ReadHook *hook = readHookOf(type))
        (*hook)(*object, element.sourceXml());
    return object;
}

void SoapReader::readMembers(const XmlNode &element, SoapObject &object) const
{
    const TypeInfo &type = object.type();
    // An option takes effect when either the type or this particular instance has it.
    const unsigned objectOptions = type.options | object.options();
    // What Secret members hold is noted also when a later member cannot be read.
    const auto noteSecrets = qScopeGuard([&] {
        for (size_t i = 0; i < type.members.size(); ++i)
            if (type.members[i]->kind & Secret)
                collectSecrets(object.valueAt(i), secrets_);
    });
    for (size_t i = 0; i < type.members.size(); ++i) {
        const MemberInfo &m = *type.members[i];
        // These members keep their unset state, even if an element of the same name is present.
        if (!m.type || (m.kind & OffWire))
            continue;
        const MemberWire wire = type.wire(m);
        SoapValue &slot = object.valueAt(i);
        const ValueKind kind = m.type->valueKind();
        if (m.kind & Attribute) {
            if (const XmlAttribute *a = memberAttribute(element, wire.name)) {
                // The attribute's text is wrapped in a temporary element so that readScalar can
                // convert it like element content, and so that a conversion error names the
                // attribute.
                XmlNode holder;
                holder.name = wire.name;
                holder.addText(a->value);
                slot = readScalar(holder, *m.type);
            }
            continue;
        }
        if (m.kind & Text) {
            // The member takes the content of the object's own element, not of a child.
            slot = readScalar(element, *m.type);
            continue;
        }
        // A type that holds its members to their namespaces skips an element of another namespace.
        const bool exactNs = objectOptions & xoExactNamespaces;
        const QString ns = exactNs ? memberNamespace(m, wire) : QString();
        const auto child = [&]() { return exactNs ? element.child(ns, wire.name) : element.child(wire.name); };
        if (kind == ValueKind::Array) {
            const TypeInfo *item = m.type->itemType();
            if (!item)
                continue;
            // Inline items repeat the member's element directly under the object; otherwise one
            // element named after the member encloses them all.
            const bool inlineItems = (m.kind & Unbounded) || (m.type->resolved().options & xoInlineArrays)
                                     || (objectOptions & xoInlineArrays);
            if (inlineItems) {
                const auto elements = exactNs ? element.childrenNamed(ns, wire.name) : element.childrenNamed(wire.name);
                // Without any matching element the member stays unset, whereas an empty enclosing
                // element in the other form gives an empty list.
                if (!elements.empty())
                    slot = readItems(elements, *item);
            } else if (const XmlNode *wrapper = child()) {
                // readItems is called directly here, so the reference and nil handling that
                // readValue would do has to be done first.
                const XmlNode &target = dereference(*wrapper);
                if (!isNilElement(target))
                    slot = readItems(target.elementChildren(), *item);
            }
            continue;
        }
        if (kind == ValueKind::Object && ((m.type->resolved().options | m.type->instanceOptions()) & xoHolderClass)) {
            // A holder member has no element of its own: its object is filled from the element now
            // being read, and is therefore set even when none of its members are found.
            slot = SoapValue(readObject(element, m.type->resolved()));
            continue;
        }
        if (const XmlNode *found = child())
            slot = readValue(*found, *m.type);
    }
}

QString SoapReader::memberNamespace(const MemberInfo &m, const MemberWire &wire) const
{
    if (m.kind & Unqualified)
        return {};
    if (!wire.ns.isEmpty())
        return wire.ns;
    // The declaring type decides, not the type being read: a member inherited from a base
    // registered in namespace A is looked for in A, even when the derived type is registered in B.
    // A Reference member goes by its own type's registration instead.
    return client_.registrationOf(*((m.kind & Reference) ? m.type : m.declaringType)).ns;
}

SoapValue SoapReader::readValue(const XmlNode &source, const TypeInfo &declared) const
{
    // Following the reference comes first, so that xsi:nil and xsi:type are taken from the target,
    // where the content is.
    const XmlNode &element = dereference(source);
    if (isNilElement(element))
        return {};
    switch (declared.valueKind()) {
    case ValueKind::Object: return SoapValue(readObject(element, actualType(element, declared)));
    case ValueKind::Array: {
        const TypeInfo *item = declared.itemType();
        return item ? readItems(element.elementChildren(), *item) : SoapValue();
    }
    default: return readScalar(element, declared);
    }
}

SoapValue SoapReader::readItems(const std::vector<XmlNode *> &elements, const TypeInfo &item) const
{
    std::vector<SoapValue> items;
    for (const XmlNode *e : elements) {
        SoapValue v = readValue(*e, item);
        // The element was present, so its item becomes nil rather than unset and keeps its place:
        // 1, nil, 3 stays a list of three.
        if (v.isUnset())
            v = SoapValue::nil();
        items.push_back(std::move(v));
    }
    return SoapValue::array(std::move(items));
}

// Converts the element's text according to the type's kind. Numbers, booleans, enumerations and
// dates are read from the trimmed text; plain strings keep their white space.
SoapValue SoapReader::readScalar(const XmlNode &element, const TypeInfo &type) const
{
    const QString text = element.textContent();
    const QString trimmed = text.trimmed();
    switch (type.valueKind()) {
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::SmallInt:
    case ValueKind::Byte: {
        // An empty element reads as 0, while text that is not a whole number or overflows 64 bits
        // throws.
        if (trimmed.isEmpty())
            return SoapValue(qint64(0));
        bool ok = false;
        const qint64 number = trimmed.toLongLong(&ok);
        if (!ok)
            throw invalidValue(trimmed, QStringLiteral("integer"), element);
        return SoapValue(number);
    }
    case ValueKind::Boolean: return SoapValue(booleanOf(trimmed, element));
    case ValueKind::Double: return SoapValue(doubleOf(trimmed, element, QStringLiteral("double")));
    // Line breaks inside the data do no harm, because fromBase64 skips characters outside the
    // Base64 alphabet.
    case ValueKind::Bytes: return SoapValue(QByteArray::fromBase64(trimmed.toLatin1()));
    case ValueKind::Enumeration: {
        // Maps the text in the reply to the name under which the program knows the value; an empty
        // result means that the type has no such value.
        const QString name = type.enumValueName(trimmed);
        if (name.isEmpty())
            throw invalidValue(trimmed, type.name, element);
        return SoapValue(name);
    }
    case ValueKind::Variant: {
        const XmlAttribute *typeAttribute = element.attribute(XmlSchemaInstanceNs, QStringLiteral("type"));
        // Without an xsi:type both parts are empty, so the value falls through to plain text.
        const auto [ns, name] = typeAttribute ? element.resolveQName(typeAttribute->value) : std::pair<QString, QString>();
        // A value named by its XML Schema type is read as that type; any other as text.
        if (ns == XmlSchemaNs) {
            if (name == QLatin1String("int") || name == QLatin1String("long") || name == QLatin1String("short")
                || name == QLatin1String("byte") || name == QLatin1String("unsignedByte")) {
                bool ok = false;
                const qint64 number = trimmed.toLongLong(&ok);
                // Empty text is refused here, unlike in a member declared as an integer, where it
                // reads as 0.
                if (!ok)
                    throw invalidValue(trimmed, name, element);
                // A number that fits an int stays one, so that it goes out again as xsd:int, not xsd:long.
                if (name != QLatin1String("long") && number >= std::numeric_limits<int>::min()
                    && number <= std::numeric_limits<int>::max())
                    return SoapValue::variant(int(number));
                // So 7 sent as xsd:int is held as an int, while 7 sent as xsd:long, or a value
                // such as 3000000000, is held as a qint64.
                return SoapValue::variant(number);
            }
            if (name == QLatin1String("boolean"))
                return SoapValue::variant(booleanOf(trimmed, element));
            if (name == QLatin1String("double") || name == QLatin1String("float") || name == QLatin1String("decimal"))
                return SoapValue::variant(doubleOf(trimmed, element, name));
            if (name == QLatin1String("base64Binary"))
                return SoapValue::variant(QByteArray::fromBase64(trimmed.toLatin1()));
        }
        // The untrimmed text is used, since white space may be part of a string.
        return SoapValue::variant(text);
    }
    case ValueKind::XmlData: return SoapValue(element.innerXml());
    case ValueKind::DateTime:
    case ValueKind::Date:
    case ValueKind::Time:
    // The written form is kept as text, so a decimal such as 0.10 loses neither its precision nor
    // its trailing zero.
    case ValueKind::Decimal: return SoapValue(trimmed);
    default: return SoapValue(text);
    }
}

}  // namespace soap
