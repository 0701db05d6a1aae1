/*
 * Builds the type declarations for request and response messages, so that callers list only the
 * members particular to an operation. Each builder names a class with a closing "2" and hands it
 * to Pair in the literal style. The archive builders also fix the namespace and add the shared
 * header or result members.
 */
#include "izibiz/I2iMessages.h"

#include "EInvoiceNamespaces.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

QString I2iItemName(const char *name)
{
    return QStringLiteral("[ArrayItemName=\"%1\"]").arg(QLatin1String(name));
}

std::vector<TypeDecl> I2iRequestPair(const QString &ns, const QString &operation, std::vector<MemberDecl> members)
{
    return Pair(Class(operation + QStringLiteral("Request2"), ns, std::move(members)).derivesFrom(QStringLiteral("REQUEST")),
                PairStyle::Literal);
}

std::vector<TypeDecl> I2iResponsePair(const QString &ns, const QString &operation, std::vector<MemberDecl> members)
{
    return Pair(Class(operation + QStringLiteral("Response2"), ns, std::move(members)), PairStyle::Literal);
}

std::vector<TypeDecl> I2iArchiveRequestPair(const QString &element, std::vector<MemberDecl> members)
{
    // The header goes in front of the caller's members, so it is declared first even when the list
    // is empty.
    members.insert(members.begin(), MemberDecl(QStringLiteral("REQUEST_HEADER"), QStringLiteral("REQUEST_HEADERType")));
    return Pair(Class(element + QLatin1Char('2'), ns::I2iArchive, std::move(members)), PairStyle::Literal);
}

std::vector<TypeDecl> I2iArchiveResponsePair(const QString &element, std::vector<MemberDecl> members)
{
    // These two follow the caller's members, in this order.
    members.emplace_back(QStringLiteral("REQUEST_RETURN"), QStringLiteral("REQUEST_RETURNType"), Optional);
    members.emplace_back(QStringLiteral("ERROR_TYPE"), QStringLiteral("REQUEST_ERRORType"), Optional);
    return Pair(Class(element + QLatin1Char('2'), ns::I2iArchive, std::move(members)), PairStyle::Literal);
}

}  // namespace einvoice
