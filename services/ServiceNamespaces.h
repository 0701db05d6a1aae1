#pragma once

#include <QString>

// Namespaces that several service clients share.
namespace services::ns {

// The namespace of ASP.NET and WCF services that set none of their own.
inline const QString DotNetDefault = QStringLiteral("http://tempuri.org/");

// The data-contract namespace WCF gives the types of a CLR namespace.
inline QString dataContract(const QString &clrNamespace)
{
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + clrNamespace;
}

}  // namespace services::ns
