/*
 * Expands one table of operations into the whole declaration of a SOAP client. expand() walks the
 * table once and makes from each row a request type, a response type, an operation that joins the
 * two, and an entry in the list of SOAP actions. WSDLeLogoDecl() adds the data contracts from
 * ELogoContracts.cpp, packs everything into a ClientDecl on its first call and keeps it for
 * WSDLeLogo() to pass on. The order of the rows counts, so expand() checks it and throws when it
 * is broken.
 */
#include "elogo/WSDLeLogo.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "elogo/ELogoContracts.h"

#include "soap/SoapDeclRules.h"

#include <stdexcept>

namespace einvoice {

using namespace soap;

namespace {

// A namespace, despite the name: the messages are declared in it and each SOAP action begins with
// it.
const QString &port = ns::DotNetDefault;

// The service contract an operation belongs to, which names it in its SOAP action.
enum class Contract { CommonEndpoints, PostBoxService };

// One operation: its place in the port, its contract, and the elements of its request and of its
// response (notation of elogo::elements). The request type is named after the operation, the
// response type after the operation with "Response".
struct OperationRow {
    // Counts from 1 without gaps; it serves only the order check in expand().
    int number;
    Contract contract;
    const char *operation;
    // In wire order, which is not alphabetical here: sessionID comes first in some rows and last
    // in others. An empty string, as for Ping, gives a request type without elements.
    const char *request;
    // The call's result and its output values stand side by side: Login returns LoginResult and
    // sessionID. Not each row has a Result element; getDocumentStatus starts with respStatus, and
    // Logout has no elements at all.
    const char *response;
};

constexpr Contract Common = Contract::CommonEndpoints;
constexpr Contract PostBox = Contract::PostBoxService;

// A row put in the middle means renumbering the rows after it. Upper and lower case count in the
// operation names: getDocumentStatus is number 33, GetDocumentStatus number 49, and their elements
// differ. A type named in an element has to be a built-in schema type or one that
// elogo::dataContracts() declares.
const OperationRow operations[] = {
    {1, Common, "GetVersions", "", "GetVersionsResult ServiceVersionResult2"},
    {2, Common, "GetDiagnosisResult", "", "GetDiagnosisResultResult DiagnosticParameter2"},
    {3, PostBox, "Ping", "", "PingResult string"},
    {4, PostBox, "ALive", "key string", "ALiveResult string"},
    {5, PostBox, "Login", "login LoginType2", "LoginResult boolean, sessionID string"},
    {6, PostBox, "Logout", "sessionID string", ""},
    {7, PostBox, "sendEnvelope", "envelope DocumentType2, sessionID string", "sendEnvelopeResult boolean"},
    {8, PostBox, "sendInvoice", "invoice DocumentType2, alias string, sessionID string", "sendInvoiceResult boolean"},
    {9, PostBox, "sendApplicationResponse", "appResp DocumentType2, alias string, sessionID string",
     "sendApplicationResponseResult boolean"},
    {10, PostBox, "sendEnvelopeEx", "envelope DocumentType2, sessionID string", "sendEnvelopeExResult long"},
    {11, PostBox, "sendInvoiceEx", "invoice DocumentType2, alias string, sessionID string", "sendInvoiceExResult long"},
    {12, PostBox, "sendSignedInvoice", "invoice DocumentType2, alias string, sessionID string", "sendSignedInvoiceResult long"},
    {13, PostBox, "sendApplicationResponseEx", "appResp DocumentType2, alias string, sessionID string",
     "sendApplicationResponseExResult long"},
    {14, PostBox, "sendEArchiveDocument",
     "document DocumentType2, docType EArchiveDocumentTypes, isSigned boolean, sessionID string, xsltUuid string",
     "sendEArchiveDocumentResult long"},
    {15, PostBox, "receiveDocument", "sessionID string", "receiveDocumentResult boolean, document DocumentType2"},
    {16, PostBox, "receiveDone", "fileID string, sessionID string", "receiveDoneResult long"},
    {17, PostBox, "receiveInvoice", "sessionID string", "receiveInvoiceResult boolean, document ElementType2"},
    {18, PostBox, "receiveInvoiceDone", "uuid string, sessionID string", "receiveInvoiceDoneResult int"},
    {19, PostBox, "receiveApplicationResponse", "sessionID string",
     "receiveApplicationResponseResult boolean, document ElementType2"},
    {20, PostBox, "receiveApplicationResponseDone", "uuid string, sessionID string",
     "receiveApplicationResponseDoneResult int"},
    {21, PostBox, "getApplicationResponse", "envelopeID string, sessionID string",
     "getApplicationResponseResult boolean, document DocumentType2"},
    {22, PostBox, "getInvoiceStatus", "uuid string, sessionID string",
     "getInvoiceStatusResult boolean, status InvoiceStatus, statusDescription string, envelopeId string"},
    {23, PostBox, "getAppRespStatus", "uuid string, sessionID string",
     "getAppRespStatusResult boolean, status AppRespStatus, statusDescription string, envelopeId string"},
    {24, PostBox, "getEnvelopeList",
     "beginDate dateTime, endDate dateTime, opType SendRecvType, sessionID string, dateBy PostBoxDateType",
     "getEnvelopeListResult ArrayOfstring"},
    {25, PostBox, "getEnvelope", "envelopeID string, sessionID string", "getEnvelopeResult DocumentType2"},
    {26, PostBox, "getInvoiceList",
     "beginDate dateTime, endDate dateTime, opType SendRecvType, sessionID string, dateBy InvoiceDateType",
     "getInvoiceListResult ArrayOfstring"},
    {27, PostBox, "getInvoice", "invoiceID string, sessionID string", "getInvoiceResult DocumentType2"},
    {28, PostBox, "getUserList", "login LoginType2, listType UserListType", "getUserListResult DocumentType2"},
    {29, PostBox, "getUserListNew", "login LoginType2, listType UserListType", "getUserListNewResult DocumentType2"},
    {30, PostBox, "getApprovalFlowList", "sessionID string", "getApprovalFlowListResult boolean, document DocumentType2"},
    {31, PostBox, "setApprovalFlowId", "invoiceUuid string, flowId int, sessionID string", "setApprovalFlowIdResult boolean"},
    {32, PostBox, "getApprovalFlowRes", "invoiceUuid string, flowId int, sessionID string",
     "getApprovalFlowResResult boolean, flowRes int, flowAction int"},
    {33, PostBox, "getDocumentStatus", "docType int, uuid string, relRef long, sessionID string",
     "respStatus int, responseCode int, responseDesc string, envelopeId string"},
    {34, PostBox, "getDocumentStatusEx", "docType int, uuid string, relRef long, sessionID string",
     "respStatus int, responseCode int, responseDesc string, envelopeId string, currentDate dateTime"},
    {35, PostBox, "getEArchiveXslt", "sessionID string", "getEArchiveXsltResult boolean, document DocumentType2"},
    {36, PostBox, "getInvoiceApplicationResponse", "sessionID string, uuid string", "getInvoiceApplicationResponseResult int"},
    {37, PostBox, "getInvoiceResponseData", "sessionID string, uuid string, responseType string",
     "getInvoiceResponseDataResult boolean, document DocumentType2"},
    {38, PostBox, "setApplicationResponseOption", "sessionID string, option int", "setApplicationResponseOptionResult boolean"},
    {39, PostBox, "getEArchiveInvoicePdfData",
     "sessionID string, uuid string, allInvoicesOrJustSigned boolean, isCanceled boolean",
     "getEArchiveInvoicePdfDataResult boolean, pdfData base64Binary"},
    {40, PostBox, "getDocumentData", "sessionID string, uuid string, docType GetDocumentType, dataType DocumentDataType",
     "getDocumentDataResult DocumentType2"},
    {41, PostBox, "getReconciliationList",
     "sessionID string, begDate dateTime, endDate dateTime, begNum string, endNum string, opType SendRecvType, docType int",
     "getReconciliationListResult DocumentType2"},
    {42, PostBox, "sendReconciliationReport", "report DocumentType2, sessionID string", "sendReconciliationReportResult int"},
    {43, PostBox, "createElementId", "sessionID string, year string, invoicePrefix string, docType GetDocumentType",
     "createElementIdResult string"},
    {44, PostBox, "cancelEArchiveInvoice", "sessionID string, uuid string, elementId string", "cancelEArchiveInvoiceResult long"},
    {45, PostBox, "SendEArchiveListForReconcilition",
     "beginDate dateTime, endDate dateTime, sessionID string, invoiceList ArrayOfReconInvoiceType, invoiceType InvoiceType",
     "SendEArchiveListForReconcilitionResult int"},
    {46, PostBox, "SendDocument", "sessionID string, paramList ArrayOfstring, document DocumentType2",
     "SendDocumentResult eFaturaWebService_ResultType2, refId long"},
    {47, PostBox, "GetDocument", "sessionID string, paramList ArrayOfstring",
     "GetDocumentResult eFaturaWebService_ResultType2, document ElementType2"},
    {48, PostBox, "GetDocumentDone", "sessionID string, uuid string, paramList ArrayOfstring",
     "GetDocumentDoneResult eFaturaWebService_ResultType2"},
    {49, PostBox, "GetDocumentStatus", "sessionID string, uuid string, paramList ArrayOfstring",
     "GetDocumentStatusResult eFaturaWebService_ResultType2, statusInfo DocumentStatusType2"},
    {50, PostBox, "GetDocumentStatusBatch", "sessionID string, uuidList ArrayOfstring, paramList ArrayOfstring",
     "GetDocumentStatusBatchResult eFaturaWebService_ResultType2, statusInfoList ArrayOfDocumentStatusBatchType"},
    {51, PostBox, "GetDocumentData", "sessionID string, uuid string, paramList ArrayOfstring",
     "GetDocumentDataResult eFaturaWebService_ResultType2, document DocumentType2"},
    {52, PostBox, "GetDocumentList", "sessionID string, paramList ArrayOfstring",
     "GetDocumentListResult eFaturaWebService_ResultType2, docList ArrayOfDocument"},
    {53, PostBox, "GetValidateGIBUser", "sessionID string, paramList ArrayOfstring",
     "GetValidateGIBUserResult eFaturaWebService_ResultType2"},
    {54, PostBox, "CheckGibUser", "sessionID string, vknTcknList ArrayOfstring",
     "CheckGibUserResult eFaturaWebService_ResultType2, userList ArrayOfGibUserType"},
    {55, PostBox, "GetMailStatus", "sessionID string, paramList ArrayOfstring",
     "GetMailStatusResult eFaturaWebService_ResultType2, emailResult ArrayOfMailStatusResult"},
    {56, PostBox, "Get2FACode", "sessionID string, phone string", "Get2FACodeResult eFaturaWebService_ResultType2"},
    {57, PostBox, "Get5K30KCancelObjectionStatus", "sessionID string, uuid string",
     "Get5K30KCancelObjectionStatusResult eFaturaWebService_ResultType2"},
};

// Two pairs of operations differ only in the case of their first letter; of each pair, the types
// named here carry the suffix "2" and keep the operation's names as their XML names.
struct RenamedTypes {
    const char *operation;
    // Null where the request type keeps the operation's name.
    const char *request;
    const char *response;
};

// With these rows the type names stay apart even when case is ignored: getDocumentData and
// GetDocumentData2 for the requests, getDocumentDataResponse2 and GetDocumentDataResponse for the
// responses. In the status pair both renamed types belong to getDocumentStatus, so
// GetDocumentStatus needs no row.
const RenamedTypes renamed[] = {
    {"getDocumentStatus", "getDocumentStatus2", "getDocumentStatusResponse2"},
    {"getDocumentData", nullptr, "getDocumentDataResponse2"},
    {"GetDocumentData", "GetDocumentData2", nullptr},
};

// Finds the name under which a message type is declared. A matching row whose field is null does
// not end the search, which then falls through to xmlName: the request of getDocumentData keeps
// its name, while its response becomes getDocumentDataResponse2.
QString className(const QString &operation, const QString &xmlName, bool request)
{
    for (const RenamedTypes &row : renamed) {
        const char *name = request ? row.request : row.response;
        if (operation == QLatin1String(row.operation) && name)
            return QLatin1String(name);
    }
    return xmlName;
}

// A request or response type: the literal parameter of its operation, in the port's namespace.
TypeDecl message(const QString &operation, const QString &xmlName, bool request, const char *notation)
{
    // The lookup goes by the operation for responses too, since the table lists getDocumentData
    // and not getDocumentDataResponse.
    const QString name = className(operation, xmlName, request);
    // elements() brings the rules of the data contracts along, so the elements of a message are
    // optional and a sessionID is a secret.
    TypeDecl type = Class(name, port, elogo::elements(notation)).withOptions(xoLiteralParam).constructorOptions(xoLiteralParam);
    // A separate XML name is set only where the two differ: getDocumentStatus2 still goes by
    // getDocumentStatus on the wire.
    return name == xmlName ? type : type.xml(xmlName);
}

QString contractName(Contract contract)
{
    // Anything other than CommonEndpoints is taken as IPostBoxService, so a third contract would
    // need a branch of its own here. Operations 1 and 2 get the first name, the rest the second,
    // though all belong to one port.
    return contract == Contract::CommonEndpoints ? QStringLiteral("ICommonEndpoints") : QStringLiteral("IPostBoxService");
}

// The operation table expanded: the port's operations, their actions as one list ("|" before each
// action), and the request and response types in operation order.
struct Expanded {
    std::vector<OperationDecl> operations;
    // Grows by one entry with each operation added, so entry n belongs to operation n.
    QString actions;
    // Two types for each operation, request first: operation n has the positions 2n-2 and 2n-1,
    // counted from zero, so Login, number 5, has 8 and 9.
    std::vector<TypeDecl> messages;
};

Expanded expand()
{
    Expanded result;
    int number = 0;
    for (const OperationRow &row : operations) {
        // The count is raised before the comparison, so the first row must say 1. A row left out,
        // doubled or misplaced stops the build here: with rows 5 and 6 swapped, the count is 5
        // while the row says 6.
        if (row.number != ++number)
            throw std::logic_error("the eLogo operation table is out of order");
        const QString operation = QLatin1String(row.operation);
        const QString response = operation + QStringLiteral("Response");
        result.messages.push_back(message(operation, operation, true, row.request));
        result.messages.push_back(message(operation, response, false, row.response));
        // Reads the type names back from the two messages just added, so that renamed types are
        // used: getDocumentData answers with getDocumentDataResponse2. Both push_back calls
        // therefore have to come first.
        result.operations.push_back(
            Op(operation, {{"parameters", result.messages[result.messages.size() - 2].name}}, result.messages.back().name));
        // Namespace and contract name are joined with nothing between them, contract and operation
        // with a slash: Ping adds the bar, the namespace and then IPostBoxService/Ping. The
        // operation goes in under its own name even where its types are renamed.
        result.actions += QLatin1Char('|') + port + contractName(row.contract) + QLatin1Char('/') + operation;
    }
    return result;
}

}  // namespace

const ClientDecl &WSDLeLogoDecl()
{
    // Built once, on the first call, while callers on other threads wait. If expand() throws, the
    // static counts as not built: the exception reaches the caller, and the next call tries again.
    static const ClientDecl decl = [] {
        Expanded table = expand();
        std::vector<TypeDecl> types = std::move(table.messages);
        const std::vector<TypeDecl> contracts = elogo::dataContracts();
        // Puts the contracts after the messages and keeps their own order, in which a type with
        // elements stands ahead of its empty derived type.
        types.insert(types.end(), contracts.begin(), contracts.end());
        // The operations and the types are moved out of the local variables here, so nothing may
        // read those two afterwards.
        return ClientDecl{
            .unit = "WSDLeLogo",
            .ports = {Port("IPostBoxService", "{3AC37819-076C-8A05-742B-827817D1BBFF}", port, "utf-8")
                          .withAction(SoapAction::list(table.actions))
                          .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                          .withOperations(std::move(table.operations))},
            .types = WithArrayItemNames(std::move(types)),
        };
    }();
    return decl;
}

// The first call may also build the declaration, so the logic_error of expand() can surface here
// too.
const SoapClient &WSDLeLogo()
{
    return registeredEInvoiceClient(WSDLeLogoDecl());
}

}  // namespace einvoice
