/*
 * Pins the exact XML that the eLogo client writes and the values it reads, using literal envelopes
 * instead of a server. For requests, a SoapObject is filled and its written form is compared with
 * a string; for replies, a hand-written body is wrapped in an envelope, decoded by the port and
 * rendered as text by describe. Many table rows begin with a phrase that names the mistake they
 * would expose. The remaining tests cover the action list, the status enumerations and the
 * lifetime of a decoded tree.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "elogo/WSDLeLogo.h"

#include "soap/SoapErrors.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLeLogo;

namespace {

const GoldenPort unit{WSDLeLogo, "IPostBoxService"};
const QString ServiceNs = QStringLiteral("http://tempuri.org/");
// This fragment and the next both bind NS2, each to a different namespace. They go on the element
// where the foreign namespace begins, while NS1 stays bound to the service's own.
const QString Arrays = QStringLiteral("xmlns:NS2=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"");
const QString WebService = QStringLiteral("xmlns:NS2=\"http://schemas.datacontract.org/2004/07/eFaturaWebService\"");

// Sets text members only; numbers, lists and nested records are added by the caller afterwards.
// Member names are taken as Latin-1 and values as UTF-8, so only the values may hold Turkish
// letters. The order of the pairs has no effect on the order of the written elements.
std::unique_ptr<SoapObject> request(const char *type, std::initializer_list<std::pair<const char *, const char *>> texts = {})
{
    auto object = WSDLeLogo().create(QLatin1String(type));
    for (const auto &[member, text] : texts)
        object->setText(QLatin1String(member), QString::fromUtf8(text));
    return object;
}

QString action(const char *operation)
{
    // operation() returns null for an unknown name, as the lookup test shows, and the result is
    // dereferenced here, so only names the port declares may be passed.
    return unit.port().soapAction(*unit.port().operation(QLatin1String(operation)));
}

QString read(const char *operation, const QString &body)
{
    // operation selects the declaration by which the body is decoded. describe turns the result
    // into one line of text that shows type names, so a value read into the wrong type shows up as
    // well.
    return describe(readReply(unit.port(), QLatin1String(operation), replyEnvelope(body)));
}

QString reply(const QString &name, const QString &content)
{
    // The prefix i is declared here so that content can use i:nil and i:type without declaring it
    // again. content must be finished XML and has to put its own elements under the prefix s.
    return QStringLiteral("<s:%1 xmlns:s=\"http://tempuri.org/\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">%2</s:%1>")
        .arg(name, content);
}

}  // namespace

TEST(ELogoGolden, ActionsComeFromTheListByTheOperationsPlaceWithItsContract)
{
    const struct {
        // Printed when the row fails: it says what the client would have done wrong, not what is
        // expected.
        const char *fault;
        const char *operation;
        QString action;
    } rows[] = {
        {"versions asked of the post-box contract", "GetVersions", ServiceNs + "ICommonEndpoints/GetVersions"},
        {"diagnosis asked of the post-box contract", "GetDiagnosisResult", ServiceNs + "ICommonEndpoints/GetDiagnosisResult"},
        {"the login's action taken from a shifted place in the list", "Login", ServiceNs + "IPostBoxService/Login"},
        {"the lower-case status query given the generic one's action", "getDocumentStatus",
         ServiceNs + "IPostBoxService/getDocumentStatus"},
        {"the generic status query given the lower-case one's action", "GetDocumentStatus",
         ServiceNs + "IPostBoxService/GetDocumentStatus"},
        {"the reconciliation's spelling corrected", "SendEArchiveListForReconcilition",
         ServiceNs + "IPostBoxService/SendEArchiveListForReconcilition"},
        {"the last operation beyond the list", "Get5K30KCancelObjectionStatus",
         ServiceNs + "IPostBoxService/Get5K30KCancelObjectionStatus"},
    };
    // EXPECT keeps the loop going, so one run shows all wrong actions. That helps when the list
    // has shifted, since many rows then fail together.
    for (const auto &row : rows)
        EXPECT_EQ(action(row.operation), row.action) << row.fault;
    // Two operations differ only in the case of their first letter, so a lookup that ignored case
    // could not tell them apart. The all-lower-case spelling belongs to neither and must find
    // nothing.
    EXPECT_EQ(unit.port().operation("getdocumentstatus"), nullptr) << "operation names folded to one case";
}

TEST(ELogoGolden, RequestsAreWrittenExactly)
{
    // Each request comes from a function and is followed by the exact XML expected. A request with
    // no member set is one empty element that still declares its namespace, and an unset member
    // leaves no element at all: getInvoice is written with its invoiceID and without a sessionID.
    expectWritten(unit.port(), {
        {"versions asked with elements", "GetVersions", [] { return request("GetVersions"); },
         "<NS1:GetVersions xmlns:NS1=\"http://tempuri.org/\"/>"},
        {"a ping given elements", "Ping", [] { return request("Ping"); }, "<NS1:Ping xmlns:NS1=\"http://tempuri.org/\"/>"},
        {"an unset session written", "getInvoice", [] { return request("getInvoice", {{"invoiceID", "INV-1"}}); },
         unit.element("getInvoice", "<NS1:invoiceID>INV-1</NS1:invoiceID>")},
        {"the lower-case status query written as the generic one", "getDocumentStatus",
         [] {
             // The operation is getDocumentStatus, while the type of its request is
             // getDocumentStatus2; the written element bears the operation's name. Members are set
             // as uuid, sessionID, docType, relRef but expected as docType, uuid, relRef,
             // sessionID.
             auto r = request("getDocumentStatus2", {{"uuid", "u-1"}, {"sessionID", "S-1"}});
             r->setInteger("docType", 1);
             // This is 2 to the power of 53, plus 1, the first whole number a double cannot hold.
             // A conversion through floating point would end in 992 instead of 993.
             r->setInteger("relRef", 9007199254740993LL);
             return r;
         },
         unit.element("getDocumentStatus", "<NS1:docType>1</NS1:docType><NS1:uuid>u-1</NS1:uuid>"
                                           "<NS1:relRef>9007199254740993</NS1:relRef><NS1:sessionID>S-1</NS1:sessionID>")},
        {"the generic status query's options not one element of string items", "GetDocumentStatus",
         [] {
             auto r = request("GetDocumentStatus", {{"sessionID", "S-1"}, {"uuid", "u-1"}});
             // Each append adds one item to the same list. Both end up, in the order appended, as
             // string elements inside a single paramList element.
             r->append("paramList", SoapValue("DOCUMENTTYPE=EINVOICE"));
             r->append("paramList", SoapValue("ENVELOPE=1"));
             return r;
         },
         unit.element("GetDocumentStatus", "<NS1:sessionID>S-1</NS1:sessionID><NS1:uuid>u-1</NS1:uuid><NS1:paramList " + Arrays
                                               + "><NS2:string>DOCUMENTTYPE=EINVOICE</NS2:string><NS2:string>ENVELOPE=1</NS2:string>"
                                                 "</NS1:paramList>")},
        {"the login record's elements out of their contract's namespace, or passWord's case changed", "Login",
         [] {
             auto r = request("Login");
             // create attaches the record to r and returns a reference to it, so the lines below
             // fill the request itself. They set userName, passWord, appStr, and the expected XML
             // has them the other way round.
             SoapObject &login = r->create("login");
             login.setText("userName", "otel");
             // The angle brackets have to come out as entities, or the password would break the
             // markup of the request.
             login.setText("passWord", "gizli<1>");
             login.setText("appStr", "Corvana");
             return r;
         },
         unit.element("Login", "<NS1:login " + WebService
                                   + "><NS2:appStr>Corvana</NS2:appStr><NS2:passWord>gizli&lt;1&gt;</NS2:passWord>"
                                     "<NS2:userName>otel</NS2:userName></NS1:login>")},
        {"the file's bytes written as text content or after their content type", "sendInvoice",
         [] {
             auto r = request("sendInvoice", {{"alias", "urn:mail:pk@example.com"}, {"sessionID", "S-1"}});
             // The invoice is created after alias and sessionID were set, yet it is expected
             // before them.
             SoapObject &invoice = r->create("invoice");
             invoice.setText("fileName", "f.zip");
             // A record inside a record: data belongs to invoice, which belongs to r, so moving r
             // into the call takes the whole tree along.
             SoapObject &data = invoice.create("binaryData");
             // Bytes travel as base64. PK is 0x50 0x4B, whose 16 bits split into 010100, 000100
             // and 1011 padded to 101100, giving the letters U, E and s, then one equals sign to
             // fill the group of four.
             data.setBytes("Value", "PK");
             data.setText("contentType", "application/zip");
             return r;
         },
         unit.element("sendInvoice", "<NS1:invoice " + WebService
                                         + "><NS2:binaryData><NS2:Value>UEs=</NS2:Value><NS2:contentType>application/zip"
                                           "</NS2:contentType></NS2:binaryData><NS2:fileName>f.zip</NS2:fileName></NS1:invoice>"
                                           "<NS1:alias>urn:mail:pk@example.com</NS1:alias><NS1:sessionID>S-1</NS1:sessionID>")},
        {"ALive's case changed", "ALive", [] { return request("ALive", {{"key", "k"}}); },
         unit.element("ALive", "<NS1:key>k</NS1:key>")},
        {"the request's envelopeID spelled as the responses' envelopeId", "getApplicationResponse",
         [] { return request("getApplicationResponse", {{"envelopeID", "e-1"}}); },
         unit.element("getApplicationResponse", "<NS1:envelopeID>e-1</NS1:envelopeID>")},
        {"begDate written as beginDate", "getReconciliationList",
         [] {
             auto r = request("getReconciliationList", {{"begDate", "2024-05-01T00:00:00"}});
             // A member can be set here or in the list given to request(); both go through setText
             // and give the same result.
             r->setText("opType", "RECV");
             return r;
         },
         unit.element("getReconciliationList", "<NS1:begDate>2024-05-01T00:00:00</NS1:begDate><NS1:opType>RECV</NS1:opType>")},
        {"the reconciliation list's spelling corrected, or its items not named after their type", "SendEArchiveListForReconcilition",
         [] {
             auto r = request("SendEArchiveListForReconcilition", {{"sessionID", "S-1"}});
             // appendObject adds a new record to the list and returns it for filling. The member's
             // name becomes the outer element, and each item inside is named ReconInvoiceType
             // after its type.
             SoapObject &invoice = r->appendObject("invoiceList");
             // Uuid is set before InvoiceStatus but expected after it, so the order inside list
             // items is not the order of setting either.
             invoice.setText("Uuid", "u-1");
             invoice.setText("InvoiceStatus", "QUEUE");
             r->setText("invoiceType", "EARCHIVE");
             return r;
         },
         unit.element("SendEArchiveListForReconcilition",
                      "<NS1:sessionID>S-1</NS1:sessionID><NS1:invoiceList xmlns:NS2=\"http://schemas.datacontract.org/2004/07/"
                      "CommonLib\"><NS2:ReconInvoiceType><NS2:InvoiceStatus>QUEUE</NS2:InvoiceStatus><NS2:Uuid>u-1</NS2:Uuid>"
                      "</NS2:ReconInvoiceType></NS1:invoiceList><NS1:invoiceType>EARCHIVE</NS1:invoiceType>")},
    });
}

// The expected text shows the types chosen on reading. A reply element getDocumentStatusResponse
// is read as getDocumentStatusResponse2, and a document marked with i:type DocumentType as
// DocumentType2. The elements Type, name and message land in members spelled with a trailing
// underscore.
TEST(ELogoGolden, RepliesAreReadByTheDeclaredTypes)
{
    // Each row holds the mistake, the operation, the reply's body and the expected description.
    // Elements marked i:nil, such as hash and AliasRegisterTime, do not appear in the description,
    // nor do members the reply leaves out. List items stand in square brackets and records in
    // braces, so the nesting of the diagnosis tree can be read off the text.
    expectRead(unit.port(), {
        {"the session of a login dropped", "Login",
         reply("LoginResponse", "<s:LoginResult>true</s:LoginResult><s:sessionID>S-9</s:sessionID>"),
         "LoginResponse{LoginResult=true, sessionID=\"S-9\"}"},
        {"a status answer looked for under a result element", "getDocumentStatus",
         reply("getDocumentStatusResponse", "<s:respStatus>2</s:respStatus><s:responseCode>1300</s:responseCode>"
                                            "<s:responseDesc>Başarıyla tamamlandı</s:responseDesc><s:envelopeId>e-1</s:envelopeId>"),
         "getDocumentStatusResponse2{respStatus=2, responseCode=1300, responseDesc=\"Başarıyla tamamlandı\", envelopeId=\"e-1\"}"},
        {"the service's spelling of PROCESSSED refused", "getInvoiceStatus",
         reply("getInvoiceStatusResponse", "<s:getInvoiceStatusResult>true</s:getInvoiceStatusResult><s:status>PROCESSSED</s:status>"
                                           "<s:envelopeId>e-1</s:envelopeId>"),
         "getInvoiceStatusResponse{getInvoiceStatusResult=true, status=\"PROCESSSED\", envelopeId=\"e-1\"}"},
        {"an element that names the contract's XML type read into the derived type", "receiveDocument",
         reply("receiveDocumentResponse",
               "<s:receiveDocumentResult>true</s:receiveDocumentResult><s:document xmlns:d=\"http://schemas.datacontract.org/2004/07/"
               "eFaturaWebService\" i:type=\"d:DocumentType\"><d:fileName>f.zip</d:fileName><d:hash i:nil=\"true\"/></s:document>"),
         "receiveDocumentResponse{receiveDocumentResult=true, document=DocumentType2{fileName=\"f.zip\"}}"},
        {"a result record named with its dot not found", "SendDocument",
         reply("SendDocumentResponse",
               "<s:SendDocumentResult xmlns:d=\"http://schemas.datacontract.org/2004/07/eFaturaWebService\" "
               "i:type=\"d:eFaturaWebService.ResultType\"><d:errorCode>0</d:errorCode><d:outputList xmlns:a=\"http://schemas."
               "microsoft.com/2003/10/Serialization/Arrays\"><a:string>REF=7</a:string></d:outputList><d:resultCode>1</d:resultCode>"
               "</s:SendDocumentResult><s:refId>9007199254740993</s:refId>"),
         "SendDocumentResponse{SendDocumentResult=eFaturaWebService_ResultType2{errorCode=0, outputList=[\"REF=7\"], resultCode=1}, "
         "refId=9007199254740993}"},
        {"labels not read as lists of GibUserInfoType, or Type not read into Type_", "CheckGibUser",
         reply("CheckGibUserResponse",
               "<s:userList xmlns:d=\"http://schemas.datacontract.org/2004/07/eFaturaWebService\"><d:GibUserType><d:Identifier>"
               "1234567890</d:Identifier><d:Invoice>1</d:Invoice><d:InvoicePkList><d:GibUserInfoType><d:Alias>urn:mail:pk@example.com"
               "</d:Alias><d:AliasRegisterTime i:nil=\"true\"/><d:Type>OZEL</d:Type></d:GibUserInfoType></d:InvoicePkList>"
               "</d:GibUserType></s:userList>"),
         "CheckGibUserResponse{userList=[GibUserType2{Identifier=\"1234567890\", Invoice=1, InvoicePkList=[GibUserInfoType2{"
         "Alias=\"urn:mail:pk@example.com\", Type_=\"OZEL\"}]}]}"},
        {"mail statuses' Uuid, EMail or Status case folded", "GetMailStatus",
         reply("GetMailStatusResponse",
               "<s:emailResult xmlns:m=\"http://schemas.datacontract.org/2004/07/CommonLib.Model\"><m:MailStatusResult>"
               "<m:MailStatusDetailList><m:MailStatusDetail><m:Description>Teslim edildi</m:Description><m:EMail>a@example.com"
               "</m:EMail><m:Status>2</m:Status></m:MailStatusDetail></m:MailStatusDetailList><m:Uuid>u-1</m:Uuid>"
               "</m:MailStatusResult></s:emailResult>"),
         "GetMailStatusResponse{emailResult=[MailStatusResult2{MailStatusDetailList=[MailStatusDetail2{Description=\"Teslim edildi\", "
         "EMail=\"a@example.com\", Status=2}], Uuid=\"u-1\"}]}"},
        {"the diagnosis tree cut below its first level, or name and message not read", "GetDiagnosisResult",
         reply("GetDiagnosisResultResponse",
               "<s:GetDiagnosisResultResult xmlns:n=\"NAF.Diagnostics\"><n:results><n:DiagnosticResult><n:must>true</n:must>"
               "<n:name>db</n:name><n:parameters><n:DiagnosticParameter><n:results><n:DiagnosticResult><n:exception>"
               "<n:message>zaman aşımı</n:message><n:stack xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
               "<a:string>at Db.Open()</a:string></n:stack></n:exception><n:name>sql</n:name><n:parameters><n:DiagnosticParameter>"
               "<n:state>OK</n:state></n:DiagnosticParameter></n:parameters><n:state>FAIL</n:state></n:DiagnosticResult></n:results>"
               "<n:state>FAIL</n:state></n:DiagnosticParameter></n:parameters><n:state>FAIL</n:state></n:DiagnosticResult></n:results>"
               "<n:state>FAIL</n:state></s:GetDiagnosisResultResult>"),
         "GetDiagnosisResultResponse{GetDiagnosisResultResult=DiagnosticParameter2{results=[DiagnosticResult2{must=true, "
         "name_=\"db\", parameters=[DiagnosticParameter2{results=[DiagnosticResult2{exception=DiagnosticException2{"
         "message_=\"zaman aşımı\", stack=[\"at Db.Open()\"]}, name_=\"sql\", parameters=[DiagnosticParameter2{state=\"OK\"}], "
         "state=\"FAIL\"}], state=\"FAIL\"}], state=\"FAIL\"}], state=\"FAIL\"}}"},
        {"an empty answer not read as the response without elements", "Logout", reply("LogoutResponse", ""), "LogoutResponse{}"},
    });
}

// Written without a surrounding request, a record has no member name to go by, so its element
// takes the type's XML name. That name has a dot where the client's type name has an underscore.
TEST(ELogoGolden, ResultRecordWrittenAloneCarriesItsDottedName)
{
    auto record = WSDLeLogo().create("eFaturaWebService_ResultType2");
    record->setInteger("resultCode", 1);
    record->setText("resultMsg", "Tamam");
    // NS1 is bound to the record's own namespace here, not to that of the service, because the
    // record is now the outermost element.
    EXPECT_EQ(elementXml(*record, unit.port()),
              QStringLiteral("<NS1:eFaturaWebService.ResultType xmlns:NS1=\"http://schemas.datacontract.org/2004/07/"
                             "eFaturaWebService\"><NS1:resultCode>1</NS1:resultCode><NS1:resultMsg>Tamam</NS1:resultMsg>"
                             "</NS1:eFaturaWebService.ResultType>"));
    auto derived = WSDLeLogo().create("eFaturaWebService_ResultType");
    // The type without the digit writes the same element name. The space at the end of the
    // expected start makes sure the name stops there and a namespace declaration follows, even
    // though no member is set.
    EXPECT_TRUE(elementXml(*derived, unit.port()).startsWith("<NS1:eFaturaWebService.ResultType "));
}

TEST(ELogoGolden, StatusEnumerationsKeepTheirOwnValuesInTheirOwnOrder)
{
    // The order counts, since the lists are compared as wholes below. PROCESSSED has three letters
    // S in a row, as the service spells it, and must not be tidied up.
    const QStringList appResp{"TEMP",   "SAVEDATAERROR", "PUSHQUEUEERROR", "SUSPEND",    "DELETED",  "FAIL",     "RAW",
                              "PROCESSSED", "SIGNED",    "ENVELOPED",      "EXTRACTED",  "UNRECEIVED", "RECEIVED", "ENVELOPING"};
    QStringList invoice = appResp;
    // Index 1 puts SAVING between TEMP and SAVEDATAERROR, so from there on each value sits one
    // place later than in AppRespStatus. SUSPEND, for example, moves from index 3 to index 4.
    invoice.insert(1, "SAVING");
    // Takes the text that travels in the XML from each declared value, in order of declaration.
    const auto wireValues = [](const char *type) {
        QStringList values;
        for (const EnumValueDecl &value : WSDLeLogo().type(QLatin1String(type)).values)
            values << value.wireValue();
        return values;
    };
    EXPECT_EQ(wireValues("AppRespStatus"), appResp);
    EXPECT_EQ(wireValues("InvoiceStatus"), invoice);

    // Each value travels under its own name: an answer's status is read by name, not by place.
    for (const QString &value : appResp)
        EXPECT_EQ(read("getAppRespStatus", reply("getAppRespStatusResponse", "<s:status>" + value + "</s:status>")),
                  "getAppRespStatusResponse{status=\"" + value + "\"}");
}

TEST(ELogoGolden, StatusValuesOutsideTheirEnumerationAreRefusedNamingTheValue)
{
    // The rows try three near misses: SAVING, which only the other enumeration has; PROCESSED with
    // two letters S instead of three; and temp in lower case, which shows that case matters.
    const struct {
        const char *operation;
        const char *response;
        const char *value;
        // The message has to name the rejected value, the enumeration and the member, so that a
        // caller can tell which field of a reply was refused.
        const char *message;
    } rows[] = {
        {"getAppRespStatus", "getAppRespStatusResponse", "SAVING", "'SAVING' is not a valid AppRespStatus value in status"},
        {"getInvoiceStatus", "getInvoiceStatusResponse", "PROCESSED", "'PROCESSED' is not a valid InvoiceStatus value in status"},
        {"getInvoiceStatus", "getInvoiceStatusResponse", "temp", "'temp' is not a valid InvoiceStatus value in status"},
    };
    for (const auto &row : rows) {
        // The exception is caught by hand because its message is compared too. ADD_FAILURE is
        // reached only when the value was accepted, and an exception of another type is not caught
        // here, which makes the test fail.
        try {
            read(row.operation, reply(row.response, QStringLiteral("<s:status>%1</s:status>").arg(row.value)));
            ADD_FAILURE() << row.value << " was read";
        } catch (const SoapConversionError &e) {
            EXPECT_EQ(e.message(), QLatin1String(row.message));
        }
    }
}

TEST(ELogoGolden, FreeingADiagnosisTreeFreesEveryNodeBelowIt)
{
    // liveCount covers objects created elsewhere as well, so the test works with the difference
    // from this starting value rather than with absolute numbers.
    const int before = SoapObject::liveCount();
    {
        // The inner braces matter: tree is destroyed at the closing one, before the final count is
        // taken. Moving the declaration out of them would leave all its nodes alive at that point.
        SoapValue tree = readReply(
            unit.port(), "GetDiagnosisResult",
            replyEnvelope(reply("GetDiagnosisResultResponse",
                                "<s:GetDiagnosisResultResult xmlns:n=\"NAF.Diagnostics\"><n:results><n:DiagnosticResult><n:exception/>"
                                "<n:parameters><n:DiagnosticParameter><n:results><n:DiagnosticResult><n:exception/></n:DiagnosticResult>"
                                "</n:results></n:DiagnosticParameter></n:parameters></n:DiagnosticResult></n:results>"
                                "</s:GetDiagnosisResultResult>")));
        // The parameters are the result element itself and the one nested in the first result. The
        // empty exception elements count too, because an element without content still creates its
        // object. Objects left over from decoding would push the number above 7.
        EXPECT_EQ(SoapObject::liveCount() - before, 7) << "response, 2 parameters, 2 results, 2 exceptions";
    }
    // Nothing is freed by hand, so a return to the starting value means that destroying the one
    // SoapValue released the nodes at all levels.
    EXPECT_EQ(SoapObject::liveCount(), before);
}
