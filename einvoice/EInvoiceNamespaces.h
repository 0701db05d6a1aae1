#pragma once

#include <QString>

// Namespaces shared by several e-invoice clients. The standard ones are the protocols' own;
// those that belong to a service's host are placeholders until the integrator's published
// service description gives the real value.
namespace einvoice::ns {

// The namespace of .NET-hosted services that set none of their own.
inline const QString DotNetDefault = QStringLiteral("http://tempuri.org/");
// Microsoft's WSDL types (the guid type).
inline const QString MicrosoftWsdlTypes = QStringLiteral("http://microsoft.com/wsdl/types/");
// W3C xmlmime (2005/05): base64Binary with its contentType attribute.
inline const QString XmlMime = QStringLiteral("http://www.w3.org/2005/05/xmlmime");
// WCF: the data-contract namespace of a CLR namespace, and the serializer's arrays of simple values.
inline QString WcfDataContract(const QString &clrNamespace)
{
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + clrNamespace;
}
inline const QString WcfSerializationArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
// The tax authority's e-invoice namespace (path /vedop3/eFatura).
inline const QString TaxEInvoice = QStringLiteral("http://tax-authority.example.com/vedop3/eFatura");

// The i2i schema family (the Izibiz, TurkBelge and EDM services): the port, operation and
// invoice model namespace; the archive port's; the request frame, status and error records;
// change information, attributes and amounts. The host is the service's, a placeholder here.
inline const QString I2iWsdl = QStringLiteral("http://i2i.example.com/ei/wsdl");
inline const QString I2iArchive = QStringLiteral("http://i2i.example.com/ei/wsdl/archive");
inline const QString I2iEntity = QStringLiteral("http://i2i.example.com/ei/entity");
inline const QString I2iCommon = QStringLiteral("http://i2i.example.com/ei/common");
// XML Signature and XAdES 1.3.2, whose signature parts the i2i archive types carry.
inline const QString XmlSignature = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
inline const QString XAdES132 = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");

// WS-Security 1.0: the secext and utility namespaces, and the UsernameToken profile's plain-text
// password type.
inline const QString WsSecurityExt =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
inline const QString WsSecurityUtility =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
inline const QString PasswordTextType =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");
// WS-Addressing 1.0 (2005/08).
inline const QString WsAddressing = QStringLiteral("http://www.w3.org/2005/08/addressing");

// The published document-type part that both standards bodies put in their schema URNs.
inline const QString StandardDocumentPart = QStringLiteral("spec") + QStringLiteral("ification");
// The UBL 2.1 invoice model: the invoice document, its component libraries and data types.
inline const QString UblSchemaRoot = QStringLiteral("urn:oasis:names:") + StandardDocumentPart + QStringLiteral(":ubl:schema:xsd:");
inline const QString UblInvoice = UblSchemaRoot + QStringLiteral("Invoice-2");
inline const QString UblBasic = UblSchemaRoot + QStringLiteral("CommonBasicComponents-2");
inline const QString UblAggregate = UblSchemaRoot + QStringLiteral("CommonAggregateComponents-2");
inline const QString UblExtension = UblSchemaRoot + QStringLiteral("CommonExtensionComponents-2");
inline const QString UblDataTypes = UblSchemaRoot + QStringLiteral("UnqualifiedDataTypes-2");
inline const QString UblSignatureBasic = UblSchemaRoot + QStringLiteral("SignatureBasicComponents-2");
// UN/CEFACT core component types.
inline const QString CoreComponentTypes =
    QStringLiteral("urn:un:unece:uncefact:data:") + StandardDocumentPart + QStringLiteral(":CoreComponentTypeSchemaModule:2");
// UN/CEFACT unqualified data types, and the currency code list (ISO 4217) that types currencyID.
inline const QString UneceUnqualifiedDataTypes =
    QStringLiteral("urn:un:unece:uncefact:data:") + StandardDocumentPart + QStringLiteral(":UnqualifiedDataTypesSchemaModule:2");
inline const QString UneceCurrencyCodes =
    QStringLiteral("urn:un:unece:uncefact:codelist:") + StandardDocumentPart + QStringLiteral(":54217:2001");
// eDoksis's invoice namespace: its port, messages and invoice model (the service's host, a
// placeholder here; written without a trailing slash).
inline const QString EDoksisInvoice = QStringLiteral("http://edoksis.example.com/FaturaService");
// The tax authority's e-archive namespace (its withholding codes).
inline const QString TaxEArchive = QStringLiteral("http://tax-authority.example.com/earsiv");

}  // namespace einvoice::ns
