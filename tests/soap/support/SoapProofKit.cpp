/*
 * Proves a declared SOAP client by building sample values for its types, writing them with
 * SoapWriter, reading them back with SoapReader and comparing their descriptions. Sampler makes
 * the values and predicts the nil marks; asReadBack and clearOffWire then reduce both sides to
 * what a message can carry. Operations take the same path as whole requests and replies, and
 * another pass sends them through THTTPRIO to a local server to inspect what its observers
 * receive. Faults are gathered as strings by collect, so one bad type does not hide the rest.
 * proveUnit joins the checks, except operationRoundTripFaults, which is an entry of its own.
 */
#include "SoapProofKit.h"

#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "soap/SoapDeclRules.h"
#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"
#include "soap/SoapWriter.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace soap;

namespace {

const QString ProofNs = QStringLiteral("urn:proof");
// A root filled at depth 1 may hold objects filled at depths 2 and 3; an object wanted inside the
// one at depth 3 stays unset.
constexpr int MaxDepth = 3;

// Joins the options of the type behind an alias with its instance options, so a flag set in either
// place counts.
unsigned classOptions(const TypeInfo &type)
{
    return type.resolved().options | type.resolved().instanceOptions();
}

// Any one of three places can ask for inline items: the member, the array type or the owning
// class. The items then stand directly under the owner with no element around them, so there is
// nothing that could carry a nil mark for the list.
bool inlineArrayMember(const TypeInfo &owner, const MemberInfo &m)
{
    return m.type->valueKind() == ValueKind::Array
           && ((m.kind & Unbounded) || (m.type->resolved().options & xoInlineArrays) || (classOptions(owner) & xoInlineArrays));
}

// A member that the writer can mark nil as an element of its own.
bool nilElementMember(const TypeInfo &owner, const MemberInfo &m)
{
    if (!(m.kind & Nillable) || (m.kind & (Attribute | Text)) || inlineArrayMember(owner, m))
        return false;
    // A holder class puts its members straight into the parent element, so it has no element to
    // mark either.
    return !(m.type->valueKind() == ValueKind::Object && (classOptions(*m.type) & xoHolderClass));
}

// Fills sample instances and counts the elements that the writer must mark nil.
class Sampler {
public:
    // nestAgain is how often a type may be entered again while it is already being filled. For a
    // class with a member of its own type, 0 leaves that member unset, while 1 builds one inner
    // object and leaves the member of that one unset.
    explicit Sampler(SampleFill fill, int nestAgain = 0) : fill_(fill), nestAgain_(nestAgain) {}

    // Adds up over everything this Sampler fills, so a value whose count is compared needs a fresh
    // Sampler.
    int nilElements = 0;
    // Every text gets a number of its own, so that no two members carry the same text.
    bool numberTexts = false;

    void fillObject(SoapObject &object, int depth)
    {
        const TypeInfo &type = object.type();
        // The type stays on the chain just while its members are filled. This lets valueOf tell a
        // class nested in itself from the same class used by two neighbouring members, which is no
        // recursion.
        chain_.push_back(&type);
        for (size_t i = 0; i < type.members.size(); ++i) {
            const MemberInfo &m = *type.members[i];
            if (!m.type)
                throw typeNotRegistered(m.typeName);
            // Skipped members stay unset: those off the wire because reading clears them as well,
            // and optional ones under RequiredOnly so that leaving them out is proved too.
            if ((m.kind & OffWire) || (fill_ == SampleFill::RequiredOnly && (m.kind & Optional)))
                continue;
            // An explicit nil is stored here, which differs from leaving the member unset: it
            // obliges the writer to produce a marked element, and the count records that.
            if (fill_ == SampleFill::NillableNil && nilElementMember(type, m)) {
                object.valueAt(i) = SoapValue::nil();
                ++nilElements;
                continue;
            }
            object.valueAt(i) = valueOf(*m.type, depth, m.name);
            // valueOf gives nothing back when a nesting limit is reached. With nestAgain 0, a
            // required member of the very class being filled therefore adds one to the count.
            if (object.valueAt(i).isUnset() && !(m.kind & (Optional | Attribute | Text)) && isObjectValued(m.type->valueKind()))
                ++nilElements;  // a required object left unassigned is written nil
        }
        chain_.pop_back();
    }

    // Texts carry the member's name (and an item's place), so that values that trade places show.
    SoapValue valueOf(const TypeInfo &declared, int depth, const QString &label)
    {
        const TypeInfo &type = declared.resolved();
        switch (type.valueKind()) {
        case ValueKind::Object: {
            // The chain holds addresses of resolved types, so an alias of a class already being
            // filled is recognised as that class.
            if (depth >= MaxDepth || std::count(chain_.begin(), chain_.end(), &type) > nestAgain_)
                return {};
            auto object = std::make_unique<SoapObject>(type);
            fillObject(*object, depth + 1);
            return SoapValue(std::move(object));
        }
        case ValueKind::Array: {
            const TypeInfo *item = type.itemType();
            if (!item)
                throw typeNotRegistered(type.baseName);
            std::vector<SoapValue> items;
            for (int i = 0; i < 2; ++i) {
                // Items keep the depth of their list, so lists use up no nesting levels. A member
                // called Names gives its items the labels Names[0] and Names[1], which makes
                // swapped or lost items visible.
                SoapValue v = valueOf(*item, depth, QStringLiteral("%1[%2]").arg(label).arg(i));
                if (v.isUnset())
                    return SoapValue::array();  // items that would nest too deep: an empty list
                items.push_back(std::move(v));
            }
            return SoapValue::array(std::move(items));
        }
        case ValueKind::Enumeration:
            // Without this check, back() on an empty list of values would be undefined behaviour.
            if (type.values.empty())
                throw SoapConversionError(QStringLiteral("the enumeration %1 has no values").arg(type.name));
            return SoapValue(type.values.back().name);
        case ValueKind::String:
            // Letters outside ASCII test the encoding, while the markup characters and both kinds
            // of quotes test the escaping, in attributes as well as in elements.
            return SoapValue(QStringLiteral("Çağrı Şölen İĞÜ öç <&> \"' ") + label
                             + (numberTexts ? QStringLiteral(" #%1#").arg(++texts_) : QString()));
        // The numbers sit at or next to the edges of their ranges, so a narrower type or a wrong
        // sign on the way changes them: this one is one above the 32-bit minimum.
        case ValueKind::Integer: return SoapValue(qint64(-2147483647));
        // A double cannot hold this number: a detour through one would give 9007199254740992.
        case ValueKind::Int64: return SoapValue(qint64(9007199254740993LL));  // 2^53 + 1
        case ValueKind::SmallInt: return SoapValue(qint64(-32768));
        case ValueKind::Byte: return SoapValue(qint64(255));
        case ValueKind::Boolean: return SoapValue(true);
        case ValueKind::Double: return SoapValue(-1234.5678e-3);
        // Dates and times stay text, so a dropped fraction or an offset converted to another zone
        // shows as a difference. The leap day would expose faulty calendar arithmetic.
        case ValueKind::DateTime: return SoapValue(QStringLiteral("2024-02-29T23:59:58.123+03:00"));
        case ValueKind::Date: return SoapValue(QStringLiteral("2024-02-29+03:00"));
        case ValueKind::Time: return SoapValue(QStringLiteral("23:59:58.123-05:30"));
        // With 20 digits before the point and 18 after it, this is far beyond the 15 to 17
        // significant digits of a double, so it survives only as text or as an exact decimal.
        case ValueKind::Decimal: return SoapValue(QStringLiteral("-12345678901234567890.123456789012345678"));
        case ValueKind::Bytes: {
            // Every byte value occurs once, including zero, so code that treated the data as text
            // or stopped at a terminator would lose some of it.
            QByteArray bytes(256, '\0');
            for (int i = 0; i < 256; ++i)
                bytes[i] = char(i);
            return SoapValue(bytes);
        }
        case ValueKind::Variant: return SoapValue::variant(QStringLiteral("değer <&>"));
        case ValueKind::XmlData:
            // The fragment has a default namespace of its own, an escaped ampersand, text beside
            // elements and an empty element, so rewriting it carelessly would alter the string
            // that is compared.
            return SoapValue(QStringLiteral("<frag xmlns=\"urn:proof:fragment\" a=\"x &amp; y\">Çağ<b/><c>1</c></frag>"));
        }
        return {};
    }

private:
    SampleFill fill_;
    int nestAgain_;
    int texts_ = 0;
    std::vector<const TypeInfo *> chain_;
};

const char *fillName(SampleFill fill)
{
    switch (fill) {
    case SampleFill::All: return "populated";
    case SampleFill::NillableNil: return "nillable nil";
    case SampleFill::RequiredOnly: return "required only";
    }
    return "";
}

// What reading gives back for a written object: a nil element reads as unset, and so does an
// empty list written inline (which leaves no element at all).
void asReadBack(SoapValue &value)
{
    if (SoapObject *object = value.object()) {
        const TypeInfo &type = object->type();
        for (size_t i = 0; i < type.members.size(); ++i) {
            SoapValue &member = object->valueAt(i);
            // The type pointer is tested first because inlineArrayMember dereferences it.
            const bool emptyInline = member.isArray() && member.items().empty() && type.members[i]->type
                                     && inlineArrayMember(type, *type.members[i]);
            // Just the members of objects are turned to unset. An item that is itself nil stays as
            // it is in its list, and so does a nil passed in at the top.
            if (member.isNil() || emptyInline)
                member = SoapValue();
            else
                asReadBack(member);
        }
    }
    for (SoapValue &item : value.items())
        asReadBack(item);
}

// Members kept off the wire are no part of what travels (a read hook may fill them).
void clearOffWire(SoapValue &value)
{
    if (SoapObject *object = value.object()) {
        for (size_t i = 0; i < object->type().members.size(); ++i) {
            // The Sampler leaves the same members unset, so after this step the two descriptions
            // can agree even if reading gave them values.
            if (object->type().members[i]->kind & OffWire)
                object->valueAt(i) = SoapValue();
            else
                clearOffWire(object->valueAt(i));
        }
    }
    for (SoapValue &item : value.items())
        clearOffWire(item);
}

int countNilElements(const XmlNode &element)
{
    int count = 0;
    // The attribute is found by namespace, so its prefix does not matter. Only the spelling "true"
    // is counted; "1", which XML Schema also allows, is not.
    const XmlAttribute *nil = element.attribute(XmlSchemaInstanceNs, QStringLiteral("nil"));
    if (nil && nil->value == QLatin1String("true"))
        ++count;
    for (const XmlNode *child : element.elementChildren())
        count += countNilElements(*child);
    return count;
}

// The nil count is taken from the parsed document and not from the value, because a nil element
// and a missing one look the same once they are read. The written bytes are kept for the fault
// text.
struct ReadBack {
    SoapValue value;
    int nilElements = 0;
    QByteArray written;
};

// Writes a value as the element of its type's registered name under a holder element, in the
// port's wire style, and reads it back by its type.
ReadBack writeAndRead(const SoapClient &client, const PortInfo &port, const TypeInfo &type, const SoapValue &value)
{
    SoapWriter writer(client, port);
    auto holder = XmlNode::element(ProofNs, QStringLiteral("proof"));
    const TypeRegistration reg = writer.registrationOf(type);
    writer.writeValue(*holder, reg.ns, reg.wireName(), type, value);
    ReadBack result;
    result.written = writeXmlDocument(*holder, QStringLiteral("utf-8"));
    const auto document = readXmlDocument(result.written);
    result.nilElements = countNilElements(*document);
    // The members of a holder class lie directly in the outer element, so that element itself is
    // read; any other value is the first child.
    const bool holderClass = type.valueKind() == ValueKind::Object && (classOptions(type) & xoHolderClass);
    const XmlNode *source = holderClass ? document.get() : document->firstElementChild();
    // An empty holder has no element to read, and collect turns this exception into a fault.
    if (!source)
        throw std::runtime_error("nothing was written");
    // Reading uses the port the value was written for, since the wire style decides where the
    // parts of a value are found.
    SoapReader reader(client, port);
    result.value = reader.readValue(*source, type);
    clearOffWire(result.value);
    return result;
}

// An empty string from check means success. An exception of the kinds caught here becomes a fault
// under the same label, so the caller's loop goes on to its next item.
template <typename Check>
void collect(QStringList &faults, const QString &what, Check check)
{
    try {
        const QString fault = check();
        if (!fault.isEmpty())
            faults << what + QStringLiteral(": ") + fault;
    } catch (const SoapError &e) {
        faults << what + QStringLiteral(": ") + e.message();
    } catch (const XmlParseError &e) {
        faults << what + QStringLiteral(": the written message is not well-formed: ") + e.message();
    } catch (const std::exception &e) {
        faults << what + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

QString compare(const QString &expected, const ReadBack &back, int expectedNils)
{
    const QString read = describe(back.value);
    // The values are compared first. Equal descriptions do not prove the nil marks, as an omitted
    // element and a marked one both read as unset, so the count is compared as well.
    if (read != expected)
        return QStringLiteral("wrote %1\n    read %2\n    as %3").arg(expected, read, QString::fromUtf8(back.written));
    if (back.nilElements != expectedNils)
        return QStringLiteral("%1 elements marked nil, expected %2 in %3")
            .arg(back.nilElements)
            .arg(expectedNils)
            .arg(QString::fromUtf8(back.written));
    return {};
}

}  // namespace

// GoogleTest finds this function by argument-dependent lookup and prints both censuses with it
// when the EXPECT_EQ in proveUnit fails.
void PrintTo(const UnitCensus &c, std::ostream *os)
{
    *os << "{ports " << c.ports << ", operations " << c.operations << ", classes " << c.classes << ", arrays " << c.arrays
        << ", enumerations " << c.enumerations << " with " << c.enumerationValues << " values, aliases " << c.aliases
        << ", registrations " << c.registrations << ", external names " << c.externalNames << "}";
}

UnitCensus censusOf(const ClientDecl &decl)
{
    UnitCensus census;
    census.ports = int(decl.ports.size());
    for (const PortDecl &port : decl.ports)
        census.operations += int(port.operations.size());
    for (const TypeDecl &type : decl.types) {
        switch (type.form) {
        case TypeForm::Class:
            ++census.classes;
            // Counts the members that state an external name, which are looked for in classes
            // alone.
            census.externalNames += int(std::count_if(type.members.begin(), type.members.end(),
                                                      [](const MemberDecl &m) { return !m.ext.isEmpty(); }));
            break;
        case TypeForm::Array: ++census.arrays; break;
        case TypeForm::Enumeration:
            ++census.enumerations;
            census.enumerationValues += int(type.values.size());
            break;
        case TypeForm::Alias: ++census.aliases; break;
        case TypeForm::Registration: ++census.registrations; break;
        // Scalars enter no counter, so the counters may add up to less than the number of declared
        // types.
        case TypeForm::Scalar: break;
        }
    }
    return census;
}

QStringList unresolvedTypeNames(const ClientDecl &decl, const SoapClient &client)
{
    QStringList result;
    // A name is reported once for each place that uses it, in the form "Order.customer: TMissing",
    // so the list leads straight to the declarations.
    const auto check = [&](const QString &where, const QString &name) {
        if (!client.findType(name))
            result << where + QStringLiteral(": ") + name;
    };
    for (const TypeDecl &type : decl.types) {
        // A registration has the type it refers to in its name, so that name is looked up; the
        // other forms refer to a type through their base, if they have one.
        if (type.form == TypeForm::Registration)
            check(QStringLiteral("registration as ") + type.xmlName, type.name);
        else if (!type.base.isEmpty())
            check(type.name, type.base);
        for (const MemberDecl &m : type.members)
            check(type.name + QLatin1Char('.') + m.name, m.type);
    }
    for (const PortDecl &port : decl.ports) {
        for (const OperationDecl &op : port.operations) {
            for (const ParamDecl &p : op.params)
                check(port.name + QLatin1Char('.') + op.name + QLatin1Char('.') + p.name, p.type);
            // An empty result name means the operation returns nothing, so there is no type to
            // find.
            if (!op.result.isEmpty())
                check(port.name + QLatin1Char('.') + op.name + QStringLiteral(" result"), op.result);
        }
        for (const HeaderDecl &h : port.headers)
            check(port.name + QStringLiteral(" header ") + h.name, h.type);
        for (const QString &fault : port.faults)
            check(port.name + QStringLiteral(" fault"), fault);
    }
    return result;
}

QStringList membersOutOfCodePointOrder(const ClientDecl &decl)
{
    QStringList result;
    for (const TypeDecl &type : decl.types) {
        QString previous;
        for (const MemberDecl &m : type.members) {
            const QString wire = MemberWireName(m);
            // The order must be strictly ascending, so a repeated name is reported too. QString
            // compares by code unit, which puts "Zeta" before "alpha"; the opposite order gives
            // "Zeta after alpha".
            if (!previous.isEmpty() && !(previous < wire))
                result << QStringLiteral("%1: %2 after %3").arg(type.name, wire, previous);
            // Moves on even after a fault, so each name is judged against its direct neighbour: b,
            // a, c reports just a.
            previous = wire;
        }
    }
    return result;
}

std::unique_ptr<SoapObject> sampleObject(const TypeInfo &type, SampleFill fill, int nestAgain)
{
    auto object = std::make_unique<SoapObject>(type);
    // Starts at depth 1 like the round trips, so the nesting is the same. The nil count is lost
    // with the temporary Sampler.
    Sampler(fill, nestAgain).fillObject(*object, 1);
    return object;
}

QStringList roundTripFaults(const ClientDecl &decl, const SoapClient &client, const QString &portName, int nestAgain)
{
    // A client without ports still has types to prove, and these settings let them be written in
    // document style. The object is declared ahead of port, which may refer to it.
    PortInfo portless;
    portless.name = QStringLiteral("(no port)");
    portless.options = invokeOptionBit(ioDocument);
    portless.client = &client;
    // A named port comes first, then the client's first port, then the local settings.
    const PortInfo &port = !portName.isEmpty() ? client.port(portName) : client.ports().empty() ? portless : client.ports().front();

    QStringList faults;
    for (const TypeDecl &typeDecl : decl.types) {
        if (typeDecl.form == TypeForm::Class) {
            // The three fillings prove three different things: that values arrive, that nil is
            // marked where it is allowed, and that optional members can be left out.
            for (SampleFill fill : {SampleFill::All, SampleFill::NillableNil, SampleFill::RequiredOnly}) {
                collect(faults, QStringLiteral("%1 (%2)").arg(typeDecl.name, QLatin1String(fillName(fill))), [&] {
                    const TypeInfo &type = client.type(typeDecl.name);
                    Sampler sampler(fill, nestAgain);
                    auto object = std::make_unique<SoapObject>(type);
                    sampler.fillObject(*object, 1);
                    // The copy has to be taken before the object is moved into writeAndRead, and
                    // asReadBack may change the copy without touching what is written.
                    SoapValue expected(object->clone());
                    asReadBack(expected);
                    return compare(describe(expected), writeAndRead(client, port, type, SoapValue(std::move(object))),
                                   sampler.nilElements);
                });
            }
        } else if (typeDecl.form == TypeForm::Array) {
            collect(faults, typeDecl.name, [&]() -> QString {
                const TypeInfo &type = client.type(typeDecl.name);
                if (type.options & xoInlineArrays)
                    return {};  // no element of its own: proved as a member
                Sampler sampler(SampleFill::All, nestAgain);
                const SoapValue value = sampler.valueOf(type, 1, typeDecl.name);
                SoapValue expected = value.clone();
                asReadBack(expected);
                return compare(describe(expected), writeAndRead(client, port, type, value), sampler.nilElements);
            });
        } else if (typeDecl.form == TypeForm::Enumeration) {
            // The Sampler uses just the last value of an enumeration, so each value is proved here
            // by itself.
            for (const EnumValueDecl &value : typeDecl.values) {
                collect(faults, QStringLiteral("%1 value %2").arg(typeDecl.name, value.name), [&]() -> QString {
                    const ReadBack back = writeAndRead(client, port, client.type(typeDecl.name), SoapValue(value.name));
                    return back.value.toText() == value.name ? QString()
                                                             : QStringLiteral("read back as %1").arg(describe(back.value));
                });
            }
        }
    }
    return faults;
}

namespace {

bool holderObject(const TypeInfo &type)
{
    return type.valueKind() == ValueKind::Object && (classOptions(type) & xoHolderClass);
}

// A parameter has no owning class whose options could count, unlike a member. In the RPC encoded
// style a list keeps its own element whatever the flags say.
bool inlineParameter(const PortInfo &port, const ParamInfo &p)
{
    return port.style() != WireStyle::RpcEncoded && p.type->valueKind() == ValueKind::Array
           && ((p.kind & Unbounded) || (p.type->resolved().options & xoInlineArrays));
}

std::vector<SoapValue> sampledArguments(const OperationInfo &op, Sampler &sampler)
{
    std::vector<SoapValue> args;
    for (const ParamInfo &p : op.params) {
        // Later steps dereference p.type without a test of their own, so an unresolved type has to
        // end the check here. The result has one value per parameter, in the same order.
        if (!p.type)
            throw typeNotRegistered(p.typeName);
        args.push_back(sampler.valueOf(*p.type, 1, p.name));
    }
    return args;
}

// The arguments as they come back out of the request written for them.
QString requestFault(const SoapClient &client, const PortInfo &port, const OperationInfo &op)
{
    Sampler sampler(SampleFill::All);
    const std::vector<SoapValue> args = sampledArguments(op, sampler);
    SoapWriter writer(client, port);
    const QByteArray written = writer.writeRequest(op, args, {});
    const auto document = readXmlDocument(written);
    const XmlNode *body = document->child(QStringLiteral("Body"));
    // The literal style puts the parameters directly into Body, while the other styles wrap them
    // in one element for the operation.
    const XmlNode *holder = port.style() == WireStyle::DocumentLiteral ? body : body->firstElementChild();
    SoapReader reader(client, port);
    const std::vector<XmlNode *> literalElements = body->elementChildren();
    QStringList faults;
    for (size_t i = 0; i < op.params.size(); ++i) {
        const ParamInfo &p = op.params[i];
        SoapValue back;
        // Objects and arrays in the literal style are matched by position, not by name: the
        // parameter at index 1 is read from the second element in Body.
        if (port.style() == WireStyle::DocumentLiteral
            && (p.type->valueKind() == ValueKind::Object || p.type->valueKind() == ValueKind::Array)) {
            if (i < literalElements.size())
                back = reader.readValue(*literalElements[i], *p.type);
        } else if (holderObject(*p.type)) {
            back = reader.readValue(*holder, *p.type);
        } else if (inlineParameter(port, p)) {
            std::vector<SoapValue> items;
            // Inline items are siblings that repeat the parameter's name, so they are gathered one
            // by one and made into a list again.
            for (const XmlNode *item : holder->childrenNamed(p.wireName()))
                items.push_back(reader.readValue(*item, *p.type->itemType()));
            if (!items.empty())
                back = SoapValue::array(std::move(items));
        } else if (const XmlNode *element = holder->child(p.wireName())) {
            // If no element has the parameter's name, back stays unset and the comparison below
            // reports the difference.
            back = reader.readValue(*element, *p.type);
        }
        clearOffWire(back);
        SoapValue expected = args[i].clone();
        asReadBack(expected);
        if (describe(back) != describe(expected))
            faults << QStringLiteral("%1 wrote %2\n    read %3\n    as %4")
                          .arg(p.name, describe(expected), describe(back), QString::fromUtf8(written));
    }
    return faults.join(QStringLiteral("; "));
}

// The reply the port's style expects for an operation's result (the response element holding
// the return element, a holder's members or the inline items; an empty response without one).
QByteArray replyWith(const SoapClient &client, const PortInfo &port, const OperationInfo &op, const SoapValue &result)
{
    SoapWriter writer(client, port);
    auto envelope = XmlNode::element(SoapEnvelopeNs, QStringLiteral("Envelope"));
    envelope->declareNamespace(QStringLiteral("soap"), SoapEnvelopeNs);
    envelope->declareNamespace(QStringLiteral("xsi"), XmlSchemaInstanceNs);
    envelope->declareNamespace(QStringLiteral("xsd"), XmlSchemaNs);
    if (writer.encoded())
        envelope->declareNamespace(QStringLiteral("soapenc"), SoapEncodingNs);
    XmlNode &body = envelope->addElement(SoapEnvelopeNs, QStringLiteral("Body"));
    // An operation without a response namespace of its own answers in that of the port.
    const QString ns = op.responseNs.isEmpty() ? port.ns : op.responseNs;
    // replyFault returns before it gets here without a result, but secretsShownToObservers needs a
    // reply for such operations too.
    if (!op.result) {
        if (port.style() != WireStyle::DocumentLiteral)
            body.addElement(ns, op.wireName() + QStringLiteral("Response"));
    } else if (port.style() == WireStyle::DocumentLiteral && op.result->valueKind() == ValueKind::Object) {
        // The element is named after the type of the actual object, which need not be the declared
        // result type.
        const TypeRegistration reg = writer.registrationOf(result.object()->type());
        writer.writeValue(body, reg.ns, reg.wireName(), *op.result, result);
    } else if (port.style() == WireStyle::DocumentLiteral) {
        XmlNode &response = body.addElement(ns, op.wireName() + QStringLiteral("Response"));
        // This branch requires an array result whose item type is known, since the pointer is
        // dereferenced. Each item is named by the registration of that item type.
        const TypeInfo &item = *op.result->itemType();
        for (const SoapValue &v : result.items())
            writer.writeValue(response, ns, writer.registrationOf(item).wireName(), item, v);
    } else {
        QString returnName = op.returnName.isEmpty() ? QStringLiteral("return") : op.returnName;
        // In the RPC encoded style the port's list takes precedence over the operation's own
        // return name. With three names in the list, the operation at index 2 uses the third, and
        // one at index 3 keeps the name chosen above.
        if (port.style() == WireStyle::RpcEncoded && op.index < port.returnParamNames.size())
            returnName = port.returnParamNames.at(op.index);
        XmlNode &response = body.addElement(ns, op.wireName() + QStringLiteral("Response"));
        writer.writeValue(response, op.resultNs, returnName, *op.result, result, op.resultKind);
    }
    return writeXmlDocument(*envelope, QStringLiteral("utf-8"));
}

// The result as the reader takes it from a reply written for it.
QString replyFault(const SoapClient &client, const PortInfo &port, const OperationInfo &op)
{
    // A type name without a type means that the lookup failed, whereas neither of them means that
    // the operation returns nothing and there is nothing to prove.
    if (!op.result && !op.resultTypeName.isEmpty())
        throw typeNotRegistered(op.resultTypeName);
    if (!op.result)
        return {};
    const SoapValue result = Sampler(SampleFill::All).valueOf(*op.result, 1, QStringLiteral("result"));
    const QByteArray written = replyWith(client, port, op, result);
    SoapReader reader(client, port);
    // readResponse needs a place for arguments, but just the result is compared here.
    std::vector<SoapValue> args;
    SoapValue back = reader.readResponse(op, written, args);
    clearOffWire(back);
    SoapValue expected = result.clone();
    asReadBack(expected);
    if (describe(back) == describe(expected))
        return {};
    return QStringLiteral("wrote %1\n    read %2\n    as %3").arg(describe(expected), describe(back), QString::fromUtf8(written));
}

}  // namespace

QStringList operationRoundTripFaults(const SoapClient &client, const QString &portName)
{
    const PortInfo &port = client.port(portName);
    QStringList faults;
    for (const OperationInfo &op : port.operations) {
        // Request and reply are collected separately, so a request that throws does not keep the
        // reply from being proved.
        collect(faults, op.name + QStringLiteral(" request"), [&] { return requestFault(client, port, op); });
        collect(faults, op.name + QStringLiteral(" reply"), [&] { return replyFault(client, port, op); });
    }
    return faults;
}

namespace {

// A value that can be a secret: more than nothing and more than a Boolean.
bool carriesASecret(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String("true") && value != QLatin1String("false");
}

// The elements and attributes of an observed message that name a secret and show its value.
void collectShownSecrets(const XmlNode &element, const QString &path, QStringList &shown)
{
    const QString here = path + QLatin1Char('/') + element.name;
    const auto show = [&](const QString &where, const QString &value) {
        // A value replaced by exactly four asterisks counts as hidden; any other text under such a
        // name is reported with its path, such as /Envelope/Body/Login/Password.
        if (carriesASecret(value) && value != QLatin1String("****"))
            shown << QStringLiteral("%1 shown as \"%2\"").arg(where, value);
    };
    for (const XmlAttribute &a : element.attributes)
        if (namesASecret(a.name))
            show(here + QStringLiteral("/@") + a.name, a.value);
    const std::vector<XmlNode *> children = element.elementChildren();
    // Elements with children are entered instead of judged, since their text content would run the
    // texts of all their descendants together.
    if (children.empty() && namesASecret(element.name))
        show(here, element.textContent());
    for (const XmlNode *child : children)
        collectShownSecrets(*child, here, shown);
}

QString shownSecrets(const QString &what, const QByteArray &observed)
{
    // A message that was not seen counts as a fault, otherwise an observer that was not called
    // would pass as having shown nothing.
    if (observed.isEmpty())
        return what + QStringLiteral(" was not observed");
    QStringList shown;
    collectShownSecrets(*readXmlDocument(observed), {}, shown);
    return shown.isEmpty() ? QString() : what + QStringLiteral(": ") + shown.join(QStringLiteral(", "));
}

}  // namespace

bool namesASecret(const QString &name)
{
    // The first alternative must end the name, so UserPass and Password match but Passenger does
    // not. The others match anywhere, as in SessionId, and the last allows word characters in
    // between, as in api_access_key.
    static const QRegularExpression secret(
        QStringLiteral("pass(word)?$|şifre|sifre|parola|token|session|secret|api\\w*key"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

QStringList secretsShownToObservers(const SoapClient &client, const QString &portName)
{
    const PortInfo &port = client.port(portName);
    LocalSoapServer service;
    QByteArray reply;
    // The handler refers to reply and does not copy it, so each turn of the loop must set reply
    // before it invokes the operation.
    service.setHandler([&](const LocalSoapServer::Request &) { return LocalSoapServer::Response{200, reply}; });
    QStringList faults;
    for (const OperationInfo &op : port.operations) {
        collect(faults, op.name, [&] {
            Sampler sampler(SampleFill::All);
            // One Sampler serves the arguments, the result and the headers of an operation, so the
            // numbering runs on across all three.
            sampler.numberTexts = true;
            std::vector<SoapValue> args = sampledArguments(op, sampler);
            const SoapValue result = op.result ? sampler.valueOf(*op.result, 1, QStringLiteral("result")) : SoapValue();
            reply = replyWith(client, port, op, result);
            THTTPRIO rio(port);
            rio.setURL(service.url());
            for (const HeaderInfo &header : port.headers) {
                // Headers that just the service sends have no place in a request, and one without
                // a type cannot be filled.
                if (!header.type || header.direction == HeaderDirection::Output)
                    continue;
                auto object = std::make_unique<SoapObject>(*header.type);
                sampler.fillObject(*object, 1);
                rio.addHeader(std::make_unique<SoapObjectHeader>(std::move(object)));
            }
            QByteArray request;
            QByteArray response;
            // Both observers must be in place before invoke. They copy the messages into locals,
            // which stay empty if a call fails before it reaches them.
            rio.onBeforeExecute = [&](const QString &, const QByteArray &message) { request = message; };
            rio.onAfterExecute = [&](const QString &, const QByteArray &message) { response = message; };
            try {
                rio.invoke(op.name, args);
            } catch (const SoapError &) {
                // Reading the reply is the round trip's business; the observers saw it all the same.
            }
            QStringList shown{shownSecrets(QStringLiteral("request"), request),
                              shownSecrets(QStringLiteral("reply"), response)};
            // Messages without a finding give empty strings. If these stayed, joining two of them
            // would yield "; ", which collect would take for a fault.
            shown.removeAll(QString());
            return shown.join(QStringLiteral("; "));
        });
    }
    return faults;
}

void proveUnit(const ClientDecl &decl, const SoapClient &client, const UnitCensus &expected, const QString &portName,
               int nestAgain)
{
    SCOPED_TRACE(decl.unit.toStdString());
    // The checks use EXPECT, so a wrong census does not stop the later ones and one run shows
    // everything that differs.
    EXPECT_EQ(censusOf(decl), expected);
    const QStringList unresolved = unresolvedTypeNames(decl, client);
    EXPECT_TRUE(unresolved.isEmpty()) << "unresolved type names:\n" << unresolved.join(QLatin1Char('\n')).toStdString();
    // portName chooses the wire style for the types alone; the search for shown secrets below
    // covers every port of the client.
    const QStringList faults = roundTripFaults(decl, client, portName, nestAgain);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " round-trip failures:\n" << faults.join(QLatin1Char('\n')).toStdString();
    for (const PortInfo &port : client.ports()) {
        const QStringList shown = secretsShownToObservers(client, port.name);
        EXPECT_TRUE(shown.isEmpty()) << port.name.toStdString() << ": secrets shown to observers:\n"
                                     << shown.join(QLatin1Char('\n')).toStdString();
    }
}
