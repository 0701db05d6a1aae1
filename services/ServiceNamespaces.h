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

// The data-contract serializer's own namespaces: its simple types (guid, duration) and its arrays
// of simple values (ArrayOfint, ArrayOfguid).
inline const QString Serialization = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/");
inline const QString SerializationArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");

}  // namespace services::ns
