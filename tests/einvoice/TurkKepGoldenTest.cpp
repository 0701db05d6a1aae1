/*
 * Pins down how the TurkKEP port writes requests and reads replies, with the service's own
 * misspellings kept. Simple calls are compared as whole envelopes, while the large invoice request
 * is searched for telling fragments. Replies are built as text, read through the same port and
 * compared in printed form. The helpers at the top supply the elements around the content, so the
 * rows hold only what differs between operations.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "turkkep/WSDLTurkKEP.h"

#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

namespace {

const PortInfo &service()
{
    return WSDLTurkKEP().port("EFaturaEntegrasyon2Soap");
}

// The operation's element as the writer puts it, and as the service answers.
QString written(const QString &operation, const QString &content)
{
    return i2i::written(ns::DotNetDefault, operation, content);
}

// Replies declare the namespace as the default one and use no prefix, whereas the expected
// requests carry NS1 on their elements. The reader must therefore go by namespace and not by
// prefix.
QString answered(const QString &operation, const QString &content)
{
    return QStringLiteral("<%1Response xmlns=\"%3\">%2</%1Response>").arg(operation, content, ns::DotNetDefault);
}

// Adds the inner element, named after the operation: SendMail with true gives SendMailResponse
// around SendMailResult around true. A reply without any result is made with answered alone.
QString result(const QString &operation, const QString &content)
{
    return answered(operation, QStringLiteral("<%1Result>%2</%1Result>").arg(operation, content));
}

// An invoice with one export line, a withholding line, internet sale details and an attachment:
// every place where the service's own spellings show.
std::unique_ptr<SoapObject> invoice()
{
    // Members are addressed by the names of the declaration, misspellings included, such as
    // AllowanceChagreMultiplierFactor, WebAdress and Extention. Enumerations like the item
    // currency are left unset on purpose, since a later test checks what is written for them.
    auto invoice = WSDLTurkKEP().create("Invoice");
    invoice->setText("IssueDate", "2024-05-02T00:00:00");
    invoice->setText("InvoiceType", "IHRACKAYITLI");
    invoice->setText("Profile", "IHRACAT");
    invoice->setText("DocumentCurrency", "Euro");
    invoice->setText("TotalTaxExlusiveAmount", "1500.00");
    SoapObject &line = invoice->appendObject("Lines");
    line.setInteger("LineOrderNo", 1);
    // The declared value carries an underscore because the bare word is a keyword; on the wire it
    // must be Set. The member Name_ below follows the same rule and goes out as Name.
    line.setText("QuantityType", "Set_");
    line.setText("InvoicedQuantity", "2");
    line.setText("AllowanceChagreMultiplierFactor", "0.10");
    line.setText("ItemName", "Konaklama");
    line.create("ExportLine").setText("GTipNo", "9403.20");
    invoice->create("InternetDetail").setText("WebAdress", "https://otel.example.com");
    SoapObject &attachment = invoice->appendObject("Attachments");
    attachment.setBytes("Data", "%PDF");
    attachment.setText("Name_", "folyo");
    attachment.setText("Extention", "pdf");
    SoapObject &party = invoice->create("CustomerParty");
    party.setText("Name_", "Örnek GmbH");
    // The agent is itself a party inside a party, so the type refers to itself. One level is
    // enough to show that the nested party is written with a party's members, such as IsPerson and
    // PartyType.
    party.create("AgentParty").setText("Name_", "Acente");
    return invoice;
}

}  // namespace

TEST(TurkKepGolden, ScalarParametersAreWrittenInTheirOrderWithTheServicesNames)
{
    // The arguments are given by position and take their element names from the operation's
    // parameters, so a wrong order or a renamed parameter changes the expected content. The fault
    // text is printed only when a row fails.
    struct Row {
        const char *fault;
        const char *operation;
        std::vector<SoapValue> args;
        QString content;
    };
    const Row rows[] = {
        {"report operation's name corrected", "eAarsivRaporHazirla",
         soapArgs("T-1", "2024-05-01T00:00:00", "2024-05-31T23:59:59"),
         "<NS1:token>T-1</NS1:token><NS1:StartDate>2024-05-01T00:00:00</NS1:StartDate>"
         "<NS1:EndDate>2024-05-31T23:59:59</NS1:EndDate>"},
        {"invoice number of this operation taken for a number", "YeniGelenFaturaAlindiByFaturaNoVkn",
         soapArgs("T-1", "GIB2024000000001", "1234567890"),
         "<NS1:token>T-1</NS1:token><NS1:faturaNo>GIB2024000000001</NS1:faturaNo><NS1:kimlikNo>1234567890</NS1:kimlikNo>"},
        {"recipient written with its underscore, or the credentials not first", "SendMail",
         soapArgs("otel", "gizli", "muhasebe@otel.example.com", "Fatura", "Ekte"),
         "<NS1:userName>otel</NS1:userName><NS1:password>gizli</NS1:password><NS1:to>muhasebe@otel.example.com</NS1:to>"
         "<NS1:subject>Fatura</NS1:subject><NS1:body>Ekte</NS1:body>"},
        {"login parameters renamed", "OturumAc", soapArgs("otel", "gizli"),
         "<NS1:kullaniciAdi>otel</NS1:kullaniciAdi><NS1:kullaniciSifresi>gizli</NS1:kullaniciSifresi>"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(writeRequest(service(), row.operation, row.args), requestEnvelope(written(row.operation, row.content)))
            << row.fault;
    // The action is the namespace followed by the operation name exactly as declared, with its
    // small first letter and its spelling.
    EXPECT_EQ(service().soapAction(*service().operation("eAarsivRaporHazirla")), QStringLiteral("http://tempuri.org/eAarsivRaporHazirla"));
}

TEST(TurkKepGolden, InvoiceKeepsTheServicesSpellingsAndWritesUnsetEnumerationsAsTheirFirstValue)
{
    // The three arguments are the token, the invoice and the draft flag. The flag is false and
    // must still be written, as isDraft with the text false.
    const QString xml = QString::fromUtf8(writeRequest(service(), "FaturaGonder", soapArgs("T-1", invoice(), false)));
    // Some fragments span neighbouring elements to check the order too: isDraft is followed
    // directly by the closing FaturaGonder tag, so nothing can come after it. The enumeration
    // fragments show values that invoice() never set, for instance None for ItemCurrency.
    const struct {
        const char *fault;
        const char *fragment;
    } rows[] = {
        {"TotalTaxExlusiveAmount corrected", "<NS1:TotalTaxExlusiveAmount>1500.00</NS1:TotalTaxExlusiveAmount>"},
        {"AllowanceChagreMultiplierFactor corrected", "<NS1:AllowanceChagreMultiplierFactor>0.10</NS1:AllowanceChagreMultiplierFactor>"},
        {"WebAdress corrected", "<NS1:WebAdress>https://otel.example.com</NS1:WebAdress>"},
        {"Extention corrected", "<NS1:Extention>pdf</NS1:Extention>"},
        {"a value named after a keyword written with its underscore", "<NS1:QuantityType>Set</NS1:QuantityType>"},
        {"a member named after a keyword written with its underscore", "<NS1:Name>folyo</NS1:Name>"},
        {"the agent of a party not written as a party", "<NS1:AgentParty><NS1:Name>Acente</NS1:Name><NS1:IsPerson>false</NS1:IsPerson>"
                                                        "<NS1:PartyType>None</NS1:PartyType>"},
        {"unset transport mode not its first value",
         "<NS1:GTipNo>9403.20</NS1:GTipNo><NS1:DeliveryTerms>CFR</NS1:DeliveryTerms>"},
        {"unset delivery terms not its first value", "<NS1:TransportMode>TransportModeNotSpecified</NS1:TransportMode>"},
        {"unset tax currency of a line not its first value", "<NS1:ItemCurrency>None</NS1:ItemCurrency>"},
        {"draft flag not written last", "<NS1:isDraft>false</NS1:isDraft></NS1:FaturaGonder>"},
    };
    for (const auto &row : rows)
        EXPECT_TRUE(xml.contains(QString::fromUtf8(row.fragment))) << row.fault << "\n" << xml.toStdString();
    // Checks the opening as one piece: the namespace is declared on the operation's element, the
    // token is the first child, and the invoice follows it directly.
    EXPECT_TRUE(xml.contains(QStringLiteral("<NS1:FaturaGonder xmlns:NS1=\"http://tempuri.org/\"><NS1:token>T-1</NS1:token><NS1:invoice>")));
}

TEST(TurkKepGolden, RepliesReadRequiredScalarsListsAndTheReturnSubtypes)
{
    // The long result 9007199254740993 is 2 to the power 53 plus 1, which a double cannot hold; a
    // reader that went through floating point would give 9007199254740992. The login reply without
    // a result element must read as unset, not as an empty text. In the credit reply the list and
    // its items are both called KontorList, so the reader has to tell them apart by depth, and the
    // fields of the base type print before the list.
    const std::vector<i2i::ReplyCase> rows = {
        {"required boolean result not read", "SendMail", result("SendMail", "true"), "true"},
        {"required long result not read", "EFaturaKalanKontorSorgula", result("EFaturaKalanKontorSorgula", "9007199254740993"),
         "9007199254740993"},
        {"optional text result absent read as a value", "OturumAc", answered("OturumAc", ""), "<unset>"},
        {"taxpayer items not named after their type", "KayitliMukellefListele",
         result("KayitliMukellefListele",
                "<EFaturaMukellef><KimlikNo>1234567890</KimlikNo><Etiket>urn:mail:defaultpk@otel.example.com</Etiket>"
                "<IlkOlusturulmaZamani>2020-01-01T00:00:00</IlkOlusturulmaZamani>"
                "<EtiketOlusturulmaZamani>2020-01-01T00:00:00</EtiketOlusturulmaZamani></EFaturaMukellef>"
                "<EFaturaMukellef><KimlikNo>2222222222</KimlikNo></EFaturaMukellef>"),
         "[EFaturaMukellef{KimlikNo=\"1234567890\", Etiket=\"urn:mail:defaultpk@otel.example.com\", "
         "IlkOlusturulmaZamani=\"2020-01-01T00:00:00\", EtiketOlusturulmaZamani=\"2020-01-01T00:00:00\"}, "
         "EFaturaMukellef{KimlikNo=\"2222222222\"}]"},
        {"credit answer's base fields or its misspelled result lost", "BayiKontorSorgula",
         result("BayiKontorSorgula",
                "<StatusCode>0</StatusCode><ServiceResult>SUCCESFULL</ServiceResult><KontorList><KontorList>"
                "<VknTckn>1234567890</VknTckn><TotalCredit>1000</TotalCredit><UsedCredit>250</UsedCredit>"
                "<RemainingCredit>750</RemainingCredit></KontorList></KontorList>"),
         "CreditReturnType{StatusCode=0, ServiceResult=\"SUCCESFULL\", KontorList=[KontorList{VknTckn=\"1234567890\", "
         "TotalCredit=1000, UsedCredit=250, RemainingCredit=750}]}"},
        {"invoice's recursive party or renamed members not read", "GidenFaturaOku",
         result("GidenFaturaOku",
                "<InvoiceId>41</InvoiceId><Attachments><Document><Name>folyo</Name><Extention>pdf</Extention></Document>"
                "</Attachments><CustomerParty><Name>Örnek GmbH</Name><AgentParty><Name>Acente</Name></AgentParty>"
                "</CustomerParty><TotalTaxExlusiveAmount>1500.00</TotalTaxExlusiveAmount>"),
         "Invoice{InvoiceId=41, Attachments=[Document{Name_=\"folyo\", Extention=\"pdf\"}], CustomerParty=Party{"
         "Name_=\"Örnek GmbH\", AgentParty=Party{Name_=\"Acente\"}}, TotalTaxExlusiveAmount=\"1500.00\"}"},
    };
    i2i::expectRead(service(), rows);
}

TEST(TurkKepGolden, UnknownEnumerationValueInAReplyIsRefusedByName)
{
    try {
        // The service's own spelling is SUCCESFULL, as the credit row above shows. The correctly
        // spelled word is therefore an unknown value, and the reader must throw instead of
        // dropping it or falling back to the first value.
        readReply(service(), "BayiKontorSorgula",
                  replyEnvelope(result("BayiKontorSorgula", "<StatusCode>0</StatusCode><ServiceResult>SUCCESSFUL</ServiceResult>")));
        ADD_FAILURE() << "a value the service does not have was read";
    } catch (const SoapConversionError &e) {
        // The message gives the refused text, the enumeration and the place where it stood; the
        // last two happen to have the same name here.
        EXPECT_EQ(e.message(), QStringLiteral("'SUCCESSFUL' is not a valid ServiceResult value in ServiceResult"));
    }
}
