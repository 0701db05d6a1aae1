/*
 * Builds the declaration pieces that both units assemble: header types, XML-returning operations
 * and ports derived from an operation list. A unit passes one list to its SOAP port, to httpPort
 * and to xmlResultNames, so the three stay in step.
 */
#include "odeon/OdeonDeclarations.h"

#include "soap/SoapDeclRules.h"

namespace services::odeon {

using namespace soap;

std::vector<TypeDecl> authHeaderPair()
{
    return Pair(Class("AuthHeader2", OdeonNs, {{"username", "string", Optional}, {"password", "string", Optional | Secret}})
                    .derivesFrom("TSOAPHeader"));
}

HeaderDecl authHeader()
{
    return {"AuthHeader", "AuthHeader", OdeonNs};
}

OperationDecl xmlOperation(const char *name, std::vector<ParamDecl> params)
{
    return Op(name, std::move(params), "TXMLData").returnName(QString::fromLatin1(name) + QStringLiteral("Result"), Optional);
}

std::vector<TypeDecl> xmlResultNames(const std::vector<OperationDecl> &operations)
{
    // Operations with another result type, such as a string, are skipped; Hotels yields
    // HotelsResult, the name xmlOperation gave it.
    std::vector<TypeDecl> result;
    for (const OperationDecl &op : operations)
        if (op.result == QLatin1String("TXMLData"))
            result.push_back(RegisterAgain("TXMLData", OdeonNs, op.name + QStringLiteral("Result")));
    return result;
}

PortDecl httpPort(const QString &name, const QString &guid, const std::vector<OperationDecl> &operations,
                  const QStringList &booleanResults)
{
    std::vector<OperationDecl> plain;
    for (const OperationDecl &op : operations) {
        std::vector<ParamDecl> params;
        for (const ParamDecl &p : op.params)
            params.emplace_back(p.name, QStringLiteral("string"));
        // The name must match exactly, case included; a listed name that matches no operation has
        // no effect.
        plain.push_back(Op(op.name, std::move(params), booleanResults.contains(op.name) ? "boolean_" : "Variant"));
    }
    return Port(name, guid, OdeonNs, "utf-8").withAction(SoapAction::pattern({})).withOperations(std::move(plain));
}

}  // namespace services::odeon
