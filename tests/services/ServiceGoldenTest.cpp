/*
 * Exercises seven SOAP service units against fixed texts, without a network call. For requests,
 * rows of arguments go through writeRequest and the whole envelope is compared as text. For
 * replies, canned XML goes through readReply or SoapReader and the resulting value is compared in
 * the form that describe gives it. Further tests pin the SOAP actions, in-out arguments, a
 * conversion failure and the type registrations on which reading and writing depend. Most checks
 * are driven by tables whose first column names the fault that a failing row points to.
 */
#include "SoapProofKit.h"
#include "SoapTestHelpers.h"

#include "crm/KWXCRM.h"
#include "invoicesync/WsLorvuOtel.h"
#include "kbs/JandarmaKBS.h"
#include "kps/kpsPublic.h"
#include "nav/NavisionHotelWebService.h"
#include "odeon/OdeonHotel.h"
#include "odeon/OdeonKeyDefinition.h"

#include "soap/SoapErrors.h"
#include "soap/SoapReader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using namespace services;

namespace {

// The first two parameters as the KBS rows below expect them on the wire. The digits repeat the
// values in kbsCredentials, so the two have to change together. The NS1 prefix also relies on each
// expected body binding NS1 to the service namespace on its outer element.
const QString KbsOpen = QStringLiteral("<NS1:KullaniciTC>12345678901</NS1:KullaniciTC><NS1:TssKod>4711</NS1:TssKod>");

// Builds the three arguments that open each KBS call in the request table, in parameter order: the
// two numbers that KbsOpen spells out, then the password, which the rows expect as Sifre. Rows for
// operations with a fourth parameter append it to this vector.
std::vector<SoapValue> kbsCredentials(const QString &password)
{
    // The casts fix both numbers as 64-bit integers on every platform. 12345678901 is above
    // 4294967296, so it would not fit in 32 bits, and a bare 4711 would be passed as an int.
    return soapArgs(qint64(12345678901), qint64(4711), password);
}

// Creates the header object from the given unit's own type table and sets only the user name. The
// password stays unset on purpose: the Odeon row expects a header holding nothing but the username
// element, so setting a password here would defeat that case.
std::unique_ptr<SoapObjectHeader> authHeader(const SoapClient &client, const QString &type, const QString &user)
{
    auto header = std::make_unique<SoapObjectHeader>(client.create(type));
    // The member's spelling depends on the header type, and the lower-case form is the one that
    // must appear as the username element in the expected AuthHeader.
    header->object().setText(type == "AuthHeader" ? "username" : "Username", user);
    return header;
}

// The request shared by both CreateOperation2 rows. Name_ is left unset so that the first row can
// show the Name element being omitted, while the second row sets it and adds lines. Any change to
// a value here has to be repeated in both expected bodies.
std::unique_ptr<SoapObject> serviceRequest()
{
    auto req = WsLorvuOtel().create("ServiceRequest");
    req->setText("invoiceType", "Satis");
    req->setText("EmplType", "Organizasyon");
    req->setText("ShippingDateRequested", "2024-05-01T00:00:00");
    // This date carries a UTC offset and the shipping date does not. Both are expected back
    // character for character, so a writer that converted to local time or dropped +03:00 would
    // fail the row.
    req->setText("invoiceDate", "2024-05-02T10:30:00+03:00");
    req->setText("Payment", "Vadeli");
    // A zero that was set explicitly still has to be written, as 0. That differs from a member
    // left unset, such as Name_, which this service's request leaves out altogether.
    req->setNumber("CashApprovaAmount", 0);
    req->setNumber("CreditCardApprovalAmount", 1250.75);
    req->setText("CurrencyCode", "EUR");
    return req;
}

// A NAV list of one record, its members holding the texts given.
SoapValue navListOfOne(const QString &type, std::initializer_list<std::pair<QString, QString>> texts)
{
    // Members are addressed by the unit's own names, not the wire names: the rows below set Name_
    // and expect a Name element.
    auto record = NavisionHotelWebService().create(type);
    for (const auto &[member, text] : texts)
        record->setText(member, text);
    // The vector is filled with emplace_back because the record is held by a unique_ptr, which has
    // to be moved; a braced initializer list would require copying its elements.
    std::vector<SoapValue> items;
    items.emplace_back(std::move(record));
    return SoapValue::array(std::move(items));
}

}  // namespace

// What each unit writes for the cases its service is particular about.
TEST(ServiceGolden, RequestsAreWrittenExactly)
{
    // One request case. The port is held by reference, so it has to outlive the table. The
    // arguments and the header come from functions rather than stored values, because they hold
    // uniquely owned objects that are built when the row runs and then handed over.
    struct Row {
        const char *fault;
        const PortInfo &port;
        const char *operation;
        std::function<std::vector<SoapValue>()> args;
        QString body;
        // Both header fields default to empty, so a row without a header simply ends after its
        // body. A row that supplies a header function has to supply the matching headerXml as
        // well.
        std::function<std::unique_ptr<TSOAPHeader>()> header = {};
        QString headerXml = {};
    };
    // The units treat unset members differently, and these rows pin each way. KPS writes 0 for
    // unset numbers and empty elements for unset texts, NAV writes empty elements for unset texts,
    // and KBS and the sync service leave unset members out. A change to the shared writer that
    // suits one service can therefore break another.
    const Row rows[] = {
        {"KPS: a search by basic data leaves out fields that were never set", kpsPublic().port("KPSPublicWebServiceSoap"),
         "KisiBilgisindenKimlikBilgisiSorgula",
         [] {
             // Only two members are set, yet the expected body has seven. IlceKod and DogumYil
             // appear as 0, while Soyad, BabaAd and AnaAd appear as empty elements, each in its
             // place in the sequence.
             auto be = kpsPublic().create("TemelBilgilerdenKimlikBilgisi");
             be->setText("Ad", "Ayşe");
             be->setText("Cinsiyet", "Kadin");
             return soapArgs(std::move(be));
         },
         "<NS1:KisiBilgisindenKimlikBilgisiSorgula xmlns:NS1=\"http://kps.example.com/WS/Public\"><NS1:be><NS1:IlceKod>0"
         "</NS1:IlceKod><NS1:Ad>Ayşe</NS1:Ad><NS1:Soyad></NS1:Soyad><NS1:BabaAd></NS1:BabaAd><NS1:AnaAd></NS1:AnaAd>"
         "<NS1:Cinsiyet>Kadin</NS1:Cinsiyet><NS1:DogumYil>0</NS1:DogumYil></NS1:be></NS1:KisiBilgisindenKimlikBilgisiSorgula>"},
        {"KBS: an empty password sent as an empty text instead of nil", JandarmaKBS().port("ISrvShsYtkTml"),
         "MusteriKimlikNoListele", [] { return kbsCredentials(""); },
         "<NS1:MusteriKimlikNoListele xmlns:NS1=\"http://tempuri.org/\">" + KbsOpen
             + "<NS1:Sifre xsi:nil=\"true\"/></NS1:MusteriKimlikNoListele>"},
        {"KBS: the parameter table written outside the model namespace", JandarmaKBS().port("ISrvShsYtkTml"),
         "ParametreListele",
         [] {
             auto args = kbsCredentials("s");
             // Becomes parametreTuru, the one parameter here expected under NS2, the model
             // namespace. The three credentials before it stay under NS1, so the namespace has to
             // be chosen per parameter and not once per operation.
             args.emplace_back("ULKELER");
             return args;
         },
         "<NS1:ParametreListele xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"http://schemas.datacontract.org/2004/07/KBS_Model\">"
             + KbsOpen + "<NS1:Sifre>s</NS1:Sifre><NS2:parametreTuru>ULKELER</NS2:parametreTuru></NS1:ParametreListele>"},
        {"KBS: fields never set written, or the request outside the contracts namespace", JandarmaKBS().port("ISrvShsYtkTml"),
         "MusteriKimlikNoGiris",
         [] {
             auto args = kbsCredentials("s");
             // The class name does not reach the wire: the element is called musteri after the
             // parameter, and it and its members are in the contracts namespace. Only the two
             // members set below are expected inside it.
             auto talep = JandarmaKBS().create("MusteriKimlikNoGirisTalep2");
             talep->setText("GRSTRH", "2024-06-01T14:00:00");
             // The LL suffix and setInteger keep this at 64 bits, since 10000000146 is too large
             // for a 32-bit integer.
             talep->setInteger("KIMLIKNO", 10000000146LL);
             args.emplace_back(std::move(talep));
             return args;
         },
         "<NS1:MusteriKimlikNoGiris xmlns:NS1=\"http://tempuri.org/\" xmlns:NS2=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\">"
             + KbsOpen
             + "<NS1:Sifre>s</NS1:Sifre><NS2:musteri><NS2:GRSTRH>2024-06-01T14:00:00</NS2:GRSTRH><NS2:KIMLIKNO>10000000146"
               "</NS2:KIMLIKNO></NS2:musteri></NS1:MusteriKimlikNoGiris>"},
        {"Odeon: a header whose password was never set carries an empty password", OdeonHotel().port("HotelSoap"),
         "VoucherExport", [] { return std::vector<SoapValue>(); }, "<NS1:VoucherExport xmlns:NS1=\"http://tempuri.org/\"/>",
         [] { return authHeader(OdeonHotel(), "AuthHeader", "otel"); },
         "<NS1:AuthHeader xmlns:NS1=\"http://tempuri.org/\"><NS1:username>otel</NS1:username></NS1:AuthHeader>"},
        {"Odeon: meal dates written before the hotel or not as date-times", OdeonKeyDefinition().port("KeyDefinitionSoap"),
         "Meals", [] { return soapArgs(17, "2024-06-01T00:00:00", "2024-06-10T00:00:00", "2024-06-17T00:00:00"); },
         "<NS1:Meals xmlns:NS1=\"http://tempuri.org/\"><NS1:hotelID>17</NS1:hotelID><NS1:resDate>2024-06-01T00:00:00"
         "</NS1:resDate><NS1:accBegin>2024-06-10T00:00:00</NS1:accBegin><NS1:accEnd>2024-06-17T00:00:00</NS1:accEnd>"
         "</NS1:Meals>"},
        {"NAV: an empty list left out or outside its XMLport namespace", NavisionHotelWebService().port("HotelWebService_Port"),
         "GetCustomerList", [] { return soapArgs(SoapValue::array()); },
         "<NS1:GetCustomerList xmlns:NS1=\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService\""
         " xmlns:NS2=\"urn:microsoft-dynamics-nav/xmlports/x50070\"><NS2:customerList/></NS1:GetCustomerList>"},
        {"NAV: the items of a list outside its XMLport namespace",
         NavisionHotelWebService().port("HotelWebService_Port"), "SearchCustomerList",
         [] { return soapArgs("Deniz", navListOfOne("CustomerListItem", {{"No", "M-001"}, {"Name_", "Deniz Turizm"}})); },
         "<NS1:SearchCustomerList xmlns:NS1=\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService\""
         " xmlns:NS2=\"urn:microsoft-dynamics-nav/xmlports/x50070\"><NS1:nameFilter>Deniz</NS1:nameFilter><NS2:customerList>"
         "<NS2:CustomerListItem><NS2:No>M-001</NS2:No><NS2:Name>Deniz Turizm</NS2:Name><NS2:Name2></NS2:Name2>"
         "</NS2:CustomerListItem></NS2:customerList></NS1:SearchCustomerList>"},
        {"NAV: a customer with only its name set drops the other elements",
         NavisionHotelWebService().port("HotelWebService_Port"), "GetCustomer",
         [] { return soapArgs("M-001", navListOfOne("Customer", {{"Name_", "Deniz Turizm"}})); },
         "<NS1:GetCustomer xmlns:NS1=\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService\""
         " xmlns:NS2=\"urn:microsoft-dynamics-nav/xmlports/x50071\"><NS1:customerNo>M-001</NS1:customerNo><NS2:customerDetail>"
         "<NS2:Customer><NS2:Name>Deniz Turizm</NS2:Name><NS2:Name2></NS2:Name2><NS2:Address></NS2:Address><NS2:Address2>"
         "</NS2:Address2><NS2:City></NS2:City><NS2:County></NS2:County><NS2:CountryCode></NS2:CountryCode><NS2:TaxArea>"
         "</NS2:TaxArea><NS2:TaxRegistrationNo></NS2:TaxRegistrationNo><NS2:PhoneNo></NS2:PhoneNo><NS2:FaxNo></NS2:FaxNo>"
         "<NS2:EMail></NS2:EMail></NS2:Customer></NS2:customerDetail></NS1:GetCustomer>"},
        {"CRM: the search parts not typed by SOAP encoding", KWXCRM().port("CRMWS"), "GETCONTACTS",
         [] { return soapArgs("ANTALYA", "Ali", "", "Yılmaz"); },
         "<NS1:GETCONTACTS xmlns:NS1=\"urn:DefaultNamespace\"><SITE xsi:type=\"xsd:string\">ANTALYA</SITE>"
         "<FIRSTNAME xsi:type=\"xsd:string\">Ali</FIRSTNAME><MIDDLENAME xsi:type=\"xsd:string\"></MIDDLENAME>"
         "<LASTNAME xsi:type=\"xsd:string\">Yılmaz</LASTNAME></NS1:GETCONTACTS>"},
        {"Sync: a request without a party name drops its enumerations, dates or amounts", WsLorvuOtel().port("SyncServiceSoap"),
         "CreateOperation2", [] { return soapArgs(serviceRequest(), "01"); },
         "<NS1:CreateOperation2 xmlns:NS1=\"http://tempuri.org/\"><NS1:req><NS1:invoiceType>Satis</NS1:invoiceType>"
         "<NS1:EmplType>Organizasyon</NS1:EmplType><NS1:ShippingDateRequested>2024-05-01T00:00:00</NS1:ShippingDateRequested>"
         "<NS1:invoiceDate>2024-05-02T10:30:00+03:00</NS1:invoiceDate><NS1:Payment>Vadeli</NS1:Payment>"
         "<NS1:CashApprovaAmount>0</NS1:CashApprovaAmount><NS1:CreditCardApprovalAmount>1250.75</NS1:CreditCardApprovalAmount>"
         "<NS1:CurrencyCode>EUR</NS1:CurrencyCode></NS1:req><NS1:_company>01</NS1:_company></NS1:CreateOperation2>"},
        {"Sync: invoice lines written as repeated elements or under another item name", WsLorvuOtel().port("SyncServiceSoap"),
         "CreateOperation2",
         [] {
             auto req = serviceRequest();
             // Set after everything in serviceRequest, yet expected between EmplType and
             // ShippingDateRequested. Elements follow the type's declared order, not the order of
             // the calls. CurrencyCode shows the same from the other side: it is set before the
             // lines are added but written after them.
             req->setText("Name_", "Deniz A.Ş.");
             for (const char *group : {"Kdv8Konaklama", "Kdv18Restoran", "Kdv1Mutfakmalzeme"}) {
                 // Adds a line to the list inside req and returns a reference to it, so the
                 // members are filled in place. The three lines are expected as three InvoiceLine
                 // items within a single invoiceLine element; the two names differ only in the
                 // case of the first letter.
                 SoapObject &line = req->appendObject("invoiceLine");
                 line.setText("TaxItemGroup", group);
                 line.setNumber("LineAmount", 100.5);
             }
             // Ownership of the finished request passes to the argument list, so req must not be
             // used after this. The second argument becomes the _company element.
             return soapArgs(std::move(req), "01");
         },
         "<NS1:CreateOperation2 xmlns:NS1=\"http://tempuri.org/\"><NS1:req><NS1:invoiceType>Satis</NS1:invoiceType>"
         "<NS1:EmplType>Organizasyon</NS1:EmplType><NS1:Name>Deniz A.Ş.</NS1:Name><NS1:ShippingDateRequested>2024-05-01T00:00:00"
         "</NS1:ShippingDateRequested><NS1:invoiceDate>2024-05-02T10:30:00+03:00</NS1:invoiceDate><NS1:Payment>Vadeli"
         "</NS1:Payment><NS1:CashApprovaAmount>0</NS1:CashApprovaAmount><NS1:CreditCardApprovalAmount>1250.75"
         "</NS1:CreditCardApprovalAmount><NS1:invoiceLine><NS1:InvoiceLine><NS1:TaxItemGroup>Kdv8Konaklama</NS1:TaxItemGroup>"
         "<NS1:LineAmount>100.5</NS1:LineAmount></NS1:InvoiceLine><NS1:InvoiceLine><NS1:TaxItemGroup>Kdv18Restoran"
         "</NS1:TaxItemGroup><NS1:LineAmount>100.5</NS1:LineAmount></NS1:InvoiceLine><NS1:InvoiceLine><NS1:TaxItemGroup>"
         "Kdv1Mutfakmalzeme</NS1:TaxItemGroup><NS1:LineAmount>100.5</NS1:LineAmount></NS1:InvoiceLine></NS1:invoiceLine>"
         "<NS1:CurrencyCode>EUR</NS1:CurrencyCode></NS1:req><NS1:_company>01</NS1:_company></NS1:CreateOperation2>"},
    };
    // EXPECT_EQ does not stop the test, so one run reports every failing row, each with its fault
    // text.
    for (const Row &row : rows) {
        // Created anew for each row so that a header built for one request cannot appear in the
        // next. It stays empty when the row has no header function.
        std::vector<std::unique_ptr<TSOAPHeader>> headers;
        if (row.header)
            headers.push_back(row.header());
        // An RPC-encoded port needs a different envelope from the other styles, so the expected
        // envelope is told which one applies. The CRM row shows the effect on the body as well:
        // its parts carry xsi:type and have no namespace prefix.
        const bool encoded = row.port.style() == WireStyle::RpcEncoded;
        // The comparison is textual, so prefix numbering, element order and the choice between an
        // empty pair of tags and a self-closing tag all count. A port that states no encoding is
        // expected to declare utf-8.
        EXPECT_EQ(writeRequest(row.port, row.operation, row.args(), headers),
                  requestEnvelope(row.body, row.headerXml, row.port.encoding.isEmpty() ? "utf-8" : row.port.encoding, encoded))
            << row.fault;
    }
}

// Checks how soapAction builds the action from a port and an operation. The expected forms are
// namespace, slash and operation for most units, an extra contract segment for KBS, and a colon as
// the joint for NAV. The CRM port and Odeon's plain-HTTP port are expected to give an empty
// action.
TEST(ServiceGolden, EachPortNamesItsActions)
{
    struct Row {
        const char *fault;
        const PortInfo &port;
        const char *operation;
        const char *action;
    };
    const Row rows[] = {
        {"KPS: no slash between namespace and operation", kpsPublic().port("KPSPublicWebServiceSoap"), "TCKimlikNoDogrula",
         "http://kps.example.com/WS/Public/TCKimlikNoDogrula"},
        {"KBS: the contract name missing from the action", JandarmaKBS().port("ISrvShsYtkTml"), "MusteriKimlikNoGiris",
         "http://tempuri.org/ISrvShsYtkTml/MusteriKimlikNoGiris"},
        {"Odeon: hotel action", OdeonHotel().port("HotelSoap"), "VoucherConfirm", "http://tempuri.org/VoucherConfirm"},
        {"Odeon: definition action", OdeonKeyDefinition().port("KeyDefinitionSoap"), "TransferTypes",
         "http://tempuri.org/TransferTypes"},
        {"Odeon: a plain-HTTP port given a SOAP action", OdeonHotel().port("HotelHttpPost"), "VoucherConfirm", ""},
        {"NAV: the codeunit and operation not joined by a colon", NavisionHotelWebService().port("HotelWebService_Port"),
         "SearchCustomerList", "urn:microsoft-dynamics-schemas/codeunit/HotelWebService:SearchCustomerList"},
        {"CRM: the action not empty", KWXCRM().port("CRMWS"), "GETCONTACTS", ""},
        {"Sync: action", WsLorvuOtel().port("SyncServiceSoap"), "CancelInvoice", "http://tempuri.org/CancelInvoice"},
    };
    // The result of operation is dereferenced without a check, so each row has to name an
    // operation that its port really has; a misspelt name would not end as an ordinary failed
    // comparison.
    for (const Row &row : rows)
        EXPECT_EQ(row.port.soapAction(*row.port.operation(row.operation)), QString::fromUtf8(row.action)) << row.fault;
}

// What each unit reads from the replies its service is particular about.
TEST(ServiceGolden, RepliesAreReadAsTheServiceMeansThem)
{
    // One reply case. The reply text is only the body content, which replyEnvelope wraps. In
    // readBack, records appear as Type{member=value}, lists in square brackets and texts in
    // quotes, while numbers and booleans are bare, so a value read as the wrong kind shows up too.
    struct Row {
        const char *fault;
        const PortInfo &port;
        const char *operation;
        QString reply;
        QString readBack;
    };
    // Members missing from a reply are expected to stay out of the readBack text. So is a nil one:
    // ANAADI with i:nil disappears, whereas the empty ERRORDETAIL in the CRM reply comes back as
    // "". In that CRM reply the list item is only a reference, #id0, to an element placed after
    // the response element, and the record has to end up inside the list.
    const Row rows[] = {
        {"KPS: gender read by position or name mangled", kpsPublic().port("KPSPublicWebServiceSoap"),
         "KisiBilgisindenKimlikBilgisiSorgula",
         "<KisiBilgisindenKimlikBilgisiSorgulaResponse xmlns=\"http://kps.example.com/WS/Public\">"
         "<KisiBilgisindenKimlikBilgisiSorgulaResult><TCKimlikNo>10000000146</TCKimlikNo><Ad>AYŞE</Ad><Cinsiyet>Kadin</Cinsiyet>"
         "<IlKod>7</IlKod></KisiBilgisindenKimlikBilgisiSorgulaResult></KisiBilgisindenKimlikBilgisiSorgulaResponse>",
         "KimlikBilgisi{TCKimlikNo=10000000146, Ad=\"AYŞE\", Cinsiyet=\"Kadin\", IlKod=7}"},
        {"KPS: list items not read", kpsPublic().port("KPSPublicWebServiceSoap"), "IlListesiGetir",
         "<IlListesiGetirResponse xmlns=\"http://kps.example.com/WS/Public\"><IlListesiGetirResult><IlBilgisi><Kod>1</Kod>"
         "<Ad>ADANA</Ad></IlBilgisi><IlBilgisi><Kod>7</Kod><Ad>ANTALYA</Ad></IlBilgisi></IlListesiGetirResult>"
         "</IlListesiGetirResponse>",
         "[IlBilgisi{Kod=1, Ad=\"ADANA\"}, IlBilgisi{Kod=7, Ad=\"ANTALYA\"}]"},
        {"KBS: a list without items given an empty list, or its result record dropped", JandarmaKBS().port("ISrvShsYtkTml"),
         "MusteriKimlikNoListele",
         "<MusteriKimlikNoListeleResponse xmlns=\"http://tempuri.org/\"><MusteriKimlikNoListeleResult"
         " xmlns:a=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\"><a:sonuc><a:Basarili>false</a:Basarili>"
         "<a:HataKodu>TSS_YETKISIZ</a:HataKodu><a:Mesaj>Tesis kodu hatalı</a:Mesaj></a:sonuc></MusteriKimlikNoListeleResult>"
         "</MusteriKimlikNoListeleResponse>",
         "MusteriKimlikNoListe2{sonuc=Sonuc2{Basarili=false, HataKodu=\"TSS_YETKISIZ\", Mesaj=\"Tesis kodu hatalı\"}}"},
        {"KBS: a country with letters beyond ASCII not found, nil fields read as empty", JandarmaKBS().port("ISrvShsYtkTml"),
         "MusteriYabanciGiris",
         "<MusteriYabanciGirisResponse xmlns=\"http://tempuri.org/\"><MusteriYabanciGirisResult"
         " xmlns:a=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<a:ADI>AMANI</a:ADI><a:ANAADI i:nil=\"true\"/><a:ULKKOD>CÔTE_DIVOIRE_Ivory_Coast</a:ULKKOD></MusteriYabanciGirisResult>"
         "</MusteriYabanciGirisResponse>",
         "MusteriYabanciGirisSonuc2{ADI=\"AMANI\", ULKKOD=\"CÔTE_DIVOIRE_Ivory_Coast\"}"},
        {"KBS: a parameter table's nested entries not read", JandarmaKBS().port("ISrvShsYtkTml"), "ParametreListele",
         "<ParametreListeleResponse xmlns=\"http://tempuri.org/\"><ParametreListeleResult"
         " xmlns:a=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\"><a:Items><a:Parametreler><a:ACIKLAMA>TÜRKİYE"
         "</a:ACIKLAMA><a:KOD>1</a:KOD></a:Parametreler></a:Items><a:sonuc><a:Basarili>true</a:Basarili></a:sonuc>"
         "</ParametreListeleResult></ParametreListeleResponse>",
         "Parametreler2{Items=[Parametreler2{ACIKLAMA=\"TÜRKİYE\", KOD=\"1\"}], sonuc=Sonuc2{Basarili=true}}"},
        {"Odeon: the XML document parsed or re-encoded instead of kept", OdeonHotel().port("HotelSoap"), "VoucherExport",
         "<VoucherExportResponse xmlns=\"http://tempuri.org/\"><VoucherExportResult><Vouchers xmlns=\"\"><Voucher No=\"V-1\">"
         "Ö &amp; Ü</Voucher></Vouchers></VoucherExportResult></VoucherExportResponse>",
         "\"<Vouchers xmlns=\"\"><Voucher No=\"V-1\">Ö &amp; Ü</Voucher></Vouchers>\""},
        {"Odeon: a status result not read as text", OdeonHotel().port("HotelSoap"), "VoucherExportStatus",
         "<VoucherExportStatusResponse xmlns=\"http://tempuri.org/\"><VoucherExportStatusResult>OK</VoucherExportStatusResult>"
         "</VoucherExportStatusResponse>",
         "\"OK\""},
        {"CRM: contacts behind multi-references not followed", KWXCRM().port("CRMWS"), "GETCONTACTS",
         "<ns1:GETCONTACTSResponse xmlns:ns1=\"urn:DefaultNamespace\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\">"
         "<GETCONTACTSReturn xsi:type=\"soapenc:Array\" soapenc:arrayType=\"ns1:MULTIPERSONSREC[1]\"><item href=\"#id0\"/>"
         "</GETCONTACTSReturn></ns1:GETCONTACTSResponse><multiRef id=\"id0\" xmlns:ns2=\"urn:DefaultNamespace\""
         " xsi:type=\"ns2:MULTIPERSONSREC\"><FIRSTNAME xsi:type=\"xsd:string\">Ali</FIRSTNAME><CONTACTID xsi:type=\"xsd:string\">"
         "C-9</CONTACTID><ERRORDETAIL xsi:type=\"xsd:string\"></ERRORDETAIL></multiRef>",
         "[MULTIPERSONSREC{FIRSTNAME=\"Ali\", CONTACTID=\"C-9\", ERRORDETAIL=\"\"}]"},
        {"Sync: the verdict's message not read under its wire name", WsLorvuOtel().port("SyncServiceSoap"), "CancelInvoice",
         "<CancelInvoiceResponse xmlns=\"http://tempuri.org/\"><CancelInvoiceResult><status>false</status><Message>Fatura "
         "bulunamadı</Message></CancelInvoiceResult></CancelInvoiceResponse>",
         "ServiceResponse{status=false, Message_=\"Fatura bulunamadı\"}"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(describe(readReply(row.port, row.operation, replyEnvelope(row.reply))), row.readBack) << row.fault;
}

// Pins the position of a value, which the name-based request and reply rows cannot notice if the
// table is reordered.
TEST(ServiceGolden, KpsGenderKadinIsTheThirdValue)
{
    const TypeInfo &gender = kpsPublic().type("CinsiyetTipi");
    // Has to be an ASSERT: with fewer than three values, the index 2 used next would be out of
    // range.
    ASSERT_EQ(gender.values.size(), 3u);
    EXPECT_EQ(gender.values[2].name, QStringLiteral("Kadin"));
}

TEST(ServiceGolden, InOutListsAreReplacedByTheReply)
{
    // NAV answers in the list parameter it was sent.
    const PortInfo &nav = NavisionHotelWebService().port("HotelWebService_Port");
    // Slot 0 is the name filter and slot 1 the list, which goes in empty. readResponse writes into
    // this vector, so the slots must match the operation's parameter order.
    std::vector<SoapValue> navArgs = soapArgs("Deniz", SoapValue::array());
    SoapReader(NavisionHotelWebService(), nav)
        .readResponse(*nav.operation("SearchCustomerList"),
                      replyEnvelope("<SearchCustomerList_Result xmlns=\"urn:microsoft-dynamics-schemas/codeunit/HotelWebService\">"
                                    "<customerList><CustomerListItem xmlns=\"urn:microsoft-dynamics-nav/xmlports/x50070\"><No>M-001"
                                    "</No><Name>Deniz Turizm</Name><Name2/></CustomerListItem></customerList>"
                                    "</SearchCustomerList_Result>"),
                      navArgs);
    // The record came from the reply, since an empty list was sent. Name2 arrives as an empty
    // element and is read as an empty text, not as a missing member.
    EXPECT_EQ(describe(navArgs[1]), QStringLiteral("[CustomerListItem{No=\"M-001\", Name_=\"Deniz Turizm\", Name2=\"\"}]"));

    // CRM returns the field lists as parts of the same names beside its result.
    const PortInfo &crm = KWXCRM().port("CRMWS");
    std::vector<SoapValue> crmArgs = soapArgs("ANTALYA", "P-1", SoapValue::array(), SoapValue::array());
    // Both lists start with one entry so that replacing can be told from appending. The reply
    // holds EMAIL and CONTACTID; a reader that appended would leave EMAIL, EMAIL, CONTACTID.
    crmArgs[2].items().emplace_back("EMAIL");
    crmArgs[3].items().emplace_back("ali@example.com");
    const SoapValue result = SoapReader(KWXCRM(), crm).readResponse(
        *crm.operation("CREATECONTACT"),
        replyEnvelope("<ns1:CREATECONTACTResponse xmlns:ns1=\"urn:DefaultNamespace\">"
                      "<CREATECONTACTReturn xsi:type=\"ns1:WSRETURN\"><CODE xsi:type=\"xsd:short\">0</CODE><DETAIL>Kaydedildi</DETAIL>"
                      "<CONTACTID>C-10</CONTACTID></CREATECONTACTReturn>"
                      "<FIELDNAMES xsi:type=\"soapenc:Array\"><item xsi:type=\"ns1:item\">EMAIL</item>"
                      "<item xsi:type=\"ns1:item\">CONTACTID</item></FIELDNAMES>"
                      "<FIELDVALUES><item>ali@example.com</item><item>C-10</item></FIELDVALUES></ns1:CREATECONTACTResponse>"),
        crmArgs);
    // The operation's own result is returned separately, while the two lists come back through the
    // argument vector.
    EXPECT_EQ(describe(result), QStringLiteral("WSRETURN{CODE=0, DETAIL=\"Kaydedildi\", CONTACTID=\"C-10\"}"));
    EXPECT_EQ(describe(crmArgs[2]), QStringLiteral("[\"EMAIL\", \"CONTACTID\"]"));
    EXPECT_EQ(describe(crmArgs[3]), QStringLiteral("[\"ali@example.com\", \"C-10\"]"));
}

// ADI in this reply is readable and only ULKKOD is not, yet the call has to throw instead of
// returning a partly filled record.
TEST(ServiceGolden, EnumerationValueOutsideItsTableFailsTheWholeReply)
{
    const PortInfo &kbs = JandarmaKBS().port("ISrvShsYtkTml");
    std::vector<SoapValue> args;
    try {
        SoapReader(JandarmaKBS(), kbs)
            .readResponse(*kbs.operation("MusteriYabanciGiris"),
                          replyEnvelope("<MusteriYabanciGirisResponse xmlns=\"http://tempuri.org/\"><MusteriYabanciGirisResult"
                                        " xmlns:a=\"http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis\"><a:ADI>AMANI</a:ADI>"
                                        "<a:ULKKOD>ATLANTIS</a:ULKKOD></MusteriYabanciGirisResult></MusteriYabanciGirisResponse>"),
                          args);
        // Reached only if readResponse returns normally. An exception of another type is not
        // caught below, and GoogleTest reports it as a failure of this test.
        FAIL() << "an unknown country must not be read";
    } catch (const SoapConversionError &e) {
        // The message has to identify the rejected text, the enumeration and the element, so that
        // a reply with many fields can be traced to the one at fault.
        EXPECT_EQ(e.message(), QStringLiteral("'ATLANTIS' is not a valid snfEnum_Ulkeler value in ULKKOD"));
    }
}

TEST(ServiceGolden, RegistrationsNameTypesAsTheServicesSchemasDo)
{
    const SoapClient &kbs = JandarmaKBS();
    // Enumerations declared with an underscore are known on the wire by their dotted names.
    for (const char *name : {"snfEnum.ServisUstKodParametreler", "snfEnum.PrsTurleri", "snfEnum.Cinsiyet", "snfEnum.MedeniHal",
                             "snfEnum.PerCikisTurleri", "snfEnum.KonaklayanCikisTurleri", "snfEnum.KonaklayanKullanimSekli",
                             "snfEnum.Ulkeler"}) {
        const TypeInfo *type = kbs.typeForXmlName(KbsModelNs, QString::fromLatin1(name));
        // The pointer is dereferenced on the following lines, so a failed lookup has to end the
        // test here.
        ASSERT_NE(type, nullptr) << name;
        // Turns the wire name into the registered one, for example snfEnum.Ulkeler into
        // snfEnum_Ulkeler.
        EXPECT_EQ(type->name, QString::fromLatin1(name).replace('.', '_'));
        EXPECT_EQ(type->valueKind(), ValueKind::Enumeration) << name;
    }
    const TypeInfo &countries = kbs.type("snfEnum_Ulkeler");
    EXPECT_EQ(countries.values.size(), 244u);
    // A lookup with a letter beyond ASCII shows that the table's names survived as Unicode; the
    // count alone would not reveal garbled entries.
    EXPECT_EQ(countries.enumValueName(QStringLiteral("RÉUNION")), QStringLiteral("RÉUNION"));
    // This dotted name belongs to the contracts namespace, not the model one, and is registered as
    // a plain string, so its values are not checked against a table.
    const TypeInfo *codes = kbs.typeForXmlName(KbsContractsNs, "SrvShsYtkTml.Kodlar");
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->valueKind(), ValueKind::String);

    // Every message type is a pair: the X2 class is written as X, and X finds it.
    EXPECT_EQ(kbs.registrationOf(kbs.type("Sonuc2")).wireName(), QStringLiteral("Sonuc"));
    // Compares addresses, so the lookup must yield the registered X2 type itself. The plain X type
    // also exists and derives from X2, as the next check shows, so looking up the wire name X
    // gives the base class and not the class called X.
    EXPECT_EQ(kbs.typeForXmlName(KbsContractsNs, "PersonelYabanciGirisSonuc"), &kbs.type("PersonelYabanciGirisSonuc2"));
    EXPECT_TRUE(kbs.type("PersonelYabanciGirisSonuc").derivesFrom(QStringLiteral("PersonelYabanciGirisSonuc2")));
    // Every level lists its fields in the code-point order of their names.
    EXPECT_EQ(membersOutOfCodePointOrder(JandarmaKBSDecl()), QStringList());

    // The raw-XML type under each result element's name, in each tour-operator unit.
    int rawResults = 0;
    for (const SoapClient *odeon : {&OdeonHotel(), &OdeonKeyDefinition()}) {
        // Only the first port is walked, so an operation that the unit's other ports repeat is not
        // counted again.
        for (const OperationInfo &op : odeon->ports().front().operations) {
            if (op.resultTypeName != QLatin1String("TXMLData"))
                continue;
            ++rawResults;
            // For VoucherExport this looks up VoucherExportResult. The address must be that of the
            // same unit's TXMLData, since each unit is compared with its own table.
            EXPECT_EQ(odeon->typeForXmlName("http://tempuri.org/", op.name + "Result"), &odeon->type("TXMLData"))
                << op.name.toStdString();
        }
    }
    // The total over both units also guards the loop: if no operation matched TXMLData, the checks
    // inside would be skipped and would pass unnoticed.
    EXPECT_EQ(rawResults, 24);
    EXPECT_EQ(OdeonHotel().typeForXmlName("http://tempuri.org/", "boolean"), &OdeonHotel().type("boolean_"));
    const OperationInfo &plain = *OdeonHotel().port("HotelHttpGet").operation("VoucherExportStatus");
    // The plain-HTTP port gives this operation a boolean result, while the reply table reads the
    // SOAP port's operation of the same name as text. The two declarations have to stay separate.
    EXPECT_EQ(plain.result, &OdeonHotel().type("boolean_"));
    EXPECT_EQ(plain.params.front().typeName, QStringLiteral("string"));
    // The same four parameters that the SOAP request row for Meals fills: the hotel number and
    // three dates.
    EXPECT_EQ(OdeonKeyDefinition().port("KeyDefinitionHttpPost").operation("Meals")->params.size(), 4u);

    // The CRM unit reads items typed "item" as strings.
    EXPECT_EQ(KWXCRM().typeForXmlName(CrmNs, "item"), &KWXCRM().type("string"));
}
