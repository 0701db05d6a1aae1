/*
 * Declares the invoice synchronisation port with its operations, enumerations and records, and
 * returns the client registered for it. Two small helpers keep the repeated shapes in one place:
 * one for an operation and its result, one for a text member that may be absent. The operations
 * that create an invoice take a ServiceRequest, which holds its lines through ArrayOfInvoiceLine,
 * and the listed operations all answer with a ServiceResponse. Types are linked by their names as
 * text, so the compiler doesn't notice a misspelt one.
 */
#include "invoicesync/WsLorvuOtel.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;

namespace {

// Fixes what the operations share: the ServiceResponse type and an optional result element named
// after the operation, so CancelInvoice answers in CancelInvoiceResult. An operation with another
// result type can't use this helper.
OperationDecl operation(const char *name, std::vector<ParamDecl> params)
{
    return Op(name, std::move(params), "ServiceResponse").returnName(QString::fromLatin1(name) + QStringLiteral("Result"), Optional);
}

// For text the service may leave out; numbers, dates and enumerations in the records below are
// declared without Optional and so are required.
MemberDecl optionalText(const char *name)
{
    return {name, "string", Optional};
}

}  // namespace

const ClientDecl &WsLorvuOtelDecl()
{
    // Hides the namespace services::ns as a plain name in this function. It stands before decl
    // because decl's initialiser reads it.
    static const QString ns = InvoiceSyncNs;
    // The shared namespace already ends in a slash, so the action pattern appends the operation
    // name directly. Password entries carry Secret both as parameters and in BUsers2, and a new
    // one needs the mark too. Message_ and Name_ differ from the service's names, which their
    // fourth value supplies.
    static const ClientDecl decl{
        .unit = "WsLorvuOtel",
        .ports = {Port("SyncServiceSoap", "{9F62F4A1-F4A9-4873-BBC7-ACE61E5D9CEB}", ns, "utf-8")
                      .withAction(SoapAction::pattern(ns + "%operationName%"))
                      .withOptions({addOption(ioDocument)})
                      .withOperations({
                          operation("CreateOperation", {{"req", "ServiceRequest"},
                                                        {"_company", "string"},
                                                        {"_user", "string"},
                                                        {"_pass", "string", Secret}}),
                          operation("CreateOperation2", {{"req", "ServiceRequest"}, {"_company", "string"}}),
                          operation("CancelInvoice", {{"InvoiceId", "string"},
                                                      {"_company", "string"},
                                                      {"_user", "string"},
                                                      {"_pass", "string", Secret}}),
                      })
                      .withHeaders({{"BUsers", "BUsers", ns}})},
        .types = Types({
            Enumeration("TaxItemGroups", ns,
                        ValueNames("Bos Kdv0Restoran Kdv1Restoran Kdv8Restoran Kdv18Restoran Kdv0Konaklama Kdv1Konaklama "
                                   "Kdv8Konaklama Kdv18Konaklama Kdv0Mutfakmalzeme Kdv1Mutfakmalzeme Kdv8Mutfakmalzeme "
                                   "Kdv18Mutfakmalzeme")),
            Enumeration("EmplTypes", ns, ValueNames("Bos Kisi Organizasyon")),
            Enumeration("invoiceTypes", ns, ValueNames("Bos Alis Satis")),
            Pair(Class("BUsers2", ns, {optionalText("Username"), {"Password", "string", Optional | Secret}})
                     .derivesFrom("TSOAPHeader")),
            Class("ServiceResponse", ns, {{"status", "Boolean"}, {"Message_", "string", Optional, "Message"}}),
            Enumeration("CurrencyCode", ns, ValueNames("TL USD EUR")),
            ArrayOf("ArrayOfInvoiceLine", "InvoiceLine", ns),
            Enumeration("PaymentTypes", ns, ValueNames("Bos Nakit Vadeli")),
            Class("InvoiceLine", ns, {{"TaxItemGroup", "TaxItemGroups"}, {"LineAmount", "Double"}}),
            Class("ServiceRequest", ns,
                  {optionalText("invoiceId"),
                   {"invoiceType", "invoiceTypes"},
                   optionalText("EmplTaxNum"),
                   {"EmplType", "EmplTypes"},
                   {"Name_", "string", Optional, "Name"},
                   optionalText("FirstName"),
                   optionalText("LastName"),
                   optionalText("MiddleName"),
                   optionalText("TaxOfficeName"),
                   optionalText("City"),
                   optionalText("Street"),
                   optionalText("CountryRegionId"),
                   optionalText("County"),
                   optionalText("Phone"),
                   optionalText("Email"),
                   {"ShippingDateRequested", "TXSDateTime"},
                   {"invoiceDate", "TXSDateTime"},
                   {"Payment", "PaymentTypes"},
                   {"CashApprovaAmount", "Double"},
                   {"CreditCardApprovalAmount", "Double"},
                   {"invoiceLine", "ArrayOfInvoiceLine", Optional, "[ArrayItemName=\"InvoiceLine\"]"},
                   {"CurrencyCode", "CurrencyCode"}}),
        }),
    };
    return decl;
}

// The first call may register the other listed units as well, not just this one.
const SoapClient &WsLorvuOtel()
{
    return registeredServiceClient(WsLorvuOtelDecl());
}

}  // namespace services
