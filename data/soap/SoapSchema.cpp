/*
 * Builds the description of each SOAP client, meaning its types, ports and operations, and answers
 * lookups by type name, XML name or port. SoapRegistry::registerClient() creates a client and runs
 * load(), which records ports and types by name; resolve() then turns the names into pointers and
 * flattens inherited members. TypeInfo and PortInfo objects sit in deques that grow at the end, so
 * the raw pointers held across clients stay valid. A type not found in the client itself is looked
 * for among the built-in types and then in the other registered clients.
 */
#include "soap/SoapSchema.h"

#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"

namespace soap {

namespace {

const QString TRemotableName = QStringLiteral("TRemotable");

}  // namespace

// SoapWriter::writeSlot() relies on this split: an unset Date is written nil, while an unset
// Integer that is not nillable is written as 0.
bool isObjectValued(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Object:
    case ValueKind::DateTime:
    case ValueKind::Date:
    case ValueKind::Time:
    case ValueKind::Decimal:
    case ValueKind::Variant:
    case ValueKind::XmlData: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- TypeInfo

const TypeInfo &TypeInfo::resolved() const
{
    // An alias whose base name was not found ends the walk and is itself returned, so the result
    // can still have the Alias form.
    const TypeInfo *t = this;
    while (t->form == TypeForm::Alias && t->base)
        t = t->base;
    return *t;
}

ValueKind TypeInfo::valueKind() const
{
    const TypeInfo &r = resolved();
    switch (r.form) {
    case TypeForm::Scalar: return r.scalar;
    case TypeForm::Array: return ValueKind::Array;
    case TypeForm::Enumeration: return ValueKind::Enumeration;
    default: return ValueKind::Object;
    }
}

const TypeInfo *TypeInfo::itemType() const
{
    const TypeInfo &r = resolved();
    // Null means either that the type is no array or that its item type name resolved to nothing.
    // SoapWriter::writeArray() turns the second case into an error.
    return r.form == TypeForm::Array ? r.base : nullptr;
}

bool TypeInfo::derivesFrom(const TypeInfo &other) const
{
    // The type itself counts as derived. The walk goes on from classes alone, because base is the
    // item type of an array and the target of an alias; an array of TItem must not pass as a
    // TItem.
    for (const TypeInfo *t = this; t; t = t->form == TypeForm::Class ? t->base : nullptr)
        if (t == &other)
            return true;
    return false;
}

bool TypeInfo::derivesFrom(const QString &typeName) const
{
    for (const TypeInfo *t = this; t; t = t->form == TypeForm::Class ? t->base : nullptr)
        if (t->name == typeName)
            return true;
    return false;
}

unsigned TypeInfo::instanceOptions() const
{
    unsigned result = 0;
    // Options add up over the chain, so a derived class cannot switch off a bit that its base
    // sets.
    for (const TypeInfo *t = this; t && t->form == TypeForm::Class; t = t->base)
        result |= t->ctorOptions;
    return result;
}

const MemberInfo *TypeInfo::member(const QString &memberName) const
{
    const int i = memberIndex(memberName);
    return i < 0 ? nullptr : members[size_t(i)];
}

int TypeInfo::memberIndex(const QString &memberName) const
{
    // The position counts over the flattened members, inherited ones first, and SoapWriter uses
    // the same positions to fetch an object's values. When a class repeats an inherited name, the
    // inherited member is the one found.
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i]->name == memberName)
            return int(i);
    return -1;
}

MemberWire TypeInfo::wire(const MemberInfo &m) const
{
    MemberWire result{m.name, {}, {}, {}};
    // The search starts at the object's type and not at the declaring class, so a derived class
    // can rename an inherited member.
    for (const TypeInfo *t = this; t && t->form == TypeForm::Class; t = t->base) {
        const auto it = t->externalNames.constFind(m.name);
        if (it == t->externalNames.constEnd())
            continue;
        const InfoString &info = *it;
        if (!info.extName.isEmpty())
            result.name = info.extName;
        result.ns = info.ns;
        result.arrayItemName = info.arrayItemName;
        result.arrayItemNs = info.arrayItemNs;
        // The nearest text wins as a whole; fields it leaves empty are not filled in from a base
        // class.
        break;
    }
    return result;
}

QString TypeInfo::enumWireValue(const QString &valueName) const
{
    for (const auto &v : resolved().values)
        if (v.name == valueName)
            return v.wireValue();
    throw SoapConversionError(QStringLiteral("'%1' is not a value of the enumeration %2").arg(valueName, name));
}

QString TypeInfo::enumValueName(const QString &wireValue) const
{
    for (const auto &v : resolved().values)
        if (v.wireValue() == wireValue)
            return v.name;
    return {};
}

// ---------------------------------------------------------------- PortInfo

WireStyle PortInfo::style() const
{
    // Without ioDocument the port is RPC encoded even when ioLiteral is set; the literal bit just
    // chooses between the two document styles.
    if (!hasOption(ioDocument))
        return WireStyle::RpcEncoded;
    return hasOption(ioLiteral) ? WireStyle::DocumentLiteral : WireStyle::DocumentWrapped;
}

const OperationInfo *PortInfo::operation(const QString &operationName) const
{
    for (const auto &op : operations)
        if (op.name == operationName)
            return &op;
    return nullptr;
}

QString PortInfo::soapAction(const OperationInfo &operation) const
{
    // A default pattern takes precedence over a list. The pattern urn:shop#%operationName% and the
    // wire name Add give the action urn:shop#Add.
    if (hasOption(ioHasDefaultSOAPAction)) {
        QString action = defaultAction;
        return action.replace(QLatin1String("%operationName%"), operation.wireName());
    }
    if (hasOption(ioHasAllSOAPActions)) {
        if (actionList.isEmpty())
            return {};
        // The first character of the list is its separator. From |a|b|c the split gives a, b and
        // c, so the operation with index 1 gets b; an index past the end gets an empty action.
        const QStringList entries = actionList.mid(1).split(actionList.at(0), Qt::SkipEmptyParts);
        return operation.index < entries.size() ? entries.at(operation.index) : QString();
    }
    return ns + QLatin1Char('#') + operation.name;
}

const HeaderInfo *PortInfo::header(const TypeInfo &type) const
{
    // Exact matches are tried over the whole list first. Otherwise a base class entry listed
    // earlier would hide the entry for the derived class itself.
    for (const auto &h : headers)
        if (h.type == &type)
            return &h;
    for (const auto &h : headers)
        if (h.type && type.derivesFrom(*h.type))
            return &h;
    return nullptr;
}

// ---------------------------------------------------------------- SoapClient

SoapClient::SoapClient(const SoapRegistry &registry, const QString &unit) : registry_(registry), unit_(unit) {}

const PortInfo &SoapClient::port(const QString &name) const
{
    if (const PortInfo *p = findPort(name))
        return *p;
    throw SoapError(QStringLiteral("The port %1 is not registered in %2").arg(name, unit_));
}

const PortInfo *SoapClient::findPort(const QString &name) const
{
    for (const auto &p : ports_)
        if (p.name == name)
            return &p;
    return nullptr;
}

PortInfo *SoapClient::mutablePort(const QString &name)
{
    for (auto &p : ports_)
        if (p.name == name)
            return &p;
    return nullptr;
}

const TypeInfo *SoapClient::ownType(const QString &name) const
{
    return typesByName_.value(name);
}

const TypeInfo *SoapClient::findType(const QString &name) const
{
    if (const TypeInfo *t = ownType(name))
        return t;
    if (this != &registry_.builtins())
        if (const TypeInfo *t = registry_.builtins().ownType(name))
            return t;
    // While load() runs, this client is not yet in the registry's list, so the search sees the
    // clients registered before it.
    return registry_.findType(name, this);
}

const TypeInfo &SoapClient::type(const QString &name) const
{
    if (const TypeInfo *t = findType(name))
        return *t;
    throw typeNotRegistered(name);
}

std::unique_ptr<SoapObject> SoapClient::create(const QString &typeName) const
{
    return std::make_unique<SoapObject>(type(typeName));
}

std::optional<TypeRegistration> SoapClient::ownRegistrationOf(const TypeInfo &t) const
{
    // Entries are in registration order and the first one wins. Registering a type again in the
    // same client adds a name that ownTypeForXmlName() can find, but does not change the entry
    // returned here.
    for (const auto &r : registrations_)
        if (r.type == &t)
            return r;
    return std::nullopt;
}

TypeRegistration SoapClient::registrationOf(const TypeInfo &t) const
{
    // The declaring client registered the type before any other could register it again.
    if (t.client && t.client != this)
        if (auto r = t.client->ownRegistrationOf(t))
            return *r;
    if (auto r = ownRegistrationOf(t))
        return *r;
    if (auto r = registry_.registrationOf(t, this))
        return *r;
    // With no entry anywhere, TItem declared in the unit Orders becomes TItem in urn:Orders. The
    // implicit flag lets SoapWriter::writeArray() tell this from a real registration and choose
    // another namespace for the items.
    const QString ns = t.client ? QStringLiteral("urn:") + t.client->unit() : defaultNs();
    return {&t, ns, t.name, {}, true};
}

const TypeInfo *SoapClient::ownTypeForXmlName(const QString &ns, const QString &name) const
{
    for (const auto &r : registrations_)
        if (r.ns == ns && (r.name == name || r.extName == name))
            return r.type;
    // Unregistered types have no entry above, so they are matched by the same implied name that
    // registrationOf() gives them.
    for (const auto &t : types_)
        if (!t.registered && defaultNs() == ns && t.name == name)
            return &t;
    return nullptr;
}

const TypeInfo *SoapClient::typeForXmlName(const QString &ns, const QString &name) const
{
    if (const TypeInfo *t = ownTypeForXmlName(ns, name))
        return t;
    if (this != &registry_.builtins())
        if (const TypeInfo *t = registry_.builtins().ownTypeForXmlName(ns, name))
            return t;
    return registry_.typeForXmlName(ns, name, this);
}

TypeInfo &SoapClient::addBuiltin(const QString &name, ValueKind kind, const QString &xmlName)
{
    // The reference stays valid while more types are added, since a deque does not move its
    // elements when it grows at the end. The registry's constructor depends on that.
    TypeInfo &t = types_.emplace_back();
    t.name = name;
    t.client = this;
    if (kind == ValueKind::Object) {
        t.form = TypeForm::Class;
    } else {
        t.form = TypeForm::Scalar;
        t.scalar = kind;
    }
    typesByName_.insert(name, &t);
    if (!xmlName.isEmpty())
        registrations_.push_back({&t, XmlSchemaNs, xmlName, {}, false});
    return t;
}

void SoapClient::addBuiltinName(const QString &name, const TypeInfo &t)
{
    typesByName_.insert(name, &t);
}

PortInfo *SoapClient::registerInterface(const PortDecl &decl)
{
    // A port is created once per name; a later declaration gets the existing one back with its
    // namespace and identity untouched.
    if (PortInfo *existing = mutablePort(decl.name))
        return existing;
    PortInfo &p = ports_.emplace_back();
    p.name = decl.name;
    p.guid = decl.guid;
    p.encoding = decl.encoding;
    p.client = this;
    if (decl.ns.isEmpty()) {
        p.ns = defaultNs() + QLatin1Char('-') + decl.name;
    } else {
        p.ns = decl.ns;
        p.options |= invokeOptionBit(ioHasNamespace);
    }
    return &p;
}

void SoapClient::registerDefaultSOAPAction(const QString &port, const QString &pattern)
{
    // An unknown port name is ignored, here and in the other register functions for actions and
    // options.
    if (PortInfo *p = mutablePort(port)) {
        p->defaultAction = pattern;
        p->options |= invokeOptionBit(ioHasDefaultSOAPAction);
    }
}

void SoapClient::registerAllSOAPActions(const QString &port, const QString &list)
{
    if (PortInfo *p = mutablePort(port)) {
        p->actionList = list;
        p->options |= invokeOptionBit(ioHasAllSOAPActions);
    }
}

void SoapClient::registerInvokeOption(const QString &port, TIntfInvokeOption option)
{
    if (PortInfo *p = mutablePort(port))
        p->options |= invokeOptionBit(option);
}

void SoapClient::registerInvokeOptions(const QString &port, unsigned mask)
{
    // Replaces the whole mask, including bits set earlier such as ioHasNamespace or
    // ioHasDefaultSOAPAction, so the order of calls decides the result.
    if (PortInfo *p = mutablePort(port))
        p->options = mask;
}

void SoapClient::applyOptionSteps(const PortDecl &decl, OptionStep::When when)
{
    for (const auto &step : decl.options) {
        if (step.when != when)
            continue;
        if (step.replace)
            registerInvokeOptions(decl.name, step.value);
        else
            registerInvokeOption(decl.name, TIntfInvokeOption(step.value));
    }
}

void SoapClient::load(const ClientDecl &decl)
{
    for (const auto &portDecl : decl.ports) {
        // On the first declaration of a port these steps find no port yet and have no effect. The
        // phases must keep their order, because a replacing step wipes the bits set before it.
        applyOptionSteps(portDecl, OptionStep::When::BeforeInterface);
        PortInfo *p = registerInterface(portDecl);
        applyOptionSteps(portDecl, OptionStep::When::AfterInterface);
        if (portDecl.action.kind == SoapActionDecl::Kind::Pattern)
            registerDefaultSOAPAction(portDecl.name, portDecl.action.text);
        else if (portDecl.action.kind == SoapActionDecl::Kind::List)
            registerAllSOAPActions(portDecl.name, portDecl.action.text);
        applyOptionSteps(portDecl, OptionStep::When::AfterSoapAction);
        // The option and action steps above have already run by now, even for a port that is
        // declared again; this check keeps its operations from being added twice.
        if (!p->operations.empty())
            continue;  // a second registration of the same port changes nothing
        int index = 0;
        for (const auto &opDecl : portDecl.operations) {
            OperationInfo op;
            op.name = opDecl.name;
            op.extName = opDecl.extName;
            // soapAction() uses this position in the declaration to pick an entry from the action
            // list.
            op.index = index++;
            op.resultTypeName = opDecl.result;
            op.resultKind = opDecl.resultKind;
            const InfoString info = InfoString::parse(opDecl.info);
            op.returnName = info.returnName;
            op.requestNs = info.requestNs;
            op.responseNs = info.responseNs;
            const InfoString resultInfo = InfoString::parse(opDecl.resultInfo);
            op.resultNs = resultInfo.ns;
            op.resultItemName = resultInfo.arrayItemName;
            op.resultItemNs = resultInfo.arrayItemNs;
            for (const auto &paramDecl : opDecl.params) {
                ParamInfo param;
                param.name = paramDecl.name;
                param.typeName = paramDecl.type;
                param.kind = paramDecl.kind;
                param.inOut = paramDecl.inOut;
                const InfoString paramInfo = InfoString::parse(paramDecl.info);
                param.extName = paramInfo.extName;
                param.ns = paramInfo.ns;
                param.arrayItemName = paramInfo.arrayItemName;
                param.arrayItemNs = paramInfo.arrayItemNs;
                op.params.push_back(param);
            }
            p->operations.push_back(op);
        }
        for (const auto &h : portDecl.headers)
            p->headers.push_back({h.type, nullptr, h.name, h.ns, h.required, h.direction});
        p->faults.clear();
        if (!portDecl.returnParamNames.isEmpty()) {
            p->returnParamNames = portDecl.returnParamNames.split(QLatin1Char(';'));
            p->options |= invokeOptionBit(ioHasReturnParamNames);
        }
    }
    // Ports hold type names until resolve() has run, so they can be recorded before the types.
    // Among the types, a Registration entry must follow the type of its own unit that it names.
    for (const auto &typeDecl : decl.types)
        registerType(typeDecl);
    resolve();
    // Faults are stored as pointers without a name, so they can be looked up no earlier than here,
    // when the unit's types are known. A fault name that matches no type is left out.
    for (size_t i = 0; i < decl.ports.size(); ++i) {
        PortInfo *p = mutablePort(decl.ports[i].name);
        for (const auto &faultName : decl.ports[i].faults)
            if (const TypeInfo *t = findType(faultName))
                p->faults.push_back(t);
    }
}

void SoapClient::registerType(const TypeDecl &decl)
{
    const QString ns = decl.ns.isEmpty() ? defaultNs() : decl.ns;
    // This form creates no type. It adds one more XML name to a type that is already known,
    // possibly a built-in one, and does nothing when the name is not found.
    if (decl.form == TypeForm::Registration) {
        if (const TypeInfo *t = findType(decl.name))
            registrations_.push_back({t, ns, decl.xmlName.isEmpty() ? decl.name : decl.xmlName, decl.extName, false});
        return;
    }
    TypeInfo &t = types_.emplace_back();
    t.name = decl.name;
    t.form = decl.form;
    t.client = this;
    t.baseName = decl.form == TypeForm::Class && decl.base.isEmpty() ? TRemotableName : decl.base;
    t.values = decl.values;
    t.options = decl.options;
    t.ctorOptions = decl.ctorOptions;
    t.registered = decl.registered;
    t.afterRead = decl.afterRead;
    for (const auto &m : decl.members) {
        t.ownMembers.push_back({m.name, m.type, m.kind, nullptr, nullptr});
        if (!m.ext.isEmpty())
            t.externalNames.insert(m.name, InfoString::parse(m.ext));
    }
    // The first type declared under a name keeps it; a later one of the same name still exists and
    // can be registered under an XML name.
    if (!typesByName_.contains(decl.name))
        typesByName_.insert(decl.name, &t);
    if (decl.registered)
        registrations_.push_back({&t, ns, decl.xmlName.isEmpty() ? decl.name : decl.xmlName, decl.extName, false});
}

void SoapClient::resolve()
{
    // Two passes are needed: the member lists below follow the base pointers, which must be set
    // for the whole unit first, as a class can be declared before its base.
    for (auto &t : types_) {
        if (t.form == TypeForm::Scalar)
            continue;
        if (!t.baseName.isEmpty() && !t.base)
            t.base = findType(t.baseName);
        for (auto &m : t.ownMembers) {
            m.declaringType = &t;
            if (!m.type)
                m.type = findType(m.typeName);
        }
    }
    for (auto &t : types_) {
        if (t.form != TypeForm::Class)
            continue;
        t.members.clear();
        std::vector<const TypeInfo *> chain;
        // Inserting at the front puts the root class first. For TOrder derived from TBase the
        // chain is TRemotable, TBase, TOrder, so the members of TBase precede those of TOrder.
        for (const TypeInfo *c = &t; c && c->form == TypeForm::Class; c = c->base)
            chain.insert(chain.begin(), c);
        // The list points into each class's ownMembers, so that vector must not grow once this has
        // run.
        for (const TypeInfo *c : chain)
            for (const auto &m : c->ownMembers)
                t.members.push_back(&m);
    }
    for (auto &p : ports_) {
        for (auto &op : p.operations) {
            if (!op.resultTypeName.isEmpty() && !op.result)
                op.result = findType(op.resultTypeName);
            for (auto &param : op.params)
                if (!param.type)
                    param.type = findType(param.typeName);
        }
        for (auto &h : p.headers)
            if (!h.type)
                h.type = findType(h.typeName);
    }
}

// ---------------------------------------------------------------- SoapRegistry

SoapRegistry::SoapRegistry() : builtins_(std::make_unique<SoapClient>(*this, QStringLiteral("System")))
{
    SoapClient &b = *builtins_;
    const TypeInfo &str = b.addBuiltin(QStringLiteral("string"), ValueKind::String, QStringLiteral("string"));
    for (const char *alias : {"WideString", "AnsiString", "UnicodeString"})
        b.addBuiltinName(QString::fromLatin1(alias), str);
    struct Scalar {
        const char *name;
        ValueKind kind;
        const char *xml;
    };
    const Scalar scalars[] = {
        {"Integer", ValueKind::Integer, "int"},       {"Int64", ValueKind::Int64, "long"},
        {"SmallInt", ValueKind::SmallInt, "short"},   {"Byte", ValueKind::Byte, "unsignedByte"},
        {"Boolean", ValueKind::Boolean, "boolean"},   {"Double", ValueKind::Double, "double"},
        {"TXSDateTime", ValueKind::DateTime, "dateTime"}, {"TXSDate", ValueKind::Date, "date"},
        {"TXSTime", ValueKind::Time, "time"},         {"TXSDecimal", ValueKind::Decimal, "decimal"},
        {"TByteDynArray", ValueKind::Bytes, "base64Binary"}, {"Variant", ValueKind::Variant, "anyType"},
    };
    for (const auto &s : scalars) {
        const TypeInfo &t = b.addBuiltin(QString::fromLatin1(s.name), s.kind, QString::fromLatin1(s.xml));
        b.addBuiltinName(QString::fromLatin1(s.xml), t);
    }
    b.addBuiltin(QStringLiteral("TXMLData"), ValueKind::XmlData, {});
    b.addBuiltin(TRemotableName, ValueKind::Object, {});
    TypeInfo &header = b.addBuiltin(QStringLiteral("TSOAPHeader"), ValueKind::Object, {});
    header.baseName = TRemotableName;
    TypeInfo &exception = b.addBuiltin(QStringLiteral("ERemotableException"), ValueKind::Object, {});
    exception.baseName = TRemotableName;
    // resolve() is not run for the built-in client, so the base pointers are set by hand;
    // derivesFrom() follows them.
    header.base = b.ownType(TRemotableName);
    exception.base = b.ownType(TRemotableName);
}

SoapRegistry &SoapRegistry::instance()
{
    static SoapRegistry registry;
    return registry;
}

const SoapClient &SoapRegistry::registerClient(const ClientDecl &decl)
{
    // The lock is held while load() runs, and load() comes back through findType() to snapshot(),
    // which locks again. That works because the mutex is recursive.
    std::lock_guard lock(mutex_);
    for (const auto &c : clients_)
        if (c->unit() == decl.unit)
            return *c;
    auto client = std::make_unique<SoapClient>(*this, decl.unit);
    client->load(decl);
    // Added after loading, so an exception in load() leaves no half-built client in the list. Each
    // client has its own heap allocation, so the returned reference survives growth of the list.
    clients_.push_back(std::move(client));
    return *clients_.back();
}

const SoapClient *SoapRegistry::client(const QString &unit) const
{
    std::lock_guard lock(mutex_);
    for (const auto &c : clients_)
        if (c->unit() == unit)
            return c.get();
    return nullptr;
}

std::vector<const SoapClient *> SoapRegistry::snapshot() const
{
    // Copies the pointers under the lock so that callers can search without holding it. Clients
    // are added and not removed, so the copied pointers stay valid as long as the registry.
    std::lock_guard lock(mutex_);
    std::vector<const SoapClient *> result;
    for (const auto &c : clients_)
        result.push_back(c.get());
    return result;
}

const PortInfo *SoapRegistry::findPortByGuid(const QString &guid) const
{
    // Identities are compared without regard to letter case, and the first client registered wins.
    for (const SoapClient *c : snapshot())
        for (const auto &p : c->ports())
            if (p.guid.compare(guid, Qt::CaseInsensitive) == 0)
                return &p;
    return nullptr;
}

const TypeInfo *SoapRegistry::findType(const QString &name, const SoapClient *skip) const
{
    for (const SoapClient *c : snapshot())
        if (c != skip)
            if (const TypeInfo *t = c->ownType(name))
                return t;
    return nullptr;
}

const TypeInfo *SoapRegistry::typeForXmlName(const QString &ns, const QString &name, const SoapClient *skip) const
{
    for (const SoapClient *c : snapshot())
        if (c != skip)
            if (const TypeInfo *t = c->ownTypeForXmlName(ns, name))
                return t;
    return nullptr;
}

std::optional<TypeRegistration> SoapRegistry::registrationOf(const TypeInfo &type, const SoapClient *skip) const
{
    if (auto r = builtins_->ownRegistrationOf(type))
        return r;
    for (const SoapClient *c : snapshot())
        if (c != skip)
            if (auto r = c->ownRegistrationOf(type))
                return r;
    return std::nullopt;
}

}  // namespace soap
