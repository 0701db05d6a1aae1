#pragma once

#include "soap/SoapDecl.h"
#include "soap/SoapSchema.h"

#include <QStringList>

#include <algorithm>

// Checks the i2i family's units need beside the proof kit: they share many type names, so a row
// a unit forgot would quietly use another unit's type of that name.
namespace i2i {

// Type names that resolve to another unit's type instead of one of this unit's own or a built-in type.
inline QStringList namesResolvedElsewhere(const soap::ClientDecl &decl, const soap::SoapClient &client)
{
    QStringList result;
    const auto check = [&](const QString &where, const QString &name) {
        const soap::TypeInfo *type = client.findType(name);
        if (type && type->client != &client && type->client != &client.registry().builtins())
            result << QStringLiteral("%1: %2 of %3").arg(where, name, type->client->unit());
    };
    for (const soap::TypeDecl &type : decl.types) {
        if (!type.base.isEmpty())
            check(type.name, type.base);
        for (const soap::MemberDecl &m : type.members)
            check(type.name + QLatin1Char('.') + m.name, m.type);
    }
    for (const soap::OperationDecl &op : decl.ports.front().operations) {
        check(op.name, op.params.front().type);
        check(op.name, op.result);
    }
    return result;
}

// The document/literal wrapper types: those whose constructor sets xoLiteralParam.
inline int literalWrappers(const soap::ClientDecl &decl)
{
    return int(std::count_if(decl.types.begin(), decl.types.end(),
                             [](const soap::TypeDecl &type) { return type.ctorOptions & soap::xoLiteralParam; }));
}

}  // namespace i2i
