/*
 * Builds the declaration of the IProcess client from a few small helpers. Most records come in
 * pairs: record() or optionalRecord() makes the class with the members, named with a trailing 2,
 * and element() makes an empty class derived from it under the plain name. The processing() helper
 * gives the operations one shape, a requestInfo record in and Result2 out.
 * WSDLKocSistemArsivDecl() joins types and operations once, and WSDLKocSistemArsiv() passes the
 * result to the shared e-invoice registration.
 */
#include "kocsistem/WSDLKocSistemArsiv.h"

#include "EInvoiceClients.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Both names are references to the strings in the header, so nothing is copied. The contract
// namespace is the default for element() and processing(), while the online one belongs to the
// types and request of SendDocument_Ubl21Tr12 and has to be passed explicitly.
const QString &contract = ns::KocSistemContract;
const QString &online = ns::KocSistemOnline;

// The class X2 of a record, registered under the XML name X. The service password is a secret
// wherever a record carries it.
TypeDecl record(const char *name, const QString &ns, const char *members)
{
    std::vector<MemberDecl> list = Members(QLatin1String(members));
    // The match is on the exact member name, so a password field spelled otherwise would stay
    // unmarked. The flag is added to those read from the text, which keeps the member's optional
    // mark. A record without the field, such as InvoiceInfo2, passes through unchanged.
    for (MemberDecl &m : list)
        if (m.name == QLatin1String("WcfUserPassword"))
            m.kind |= Secret;
    const QString className = QLatin1String(name);
    // The last character is cut whatever it is: "Result2" registers as "Result", but a name
    // without the trailing 2 would lose a letter of its own. The class name itself keeps the
    // digit.
    return Class(className, ns, std::move(list)).xml(className.chopped(1));
}

// A record whose every element may be left out, nillable or not.
TypeDecl optionalRecord(const char *name, const QString &ns, const char *members)
{
    // Going through record() first keeps the XML name and the secret mark, so WcfUserPassword in
    // SendDocumentInfo2 ends up both secret and optional.
    TypeDecl type = record(name, ns, members);
    // Reaches the members written without a mark too, such as Status in Result2 or IsFinalConsumer
    // in SendDocumentInfo2. Flags already set stay.
    for (MemberDecl &m : type.members)
        m.kind |= Optional;
    return type;
}

// The element class X of a record: X2 under its own name, without members of its own.
TypeDecl element(const char *name, const QString &ns = contract)
{
    const QString className = QLatin1String(name);
    // The base is found by name: element("Result") derives from "Result2". The record must
    // therefore be declared with exactly that spelling, and the namespace given here should be the
    // one its record uses, as the two SendDocument elements do by passing online.
    return Class(className, ns).derivesFrom(className + QLatin1Char('2'));
}

// Types refer to one another by name, so an entry may mention one that stands further down, as
// ArrayOfInvoiceInfo does with InvoiceInfo2. Renaming a record means changing its element(), the
// members that use it and the operation that takes it.
std::vector<TypeDecl> types()
{
    const QString &enums = ns::KocSistemEnum;
    // Shared by GetDocumentInfo2, GetDocumentStatusInfo2 and IsDocumentVoidableInfo2, so an edit
    // here changes all three requests.
    const char *const document = "EInvoiceId string?, EInvoiceUuid string?, WcfUserName string?, WcfUserPassword string?";
    // Shared by the invoice counter, the mail counter and the report list requests. Month and Year
    // carry another mark than the two credentials.
    const char *const period = "Month int!, WcfUserName string?, WcfUserPassword string?, Year int!";
    // Shared by GetReportInfoFromGibInfo2 and GetReportDetailListInfo2.
    const char *const report = "ReportFileName string?, WcfUserName string?, WcfUserPassword string?";
    return WithArrayItemNames(Types({
        Enumeration("eInvoiceInternetPaymentMethodEnum", enums,
                    ValueNames("KredikartiBankakarti EftHavale Kapidaodeme Odemearacisi Diger Other")),
        ArrayOf("ArrayOfInvoiceInfo", "InvoiceInfo2", contract),
        Enumeration("eInvoiceTypeEnum", enums, ValueNames("Normal Internet Abone Diger")),
        record("GetDocumentInfo2", contract, document),
        record("GetCustomerInvoceCounterInfo2", contract, period),
        record("GetMultipleDocumentInfo2", contract,
               "InvoiceInfoList ArrayOfInvoiceInfo?, WcfUserName string?, WcfUserPassword string?"),
        record("GetCustomerEmailCounterInfo2", contract, period),
        Enumeration("eInvoicePrintTypeEnum", enums,
                    ValueNames("Gonderilmeyecek EpostaYoluylaEkOlarak EpostaYoluylaGuvenliBaglanti PostaYoluylaKagitCikti")),
        Enumeration("eInvoiceSendTypeEnum", enums, ValueNames("Kagit Elektronik")),
        optionalRecord("Result2", contract,
                       "Date dateTime, Description string?, ExceptionDetailMessage string?, ExceptionLogId int?, "
                       "Status boolean, UniqueLogId string?"),
        optionalRecord("SendDocumentInternetInfo2", online,
                       "EInvoiceInternetPaymentMethodEnum eInvoiceInternetPaymentMethodEnum, "
                       "EInvoicePaymentMethodDescription string?, PayingAgent string?, PaymentDay dateTime?, WebSiteUrl string?"),
        element("SendDocumentInternetInfo", online),
        optionalRecord("SendDocumentInfo2", online,
                       "EInvoiceDidShipping boolean, EInvoiceId string?, EInvoiceInstallationNumber string?, "
                       "EInvoicePrintTypeEnum eInvoicePrintTypeEnum, EInvoiceSendTypeEnum eInvoiceSendTypeEnum, "
                       "EInvoiceShippingDate dateTime?, EInvoiceTypeEnum eInvoiceTypeEnum, EInvoiceUuid string?, "
                       "FileBytes TByteDynArray?, FileMd5HashCode string?, FileName string?, IsFinalConsumer boolean, "
                       "IsImmediateInvoice boolean, MailReciverName string?, MailRecivereMailAddress string?, "
                       "SendDocumentInternetInfo SendDocumentInternetInfo2?, WcfUserName string?, WcfUserPassword string?, "
                       "XstlCode string?"),
        element("SendDocumentInfo", online),
        record("CancelDocumentInfo2", contract,
               "EInvoiceCanceledDate dateTime!, EInvoiceId string?, EInvoiceTotalWithOutTax decimal!, EInvoiceUuid string?, "
               "WcfUserName string?, WcfUserPassword string?"),
        record("InvoiceInfo2", contract, "InoviceId string?, InvoiceUuid string?"),
        element("GetDocumentInfo"),
        element("GetMultipleDocumentInfo"),
        element("GetCustomerEmailCounterInfo"),
        element("GetCustomerInvoceCounterInfo"),
        element("InvoiceInfo"),
        element("Result"),
        record("GetReportInfoFromGibInfo2", contract, report),
        element("GetReportInfoFromGibInfo"),
        record("GetReportListInfo2", contract, period),
        element("GetReportListInfo"),
        record("GetDocumentStatusInfo2", contract, document),
        element("GetDocumentStatusInfo"),
        record("GetReportDetailListInfo2", contract, report),
        element("GetReportDetailListInfo"),
        record("SendMailForInvoiceInfo2", contract,
               "EInvoiceId string?, EInvoicePrintTypeEnum eInvoicePrintTypeEnum!, EInvoiceUuid string?, "
               "MailReciverName string?, MailRecivereMailAddress string?, WcfUserName string?, WcfUserPassword string?"),
        element("SendMailForInvoiceInfo"),
        element("CancelDocumentInfo"),
        record("IsDocumentVoidableInfo2", contract, document),
        element("IsDocumentVoidableInfo"),
        record("CheckMailForInvoiceInfo2", contract,
               "EInvoiceId string?, EInvoiceUuid string?, GetOnlyLastMail boolean!, WcfUserName string?, "
               "WcfUserPassword string?"),
        element("CheckMailForInvoiceInfo"),
    }));
}

// Every operation takes the nillable record `requestInfo` and returns the result record.
OperationDecl processing(const char *name, const char *request, const QString &requestNs = contract)
{
    const QString operation = QLatin1String(name);
    // For CancelDocument this gives a parameter requestInfo of type CancelDocumentInfo2 and a
    // result element CancelDocumentResult. The request's namespace varies with requestNs, but the
    // result's is fixed to contract, so SendDocument_Ubl21Tr12 sends its record in the online
    // namespace and still reads its answer in the contract one.
    return Op(operation, {{"requestInfo", QLatin1String(request), Nillable, QStringLiteral("[Namespace=\"%1\"]").arg(requestNs)}},
              QStringLiteral("Result2"))
        .returnName(operation + QStringLiteral("Result"), Optional | Nillable)
        .withResultInfo(QStringLiteral("[Namespace=\"%1\"]").arg(contract));
}

}  // namespace

const ClientDecl &WSDLKocSistemArsivDecl()
{
    // The action is this text followed directly by "IProcess/" and the operation name, for example
    // ending in IProcess/GetDocument. The pattern adds no slash between the namespace and
    // IProcess.
    static const QString port = ns::DotNetDefault;
    // Built once, on the first call. The port declares no header, since the credentials are
    // members of the request records. GetDocument and GetDocumentHtml share one request type, so a
    // change to GetDocumentInfo2 affects both.
    static const ClientDecl decl{
        .unit = "WSDLKocSistemArsiv",
        .ports =
            {
                Port("IProcess", "{5D8B1F43-92A6-4C7E-B0D5-E83A6C2F1B07}", port, "utf-8")
                    .withAction(SoapAction::pattern(port + QStringLiteral("IProcess/%operationName%")))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        processing("CancelDocument", "CancelDocumentInfo2"),
                        processing("GetCustomerEmailCounter", "GetCustomerEmailCounterInfo2"),
                        processing("GetCustomerInvoiceCounter", "GetCustomerInvoceCounterInfo2"),
                        processing("GetDocument", "GetDocumentInfo2"),
                        processing("GetDocumentHtml", "GetDocumentInfo2"),
                        processing("GetDocumentMultipleHtml", "GetMultipleDocumentInfo2"),
                        processing("GetDocumentStatus", "GetDocumentStatusInfo2"),
                        processing("GetReportDetailList", "GetReportDetailListInfo2"),
                        processing("GetReportInfoFromGib", "GetReportInfoFromGibInfo2"),
                        processing("GetReportList", "GetReportListInfo2"),
                        processing("IsDocumentVoidable", "IsDocumentVoidableInfo2"),
                        processing("CheckMailForInvoice", "CheckMailForInvoiceInfo2"),
                        processing("SendMailForInvoice", "SendMailForInvoiceInfo2"),
                        processing("SendDocument_Ubl21Tr12", "SendDocumentInfo2", online),
                    }),
            },
        .types = types(),
    };
    return decl;
}

const SoapClient &WSDLKocSistemArsiv()
{
    // The declaration is built while this argument is evaluated, if no earlier call has done so,
    // and the same object is passed on later calls.
    return registeredEInvoiceClient(WSDLKocSistemArsivDecl());
}

}  // namespace einvoice
