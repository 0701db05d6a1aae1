/*
 * Declares the data contracts of a WCF service from three tables: contracts, arrays and
 * enumerations. dataContracts() walks them in that order and returns one flat list. elements()
 * reads the member notation for the contracts and also for the request and response messages built
 * in WSDLeLogo.cpp, so both follow the same rules on optional, nillable and secret members. Those
 * rules rest on isValueType(), which draws on the enumeration table, so a new enumeration row also
 * decides how members of that type are declared.
 */
#include "elogo/ELogoContracts.h"

#include "EInvoiceNamespaces.h"

#include "soap/SoapDeclRules.h"

#include <QSet>

namespace einvoice::elogo {

using namespace soap;

namespace {

// The CLR namespaces whose data-contract namespaces hold the contracts, and the diagnosis
// namespace, a plain name as the service writes it.
const QString WebService = ns::WcfDataContract(QStringLiteral("eFaturaWebService"));
// The tables below hold the addresses of these strings and dataContracts() reads through them, so
// they have to live as long as the program. CommonLib, CommonLib.Model and CommonLib.Helpers give
// separate namespaces, and a type moved from one to another changes its qualified XML name.
const QString CommonLib = ns::WcfDataContract(QStringLiteral("CommonLib"));
const QString CommonLibModel = ns::WcfDataContract(QStringLiteral("CommonLib.Model"));
const QString CommonLibHelpers = ns::WcfDataContract(QStringLiteral("CommonLib.Helpers"));
const QString CoreLibCommon = ns::WcfDataContract(QStringLiteral("eFaturaCoreLib.Common"));
const QString SharedApiModel = ns::WcfDataContract(QStringLiteral("eLogo.Core.SharedApi.Model"));
const QString Diagnostics = QStringLiteral("NAF.Diagnostics");

struct EnumRow {
    const char *name;
    // Address of a namespace constant; dataContracts() dereferences it, so it must not be null.
    const QString *ns;
    const char *values;  // in order; the first is an unset member's value
};

// Several share value names; each keeps its own values and order. "PROCESSSED" is the service's
// spelling, and AppRespStatus has no "SAVING".
const EnumRow enumerations[] = {
    {"EArchiveInvoiceStatusForRecon", &CommonLib, "SUCCESS FAULT QUEUE"},
    {"EArchiveDocumentTypes", &CoreLibCommon, "INVOICE REPORT"},
    {"InvoiceStatus", &CommonLibHelpers,
     "TEMP SAVING SAVEDATAERROR PUSHQUEUEERROR SUSPEND DELETED FAIL RAW PROCESSSED SIGNED ENVELOPED EXTRACTED UNRECEIVED "
     "RECEIVED ENVELOPING"},
    {"AppRespStatus", &CoreLibCommon,
     "TEMP SAVEDATAERROR PUSHQUEUEERROR SUSPEND DELETED FAIL RAW PROCESSSED SIGNED ENVELOPED EXTRACTED UNRECEIVED RECEIVED "
     "ENVELOPING"},
    {"DocumentDataType", &WebService, "UBL PDF"},
    {"GetDocumentType", &WebService, "EINVOICE EARCHIVE APPLICATIONRESPONSE"},
    {"InvoiceType", &CommonLib, "EINVOICE EARCHIVE"},
    {"InvoiceDateType", &CoreLibCommon, "byCREATED byISSUEDATE"},
    {"UserListType", &CommonLib, "GBLIST PKLIST LIST4760 LIST5015"},
    {"PostBoxDateType", &CoreLibCommon, "byCREATED byENVELOPEDATE byCURRENTDATE"},
    {"SendRecvType", &CommonLib, "SEND RECV"},
};

struct ArrayRow {
    const char *name;
    // Written out because it cannot be cut from the array's name: the item of ArrayOfDocument is
    // Document2, the type that has the elements, and not its empty derived type Document.
    const char *item;
    const QString *ns;
};

// Apart from ArrayOfstring, each array lies in the namespace of its item, so a contract and its
// array have to move together.
const ArrayRow arrays[] = {
    {"ArrayOfstring", "string", &ns::WcfSerializationArrays},
    {"ArrayOfDocument", "Document2", &WebService},
    {"ArrayOfGibUserType", "GibUserType2", &WebService},
    {"ArrayOfGibUserInfoType", "GibUserInfoType2", &WebService},
    {"ArrayOfMailStatusResult", "MailStatusResult2", &CommonLibModel},
    {"ArrayOfMailStatusDetail", "MailStatusDetail2", &CommonLibModel},
    {"ArrayOfDocumentStatusBatchType", "DocumentStatusBatchType2", &CommonLibModel},
    {"ArrayOfReconInvoiceType", "ReconInvoiceType2", &CommonLib},
    {"ArrayOfDiagnosticParameter", "DiagnosticParameter2", &Diagnostics},
    {"ArrayOfDiagnosticResult", "DiagnosticResult2", &Diagnostics},
};

struct ContractRow {
    const char *name;  // the type with the elements; its XML name is the name without the "2"
    const QString *ns;
    const char *elements;  // in the ordinal order of their wire names
    const char *xmlName = nullptr;  // where the XML name holds what an identifier cannot
};

// Ordinal order compares character codes, so capitals come before small letters: in
// base64BinaryData2, Value stands before contentType, since V is 86 and c is 99. A new element
// goes where that order puts it, not at the end.
const ContractRow contracts[] = {
    {"DocumentType2", &WebService, "binaryData base64BinaryData2, currentDate dateTime, fileName string, hash string"},
    {"ElementType2", &WebService,
     "binaryData base64BinaryData2, currentDate dateTime, envelopeId string, fileName string, gbLabel string, hash string, "
     "pkLabel string"},
    {"base64BinaryData2", &WebService, "Value base64Binary, contentType string"},
    {"Document2", &WebService, "docInfo ArrayOfstring, documentId string, documentJSon string, documentUuid string"},
    {"LoginType2", &WebService, "appStr string, passWord string, source string, userName string, version string"},
    {"eFaturaWebService_ResultType2", &WebService, "errorCode int, outputList ArrayOfstring, resultCode int, resultMsg string",
     "eFaturaWebService.ResultType"},
    {"DocumentStatusType2", &WebService,
     "code int, currentDate dateTime, description string, envelopeId string, isCancel boolean, status int, "
     "statusDetail ArrayOfstring"},
    {"DocumentStatusBatchType2", &CommonLibModel,
     "code int, currentDate dateTime?, description string, envelopeId string, isCancel boolean, status int, uuid string"},
    {"GibUserType2", &WebService,
     "DespatchAdvice int, DespatchAdviceGbList ArrayOfGibUserInfoType, DespatchAdvicePkList ArrayOfGibUserInfoType, "
     "Identifier string, Invoice int, InvoiceGbList ArrayOfGibUserInfoType, InvoicePkList ArrayOfGibUserInfoType"},
    {"GibUserInfoType2", &WebService,
     "Alias string, AliasRegisterTime dateTime?, FirstCreationTime dateTime?, Identifier string, Title string, Type_ string"},
    {"MailStatusResult2", &CommonLibModel, "MailStatusDetailList ArrayOfMailStatusDetail, Uuid string"},
    {"MailStatusDetail2", &CommonLibModel, "Description string, EMail string, Status int"},
    {"ReconInvoiceType2", &CommonLib,
     "Cancel boolean, InvoiceDate dateTime, InvoiceNumber string, InvoiceStatus EArchiveInvoiceStatusForRecon?, Uuid string"},
    {"ServiceVersionResult2", &SharedApiModel, "ApiVersion string, ReleaseVersion string"},
    {"DiagnosticParameter2", &Diagnostics, "results ArrayOfDiagnosticResult, state string"},
    {"DiagnosticResult2", &Diagnostics,
     "exception DiagnosticException2, must boolean, name_ string, parameters ArrayOfDiagnosticParameter, state string"},
    {"DiagnosticException2", &Diagnostics, "message_ string, stack ArrayOfstring"},
};

bool isValueType(const QString &type)
{
    // Filled on the first call with four built-in names and the eleven enumerations, fifteen in
    // all. Other names count as no value: string, base64Binary, the contracts and the arrays.
    static const QSet<QString> values = [] {
        QSet<QString> names{"int", "long", "boolean", "dateTime"};
        for (const EnumRow &row : enumerations)
            names.insert(QLatin1String(row.name));
        return names;
    }();
    return values.contains(type);
}

}  // namespace

std::vector<MemberDecl> elements(const char *notation)
{
    std::vector<MemberDecl> result = Members(QLatin1String(notation));
    for (MemberDecl &m : result) {
        // Replaces the kind the notation gave and keeps at most its Nillable flag, and that only
        // for a value type. So "code int" becomes Optional, "currentDate dateTime?" becomes
        // Optional and Nillable, and "hash string" becomes Optional and Nillable without a mark.
        m.kind = Optional | (isValueType(m.type) ? m.kind & Nillable : Nillable);
        // Has to follow the assignment above, which would wipe the flag out. The spelling is
        // exact: passWord stands in LoginType2, sessionID in requests and in the response of
        // Login.
        if (m.name == QLatin1String("sessionID") || m.name == QLatin1String("passWord"))
            m.kind |= Secret;
    }
    return result;
}

std::vector<TypeDecl> dataContracts()
{
    std::vector<TypeDecl> result;
    for (const ContractRow &row : contracts) {
        // One row gives two types, and an explicit XML name has to be set on both:
        // eFaturaWebService_ResultType2 and its derived type both go by
        // eFaturaWebService.ResultType. The other rows keep the name that SameXmlName gives the
        // pair.
        for (TypeDecl &type : Pair(Class(QLatin1String(row.name), *row.ns, elements(row.elements)), PairStyle::SameXmlName))
            result.push_back(row.xmlName ? type.xml(QLatin1String(row.xmlName)) : type);
    }
    for (const ArrayRow &row : arrays)
        result.push_back(ArrayOf(QLatin1String(row.name), QLatin1String(row.item), *row.ns));
    for (const EnumRow &row : enumerations)
        result.push_back(Enumeration(QLatin1String(row.name), *row.ns, ValueNames(QLatin1String(row.values))));
    return result;
}

}  // namespace einvoice::elogo
