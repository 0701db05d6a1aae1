/*
 * Turns compact text rows into the SOAP declarations of a unit. Rows pass through contracts() and
 * field(), which rename clashing identifiers, mark secrets and work out array types.
 * operationMessages() and port() both expand the same operation rows, one into message types and
 * the other into operations that refer to those types by name, so they must be given the same rows
 * and namespace. unitTypes() comes last, since it needs the finished enumerations and contracts to
 * find array items. Malformed rows and unknown array items end in an exception while the
 * declarations are being built.
 */
#include "pegas/PegasDeclarations.h"

#include "soap/SoapDeclRules.h"

#include <QSet>

#include <stdexcept>

namespace services::pegas {

using namespace soap;

namespace {

[[noreturn]] void badRow(const QString &text)
{
    throw std::invalid_argument(text.toStdString());
}

// Wire names that the original client's identifiers could not carry.
QString identifier(const QString &wireName)
{
    // Matches whole words and case: "Index" becomes "Index_", while "RoomIndex" stays.
    // Declarations and references must both go through here, or a renamed type would not be found
    // under its new name.
    static const QSet<QString> keywords = {"Name", "Index", "Type", "Message", "Package", "Dynamic"};
    return keywords.contains(wireName) ? wireName + QLatin1Char('_') : wireName;
}

bool isSecret(const QString &wireName)
{
    // The flag depends on the wire name alone, so a new credential field is marked only once its
    // name is added here.
    static const QSet<QString> secrets = {"ApiUserKey", "Password", "SessionId", "ProviderUserSessionId"};
    return secrets.contains(wireName);
}

QString namespaceInfo(const QString &ns)
{
    return QStringLiteral("[Namespace=\"%1\"]").arg(ns);
}

QString xmlNameOf(const TypeDecl &type)
{
    // An empty xmlName means that the declared name is already the wire name; contract() sets it
    // only for renamed types.
    return type.xmlName.isEmpty() ? type.name : type.xmlName;
}

TypeDecl contract(const QString &xmlName, const QString &ns, const QString &base, const QString &fields)
{
    std::vector<MemberDecl> members;
    // Empty text gives no members, which is how a base without fields of its own is declared.
    for (const QString &notation : fields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        members.push_back(field(notation));
    const QString name = identifier(xmlName);
    TypeDecl decl = Class(name, ns, std::move(members)).withOptions(xoExactNamespaces);
    if (!base.isEmpty())
        decl = decl.derivesFrom(identifier(base));
    return name == xmlName ? decl : decl.xml(xmlName);
}

QString parametersBase(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Plain: return QStringLiteral("OperationParametersBase");
    case OperationKind::ProviderAuthorized: return QStringLiteral("ProviderAuthorizedOperationParametersBase");
    case OperationKind::Modification: return QStringLiteral("ProviderBookingHotelServiceModificationParametersBase");
    }
    // Reached only by a value outside the enumeration. Having no default branch lets compilers
    // warn when a new kind is not handled.
    return {};
}

QString errorBase(OperationKind kind)
{
    // Modification has no error base of its own and shares the provider-authorized one, unlike in
    // parametersBase().
    return kind == OperationKind::Plain ? QStringLiteral("ErrorBase") : QStringLiteral("ProviderAuthorizedOperationErrorBase");
}

}  // namespace

QString namespaceOf(Ns ns)
{
    switch (ns) {
    case Ns::Service: return PegasServiceNs;
    case Ns::Shared: return PegasSharedNs;
    case Ns::Booking: return PegasBookingNs;
    case Ns::User: return PegasUserNs;
    case Ns::System: return PegasSystemNs;
    }
    return {};
}

MemberDecl field(const QString &notation)
{
    const QStringList parts = Names(notation);
    if (parts.size() != 2)
        badRow(QStringLiteral("'%1' is no field: a name and a type").arg(notation.trimmed()));
    const QString &wire = parts[0];
    QString type = parts[1];
    unsigned kind = Optional;
    // The question mark has to go before the bracket test: "[int]?" is first cut to "[int]", then
    // becomes ArrayOfint.
    if (type.endsWith(QLatin1Char('?'))) {
        kind |= Nillable;
        type.chop(1);
    }
    if (isSecret(wire))
        kind |= Secret;
    const QString name = identifier(wire);
    QString ext = name == wire ? QString() : wire;
    if (type.startsWith(QLatin1Char('[')) && type.endsWith(QLatin1Char(']'))) {
        const QString item = type.mid(1, type.size() - 2);
        // The item keeps its wire name, without identifier(), because unitTypes() looks items up
        // by XML name.
        type = QStringLiteral("ArrayOf") + item;
        // A renamed array field needs both entries: "Index [int]" gives [ExtName="Index",
        // ArrayItemName="int"].
        ext = QStringLiteral("[%1ArrayItemName=\"%2\"]")
                  .arg(ext.isEmpty() ? QString() : QStringLiteral("ExtName=\"%1\", ").arg(ext), item);
    } else if (type == QLatin1String("any")) {
        type = QStringLiteral("Variant");
    } else {
        type = identifier(type);
    }
    return {name, type, kind, ext};
}

std::vector<TypeDecl> contracts(std::initializer_list<TypeRow> rows)
{
    std::vector<TypeDecl> result;
    result.reserve(rows.size());
    for (const TypeRow &row : rows)
        result.push_back(contract(QString::fromLatin1(row.name), namespaceOf(row.ns),
                                  row.base ? QString::fromLatin1(row.base) : QString(), QString::fromLatin1(row.fields)));
    return result;
}

std::vector<TypeDecl> enumerations(std::initializer_list<EnumRow> rows)
{
    std::vector<TypeDecl> result;
    for (const EnumRow &row : rows) {
        std::vector<EnumValueDecl> values;
        for (const QString &value : Names(QString::fromLatin1(row.values))) {
            const QString name = identifier(value);
            // The wire name is stored only where it differs: "Dynamic" gives Dynamic_ with
            // Dynamic, other values an empty text.
            values.emplace_back(name, name == value ? QString() : value);
        }
        result.push_back(Enumeration(QString::fromLatin1(row.name), namespaceOf(row.ns), std::move(values)));
    }
    return result;
}

TypeDecl dateTimeOffset()
{
    // Built directly because field() would make both members optional.
    return Class("DateTimeOffset", PegasSystemNs, {{"DateTime", "dateTime"}, {"OffsetMinutes", "short"}})
        .withOptions(xoExactNamespaces);
}

std::vector<TypeDecl> resultBases(const QString &errorType, OperationKind kind, const QString &suffix)
{
    std::vector<TypeDecl> chain;
    const auto add = [&](const char *baseName, const QString &ns, const QString &fields) {
        // Copies the parent's name before push_back(), which may reallocate the chain.
        const QString parent = chain.empty() ? QStringLiteral("OperationResultBase") : chain.back().name;
        chain.push_back(contract(QString::fromLatin1(baseName) + QStringLiteral("Of") + errorType + suffix, ns, parent, fields));
    };
    add("OperationResultBase", PegasServiceNs, QStringLiteral("Error %1?").arg(errorType));
    // Modification passes through here as well, so the chain has one, two or four bases for the
    // three kinds.
    if (kind != OperationKind::Plain)
        add("ProviderAuthorizedOperationResultBase", PegasServiceNs, {});
    if (kind == OperationKind::Modification) {
        add("ProviderBookingModificationResultBase", PegasBookingNs, QStringLiteral("LastSavedBooking ProviderBooking?"));
        add("ProviderBookingHotelServiceModificationResultBase", PegasBookingNs,
            QStringLiteral("HotelServiceAdditionalInformation ProviderBookingHotelServiceAdditionalInformation?"));
    }
    return chain;
}

OperationMessages operationMessages(const std::vector<OperationRow> &rows, Ns messagesNs, const QString &suffix)
{
    const QString ns = namespaceOf(messagesNs);
    OperationMessages messages;
    for (const OperationRow &row : rows) {
        const QString stem = QString::fromLatin1(row.stem);
        messages.parameters.push_back(contract(stem + QStringLiteral("Parameters"), ns, parametersBase(row.kind),
                                               QString::fromLatin1(row.parameterFields)));
        // This error name must match the one declared below, since the first base's Error field
        // refers to it by name.
        const std::vector<TypeDecl> bases = resultBases(stem + QStringLiteral("Error"), row.kind, suffix);
        messages.resultBases.insert(messages.resultBases.end(), bases.begin(), bases.end());
        // The chain always has at least one base, so back() is valid; its last entry is the
        // result's direct parent.
        messages.results.push_back(
            contract(stem + QStringLiteral("Result"), ns, bases.back().name, QString::fromLatin1(row.resultFields)));
        messages.errors.push_back(
            contract(stem + QStringLiteral("Error"), ns, errorBase(row.kind), QString::fromLatin1(row.errorFields)));
    }
    return messages;
}

PortDecl port(const QString &name, const QString &guid, const std::vector<OperationRow> &rows, Ns messagesNs)
{
    const QString info = namespaceInfo(namespaceOf(messagesNs));
    std::vector<OperationDecl> operations;
    for (const OperationRow &row : rows) {
        const QString operation = QString::fromLatin1(row.operation);
        const QString stem = QString::fromLatin1(row.stem);
        operations.push_back(Op(operation, {{"parameters", stem + QStringLiteral("Parameters"), Nillable, info}},
                                stem + QStringLiteral("Result"))
                                 .returnName(operation + QStringLiteral("Result"), Optional | Nillable)
                                 .withResultInfo(info));
    }
    // %operationName% stays in the text as a placeholder for the action pattern; only the port's
    // name is filled in here.
    return Port(name, guid, PegasServiceNs, "utf-8")
        .withAction(SoapAction::pattern(PegasServiceNs + QLatin1Char('/') + name + QStringLiteral("/%operationName%")))
        .withOptions({addOption(ioDocument)})
        .withOperations(std::move(operations));
}

std::vector<TypeDecl> unitTypes(const std::vector<TypeDecl> &enums, const std::vector<TypeDecl> &classes)
{
    // The array types that the fields use, in order of first use; the serializer's own arrays
    // of simple values come with its simple types at the end.
    const auto itemOf = [&](const QString &xmlName) -> const TypeDecl * {
        // Classes are searched before enumerations, so a contract wins if both have the same XML
        // name.
        for (const auto *list : {&classes, &enums})
            for (const TypeDecl &type : *list)
                if (xmlNameOf(type) == xmlName)
                    return &type;
        return nullptr;
    };
    QStringList arrayNames;
    std::vector<TypeDecl> arrays;
    bool simpleArrays[2] = {false, false};  // ArrayOfint, ArrayOfguid
    for (const TypeDecl &type : classes) {
        for (const MemberDecl &member : type.members) {
            if (!member.type.startsWith(QLatin1String("ArrayOf")) || arrayNames.contains(member.type))
                continue;
            arrayNames << member.type;
            const QString item = member.type.mid(7);
            // Only these two simple item types are handled here. Another one, such as "[string]",
            // goes on to the lookup and throws unless the unit declares it.
            if (item == QLatin1String("int") || item == QLatin1String("guid")) {
                simpleArrays[item == QLatin1String("guid")] = true;
                continue;
            }
            const TypeDecl *itemType = itemOf(item);
            if (!itemType)
                badRow(QStringLiteral("%1.%2: the unit declares no type %3").arg(type.name, member.name, item));
            // The array takes the item's declared name, so an item with the XML name Package
            // refers to the class Package_.
            arrays.push_back(ArrayOf(member.type, itemType->name, itemType->ns));
        }
    }

    std::vector<TypeDecl> types = arrays;
    types.insert(types.end(), enums.begin(), enums.end());
    types.insert(types.end(), classes.begin(), classes.end());
    // Iterates over the classes passed in, not over the growing list, so element classes get no
    // twins themselves.
    for (const TypeDecl &type : classes)
        types.push_back(Class(xmlNameOf(type) + QStringLiteral("Element"), type.ns)
                            .derivesFrom(type.name)
                            .xml(xmlNameOf(type))
                            .withOptions(type.options));
    types.push_back(Alias("guid", "string", ns::Serialization));
    types.push_back(Alias("duration", "string", ns::Serialization));
    if (simpleArrays[0])
        types.push_back(ArrayOf("ArrayOfint", "int", ns::SerializationArrays));
    if (simpleArrays[1])
        types.push_back(ArrayOf("ArrayOfguid", "guid", ns::SerializationArrays));
    return types;
}

}  // namespace services::pegas
