/*
 * Turns the name lists of the invoice model into one ordered vector of type declarations. Each
 * list is cut into entries that are checked as they are read, and a builder turns the entries into
 * classes, arrays and members. The builder works in stages: value types and basic components
 * first, then extension and signature types, then aggregates, and the invoice last. Later stages
 * look up element names in tables that earlier stages filled, so the stages can't be reordered
 * freely. A malformed entry or an element name that can't be resolved ends the build with an
 * exception, so no partial model is returned.
 */
#include "ubl/UblModel.h"

#include "EInvoiceNamespaces.h"
#include "ubl/UblLists.h"

#include "soap/SoapDeclRules.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace einvoice::ubl {

using namespace soap;

namespace {

// Throws rather than returns, and nothing here catches it, so the exception leaves through
// invoiceModelTypes().
[[noreturn]] void badModel(const QString &text)
{
    throw std::invalid_argument(text.toStdString());
}

// One entry of a member or element list.
struct Entry {
    QString wire;   // the element's name
    QString ident;  // the identifier of the member (or class) that holds it
    QString type;   // a local element's type; empty for a reference to a global element
    // Makes the member an array of the element's class or type instead of a single instance.
    bool repeated = false;
};

// Accepts letters, digits and underscores, and refuses the empty string. Spaces, quotes and
// brackets left over from a badly written entry therefore fail here, which is how entry() notices
// most mistakes.
bool isName(const QString &text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

// One entry: `Name`, or `"Wire" (Ident)`, then optionally `: Type` and `(repeated)`. Read
// by hand: the model's lists are read at start-up.
Entry entry(const QString &text)
{
    const auto refuse = [&] { badModel(QStringLiteral("'%1' is no entry of a member list").arg(text)); };
    Entry e;
    QString rest = text.trimmed();
    const QString repeated = QStringLiteral("(repeated)");
    // The mark has to go before the type is read, since it would otherwise become part of the type
    // and fail isName(). It also ends in a bracket, like an identifier does.
    if (rest.endsWith(repeated)) {
        e.repeated = true;
        rest = rest.chopped(repeated.size()).trimmed();
    }
    if (const qsizetype colon = rest.indexOf(QLatin1Char(':')); colon >= 0) {
        e.type = rest.mid(colon + 1).trimmed();
        rest = rest.left(colon).trimmed();
        if (!isName(e.type))
            refuse();
    }
    // The quoted form serves elements whose identifier differs from their XML name; both parts are
    // then required.
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            refuse();
        // The length leaves out both quotes: in `"ID" (ID_)` the closing quote is at index 3, so
        // two characters are taken from index 1.
        e.wire = rest.mid(1, close - 1);
        const QString ident = rest.mid(close + 1).trimmed();
        if (!ident.startsWith(QLatin1Char('(')) || !ident.endsWith(QLatin1Char(')')))
            refuse();
        // The checks above guarantee an opening and a closing bracket, so the text has at least
        // two characters and the length can't go negative.
        e.ident = ident.mid(1, ident.size() - 2).trimmed();
    } else {
        e.wire = e.ident = rest;
    }
    // Both names are checked here for either form, so an empty entry or empty brackets are refused
    // too.
    if (!isName(e.wire) || !isName(e.ident))
        refuse();
    return e;
}

// Keeps the order of the list, which becomes the order of the declared members. Completely empty
// parts are skipped, but a part holding just white space reaches entry() and is refused.
std::vector<Entry> entries(const QString &list)
{
    std::vector<Entry> result;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.push_back(entry(part));
    return result;
}

QString namespaceInfo(const QString &ns)
{
    return QStringLiteral("[Namespace=\"%1\"]").arg(ns);
}

// A class registered under another XML name than its own (the suffixed names).
TypeDecl renamed(const QString &name, const QString &xmlName, const QString &ns, const QString &base)
{
    TypeDecl decl = Class(name, ns).derivesFrom(base);
    return name == xmlName ? decl : decl.external(xmlName);
}

// A value type: its text content and optional attributes; an attribute whose name ends in an
// underscore is written without it.
TypeDecl valueType(const QString &name, const QString &ns, const QString &textType, const QString &attributes = {})
{
    std::vector<MemberDecl> members{{QStringLiteral("Text"), textType, Text}};
    for (const QString &attribute : Names(attributes)) {
        const QString wire = attribute.endsWith(QLatin1Char('_')) ? attribute.chopped(1) : QString();
        members.emplace_back(attribute, QStringLiteral("string"), Optional | Attribute, wire);
    }
    return Class(name, ns, members);
}

// Collects the declarations in the order in which they are returned, along with the element tables
// and array names that the stages share. An instance serves one build: build() moves the result
// out, and the tables are never reset.
class ModelBuilder {
public:
    std::vector<TypeDecl> build()
    {
        // basicComponents() fills basicElements_, which aggregateComponents() and invoice() read;
        // aggregateComponents() fills aggregateElements_, which invoice() reads. Moving either
        // reader ahead of its table would make valid names fail as unknown.
        add(dataTypes());
        basicComponents();
        add(extensionTypes());
        add(signatureTypes());
        aggregateComponents();
        invoice();
        // The explicit move is needed because a member, unlike a local variable, would be copied
        // on return.
        return std::move(types_);
    }

private:
    void add(std::vector<TypeDecl> decls)
    {
        types_.insert(types_.end(), decls.begin(), decls.end());
    }

    // Appends the arrays gathered since the last call, so they follow the classes that asked for
    // them. The clear makes the moved-from vector certainly empty for the next group.
    void addArrays()
    {
        add(std::move(pendingArrays_));
        pendingArrays_.clear();
    }

    // The array of an item type, declared with the next group of arrays on first use.
    QString arrayOf(const QString &itemClass, const QString &itemXmlName, const QString &ns)
    {
        const QString name = QStringLiteral("Array_Of_") + itemXmlName;
        if (!arrays_.contains(name)) {
            arrays_.insert(name);
            pendingArrays_.push_back(ArrayOf(name, itemClass, ns));
        }
        return name;
    }

    // A member that refers to a global element, typed by the element's class.
    MemberDecl reference(const Entry &e, const QString &elementClass, const QString &ns)
    {
        const QString type = e.repeated ? arrayOf(elementClass, e.wire, ns) : elementClass;
        const QString ext = e.ident == e.wire ? namespaceInfo(ns)
                                              : QStringLiteral("[ExtName=\"%1\", Namespace=\"%2\"]").arg(e.wire, ns);
        return {e.ident, type, Optional | Reference | (e.repeated ? Unbounded : 0u), ext};
    }

    // Builds two layers. The core classes carry the text and the attributes, and most classes of
    // the second namespace add nothing but their own name on top of them. Where both namespaces
    // use one XML name, the second class takes the suffix 2 and keeps the XML name as its external
    // name. Date, time and indicator have no core class to derive from, so they are value types in
    // their own right.
    static std::vector<TypeDecl> dataTypes()
    {
        const QString core = ns::CoreComponentTypes;
        const QString udt = ns::UblDataTypes;
        return Types({
            valueType("CodeType", core, "string",
                      "listID listAgencyID listAgencyName listName listVersionID name_ languageID listURI listSchemeURI"),
            valueType("IdentifierType", core, "string",
                      "schemeID schemeName schemeAgencyID schemeAgencyName schemeVersionID schemeDataURI schemeURI"),
            valueType("TextType", core, "string", "languageID languageLocaleID"),
            valueType("NumericType", core, "TXSDecimal", "format"),
            valueType("MeasureType", core, "TXSDecimal", "unitCode unitCodeListVersionID"),
            valueType("AmountType", core, "TXSDecimal", "currencyID currencyCodeListVersionID"),
            valueType("QuantityType", core, "TXSDecimal",
                      "unitCode unitCodeListID unitCodeListAgencyID unitCodeListAgencyName"),
            valueType("BinaryObjectType", core, "TByteDynArray",
                      "format mimeCode encodingCode characterSetCode uri filename"),
            renamed("CodeType2", "CodeType", udt, "CodeType"),
            renamed("IdentifierType2", "IdentifierType", udt, "IdentifierType"),
            renamed("TextType2", "TextType", udt, "TextType"),
            Memberless("NameType", "TextType", udt),
            renamed("NumericType2", "NumericType", udt, "NumericType"),
            Memberless("ValueType RateType PercentType", "NumericType", udt),
            renamed("MeasureType2", "MeasureType", udt, "MeasureType"),
            renamed("AmountType2", "AmountType", udt, "AmountType"),
            renamed("QuantityType2", "QuantityType", udt, "QuantityType"),
            renamed("BinaryObjectType2", "BinaryObjectType", udt, "BinaryObjectType"),
            Memberless("GraphicType PictureType SoundType VideoType", "BinaryObjectType", udt),
            valueType("DateType", udt, "TXSDate"),
            valueType("TimeType", udt, "TXSTime"),
            valueType("IndicatorType", udt, "Boolean"),
        });
    }

    // The basic component types by base, then the element classes of the basic elements.
    void basicComponents()
    {
        // Maps an XML type name to its suffixed class name. Each comma-separated part must hold
        // two names, because both positions are read without a check; a trailing comma in the list
        // would break this.
        QHash<QString, QString> suffixed;
        for (const QString &pair : QString::fromLatin1(basicTypeClasses()).split(QLatin1Char(','))) {
            const QStringList names = Names(pair);
            suffixed.insert(names.at(0), names.at(1));
        }
        // Maps each XML type name to the class chosen for it, so that the elements below derive
        // from the suffixed class where there is one.
        QHash<QString, QString> classOf;
        for (const NameList &list : basicTypeLists()) {
            for (const QString &name : Names(QString::fromLatin1(list.list))) {
                const QString xmlName = name + QStringLiteral("Type");
                // A type without a suffix entry falls back to its XML name as class name.
                const QString className = suffixed.value(xmlName, xmlName);
                classOf.insert(xmlName, className);
                types_.push_back(renamed(className, xmlName, ns::UblBasic, QString::fromLatin1(list.name)));
            }
        }
        for (const Entry &e : entries(QString::fromLatin1(ubl::basicElements()))) {
            // An element finds its type by name alone: element `Note` needs a `NoteType` in one of
            // the lists above. An empty result means that no list declares it.
            const QString base = classOf.value(e.wire + QStringLiteral("Type"));
            if (base.isEmpty())
                badModel(QStringLiteral("the basic element %1 has no type %1Type").arg(e.wire));
            types_.push_back(renamed(e.ident, e.wire, ns::UblBasic, base));
            // Remembered by XML name, because the aggregate and invoice lists refer to elements
            // that way and need the class in return.
            basicElements_.insert(e.wire, e.ident);
        }
    }

    // The base classes with suffix 2 come from dataTypes(). ExtensionContentType names the class
    // `Signature`, which signatureTypes() adds only afterwards; the link is made by name.
    static std::vector<TypeDecl> extensionTypes()
    {
        const QString ext = ns::UblExtension;
        return Types({
            Class("UBLExtensionType", ext, {{"ExtensionContent", "ExtensionContentType", Optional}}),
            Class("ExtensionContentType", ext,
                  {{"Signature", "Signature", Optional | Reference, namespaceInfo(ns::XmlSignature)}}),
            Memberless("ExtensionAgencyIDType ExtensionAgencyURIType ExtensionURIType ExtensionVersionIDType",
                       "IdentifierType2", ext),
            Memberless("ExtensionAgencyNameType ExtensionReasonType", "TextType2", ext),
            Memberless("ExtensionReasonCodeType", "CodeType2", ext),
            Memberless("ReferencedSignatureIDType", "IdentifierType2", ns::UblSignatureBasic),
            ArrayOf("UBLExtensions", "UBLExtensionType", ext),
            ArrayOf("ArrayOfUBLExtensionType", "UBLExtensionType", ext),
        });
    }

    // The XML Signature types. Key information, canonicalization, digest methods, transforms
    // and objects are raw XML, held by TXMLData and registered under their XML names.
    static std::vector<TypeDecl> signatureTypes()
    {
        const QString ds = ns::XmlSignature;
        const unsigned attribute = Optional | Attribute;
        const unsigned repeated = Optional | Unbounded;
        const QString spki = QStringLiteral("[ArrayItemName=\"SPKISexp\"]");
        const QString transforms = QStringLiteral("[ArrayItemName=\"Transform\"]");
        const QString bytes = QStringLiteral("TByteDynArray");
        // The last value of a member takes two forms: a bare XML name, as `Object` for the member
        // `Object_`, or bracketed settings such as the item name of an array.
        std::vector<TypeDecl> decls = Types({
            Class("SignatureType2", ds,
                  {{"Id", "string", attribute},
                   {"SignedInfo", "SignedInfoType", Optional},
                   {"SignatureValue", "SignatureValueType", Optional},
                   {"KeyInfo", "TXMLData", Optional},
                   {"Object_", "Array_Of_ObjectType", repeated, "Object"}})
                .external("SignatureType"),
            Class("Signature", ds).derivesFrom("SignatureType2"),
            Class("SignedInfoType", ds,
                  {{"Id", "string", attribute},
                   {"CanonicalizationMethod", "TXMLData", Optional},
                   {"SignatureMethod", "SignatureMethodType", Optional},
                   {"Reference", "Array_Of_ReferenceType", repeated}}),
            Class("SignatureMethodType", ds, {{"Algorithm", "string", attribute}, {"HMACOutputLength", "Int64", Optional}}),
            Class("SignatureValueType", ds, {{"Text", bytes, Text}, {"Id", "string", attribute}}),
            Class("ReferenceType2", ds,
                  {{"Id", "string", attribute},
                   {"URI", "string", attribute},
                   {"Type_", "string", attribute, "Type"},
                   {"Transforms", "ArrayOfTransformType", Optional, transforms},
                   {"DigestMethod", "TXMLData", Optional},
                   {"DigestValue", bytes, Optional}})
                .external("ReferenceType"),
            Class("RetrievalMethodType", ds,
                  {{"URI", "string", attribute},
                   {"Type_", "string", attribute, "Type"},
                   {"Transforms", "ArrayOfTransformType", Optional, transforms}}),
            Class("X509DataType", ds,
                  {{"X509SKI", "SPKIDataType", repeated, spki},
                   {"X509CRL", "SPKIDataType", repeated, spki},
                   {"X509Certificate", "SPKIDataType", repeated, spki},
                   {"X509IssuerSerial", "Array_Of_X509IssuerSerialType", repeated},
                   {"X509SubjectName", "ArrayOfString", repeated, "[ArrayItemName=\"string\"]"}}),
            Class("X509IssuerSerialType", ds, {{"X509IssuerName", "string", Optional}, {"X509SerialNumber", "Int64", Optional}}),
            Class("PGPDataType", ds, {{"PGPKeyPacket", "SPKIDataType", repeated, spki}, {"PGPKeyID", "SPKIDataType", repeated, spki}}),
            Class("DSAKeyValueType", ds,
                  {{"P", bytes, Optional}, {"Q", bytes, Optional}, {"G", bytes, Optional}, {"Y", bytes, Optional},
                   {"J", bytes, Optional}, {"Seed", bytes, Optional}, {"PgenCounter", bytes, Optional}}),
            Class("RSAKeyValueType", ds, {{"Modulus", bytes, Optional}, {"Exponent", bytes, Optional}}),
            ArrayOf("Array_Of_X509IssuerSerialType", "X509IssuerSerialType", ds),
            ArrayOf("Array_Of_ReferenceType", "ReferenceType2", ds),
            ArrayOf("Array_Of_ObjectType", "TXMLData", ds),
            ArrayOf("ArrayOfTransformType", "TXMLData", ds),
            ArrayOf("SPKIDataType", bytes, ds),
        });
        // One class, TXMLData, stands for all of these XML types, so it is registered once more
        // per name instead of being declared as a new class each time.
        for (const QString &raw :
             Names(QStringLiteral("KeyInfoType CanonicalizationMethodType ObjectType KeyValueType DigestMethodType TransformType")))
            decls.push_back(RegisterAgain("TXMLData", ds, raw));
        return decls;
    }

    // The aggregate types with their arrays, then the element classes of the aggregate elements.
    void aggregateComponents()
    {
        const QString cac = ns::UblAggregate;
        for (const NameList &list : aggregateMemberLists()) {
            std::vector<MemberDecl> members;
            for (const Entry &e : entries(QString::fromUtf8(list.list))) {
                if (!e.type.isEmpty()) {
                    // The type name serves as both item class and XML name, so a repeated
                    // `PartyType` becomes `Array_Of_PartyType`, distinct from the `Array_Of_Party`
                    // that a reference to an element `Party` would give.
                    const QString type = e.repeated ? arrayOf(e.type, e.type, cac) : e.type;
                    members.emplace_back(e.ident, type, Optional | (e.repeated ? Unbounded : 0u));
                } else if (basicElements_.contains(e.wire)) {
                    members.push_back(reference(e, basicElements_.value(e.wire), ns::UblBasic));
                } else {
                    badModel(QStringLiteral("%1: %2 is no basic element of the model").arg(QLatin1String(list.name), e.wire));
                }
            }
            types_.push_back(Class(QString::fromLatin1(list.name), cac, members));
        }
        // Emits the arrays of all aggregate types as one group, ahead of the element classes.
        addArrays();
        for (const Entry &e : entries(QString::fromUtf8(aggregateElements()))) {
            // The entry's type is the base class here, and its identifier is the name of the new
            // element class.
            types_.push_back(renamed(e.ident, e.wire, cac, e.type));
            aggregateElements_.insert(e.wire, e.ident);
        }
    }

    // Resolves each name against the aggregate elements first and the basic ones second, so a name
    // in both tables would be taken as an aggregate. The members keep the order of the list, after
    // the attribute.
    void invoice()
    {
        std::vector<MemberDecl> members{{"schemaLocation", "string", Optional | Attribute}};
        for (const Entry &e : entries(QString::fromLatin1(invoiceMembers()))) {
            // This element is in neither table. Its array type of the same name was declared by
            // extensionTypes(), so the member needs no generated array, just the name of the items
            // inside it.
            if (e.wire == QLatin1String("UBLExtensions"))
                members.emplace_back(e.wire, e.wire, Optional | Reference,
                                     QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"UBLExtension\"]").arg(ns::UblExtension));
            else if (aggregateElements_.contains(e.wire))
                members.push_back(reference(e, aggregateElements_.value(e.wire), ns::UblAggregate));
            else if (basicElements_.contains(e.wire))
                members.push_back(reference(e, basicElements_.value(e.wire), ns::UblBasic));
            else
                badModel(QStringLiteral("InvoiceType: %1 is no element of the model").arg(e.wire));
        }
        types_.push_back(Class("InvoiceType", ns::UblInvoice, members));
        // Emits only arrays that first came up in the invoice; those already used by an aggregate
        // were declared earlier and are shared.
        addArrays();
    }

    std::vector<TypeDecl> types_;
    QHash<QString, QString> basicElements_;      // element name -> element class
    QHash<QString, QString> aggregateElements_;  // element name -> element class
    // Names of the arrays requested so far. It is kept when the pending arrays are emitted, which
    // stops the invoice from declaring an aggregate's array again.
    QSet<QString> arrays_;
    // Arrays requested but not yet in types_; addArrays() empties it.
    std::vector<TypeDecl> pendingArrays_;
};

}  // namespace

// Reads the lists and builds the whole model anew on each call, with a fresh builder. Throws
// std::invalid_argument if a list entry is malformed or names an unknown element.
std::vector<TypeDecl> invoiceModelTypes()
{
    return ModelBuilder().build();
}

}  // namespace einvoice::ubl
