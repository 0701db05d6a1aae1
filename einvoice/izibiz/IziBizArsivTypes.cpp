/*
 * Declares the record, enumeration and array types that the messages of the e-archive port are
 * made of, as plain data with no network work. The single exported function takes the e-invoice
 * client's declaration, reuses the types both services have in common, some of them with members
 * changed, and adds the types of the archive namespace. Types refer to one another by name in
 * strings, so a name used as a member type has to match a declaration in the list or a built-in
 * type. The small helpers at the top only shorten repetitive member lists. WSDLIziBizArsivDecl
 * puts the result behind its own message wrappers.
 */
#include "izibiz/IziBizArsivTypes.h"

#include "EInvoiceNamespaces.h"
#include "izibiz/WSDLIzibiz.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Elements numbered from 1 ("PAR_INDEX1" to "PAR_INDEX6"), each optional.
std::vector<MemberDecl> numbered(const char *prefix, int count, const char *type)
{
    // Starts empty, so a count of zero or less gives an empty list, which joined() then adds as
    // nothing.
    std::vector<MemberDecl> members;
    // The loop starts at 1 and includes count because the number becomes part of the element name.
    // With the prefix "DATE_INDEX" and count 3 it declares DATE_INDEX1, DATE_INDEX2 and
    // DATE_INDEX3; counting from 0 would declare DATE_INDEX0 and lose DATE_INDEX3. Each member
    // gets the same type.
    for (int i = 1; i <= count; ++i)
        members.emplace_back(QLatin1String(prefix) + QString::number(i), QLatin1String(type), Optional);
    // The members come back in ascending order, and GENERIC_CONTENT relies on that to place each
    // run as a block between its single members.
    return members;
}

// Puts several member lists end to end, in the order given. It is needed because a braced member
// list can hold single members but cannot take in the vector that numbered() returns.
// GENERIC_CONTENT uses it with five parts: 1 single member, runs of 6, 6 and 3, and 6 more single
// members, which makes 22.
std::vector<MemberDecl> joined(std::initializer_list<std::vector<MemberDecl>> parts)
{
    // Collects the parts by copying, since the elements of an initializer list are const and
    // cannot be moved from.
    std::vector<MemberDecl> members;
    // Each part goes in at the end, so the order of the arguments is the order of the members in
    // the declared class. Swapping two parts changes the class, not just the layout of the source.
    for (const auto &part : parts)
        members.insert(members.end(), part.begin(), part.end());
    // Names are not compared between parts, so two parts that declare the same member would both
    // stay in the list. The caller has to keep the prefixes and single names distinct.
    return members;
}

// A simple type of the entity namespace: its own name over a base type.
TypeDecl entitySimpleType(const char *name, const char *base)
{
    // Returns the alias by value, so a caller can go on chaining. CLIENT_TXN_ID2 does this: it is
    // a second type over string, used by REQUEST_RETURNType, and .xml("CLIENT_TXN_ID") gives it
    // the same XML name as the type CLIENT_TXN_ID that the session header uses. ERROR_CODE and
    // RETURN_CODE show the other base, Integer.
    return Alias(QLatin1String(name), QLatin1String(base), ns::I2iEntity);
}

}  // namespace

// Builds a new list on each call; WSDLIziBizArsivDecl calls it once, while its own static
// declaration is being initialized. CopyOf starts from an e-invoice type and applies the edits. In
// the session header ATTRIBUTES is dropped and appended again so that SIGN_STATUS stands ahead of
// it, and the replacements state the options anew, so SESSION_ID has to repeat Secret.
// REQUEST_ERRORType is written out in full because its second member is TXN_ID, where the
// e-invoice record has CLIENT_TXN_ID.
std::vector<TypeDecl> IziBizArsivContentTypes()
{
    // The e-invoice declaration is a function-local static, so the reference to it stays valid,
    // and asking for it here builds it if nothing has done so yet. Two spellings recur in the list
    // below. A member such as OVERRIDE_ gives its XML name, OVERRIDE, as the fourth value. An
    // enumeration written as pairs gives the identifier first and the text second, as in
    // KEBIR_DEFTERI and "KEBIR DEFTERI", because an identifier cannot hold a space; ValueNames
    // serves where both are the same.
    const QString &archive = ns::I2iArchive;
    const QString &entity = ns::I2iEntity;
    const ClientDecl &eInvoice = WSDLIzibizDecl();
    return Types({
        // The session header, the status and the error record: the e-invoice client's, with their
        // texts and codes typed by the named simple types, and the signing status in the header.
        CopyOf(DeclaredType(eInvoice, "REQUEST_HEADERType"), "REQUEST_HEADERType",
               {.drop = {"ATTRIBUTES"},
                .replace = {{"SESSION_ID", "SESSION_ID", Secret},
                            {"CLIENT_TXN_ID", "CLIENT_TXN_ID", Optional},
                            {"REASON", "REASON", Optional},
                            {"APPLICATION_NAME", "APPLICATION_NAME", Optional},
                            {"HOSTNAME", "HOSTNAME", Optional},
                            {"CHANNEL_NAME", "CHANNEL_NAME", Optional}},
                .append = {{"SIGN_STATUS", "SIGN_STATUS", Optional},
                           {"ATTRIBUTES", "Array_Of_ATTRIBUTESTYPE", Optional | Unbounded}}}),
        DeclaredType(eInvoice, "CHANGE_INFOType"),
        DeclaredType(eInvoice, "ATTRIBUTESTYPE"),
        CopyOf(DeclaredType(eInvoice, "REQUEST_RETURNType"), "REQUEST_RETURNType",
               {.replace = {{"CLIENT_TXN_ID", "CLIENT_TXN_ID2", Optional}, {"RETURN_CODE", "RETURN_CODE"}}}),
        Class("REQUEST_ERRORType", entity,
              {{"INTL_TXN_ID", "Int64"},
               {"TXN_ID", "TXN_ID", Optional},
               {"ERROR_CODE", "ERROR_CODE"},
               {"ERROR_SHORT_DES", "ERROR_SHORT_DES"},
               {"ERROR_LONG_DES", "ERROR_LONG_DES", Optional},
               {"STACKTRACE", "string", Optional},
               {"ERROR_ELEMENT_INDEX", "Integer", Optional}}),

        // Archive contents.
        Class("Elements", archive,
              {{"ElementType", "string"}, {"ElementCount", "Integer"}, {"ElementList", "Array_Of_base64Binary", Unbounded}}),
        Class("INVOICE_PROPERTIES", archive,
              {{"EARSIV_FLAG", "FLAG_VALUE"},
               {"EARSIV_PROPERTIES", "EARSIV_PROPERTIES"},
               {"PDF_PROPERTIES", "PDF_PROPERTIES", Optional},
               {"ARCHIVE_NOTE", "string", Optional},
               {"INVOICE_CONTENT", "base64Binary"}}),
        Class("EARSIV_PROPERTIES", archive,
              {{"EARSIV_TYPE", "EARSIV_TYPE_VALUE"},
               {"EARSIV_EMAIL_FLAG", "FLAG_VALUE", Optional},
               {"EARSIV_EMAIL", "Array_Of_string", Optional | Unbounded},
               {"SUB_STATUS", "SUB_STATUS_VALUE", Optional},
               {"ARCH_INVOICE_ID", "Integer", Optional},
               {"SERI", "string", Optional},
               {"EARCHIVE_TEST_FLAG", "FLAG_VALUE", Optional}}),
        Class("PDF_PROPERTIES", archive,
              {{"EARSIV_PDF_FLAG", "FLAG_VALUE", Optional},
               {"PDF_SIGNATURE_FLAG", "FLAG_VALUE", Optional},
               {"PDF_NAME", "string", Optional},
               {"EARCHIVE_PDF_XSLT_FILENAME", "string", Optional},
               {"PDF_CONTENT", "base64Binary", Optional},
               {"EARCHIVE_PDF_VISUALSIGN_FILE", "string", Optional}}),
        Class("GENERIC_CONTENT", archive,
              joined({{{"FILE_NAME", "string"}},
                      numbered("PAR_INDEX", 6, "string"),
                      numbered("FIX_PAR", 6, "string"),
                      numbered("DATE_INDEX", 3, "TXSDate"),
                      {{"ARCHIVE_TYPE", "string"},
                       {"FILE_TYPE", "string"},
                       {"DIRECTION", "string", Optional},
                       {"PARSE_FLAG", "string"},
                       {"OVERRIDE_", "string", Required, "OVERRIDE"},
                       {"CONTENT", "Array_Of_base64Binary", Unbounded}}})),
        Class("DOCUMENT", archive,
              {{"DONEM", "string"}, {"DOC_NAME", "string"}, {"DOC_TYPE", "DOC_TYPE"}, {"SUBE_NO", "string", Optional}}),
        Class("CancelEArsivInvoiceContent", archive,
              {{"UPLOAD_FLAG", "FLAG_VALUE", Optional},
               {"FATURA_UUID", "string"},
               {"FATURA_ID", "string", Optional},
               {"EARSIV_CANCEL_EMAIL", "string", Optional},
               {"IPTAL_TARIHI", "TXSDate", Optional},
               {"TOPLAM_TUTAR", "TXSDecimal", Optional},
               {"INVOICE_CONTENT", "base64Binary", Optional}}),
        Class("CancelEDefterContent", archive, {{"VKN", "string"}, {"DONEM", "string"}}),
        Class("REPORT", archive,
              {{"REPORT_NO", "string"}, {"REPORT_PERIOD", "string"}, {"REPORT_STATUS", "string"}, {"REPORT_SUB_STATUS", "string"}}),
        Class("REPORT_INVOICE", archive,
              {{"INVOICE_ID", "string"},
               {"UUID", "string"},
               {"STATUS", "string"},
               {"STATUS_DESC", "string"},
               {"INVOICE_DATE", "TXSDate"},
               {"CDATE", "TXSDateTime"},
               {"PAYABLE_AMOUNT", "Integer"},
               {"EMAIL_STATUS", "string", Optional},
               {"EMAIL_STATUS_DESC", "string", Optional}}),
        // The status headers (HEADER) and the paged archive headers (HEADER2) share the XML name
        // "HEADER"; HEADER registers first.
        Class("EARCHIVE_INVOICE", archive, {{"HEADER", "HEADER", Optional}}),
        Class("HEADER", archive,
              {{"INVOICE_ID", "string", Optional},
               {"PROFILE", "string", Optional},
               {"UUID", "string", Optional},
               {"INVOICE_DATE", "string", Optional},
               {"STATUS", "string", Optional},
               {"STATUS_DESC", "string", Optional},
               {"EMAIL_STATUS", "string", Optional},
               {"EMAIL_STATUS_DESC", "string", Optional},
               {"REPORT_ID", "Integer", Optional}}),
        Class("INVOICE", archive, {{"HEADER", "HEADER2", Optional}}),
        Class("HEADER2", archive,
              {{"INVOICE_ID", "string", Optional},
               {"UUID", "string", Optional},
               {"PROFILE_ID", "string", Optional},
               {"STATUS", "string", Optional},
               {"SUB_STATUS", "string", Optional},
               {"ISSUE_DATE", "string", Optional},
               {"CDATE", "string", Optional},
               {"SENDER", "string", Optional},
               {"RECEIVER", "string", Optional}})
            .xml("HEADER"),

        // Binary content and the signature parts of the service description.
        DeclaredType(eInvoice, "base64Binary"),
        DeclaredType(eInvoice, "hexBinary"),
        Class("IdentifierType", ns::XAdES132, {{"Text", "string", Text}, {"Qualifier", "QualifierType", Optional | Attribute}}),
        Class("EncapsulatedPKIDataType", ns::XAdES132,
              {{"Text", "TByteDynArray", Text}, {"Id", "string", Optional | Attribute}, {"Encoding", "string", Optional | Attribute}}),
        Class("EncapsulatedPKIData", ns::XAdES132).derivesFrom("EncapsulatedPKIDataType"),
        Class("SignatureValueType", ns::XmlSignature, {{"Text", "TByteDynArray", Text}, {"Id", "string", Optional | Attribute}}),
        Class("SignatureValue", ns::XmlSignature).derivesFrom("SignatureValueType"),

        entitySimpleType("SESSION_ID", "string"),
        entitySimpleType("CLIENT_TXN_ID", "string"),
        entitySimpleType("CLIENT_TXN_ID2", "string").xml("CLIENT_TXN_ID"),
        entitySimpleType("REASON", "string"),
        entitySimpleType("APPLICATION_NAME", "string"),
        entitySimpleType("HOSTNAME", "string"),
        entitySimpleType("CHANNEL_NAME", "string"),
        entitySimpleType("TXN_ID", "string"),
        entitySimpleType("ERROR_CODE", "Integer"),
        entitySimpleType("RETURN_CODE", "Integer"),
        entitySimpleType("ERROR_SHORT_DES", "string"),
        entitySimpleType("ERROR_LONG_DES", "string"),
        DeclaredType(eInvoice, "contentType"),

        Enumeration("SIGN_STATUS", entity,
                    ValueNames("SIGNED SIGN_BY_CLIENTCER_TIFICATE SIGN_BY_ENTEGRATOR_CERTIFICATE NOSIGN")),
        Enumeration("QualifierType", ns::XAdES132, ValueNames("OIDAsURI OIDAsURN")),
        Enumeration("DOC_TYPE", archive,
                    {{"KEBIR_DEFTERI", "KEBIR DEFTERI"},
                     {"YEVMIYE_DEFTERI", "YEVMIYE DEFTERI"},
                     {"KEBIR_BERATI", "KEBIR BERATI"},
                     {"YEVMIYE_BERATI", "YEVMIYE BERATI"}}),
        Enumeration("SUB_STATUS_VALUE", archive, ValueNames("NEW DRAFT")),
        Enumeration("EARSIV_TYPE_VALUE", archive, ValueNames("INTERNET NORMAL")),
        Enumeration("FLAG_VALUE", archive, ValueNames("Y N")),

        ArrayOf("Array_Of_base64Binary", "base64Binary", ns::XmlMime),
        DeclaredType(eInvoice, "Array_Of_string"),
        DeclaredType(eInvoice, "Array_Of_ATTRIBUTESTYPE"),
        ArrayOf("Array_Of_DOCUMENT", "DOCUMENT", archive),
        ArrayOf("Array_Of_GENERIC_CONTENT", "GENERIC_CONTENT", archive),
        ArrayOf("Array_Of_CancelEArsivInvoiceContent", "CancelEArsivInvoiceContent", archive),
        ArrayOf("Array_Of_CancelEDefterContent", "CancelEDefterContent", archive),
        ArrayOf("Array_Of_REPORT", "REPORT", archive),
        ArrayOf("Array_Of_REPORT_INVOICE", "REPORT_INVOICE", archive),
        ArrayOf("Array_Of_EARCHIVE_INVOICE", "EARCHIVE_INVOICE", archive),
        ArrayOf("Array_Of_INVOICE", "INVOICE", archive),
        // The two lists written wrapped, one element holding an item element per item.
        ArrayOf("ArchiveInvoiceWriteContent", "Elements", archive),
        ArrayOf("ArchiveInvoiceExtendedContent", "INVOICE_PROPERTIES", archive),
    });
}

}  // namespace einvoice
