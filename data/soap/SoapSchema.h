#pragma once

#include "soap/InfoString.h"
#include "soap/SoapDecl.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace soap {

class SoapClient;
class SoapObject;
class SoapRegistry;
struct TypeInfo;

// What a value of a type holds.
enum class ValueKind {
    Object, Array, Enumeration,
    String, Integer, Int64, SmallInt, Byte, Boolean, Double,
    DateTime, Date, Time, Decimal, Bytes, Variant, XmlData,
};

// Kinds held as objects (nested objects, dates, decimals, variants, XML): while unset they are written nil.
bool isObjectValued(ValueKind kind);

struct MemberInfo {
    QString name;
    QString typeName;
    unsigned kind = Required;
    const TypeInfo *declaringType = nullptr;
    const TypeInfo *type = nullptr;  // null when the type name resolves to nothing
};

// Wire details of a member as seen from an object's type (external names are inherited).
struct MemberWire {
    QString name;
    QString ns;             // Namespace from the external text, when given
    QString arrayItemName;
    QString arrayItemNs;
};

struct TypeInfo {
    QString name;
    TypeForm form = TypeForm::Class;
    ValueKind scalar = ValueKind::Object;  // Scalar form: what it holds
    const SoapClient *client = nullptr;
    QString baseName;
    const TypeInfo *base = nullptr;       // Class: base class; Array: item type; Alias: aliased type
    std::vector<MemberInfo> ownMembers;
    std::vector<const MemberInfo *> members;  // inherited first, in wire order
    std::vector<EnumValueDecl> values;
    QHash<QString, InfoString> externalNames;  // member -> its external text, read at registration
    unsigned options = 0;
    unsigned ctorOptions = 0;
    bool registered = true;
    ReadHook afterRead;

    ValueKind valueKind() const;
    const TypeInfo &resolved() const;           // an alias's final type
    const TypeInfo *itemType() const;           // arrays
    bool derivesFrom(const TypeInfo &other) const;
    bool derivesFrom(const QString &typeName) const;
    bool isException() const { return derivesFrom(QStringLiteral("ERemotableException")); }
    unsigned instanceOptions() const;           // constructor options of the class chain
    const MemberInfo *member(const QString &memberName) const;
    int memberIndex(const QString &memberName) const;
    MemberWire wire(const MemberInfo &member) const;
    QString enumWireValue(const QString &valueName) const;
    QString enumValueName(const QString &wireValue) const;  // empty when unknown
};

struct TypeRegistration {
    const TypeInfo *type = nullptr;
    QString ns;
    QString name;
    QString extName;
    bool implicit = false;  // no registration: the class name in "urn:" + unit
    QString wireName() const { return extName.isEmpty() ? name : extName; }
};

struct ParamInfo {
    QString name;
    QString typeName;
    const TypeInfo *type = nullptr;
    unsigned kind = Required;
    QString extName;
    QString ns;
    QString arrayItemName;
    QString arrayItemNs;
    bool inOut = false;
    QString wireName() const { return extName.isEmpty() ? name : extName; }
};

struct OperationInfo {
    QString name;
    QString extName;
    int index = 0;
    std::vector<ParamInfo> params;
    QString resultTypeName;
    const TypeInfo *result = nullptr;
    QString returnName;  // empty: "return"
    unsigned resultKind = Required;
    QString resultNs;
    QString resultItemName;
    QString resultItemNs;
    QString requestNs;
    QString responseNs;
    QString wireName() const { return extName.isEmpty() ? name : extName; }
};

struct HeaderInfo {
    QString typeName;
    const TypeInfo *type = nullptr;
    QString name;
    QString ns;
    bool required = false;
    HeaderDirection direction = HeaderDirection::All;
};

enum class WireStyle { RpcEncoded, DocumentWrapped, DocumentLiteral };

struct PortInfo {
    QString name;
    QString guid;
    QString ns;
    QString encoding;
    unsigned options = 0;  // invoke option bits
    QString defaultAction;
    QString actionList;
    std::vector<OperationInfo> operations;
    std::vector<HeaderInfo> headers;
    std::vector<const TypeInfo *> faults;
    QStringList returnParamNames;
    const SoapClient *client = nullptr;

    bool hasOption(TIntfInvokeOption option) const { return options & invokeOptionBit(option); }
    WireStyle style() const;
    const OperationInfo *operation(const QString &operationName) const;
    QString soapAction(const OperationInfo &operation) const;
    const HeaderInfo *header(const TypeInfo &type) const;
};

// One client's registries: its ports and its types, as its declaration registered them.
class SoapClient {
public:
    SoapClient(const SoapRegistry &registry, const QString &unit);
    SoapClient(const SoapClient &) = delete;
    SoapClient &operator=(const SoapClient &) = delete;

    const QString &unit() const { return unit_; }
    const SoapRegistry &registry() const { return registry_; }

    const PortInfo &port(const QString &name) const;
    const PortInfo *findPort(const QString &name) const;
    const std::deque<PortInfo> &ports() const { return ports_; }

    // By type name: this client, the built-in types, then earlier clients.
    const TypeInfo *findType(const QString &name) const;
    // Throws SoapConversionError "Remotable Type %s not registered".
    const TypeInfo &type(const QString &name) const;
    std::unique_ptr<SoapObject> create(const QString &typeName) const;

    // The registration that names a type on the wire: the first entry of the client that declares
    // it (a built-in type keeps its XML Schema name when a client registers it again), else this
    // client's first, else the first anywhere; a class declared without registration gets its
    // own name in "urn:" + unit.
    TypeRegistration registrationOf(const TypeInfo &type) const;
    // The type first registered under an XML name in a namespace: this client first, then others.
    const TypeInfo *typeForXmlName(const QString &ns, const QString &name) const;

    const TypeInfo *ownType(const QString &name) const;
    std::optional<TypeRegistration> ownRegistrationOf(const TypeInfo &type) const;
    const TypeInfo *ownTypeForXmlName(const QString &ns, const QString &name) const;

    // Registration, in a unit's order.
    void load(const ClientDecl &decl);
    TypeInfo &addBuiltin(const QString &name, ValueKind kind, const QString &xmlName);
    void addBuiltinName(const QString &name, const TypeInfo &type);

    // The interface registry's operations.
    PortInfo *registerInterface(const PortDecl &decl);
    void registerDefaultSOAPAction(const QString &port, const QString &pattern);
    void registerAllSOAPActions(const QString &port, const QString &list);
    void registerInvokeOption(const QString &port, TIntfInvokeOption option);
    void registerInvokeOptions(const QString &port, unsigned mask);

private:
    PortInfo *mutablePort(const QString &name);
    void applyOptionSteps(const PortDecl &decl, OptionStep::When when);
    void registerType(const TypeDecl &decl);
    void resolve();
    QString defaultNs() const { return QStringLiteral("urn:") + unit_; }

    const SoapRegistry &registry_;
    QString unit_;
    std::deque<PortInfo> ports_;
    std::deque<TypeInfo> types_;
    QHash<QString, const TypeInfo *> typesByName_;
    std::vector<TypeRegistration> registrations_;
};

// The process-wide list of clients, in registration (link) order.
class SoapRegistry {
public:
    SoapRegistry();
    static SoapRegistry &instance();

    // Registers a client once per unit name; later calls return the first registration.
    const SoapClient &registerClient(const ClientDecl &decl);
    const SoapClient *client(const QString &unit) const;
    const SoapClient &builtins() const { return *builtins_; }
    // The clients registered so far, in the order of their registration.
    std::vector<const SoapClient *> clients() const { return snapshot(); }

    // The first port registered with an identity.
    const PortInfo *findPortByGuid(const QString &guid) const;

    const TypeInfo *findType(const QString &name, const SoapClient *skip) const;
    const TypeInfo *typeForXmlName(const QString &ns, const QString &name, const SoapClient *skip) const;
    std::optional<TypeRegistration> registrationOf(const TypeInfo &type, const SoapClient *skip) const;

private:
    std::vector<const SoapClient *> snapshot() const;

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<SoapClient> builtins_;
    std::deque<std::unique_ptr<SoapClient>> clients_;
};

}  // namespace soap
