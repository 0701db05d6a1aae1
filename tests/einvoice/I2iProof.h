#pragma once

#include "SoapProofKit.h"

#include "soap/SoapDecl.h"
#include "soap/SoapSchema.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
        for (const soap::ParamDecl &param : op.params)
            check(op.name + QLatin1Char('.') + param.name, param.type);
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

// One unit's proof: its census and every-type round trip (the proof kit), its count of literal
// wrappers, and every type name it uses resolved within itself.
struct UnitProof {
    const soap::ClientDecl &(*decl)();
    const soap::SoapClient &(*client)();
    UnitCensus expected;
    int wrappers;
};

inline void proveUnits(const std::vector<UnitProof> &units)
{
    for (const UnitProof &unit : units) {
        proveUnit(unit.decl(), unit.client(), unit.expected);
        EXPECT_EQ(literalWrappers(unit.decl()), unit.wrappers) << unit.decl().unit.toStdString();
        const QStringList foreign = namesResolvedElsewhere(unit.decl(), unit.client());
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
    }
}

// Types of one unit that share an XML name in a namespace: a lookup by the name finds `first`, of
// this unit, and each twin is written under the name.
struct TwinRow {
    const soap::SoapClient &client;
    QString ns;
    QString xmlName;
    QString first;
    QStringList twins;
};

inline void expectTwinLookups(const std::vector<TwinRow> &rows)
{
    for (const TwinRow &row : rows) {
        SCOPED_TRACE(row.client.unit().toStdString() + " " + row.xmlName.toStdString());
        const soap::TypeInfo *found = row.client.typeForXmlName(row.ns, row.xmlName);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, row.first);
        EXPECT_EQ(found->client, &row.client) << "another unit's type of the same name answered";
        for (const QString &twin : row.twins) {
            const soap::TypeRegistration reg = row.client.registrationOf(row.client.type(twin));
            EXPECT_EQ(reg.ns, row.ns) << twin.toStdString();
            EXPECT_EQ(reg.wireName(), row.xmlName) << twin.toStdString();
        }
    }
}

}  // namespace i2i
