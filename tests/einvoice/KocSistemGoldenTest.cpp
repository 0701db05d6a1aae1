/*
 * Pins the XML that the KocSistem connector and e-archive clients write, and what they read from
 * replies. Helpers build the expected text for each service: the connector keeps everything in the
 * tax namespace, while the e-archive wraps a record from a second namespace in an operation
 * element. Much of the test concerns values that were not set, which may be left out, written as
 * nil or written as a default, depending on the member. Misspelt names in the service contract are
 * expected exactly as they stand.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "kocsistem/WSDLKocSistem.h"
#include "kocsistem/WSDLKocSistemArsiv.h"

#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using namespace einvoice;

namespace {

const PortInfo &connector()
{
    return WSDLKocSistem().port("ConnectorSoap");
}

const PortInfo &archive()
{
    return WSDLKocSistemArsiv().port("IProcess");
}

// Returns the headers in the form writeRequest takes them. They are held by unique_ptr, so a set
// cannot be copied and is built afresh for each request.
std::vector<std::unique_ptr<TSOAPHeader>> credentials(const char *user, const char *password)
{
    auto header = std::make_unique<SoapObjectHeader>(WSDLKocSistem().create("UserCredentials"));
    // A null argument skips the setter, which leaves the member unset, and that is not the same as
    // setting it to empty text. With both null the header is expected as an empty UserCredentials
    // element.
    if (user)
        header->object().setText("UserName", user);
    if (password)
        header->object().setText("Password", password);
    std::vector<std::unique_ptr<TSOAPHeader>> headers;
    headers.push_back(std::move(header));
    return headers;
}

// The connector's messages: the operation's element in the tax namespace, as the writer puts it
// and as a service answers.
QString taxElement(const QString &name, const QString &content)
{
    // The caller writes the NS1 prefix on the children itself. That is how the sendDocument row
    // can expect an unprefixed fileName under a prefixed documentRequest.
    return i2i::written(ns::TaxEInvoice, name, content);
}

// Replies declare the namespace as the default one, so children inherit it without a prefix. The
// xsi prefix that some replies use is not declared here and has to come from the envelope around
// them.
QString taxReply(const QString &name, const QString &content)
{
    return QStringLiteral("<%1 xmlns=\"%3\">%2</%1>").arg(name, content, ns::TaxEInvoice);
}

// This is the wire form of credentials("otel", "gizli"), so a change to either has to be made in
// both.
const QString header = taxElement("UserCredentials", "<NS1:UserName>otel</NS1:UserName><NS1:Password>gizli</NS1:Password>");

// The e-archive's messages: the operation's element in the .NET default namespace holding the
// record in the contract namespace.
QString archiveRequest(const QString &operation, const QString &record, const QString &recordNs = ns::KocSistemContract)
{
    // Both prefixes are declared on the operation element, and the record's children must be
    // passed in with NS2 already written. The last parameter exists because SendDocument_Ubl21Tr12
    // takes its record from another namespace than the other operations tested here.
    return QStringLiteral("<NS1:%1 xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"%3\"><NS2:requestInfo>%2</NS2:requestInfo></NS1:%1>")
        .arg(operation, record, recordNs);
}

std::unique_ptr<SoapObject> archiveRecord(const char *type)
{
    return WSDLKocSistemArsiv().create(QLatin1String(type));
}

}  // namespace

TEST(KocSistemGolden, ConnectorRequestsCarryTheCredentialsHeaderAndTheServicesForms)
{
    struct Row {
        const char *fault;
        const char *operation;
        // The arguments come from a function so that each row builds its own when it is run;
        // values holding a unique_ptr could not be stored in the table and copied out.
        std::function<std::vector<SoapValue>()> args;
        QString body;
    };
    // An unset status is not dropped but written as BEKLEMEDE, so a caller who forgets it still
    // sends a status. The tax numbers start with 3333333333 so that any sorting would show. They
    // are wrapped with SoapValue::array to count as one argument; without it the call would have
    // four arguments instead of two.
    const Row rows[] = {
        {"returned status not sent as \"IADE\"", "setAcceptanceStatusByUUID",
         [] { return soapArgs("f1c2d3e4-0000-4000-8000-000000000001", "IADE"); },
         taxElement("setAcceptanceStatusByUUID",
                    "<NS1:uuid>f1c2d3e4-0000-4000-8000-000000000001</NS1:uuid><NS1:acceptanceStatus>IADE</NS1:acceptanceStatus>")},
        {"unset status left out instead of written as its first value", "setAcceptanceStatusAndDescriptionByUUID",
         [] { return soapArgs("u-2", SoapValue(), "Fiyat hatalı"); },
         taxElement("setAcceptanceStatusAndDescriptionByUUID",
                    "<NS1:uuid>u-2</NS1:uuid><NS1:acceptanceStatus>BEKLEMEDE</NS1:acceptanceStatus>"
                    "<NS1:description>Fiyat hatalı</NS1:description>")},
        {"tax numbers not three \"string\" children in list order", "TaxPayerQuery",
         [] { return soapArgs(SoapValue::array(soapArgs("3333333333", "1111111111", "2222222222")), "2024-01-01"); },
         taxElement("TaxPayerQuery",
                    "<NS1:vknList><NS1:string>3333333333</NS1:string><NS1:string>1111111111</NS1:string>"
                    "<NS1:string>2222222222</NS1:string></NS1:vknList><NS1:startDate>2024-01-01</NS1:startDate>")},
        {"operation without parameters not an empty element", "getUserList", [] { return std::vector<SoapValue>(); },
         "<NS1:getUserList xmlns:NS1=\"" + ns::TaxEInvoice + "\"/>"},
        {"document parameter's children qualified", "sendDocument",
         [] {
             // documentType's children carry no prefix although the parameter element around them
             // does. The bytes become the content of binaryData in base64, and the finished object
             // is moved into the argument list.
             auto document = WSDLKocSistem().create("documentType");
             document->setText("fileName", "F1.xml");
             document->create("binaryData").setBytes("Text", "<Invoice/>");
             return soapArgs(std::move(document));
         },
         taxElement("sendDocument", "<NS1:documentRequest><fileName>F1.xml</fileName><binaryData>PEludm9pY2UvPg==</binaryData>"
                                    "</NS1:documentRequest>")},
    };
    // The same header is expected with each row, while the credentials behind it are rebuilt on
    // every pass.
    for (const Row &row : rows)
        EXPECT_EQ(writeRequest(connector(), row.operation, row.args(), credentials("otel", "gizli")),
                  requestEnvelope(row.body, header))
            << row.fault;

    // The header goes with every operation, and one whose fields were never set is written empty.
    for (const OperationInfo &op : connector().operations)
        EXPECT_TRUE(writeRequest(connector(), op.name, {}, credentials("otel", "gizli")).contains(header.toUtf8()))
            << op.name.toStdString();
    // Unset fields leave no child elements, yet the header element itself must still be sent.
    EXPECT_EQ(writeRequest(connector(), "getUserList", {}, credentials(nullptr, nullptr)),
              requestEnvelope("<NS1:getUserList xmlns:NS1=\"" + ns::TaxEInvoice + "\"/>",
                              "<NS1:UserCredentials xmlns:NS1=\"" + ns::TaxEInvoice + "\"/>"));
    // The connector's action is the namespace, a slash and the operation name.
    EXPECT_EQ(connector().soapAction(*connector().operation("getUserList")), ns::TaxEInvoice + "/getUserList");
}

TEST(KocSistemGolden, ConnectorRepliesReadTypeNilAndAbsentElementsAsTheServiceMeansThem)
{
    // These rows separate the ways in which a value can be missing. A nil result is <unset> and
    // not an empty list, and so is a response with no content. A nil UpdatedDate and an absent
    // CreatedDate both stay unset, but the empty DB_Gateway element is present and gives an object
    // without members. The second user has only a Title, and nothing may carry over from the
    // first.
    const std::vector<i2i::ReplyCase> rows = {
        {"user list items or the Type element lost", "getUserList",
         taxReply("getUserListResponse",
                  "<getUserListResult><userList><User><Identifier>1234567890</Identifier><Alias>urn:mail:defaultpk</Alias>"
                  "<Type>Özel</Type></User><User><Title>Örnek A.Ş.</Title></User></userList></getUserListResult>"),
         "UserList{userList=[User{Identifier=\"1234567890\", Alias=\"urn:mail:defaultpk\", Type_=\"Özel\"}, "
         "User{Title=\"Örnek A.Ş.\"}]}"},
        {"nil return read as an empty list", "getUserList",
         taxReply("getUserListResponse", "<getUserListResult xsi:nil=\"true\"/>"), "<unset>"},
        {"nil UpdatedDate or absent CreatedDate read as a value", "TaxPayerQuery",
         taxReply("TaxPayerQueryResponse",
                  "<TaxPayerQueryResult><RevenueAdministrationUser><DB_Gateway/><Identifier>1111111111</Identifier>"
                  "<IsActive>true</IsActive><IsDeleted>false</IsDeleted><UpdatedDate xsi:nil=\"true\"/>"
                  "</RevenueAdministrationUser></TaxPayerQueryResult>"),
         "[RevenueAdministrationUser{DB_Gateway=Sql_Gateway{}, Identifier=\"1111111111\", IsActive=true, IsDeleted=false}]"},
        {"status reply read as a result", "setAcceptanceStatusByUUID", taxReply("setAcceptanceStatusByUUIDResponse", ""),
         "<unset>"},
    };
    i2i::expectRead(connector(), rows);
}

TEST(KocSistemGolden, ArchiveRequestsWriteTheirRecordInItsNamespaceWithTheServicesSpellings)
{
    i2i::expectWritten(archive(), {
        {"required record elements left out when unset", "GetDocument",
         [] {
             // Only the number is set. The other three members are required but may be nil, so
             // each is expected with xsi:nil and not left out.
             auto record = archiveRecord("GetDocumentInfo2");
             record->setText("EInvoiceId", "KSA2024000000001");
             return record;
         },
         archiveRequest("GetDocument", "<NS2:EInvoiceId>KSA2024000000001</NS2:EInvoiceId><NS2:EInvoiceUuid xsi:nil=\"true\"/>"
                                       "<NS2:WcfUserName xsi:nil=\"true\"/><NS2:WcfUserPassword xsi:nil=\"true\"/>")},
        {"optional elements written unset, or the bytes not base64", "SendDocument_Ubl21Tr12",
         [] {
             // In this record the unset members are optional and vanish, the opposite of
             // GetDocumentInfo2 in the row above.
             auto record = archiveRecord("SendDocumentInfo2");
             record->setBytes("FileBytes", "<Invoice/>");
             record->setText("FileName", "KSA1.xml");
             return record;
         },
         archiveRequest("SendDocument_Ubl21Tr12", "<NS2:FileBytes>PEludm9pY2UvPg==</NS2:FileBytes><NS2:FileName>KSA1.xml</NS2:FileName>",
                        ns::KocSistemOnline)},
        {"invoice list items not named InvoiceInfo, or InoviceId corrected", "GetDocumentMultipleHtml",
         [] {
             // Here the list does have a wrapper: InvoiceInfoList holds one InvoiceInfo per item.
             // The member InoviceId is spelled this way in the contract, and correcting it would
             // change the element the service receives. The unset InvoiceUuid is written as nil
             // within each item.
             auto record = archiveRecord("GetMultipleDocumentInfo2");
             for (const char *id : {"KSA1", "KSA2"})
                 record->appendObject("InvoiceInfoList").setText("InoviceId", id);
             record->setText("WcfUserName", "otel");
             record->setText("WcfUserPassword", "gizli");
             return record;
         },
         archiveRequest("GetDocumentMultipleHtml",
                        "<NS2:InvoiceInfoList><NS2:InvoiceInfo><NS2:InoviceId>KSA1</NS2:InoviceId>"
                        "<NS2:InvoiceUuid xsi:nil=\"true\"/></NS2:InvoiceInfo><NS2:InvoiceInfo><NS2:InoviceId>KSA2</NS2:InoviceId>"
                        "<NS2:InvoiceUuid xsi:nil=\"true\"/></NS2:InvoiceInfo></NS2:InvoiceInfoList>"
                        "<NS2:WcfUserName>otel</NS2:WcfUserName><NS2:WcfUserPassword>gizli</NS2:WcfUserPassword>")},
        {"mail names corrected or the print type left out", "SendMailForInvoice",
         [] {
             // The print type cannot be nil, so while unset it is written as Gonderilmeyecek, in
             // contrast to the nil text members around it. Elements follow the order of the type,
             // not the order of the setters: EInvoiceId comes first although it was not set.
             auto record = archiveRecord("SendMailForInvoiceInfo2");
             record->setText("MailReciverName", "Ayşe Yılmaz");
             record->setText("MailRecivereMailAddress", "ayse@example.com");
             return record;
         },
         archiveRequest("SendMailForInvoice",
                        "<NS2:EInvoiceId xsi:nil=\"true\"/><NS2:EInvoicePrintTypeEnum>Gonderilmeyecek</NS2:EInvoicePrintTypeEnum>"
                        "<NS2:EInvoiceUuid xsi:nil=\"true\"/><NS2:MailReciverName>Ayşe Yılmaz</NS2:MailReciverName>"
                        "<NS2:MailRecivereMailAddress>ayse@example.com</NS2:MailRecivereMailAddress>"
                        "<NS2:WcfUserName xsi:nil=\"true\"/><NS2:WcfUserPassword xsi:nil=\"true\"/>")},
        {"XstlCode corrected", "SendDocument_Ubl21Tr12",
         [] {
             auto record = archiveRecord("SendDocumentInfo2");
             // XstlCode is the contract's own spelling and must reach the wire unchanged.
             record->setText("XstlCode", "KS-XSLT-1");
             return record;
         },
         archiveRequest("SendDocument_Ubl21Tr12", "<NS2:XstlCode>KS-XSLT-1</NS2:XstlCode>", ns::KocSistemOnline)},
    });
    // A request without its record says so.
    EXPECT_EQ(writeRequest(archive(), "GetReportList", {}),
              requestEnvelope("<NS1:GetReportList xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"" + ns::KocSistemContract
                              + "\"><NS2:requestInfo xsi:nil=\"true\"/></NS1:GetReportList>"));
    // The e-archive's action has the interface name IProcess between the namespace and the
    // operation, which the connector's action does not.
    EXPECT_EQ(archive().soapAction(*archive().operation("SendDocument_Ubl21Tr12")),
              QStringLiteral("http://tempuri.org/IProcess/SendDocument_Ubl21Tr12"));
}

TEST(KocSistemGolden, ArchiveResultIsReadFromTheContractNamespaceAndANilOneIsNoResult)
{
    // Wraps the content in a GetDocumentStatus reply, reads it as the client would, and returns
    // the printed result, so the checks below differ only in the result element.
    const auto result = [](const QString &content) {
        return describe(readReply(archive(), "GetDocumentStatus",
                                  replyEnvelope("<GetDocumentStatusResponse xmlns=\"http://tempuri.org/\">" + content
                                                + "</GetDocumentStatusResponse>")));
    };
    // The service binds its own prefixes, a for the contract and i for the schema instance
    // namespace, so reading must go by namespace and not by prefix. Status=false has to be printed
    // because it was sent, whereas the two nil members must not appear.
    EXPECT_EQ(result("<GetDocumentStatusResult xmlns:a=\"" + ns::KocSistemContract
                     + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a:Date>2024-05-02T10:30:00+03:00</a:Date>"
                       "<a:Description>Fatura iptal edilemez</a:Description><a:ExceptionDetailMessage i:nil=\"true\"/>"
                       "<a:ExceptionLogId i:nil=\"true\"/><a:Status>false</a:Status><a:UniqueLogId>L-77</a:UniqueLogId>"
                       "</GetDocumentStatusResult>"),
              QStringLiteral("Result2{Date=\"2024-05-02T10:30:00+03:00\", Description=\"Fatura iptal edilemez\", "
                             "Status=false, UniqueLogId=\"L-77\"}"))
        << "elements of the contract namespace not read, or nil ones read as values";
    EXPECT_EQ(result("<GetDocumentStatusResult xsi:nil=\"true\"/>"), QStringLiteral("<unset>"));
    // A response without any result element is expected to read just like one whose result is nil.
    EXPECT_EQ(result(""), QStringLiteral("<unset>"));
}
