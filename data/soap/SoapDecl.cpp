/*
 * Builds the declarations of SOAP types, operations and ports as plain values. A free function
 * such as Class, Op or Port starts a declaration, and chained methods refine it. Each chained
 * method changes a copy and returns it, so the result must be used, and a shared base declaration
 * stays as it was.
 */
#include "soap/SoapDecl.h"

namespace soap {

TypeDecl TypeDecl::derivesFrom(const QString &baseName) const
{
    TypeDecl copy = *this;
    copy.base = baseName;
    return copy;
}

TypeDecl TypeDecl::inNamespace(const QString &nsName) const
{
    TypeDecl copy = *this;
    copy.ns = nsName;
    return copy;
}

TypeDecl TypeDecl::xml(const QString &name) const
{
    TypeDecl copy = *this;
    copy.xmlName = name;
    return copy;
}

TypeDecl TypeDecl::external(const QString &name) const
{
    TypeDecl copy = *this;
    copy.extName = name;
    return copy;
}

// Replaces the options instead of adding to them: withOptions(xoHolderClass) followed by
// withOptions(xoInlineArrays) leaves 4, not 5. Combine the flags in one call.
TypeDecl TypeDecl::withOptions(unsigned serializationOptions) const
{
    TypeDecl copy = *this;
    copy.options = serializationOptions;
    return copy;
}

// Kept apart from `options`; setting one leaves the other unchanged.
TypeDecl TypeDecl::constructorOptions(unsigned serializationOptions) const
{
    TypeDecl copy = *this;
    copy.ctorOptions = serializationOptions;
    return copy;
}

TypeDecl TypeDecl::unregistered() const
{
    TypeDecl copy = *this;
    copy.registered = false;
    return copy;
}

TypeDecl TypeDecl::readHook(ReadHook hook) const
{
    TypeDecl copy = *this;
    copy.afterRead = std::move(hook);
    return copy;
}

TypeDecl Class(const QString &name, const QString &ns, std::vector<MemberDecl> members)
{
    TypeDecl decl;
    decl.form = TypeForm::Class;
    decl.name = name;
    decl.ns = ns;
    decl.members = std::move(members);
    return decl;
}

// The item type travels in `base`, the field that derivesFrom also sets, so calling derivesFrom on
// an array declaration would replace its item type.
TypeDecl ArrayOf(const QString &name, const QString &itemType, const QString &ns)
{
    TypeDecl decl;
    decl.form = TypeForm::Array;
    decl.name = name;
    decl.base = itemType;
    decl.ns = ns;
    return decl;
}

TypeDecl Enumeration(const QString &name, const QString &ns, std::vector<EnumValueDecl> values)
{
    TypeDecl decl;
    decl.form = TypeForm::Enumeration;
    decl.name = name;
    decl.ns = ns;
    decl.values = std::move(values);
    return decl;
}

// Here `base` holds the aliased type; what the field means depends on `form`.
TypeDecl Alias(const QString &name, const QString &aliasedType, const QString &ns)
{
    TypeDecl decl;
    decl.form = TypeForm::Alias;
    decl.name = name;
    decl.base = aliasedType;
    decl.ns = ns;
    return decl;
}

// Describes a further registration of a type by its name and carries no members or values of its
// own.
TypeDecl RegisterAgain(const QString &type, const QString &ns, const QString &xmlName, const QString &extName)
{
    TypeDecl decl;
    decl.form = TypeForm::Registration;
    decl.name = type;
    decl.ns = ns;
    decl.xmlName = xmlName;
    decl.extName = extName;
    return decl;
}

// Goes through withInfo, so it replaces an info string set earlier, and the kind with it. The name
// "out" gives [ReturnName="out"]; a double quote within the name would end the value early when
// InfoString::parse reads it.
OperationDecl OperationDecl::returnName(const QString &name, unsigned kind) const
{
    return withInfo(QStringLiteral("[ReturnName=\"%1\"]").arg(name), kind);
}

OperationDecl OperationDecl::withInfo(const QString &infoString, unsigned kind) const
{
    OperationDecl copy = *this;
    copy.info = infoString;
    copy.resultKind = kind;
    return copy;
}

// Touches only resultInfo, so it can be chained before or after withInfo without losing either
// text.
OperationDecl OperationDecl::withResultInfo(const QString &infoString) const
{
    OperationDecl copy = *this;
    copy.resultInfo = infoString;
    return copy;
}

OperationDecl Op(const QString &name, std::vector<ParamDecl> params, const QString &result)
{
    OperationDecl decl;
    decl.name = name;
    decl.params = std::move(params);
    decl.result = result;
    return decl;
}

PortDecl PortDecl::withAction(SoapActionDecl soapAction) const
{
    PortDecl copy = *this;
    copy.action = std::move(soapAction);
    return copy;
}

// The whole list is replaced, as in the other list setters of a port, so the steps belong in one
// call and keep the order given.
PortDecl PortDecl::withOptions(std::vector<OptionStep> steps) const
{
    PortDecl copy = *this;
    copy.options = std::move(steps);
    return copy;
}

PortDecl PortDecl::withOperations(std::vector<OperationDecl> list) const
{
    PortDecl copy = *this;
    copy.operations = std::move(list);
    return copy;
}

PortDecl PortDecl::withHeaders(std::vector<HeaderDecl> list) const
{
    PortDecl copy = *this;
    copy.headers = std::move(list);
    return copy;
}

PortDecl PortDecl::withFaults(std::vector<QString> types) const
{
    PortDecl copy = *this;
    copy.faults = std::move(types);
    return copy;
}

PortDecl PortDecl::withReturnParamNames(const QString &names) const
{
    PortDecl copy = *this;
    copy.returnParamNames = names;
    return copy;
}

PortDecl Port(const QString &name, const QString &guid, const QString &ns, const QString &encoding)
{
    PortDecl decl;
    decl.name = name;
    decl.guid = guid;
    decl.ns = ns;
    decl.encoding = encoding;
    return decl;
}

namespace SoapAction {

SoapActionDecl none()
{
    return {};
}

SoapActionDecl pattern(const QString &pattern)
{
    return {SoapActionDecl::Kind::Pattern, pattern};
}

SoapActionDecl list(const QString &list)
{
    return {SoapActionDecl::Kind::List, list};
}

}  // namespace SoapAction

// Stores the ordinal of the option, not its bit: ioLiteral is stored as 2, where invokeOptionBit
// would give 4.
OptionStep addOption(TIntfInvokeOption option)
{
    return {OptionStep::When::AfterSoapAction, false, unsigned(option)};
}

// Takes a ready bit mask, marked by `true` in the second place; document and literal together are
// 2 + 4 = 6. The caller also chooses when the step applies.
OptionStep setOptions(unsigned mask, OptionStep::When when)
{
    return {when, true, mask};
}

}  // namespace soap
