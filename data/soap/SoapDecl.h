#pragma once

#include "soap/SoapConstants.h"

#include <QString>

#include <functional>
#include <vector>

namespace soap {

class SoapObject;

// How a SOAP client is declared
// =============================
//
// A client unit declares everything about its service as data: one `ClientDecl` holding its
// ports and its types, in the order the unit registers them. The runtime (SoapRegistry)
// turns a declaration into a `SoapClient` once; one generic engine per wire style writes and
// reads every message from it, so a client adds no serializer code of its own.
//
// Ports (`PortDecl`, built with Port() and its with...() setters): name, identity, namespace,
// encoding text, SOAP action rule, invoke option steps, operations, header and fault
// registrations, and for RPC ports the return part names. Operations (`OperationDecl`) list their
// parameters in order (`ParamDecl`) and their result type. Infos use the info-string form
// `[Key="value", Key="value"]`:
//   - operation info: ReturnName (the result element; default "return"), RequestNS, ResponseNS;
//   - parameter/result info: Namespace (element namespace when it is not the port's),
//     ArrayItemName and ArrayItemNS (item element of an array); a plain text is the external name.
//
// Types (`TypeDecl`), built with Class(), ArrayOf(), Enumeration(), Alias() and RegisterAgain():
//   - every type names its namespace; an empty namespace registers it under "urn:" + unit;
//   - the XML name defaults to the type name; `.external()` gives a different wire name;
//   - Class members (`MemberDecl`) are listed in wire order: name, type name, kind flags
//     (MemberKind: Optional, Unbounded, Nillable, Unqualified, Attribute, Text, Reference,
//     Qualified, and our own Secret for values that logs must mask), and an external text
//     (a plain wire name, or an info string with ExtName, ArrayItemName and/or Namespace; an
//     attribute with a Namespace is written in it);
//   - `.derivesFrom()` names the base class (default TRemotable; ERemotableException for
//     fault types, TSOAPHeader for header types); inherited members come first on the wire;
//   - `.withOptions()` registers serialization options (xoHolderClass, xoInlineArrays,
//     xoLiteralParam, and our own xoExactNamespaces); `.constructorOptions()` sets options on every instance, as a generated
//     constructor does (subclasses inherit them);
//   - `.unregistered()` declares a class without registering it; its first use registers it
//     under its own name in "urn:" + unit;
//   - `.readHook()` runs after the generic reading of an element of this type, with the
//     element's XML text.
// Type names in members, parameters and results resolve within the declaring client first,
// then among the built-in types (string, WideString, Integer, Int64, SmallInt, Byte, Boolean,
// Double, TXSDateTime, TXSDate, TXSTime, TXSDecimal, TByteDynArray, Variant, TXMLData and the
// bases TRemotable, TSOAPHeader, ERemotableException), then in clients registered earlier.
// The first registration of an XML name in a namespace answers lookups by that name; the
// first registration of a type gives its wire name.
//
// A complete small client:
//
//   const soap::ClientDecl &weatherDecl()
//   {
//       using namespace soap;
//       static const QString ns = QStringLiteral("http://weather.example.com/");
//       static const ClientDecl decl{
//           .unit = "WeatherUnit",
//           .ports = {
//               Port("WeatherSoap", "{6F1C2A10-0000-4000-8000-000000000001}", ns, "utf-8")
//                   .withAction(SoapAction::pattern(ns + "%operationName%"))
//                   .withOptions({addOption(ioDocument)})
//                   .withOperations({
//                       Op("GetForecast", {{"city", "string"}, {"days", "Integer"}}, "Forecast")
//                           .returnName("GetForecastResult", Optional),
//                   }),
//           },
//           .types = {
//               Enumeration("Sky", ns, {{"Clear"}, {"Cloudy"}, {"Rain_", "Rain"}}),
//               Class("Day", ns, {{"date", "TXSDate"}, {"sky", "Sky", Optional}}),
//               ArrayOf("ArrayOfDay", "Day", ns),
//               Class("Forecast", ns, {{"city", "string", Optional},
//                                      {"days", "ArrayOfDay", Optional, "[ArrayItemName=\"Day\"]"}}),
//           },
//       };
//       return decl;
//   }
//
//   // Calling it:
//   const soap::SoapClient &client = soap::SoapRegistry::instance().registerClient(weatherDecl());
//   soap::THTTPRIO rio(client.port("WeatherSoap"));
//   rio.setURL("https://weather.example.com/service.asmx");
//   soap::SoapValue result = rio.invoke("GetForecast", soap::soapArgs("Ankara", 3));
//   for (const soap::SoapValue &day : result.object()->items("days")) ...
//
// A typed accessor, where a caller wants one, is a thin view over SoapObject (see SoapView).
// Rules that many units share (element pairs, name lists, copies with changes) are in
// SoapDeclRules.h.

struct MemberDecl {
    MemberDecl(QString name, QString type, unsigned kind = Required, QString ext = {})
        : name(std::move(name)), type(std::move(type)), kind(kind), ext(std::move(ext))
    {
    }
    QString name;   // identifier; also the wire name unless `ext` says otherwise
    QString type;   // type name
    unsigned kind;  // MemberKind flags
    QString ext;    // external text: wire name or info string
};

struct EnumValueDecl {
    EnumValueDecl(QString name, QString ext = {}) : name(std::move(name)), ext(std::move(ext)) {}
    QString name;  // identifier
    QString ext;   // wire value when it differs
    const QString &wireValue() const { return ext.isEmpty() ? name : ext; }
};

enum class TypeForm { Scalar, Class, Array, Enumeration, Alias, Registration };

// Called after an element was read into an object of the type, with the element's XML text.
using ReadHook = std::function<void(SoapObject &object, const QString &elementXml)>;

struct TypeDecl {
    TypeForm form = TypeForm::Class;
    QString name;
    QString base;          // Class: base class; Array: item type; Alias: aliased type; Registration: type registered again
    QString ns;
    QString xmlName;       // registered name; empty: the type name
    QString extName;       // external (wire) name; empty: the registered name
    std::vector<MemberDecl> members;
    std::vector<EnumValueDecl> values;
    unsigned options = 0;
    unsigned ctorOptions = 0;
    bool registered = true;
    ReadHook afterRead;

    TypeDecl derivesFrom(const QString &baseName) const;
    TypeDecl inNamespace(const QString &ns) const;  // a copy registered in another namespace
    TypeDecl xml(const QString &name) const;
    TypeDecl external(const QString &name) const;
    TypeDecl withOptions(unsigned serializationOptions) const;
    TypeDecl constructorOptions(unsigned serializationOptions) const;
    TypeDecl unregistered() const;
    TypeDecl readHook(ReadHook hook) const;
};

TypeDecl Class(const QString &name, const QString &ns, std::vector<MemberDecl> members = {});
TypeDecl ArrayOf(const QString &name, const QString &itemType, const QString &ns);
TypeDecl Enumeration(const QString &name, const QString &ns, std::vector<EnumValueDecl> values);
TypeDecl Alias(const QString &name, const QString &aliasedType, const QString &ns);
// A further registration of an existing type (built-in or declared earlier) under another name.
TypeDecl RegisterAgain(const QString &type, const QString &ns, const QString &xmlName, const QString &extName = {});

struct ParamDecl {
    ParamDecl(QString name, QString type, unsigned kind = Required, QString info = {}, bool inOut = false)
        : name(std::move(name)), type(std::move(type)), kind(kind), info(std::move(info)), inOut(inOut)
    {
    }
    QString name;
    QString type;
    unsigned kind;  // Nillable (written nil while it carries no value), Unbounded, Secret
    QString info;   // external name or info string
    bool inOut;     // sent, and replaced by the reply's element of the same name
};

struct OperationDecl {
    QString name;
    std::vector<ParamDecl> params;
    QString result;            // result type; empty: none
    QString info;              // method info string
    unsigned resultKind = Required;
    QString resultInfo;        // info string of the result element (Namespace, ArrayItemName)
    QString extName;           // wire name when it differs from the name

    OperationDecl returnName(const QString &name, unsigned kind = Required) const;
    OperationDecl withInfo(const QString &infoString, unsigned kind = Required) const;
    OperationDecl withResultInfo(const QString &infoString) const;
};

OperationDecl Op(const QString &name, std::vector<ParamDecl> params, const QString &result = {});

struct SoapActionDecl {
    enum class Kind { None, Pattern, List };
    Kind kind = Kind::None;
    QString text;
};

namespace SoapAction {
SoapActionDecl none();
SoapActionDecl pattern(const QString &pattern);  // "%operationName%" replaced by the operation's wire name
SoapActionDecl list(const QString &list);         // first character separates the entries
}  // namespace SoapAction

// One invoke-option registration. Adding ORs one option in; setting replaces the whole set.
// Both are ignored while the port is not registered; `when` places the call in the unit's order.
struct OptionStep {
    enum class When { BeforeInterface, AfterInterface, AfterSoapAction };
    When when = When::AfterSoapAction;
    bool replace = false;
    unsigned value = 0;  // add: an option ordinal; replace: a set as bit mask
};

OptionStep addOption(TIntfInvokeOption option);
OptionStep setOptions(unsigned mask, OptionStep::When when = OptionStep::When::AfterSoapAction);

struct HeaderDecl {
    HeaderDecl(QString type, QString name, QString ns, bool required = false,
               HeaderDirection direction = HeaderDirection::All)
        : type(std::move(type)), name(std::move(name)), ns(std::move(ns)), required(required), direction(direction)
    {
    }
    QString type;
    QString name;
    QString ns;
    bool required;
    HeaderDirection direction;
};

struct PortDecl {
    QString name;
    QString guid;
    QString ns;                 // empty: "urn:" + unit + "-" + port
    QString encoding;
    SoapActionDecl action;
    std::vector<OptionStep> options;
    std::vector<OperationDecl> operations;
    std::vector<HeaderDecl> headers;
    std::vector<QString> faults;
    QString returnParamNames;   // RPC style: return part names in operation order, separated by ";"

    PortDecl withAction(SoapActionDecl soapAction) const;
    PortDecl withOptions(std::vector<OptionStep> steps) const;
    PortDecl withOperations(std::vector<OperationDecl> list) const;
    PortDecl withHeaders(std::vector<HeaderDecl> list) const;
    PortDecl withFaults(std::vector<QString> types) const;
    PortDecl withReturnParamNames(const QString &names) const;
};

PortDecl Port(const QString &name, const QString &guid, const QString &ns, const QString &encoding);

struct ClientDecl {
    QString unit;
    std::vector<PortDecl> ports;
    std::vector<TypeDecl> types;
};

}  // namespace soap
