#include "turkbelge/TurkBelgeArsivTypes.h"

#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"
#include "turkbelge/WSDLTurkBelge.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Izibiz's e-archive type of the same name with changes.
TypeDecl changed(const char *name, const MemberChanges &changes)
{
    return CopyOf(DeclaredType(WSDLIziBizArsivDecl(), QLatin1String(name)), QLatin1String(name), changes);
}

std::vector<TypeDecl> same(const char *names)
{
    return DeclaredTypes(WSDLIziBizArsivDecl(), QLatin1String(names));
}

// Enumeration values whose wire form has a blank where the name has an underscore.
std::vector<EnumValueDecl> blankSeparated(const char *names)
{
    std::vector<EnumValueDecl> values;
    for (const QString &name : Names(QLatin1String(names)))
        values.emplace_back(name, QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')));
    return values;
}

}  // namespace

std::vector<TypeDecl> TurkBelgeArsivContentTypes()
{
    const QString &archive = ns::I2iArchive;
    return Types({
        // The session header is TurkBelge's e-invoice header (plain texts, an API key, no signing
        // status); the status and error records are the e-invoice client's, so the error record
        // has CLIENT_TXN_ID where Izibiz's e-archive record has TXN_ID.
        DeclaredType(WSDLTurkBelgeDecl(), "REQUEST_HEADERType"),
        same("CHANGE_INFOType ATTRIBUTESTYPE"),
        DeclaredTypes(WSDLIzibizDecl(), "REQUEST_RETURNType REQUEST_ERRORType"),

        // Archive contents.
        same("Elements INVOICE_PROPERTIES"),
        changed("EARSIV_PROPERTIES",
                {.append = {{"EARSIV_SMS_FLAG", "string", Optional},
                            {"SMS_PHONE_NUMBER", "string", Optional},
                            {"VALIDATION_FLAG", "FLAG_VALUE", Optional},
                            {"XSLT_NAME", "string", Optional}}}),
        same("PDF_PROPERTIES"),
        changed("GENERIC_CONTENT", {.insert = {{"ARCHIVE_TYPE", {"ARCHIVE_SUB_TYPE", "string", Optional}}}}),
        same("DOCUMENT"),
        changed("CancelEArsivInvoiceContent",
                {.append = {{"IPTAL_NOTU", "string", Optional}},
                 .insert = {{"EARSIV_CANCEL_EMAIL", {"DELETE_FLAG", "string", Optional}}}}),
        same("CancelEDefterContent REPORT REPORT_INVOICE"),

        // Three headers share the XML name "HEADER" and register in this order: the paged archive
        // header under INVOICE (Izibiz's HEADER2), the status header under EARCHIVE_INVOICE
        // (Izibiz's HEADER, with the web key), and the header of a listed invoice.
        changed("INVOICE", {.replace = {{"HEADER", "HEADER", Optional}}}),
        CopyOf(DeclaredType(WSDLIziBizArsivDecl(), "HEADER2"), "HEADER"),
        changed("EARCHIVE_INVOICE", {.replace = {{"HEADER", "HEADER2", Optional}}}),
        CopyOf(DeclaredType(WSDLIziBizArsivDecl(), "HEADER"), "HEADER2", {.append = {{"WEB_KEY", "string", Optional}}})
            .xml("HEADER"),
        Class("EARCHIVEINV", archive, {{"HEADER", "HEADER3", Optional}, {"CONTENT", "base64Binary", Optional}}),
        Class("HEADER3", archive,
              {{"INVOICE_ID", "string", Optional},
               {"UUID", "string", Optional},
               {"SENDER_NAME", "string", Optional},
               {"SENDER_IDENTIFIER", "string", Optional},
               {"CUSTOMER_NAME", "string", Optional},
               {"CUSTOMER_IDENTIFIER", "string", Optional},
               {"PROFILE_ID", "string", Optional},
               {"INVOICE_TYPE", "string", Optional},
               {"EARCHIVE_TYPE", "string", Optional},
               {"SENDING_TYPE", "string", Optional},
               {"STATUS", "string", Optional},
               {"STATUS_CODE", "string", Optional},
               {"ISSUE_DATE", "string", Optional},
               {"PAYABLE_AMOUNT", "string", Optional},
               {"TAXABLE_AMOUNT", "string", Optional},
               {"CURRENCY_CODE", "string", Optional},
               {"REPORTED", "string", Optional}})
            .xml("HEADER"),
        // A mark on listed e-archive invoices, and the e-ledger parts of a period.
        Class("MARK", archive, {{"value", "string", Optional | Attribute}, {"EARCHIVE_INVOICE", "Array_Of_EARCHIVEINV", Unbounded}}),
        Class("ELEDGER", archive,
              {{"PART_NO", "string", Optional},
               {"IDENTIFIER", "string", Optional},
               {"PERIOD", "string", Optional},
               {"GIB_ARCHIVE_CONSENT", "string", Optional},
               {"GIB_ARCHIVE_CONSENT_DATE", "TXSDate", Optional},
               {"GIB_ARCHIVE_STATUS", "Integer", Optional},
               {"GIB_ARCHIVE_STATUS_DESC", "string", Optional},
               {"ELEDGER_DETAIL", "Array_Of_ELEDGER_DETAIL", Optional | Unbounded}}),
        Class("ELEDGER_DETAIL", archive,
              {{"UNIQUE_ID", "string", Optional},
               {"TYPE_", "string", Optional, "TYPE"},
               {"GIB_ARCHIVE_DATE", "TXSDate", Optional},
               {"GIB_ARCHIVE_STATUS_DESC", "string", Optional}}),

        // Binary content, the signature parts and the one simple type.
        same("base64Binary hexBinary IdentifierType EncapsulatedPKIDataType EncapsulatedPKIData SignatureValueType "
             "SignatureValue contentType"),

        same("QualifierType"),
        Enumeration("DOC_TYPE", archive,
                    blankSeparated("KEBIR_DEFTERI YEVMIYE_DEFTERI KEBIR_BERATI YEVMIYE_BERATI GIB_KEBIR_BERATI GIB_YEVMIYE_BERATI "
                                   "DEFTER_RAPORU")),
        same("SUB_STATUS_VALUE EARSIV_TYPE_VALUE FLAG_VALUE"),

        same("Array_Of_base64Binary Array_Of_string Array_Of_ATTRIBUTESTYPE Array_Of_DOCUMENT Array_Of_GENERIC_CONTENT "
             "Array_Of_CancelEArsivInvoiceContent Array_Of_CancelEDefterContent Array_Of_REPORT Array_Of_REPORT_INVOICE "
             "Array_Of_EARCHIVE_INVOICE Array_Of_INVOICE ArchiveInvoiceWriteContent ArchiveInvoiceExtendedContent"),
        ArrayOf("Array_Of_EARCHIVEINV", "EARCHIVEINV", archive),
        ArrayOf("Array_Of_ELEDGER", "ELEDGER", archive),
        ArrayOf("Array_Of_ELEDGER_DETAIL", "ELEDGER_DETAIL", archive),
    });
}

}  // namespace einvoice
