/*
 * Pins down, without a network, the exact request text and the values read from replies for the
 * connector and the e-archive port. Request cases build an argument, pass it through writeRequest
 * and compare the whole envelope; reply cases wrap hand-written XML in an envelope, pass it
 * through readReply and compare the describe() text. The small helpers build the expected markup
 * and depend on one another for namespace prefixes. The fault texts in the tables name the mistake
 * that a failing row would reveal, so they describe the opposite of the expected result.
 */
#include "SoapTestHelpers.h"

#include "cybersoft/CyberSoftNamespaces.h"
#include "cybersoft/WSDLCyberSoft.h"
#include "cybersoft/WSDLCyberSoftArsiv.h"

#include "soap/SoapErrors.h"
#include "soap/SoapWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;
using einvoice::WSDLCyberSoft;
using einvoice::WSDLCyberSoftArsiv;
namespace ns = einvoice::ns;

namespace {

const PortInfo &connector()
{
    return WSDLCyberSoft().port("ConnectorService");
}

const PortInfo &archive()
{
    return WSDLCyberSoftArsiv().port("EarsivWebService");
}

std::unique_ptr<SoapObject> request(const char *type)
{
    return WSDLCyberSoft().create(QLatin1String(type));
}

// The operation's element as the writer puts it: every element in the connector's namespace.
QString written(const QString &operation, const QString &content)
{
    // Declares the NS1 prefix that el() uses, so el() fragments are well formed only inside this
    // element. All three values go into one arg() call, so a percent sign in the content is not
    // taken for a placeholder.
    return QStringLiteral("<NS1:%1 xmlns:NS1=\"%3\">%2</NS1:%1>").arg(operation, content, ns::CyberSoftConnector);
}

// Elements of the connector's namespace under the operation's element.
QString el(const QString &name, const QString &content)
{
    return QStringLiteral("<NS1:%1>%2</NS1:%1>").arg(name, content);
}

// A connector answer as the service sends it: the response element qualified, its content not.
QString answered(const QString &element, const QString &content)
{
    // The cs prefix is declared here so that content can use it in values such as
    // xsi:type="cs:belgev2". Unprefixed elements in the content are in no namespace.
    return QStringLiteral("<cs:%1 xmlns:cs=\"%3\">%2</cs:%1>").arg(element, content, ns::CyberSoftConnector);
}

// Takes the response element's name from the operation, so belgeGonder is answered with
// belgeGonderResponse. The content is only what stands inside that element.
SoapValue connectorReply(const char *operation, const QString &content)
{
    return readReply(connector(), QLatin1String(operation),
                     replyEnvelope(answered(QLatin1String(operation) + "Response", content)));
}

// One request to write. The argument is a function, so each object is built only when its row is
// run, and body is the expected content of the envelope without the envelope itself.
struct RequestCase {
    const char *fault;
    const char *operation;
    std::function<SoapValue()> argument;
    QString body;
};

void expectConnectorRequests(const std::vector<RequestCase> &cases)
{
    // Compares whole envelopes as text, so a change in element order, prefixes or empty elements
    // fails the row even if the XML would mean the same.
    for (const RequestCase &c : cases)
        EXPECT_EQ(writeRequest(connector(), c.operation, soapArgs(c.argument())), requestEnvelope(c.body, {}, "UTF-8"))
            << c.fault << " (" << c.operation << ")";
}

// One reply to read. The content goes inside the response element and the result is compared by
// its description, which shows type names, member order and whether a value is text.
struct ReplyCase {
    const char *fault;
    const char *operation;
    QString content;  // of the response element
    QString expected;  // describe() of the result
};

void expectConnectorReplies(const std::vector<ReplyCase> &cases)
{
    for (const ReplyCase &c : cases)
        EXPECT_EQ(describe(connectorReply(c.operation, c.content)), c.expected) << c.fault << " (" << c.operation << ")";
}

}  // namespace

TEST(CyberSoftGolden, ConnectorRequestsAreWrittenExactly)
{
    expectConnectorRequests({
        {"the request's members written straight into the operation's element", "belgeGonder",
         [] {
             // belgeHash is a member of this type too, but it is left unset and must not appear in
             // the expected text. The bytes given for veri are written as base64, so <Invoice/>
             // becomes PEludm9pY2UvPg==.
             auto r = request("belgeGonder");
             r->setText("vergiTcKimlikNo", "1234567890");
             r->setText("belgeTuru", "FATURA");
             r->setText("belgeNo", "ABC2024000000001");
             r->setBytes("veri", "<Invoice/>");
             r->setText("mimeType", "application/xml");
             return SoapValue(std::move(r));
         },
         written("belgeGonder", el("parametreler", el("vergiTcKimlikNo", "1234567890") + el("belgeTuru", "FATURA")
                                                       + el("belgeNo", "ABC2024000000001") + el("veri", "PEludm9pY2UvPg==")
                                                       + el("mimeType", "application/xml")))},
        {"a holder request wrapped in a parametreler element of its own", "belgeGonderExt",
         [] {
             auto r = request("belgeGonderExt");
             // This type already has a parametreler member, so the expected text holds that
             // element once and not a second one around it. The reference p points into the object
             // that r owns.
             SoapObject &p = r->create("parametreler");
             p.setText("alanEtiket", "urn:mail:defaultpk@alici.example.com");
             p.setText("belgeNo", "ABC2024000000002");
             p.setBytes("veri", "x");
             p.setText("xsltAdi", "genel.xslt");
             return SoapValue(std::move(r));
         },
         written("belgeGonderExt", el("parametreler", el("alanEtiket", "urn:mail:defaultpk@alici.example.com")
                                                          + el("belgeNo", "ABC2024000000002") + el("veri", "eA==")
                                                          + el("xsltAdi", "genel.xslt")))},
        {"the bare list of numbers wrapped, or its items named after the array", "efaturaKullaniciListesi",
         [] { return SoapValue::array(soapArgs("1111111111", "22222222222")); },
         written("efaturaKullaniciListesi", el("parametreler", "1111111111") + el("parametreler", "22222222222"))},
        {"the required arg1 left out when never set", "belgeGonderExtInternal",
         [] {
             // Only arg2 is set. arg1 is still expected, with the value 0, while the unset arg0 is
             // left out.
             auto r = request("belgeGonderExtInternal");
             r->setText("arg2", "ERP");
             return SoapValue(std::move(r));
         },
         written("belgeGonderExtInternal", el("parametreler", el("arg1", "0") + el("arg2", "ERP")))},
        {"three ETTNs wrapped in one element or named vergiTcKimlikNoListesi; a literal record typed", "gelenBelgeleriAlExt",
         [] {
             auto r = request("gelenBelgeleriAlExt");
             SoapObject &p = r->create("parametreler");
             p.setText("vergiTcKimlikNo", "1234567890");
             // Each append gives one more ettn element directly beside the others, with no element
             // around the list.
             for (const char *ettn : {"e-1", "e-2", "e-3"})
                 p.append("ettn", ettn);
             // Set last but expected before vergiTcKimlikNo, which was set first: the written
             // order does not follow the order of the calls.
             p.setText("sonAlinanBelgeSiraNumarasi", "41");
             return SoapValue(std::move(r));
         },
         written("gelenBelgeleriAlExt", el("parametreler", el("ettn", "e-1") + el("ettn", "e-2") + el("ettn", "e-3")
                                                               + el("sonAlinanBelgeSiraNumarasi", "41")
                                                               + el("vergiTcKimlikNo", "1234567890")))},
        {"the element type's holder option taken by its declaring type", "gelenBelgeleriAlExt",
         [] {
             // The operation is gelenBelgeleriAlExt, but the object is of the type
             // gelenBelgeleriAlExt3. Its parametreler member stays inside the operation's own
             // parametreler, giving two levels, whereas the row above expects one for the type
             // gelenBelgeleriAlExt.
             auto r = request("gelenBelgeleriAlExt3");
             r->create("parametreler").setText("vergiTcKimlikNo", "1234567890");
             return SoapValue(std::move(r));
         },
         written("gelenBelgeleriAlExt", el("parametreler", el("parametreler", el("vergiTcKimlikNo", "1234567890"))))},
        {"the key-value list written inline, or its items named after their type", "gelenBelgeleriAlExt2",
         [] {
             auto r = request("gelenBelgeleriAlExt2");
             r->setText("vergiTcKimlikNo", "1234567890");
             // Here the list keeps an element of its own with each item inside it as entry. The
             // result nests the parameter, then the list of the same name, then entry with key and
             // value.
             SoapObject &entry = r->appendObject("parametreler");
             entry.setText("key", "belgeFormati");
             entry.setText("value", "UBL");
             return SoapValue(std::move(r));
         },
         written("gelenBelgeleriAlExt2",
                 el("parametreler", el("vergiTcKimlikNo", "1234567890")
                                        + el("parametreler", el("entry", el("key", "belgeFormati") + el("value", "UBL")))))},
        {"an unset required list written empty, so the service sees a list with nothing", "gelenBelgeleriAlExt2",
         [] { return SoapValue(request("gelenBelgeleriAlExt2")); },
         written("gelenBelgeleriAlExt2", el("parametreler", "<NS1:parametreler/>"))},
        {"a status query's members wrapped", "gidenBelgeDurumSorgula",
         [] {
             // Unlike belgeGonder, this operation takes the members directly, without a
             // parametreler element between. connectorService in the end-to-end tests looks for
             // belgeOid at the same place.
             auto r = request("gidenBelgeDurumSorgula");
             r->setText("vergiTcKimlikNo", "1234567890");
             r->setText("belgeOid", "OID-7");
             return SoapValue(std::move(r));
         },
         written("gidenBelgeDurumSorgula", el("vergiTcKimlikNo", "1234567890") + el("belgeOid", "OID-7"))},
        {"an acknowledgement's ETTNs wrapped", "belgelerAlindi",
         [] {
             auto r = request("belgelerAlindi");
             r->setText("vergiTcKimlikNo", "1234567890");
             // The two appended values become two ettn elements, and they stand between the single
             // members on either side.
             r->append("ettn", "e-1");
             r->append("ettn", "e-2");
             r->setText("belgeTuru", "FATURA");
             return SoapValue(std::move(r));
         },
         written("belgelerAlindi", el("vergiTcKimlikNo", "1234567890") + el("ettn", "e-1") + el("ettn", "e-2")
                                       + el("belgeTuru", "FATURA"))},
        {"a single label with the repeated marker written when never set", "belgeGonderExtInternal",
         [] {
             auto r = request("belgeGonderExtInternal");
             // arg1 is set before arg0 but expected after it, and here the given 2 replaces the 0
             // written in the row that leaves arg1 unset. arg2 is not set and must not appear.
             r->setInteger("arg1", 2);
             r->create("arg0").setText("belgeNo", "ABC2024000000003");
             return SoapValue(std::move(r));
         },
         written("belgeGonderExtInternal", el("parametreler", el("arg0", el("belgeNo", "ABC2024000000003")) + el("arg1", "2")))},
    });
    // No operation of the connector may have an action of its own.
    for (const OperationInfo &op : connector().operations)
        EXPECT_EQ(connector().soapAction(op), QString()) << op.name.toStdString();
}

// A member object names its type only when it is a subtype of the declared one, and never when
// its exact type is a literal parameter.
TEST(CyberSoftGolden, MemberObjectsCarryTheirTypeOnlyAsASubtypeThatIsNoLiteralParameter)
{
    struct Row {
        const char *fault;
        const char *declared;
        const char *actual;
        // Whether the written element is expected to carry a type attribute naming the actual
        // type.
        bool typed;
    };
    // The rows cover a true subtype, a subtype that is a literal parameter, the declared type
    // itself, and a record whose declared base differs from it. Only the first and last need the
    // attribute, since a reader could not otherwise tell the actual type from the declared one.
    const Row rows[] = {
        {"version 3 of the status sent as the declared version", "gidenBelgeDurum", "gidenBelgeDurumv3", true},
        {"the literal version 2 given a type attribute", "gidenBelgeDurum", "gidenBelgeDurumv2", false},
        {"the declared type named", "gidenBelgeDurum", "gidenBelgeDurum", false},
        {"a record of the empty base sent untyped", "serviceReturnType2", "belgev2", true},
    };
    for (const Row &row : rows) {
        SoapWriter writer(WSDLCyberSoft(), connector());
        // writeValue() adds its element to a parent, so each row gets a fresh holder in the
        // connector's namespace, and nothing from an earlier row can be found in its text.
        auto holder = XmlNode::element(ns::CyberSoftConnector, QStringLiteral("holder"));
        writer.writeValue(*holder, ns::CyberSoftConnector, QStringLiteral("return"), WSDLCyberSoft().type(row.declared),
                          SoapValue(WSDLCyberSoft().create(row.actual)));
        const QString text = QString::fromUtf8(writeXmlDocument(*holder, QStringLiteral("UTF-8")));
        // The searched text begins at the colon, so the prefix chosen for the schema instance
        // namespace does not matter, but the type's own prefix has to be NS1.
        EXPECT_EQ(text.contains(QStringLiteral(":type=\"NS1:%1\"").arg(row.actual)), row.typed) << row.fault << "\n"
                                                                                                << text.toStdString();
    }
}

TEST(CyberSoftGolden, ConnectorRepliesAreReadByTheDeclaredTypeOrTheSubtypeTheServiceNames)
{
    // Holds the elements of the base status and also those that version 4 adds, so the same
    // content can be read under different type names.
    const QString v4
        = "<aciklama>Alıcıya ulaştı</aciklama><belgeNo>ABC2024000000001</belgeNo><durum>3</durum><ettn>e-1</ettn>"
          "<gonderimCevabiKodu>1200</gonderimCevabiKodu><gonderimDurumu>3</gonderimDurumu><yanitDurumu>0</yanitDurumu>"
          "<ulastiMi>true</ulastiMi><yenidenGonderilebilirMi>false</yenidenGonderilebilirMi>"
          "<yerelBelgeOid>Y-9</yerelBelgeOid><gtbRefNo>R-1</gtbRefNo>";
    // What the base type makes of that content. Rows that fall back to the declared type expect
    // exactly this, so the additional version 4 elements must be passed over without an error.
    const QString v1Read = "aciklama=\"Alıcıya ulaştı\", belgeNo=\"ABC2024000000001\", durum=3, ettn=\"e-1\", "
                           "gonderimCevabiKodu=1200, gonderimDurumu=3, yanitDurumu=0";
    // The first three rows share their content and differ in the type named: v4 is a registered
    // subtype and is built, v9 is not registered, and erpBilgileri is registered but unrelated, so
    // the last two give the declared type. siraNo is 2^53 + 1, which a double cannot hold, so
    // reading it through floating point would end in ...992. List items count whatever their
    // element is called, as with entry and x in ekBilgiler. Some operations return a bare list and
    // others a response object, which shows in the expected text.
    expectConnectorReplies({
        {"a version 4 status read without its inherited elements", "gidenBelgeDurumSorgula",
         "<return xsi:type=\"cs:gidenBelgeDurumv4\">" + v4 + "</return>",
         "gidenBelgeDurumSorgulaResponse{return=gidenBelgeDurumv4{" + v1Read
             + ", ulastiMi=true, yenidenGonderilebilirMi=false, yerelBelgeOid=\"Y-9\", gtbRefNo=\"R-1\"}}"},
        {"an unregistered type name refused instead of read as the declared type", "gidenBelgeDurumSorgulaEttn",
         "<return xsi:type=\"cs:gidenBelgeDurumv9\">" + v4 + "</return>",
         "gidenBelgeDurumSorgulaEttnResponse{return=gidenBelgeDurum{" + v1Read + "}}"},
        {"an unrelated registered type built", "gidenBelgeDurumSorgulaYerelBelgeNo",
         "<return xsi:type=\"cs:erpBilgileri\">" + v4 + "</return>",
         "gidenBelgeDurumSorgulaYerelBelgeNoResponse{return=gidenBelgeDurum{" + v1Read + "}}"},
        {"an incoming status read as the empty base", "gelenBelgeDurumSorgula",
         "<return xsi:type=\"cs:gelenBelgeDurumv2\"><ettn>e-5</ettn><yanitDurumu>1</yanitDurumu>"
         "<siraNo>9007199254740993</siraNo><yereleAktarimDurumu>2</yereleAktarimDurumu></return>",
         "gelenBelgeDurumSorgulaResponse{return=gelenBelgeDurumv2{ettn=\"e-5\", yanitDurumu=1, siraNo=9007199254740993, "
         "yereleAktarimDurumu=2}}"},
        {"a wrapped list of records read without their subtypes, or its odd items dropped", "gelenBelgeleriListele",
         "<return><item xsi:type=\"cs:belgev2\"><belgeNo>B-1</belgeNo><alanEtiket>urn:mail:a</alanEtiket>"
         "<ekBilgiler><entry><key>sube</key><value>01</value></entry><x><key>kaynak</key></x></ekBilgiler></item>"
         "<item xsi:type=\"cs:belge\"><belgeNo>B-2</belgeNo></item></return>",
         "[belgev2{belgeNo=\"B-1\", alanEtiket=\"urn:mail:a\", ekBilgiler=[entry{key=\"sube\", value=\"01\"}, "
         "entry{key=\"kaynak\"}]}, "
         "belge{belgeNo=\"B-2\"}]"},
        {"an inline list read from one return element only", "gelenBelgeleriAlExt",
         "<return xsi:type=\"cs:belge\"><ettn>e-1</ettn></return><return xsi:type=\"cs:gidenBelgeleriListeleData\">"
         "<belgeOid>O-2</belgeOid></return>",
         "[belge{ettn=\"e-1\"}, gidenBelgeleriListeleData{belgeOid=\"O-2\"}]"},
        {"absent decimals read as zero", "kontorBilgisiGetir",
         "<return><return><kalan>1250.500</kalan><kontorBirimi>ADET</kontorBirimi><kontorTipi>ARSIVSMS</kontorTipi>"
         "<vknTckn>1234567890</vknTckn></return></return>",
         "kontorBilgisiGetirResponse{return=kalanKontorBilgisi{kalan=\"1250.500\", kontorBirimi=\"ADET\", "
         "kontorTipi=\"ARSIVSMS\", "
         "vknTckn=\"1234567890\"}}"},
        {"a taxpayer's repeated users not gathered", "efaturaKullaniciListesi",
         "<return><item><efaturaKullaniciListesi><etiket>urn:mail:a</etiket><kamuKurulusu>false</kamuKurulusu>"
         "</efaturaKullaniciListesi><efaturaKullaniciListesi><etiket>urn:mail:b</etiket><kamuKurulusu>1</kamuKurulusu>"
         "</efaturaKullaniciListesi><vergiTcKimlikNo>1111111111</vergiTcKimlikNo></item></return>",
         "[mukellefEFaturaKayit{efaturaKullaniciListesi=[eFaturaKullanici{etiket=\"urn:mail:a\", kamuKurulusu=false}, "
         "eFaturaKullanici{etiket=\"urn:mail:b\", kamuKurulusu=true}], vergiTcKimlikNo=\"1111111111\"}]"},
        {"a holder answer's OID looked for under return", "belgeGonderExt", "<belgeOid>OID-1</belgeOid>",
         "belgeGonderExtResponse{belgeOid=\"OID-1\"}"},
        {"an absent resend answer read as anything but false", "belgeleriTekrarGonder", "<return/>",
         "belgeleriTekrarGonderResponse{}"},
        {"a resend answer lost", "belgeleriTekrarGonderBelgeOid", "<return><return>true</return></return>",
         "belgeleriTekrarGonderBelgeOidResponse{return=true}"},
    });
    // An answer without elements is complete: nothing is read and nothing fails.
    for (const char *operation :
         {"belgelerAlindi", "gelenFaturalariArsiveKaldir", "gidenFaturalariArsiveKaldir", "erpBilgileriBelirle"}) {
        // Empty content gives a response element with nothing in it. The result must be an unset
        // value, not an object with empty members.
        const SoapValue answer = connectorReply(operation, {});
        EXPECT_TRUE(answer.isUnset()) << operation;
    }
    // The empty return element leaves the member unset, as the belgeleriTekrarGonder row shows by
    // describing no member. Asking for it as a boolean must then give false and not throw.
    EXPECT_FALSE(connectorReply("belgeleriTekrarGonderYerelBelgeNo", "<return/>").object()->boolean("return"));
}

// The answer is the xs:boolean of the `return` element, whatever its prefix; the text of the
// rest of the answer does not count.
TEST(CyberSoftGolden, RegisteredUserAnswerIsTheBooleanOfItsReturnElement)
{
    struct Row {
        const char *fault;
        QString content;
        bool expected;
    };
    // Both the words and the digits 1 and 0 are valid, and surrounding blanks do not count. The
    // last two rows hold the word true outside the return element. In the last one the text even
    // parses to >true<, which a plain search of the text would take for an answer, while a missing
    // return has to read as false.
    const Row rows[] = {
        {"the word true read as false", "<return>true</return>", true},
        {"true with blanks around it read as false", "<return> true </return>", true},
        {"the boolean 1 read as false", "<return>1</return>", true},
        {"a prefixed return element missed", "<cs:return>true</cs:return>", true},
        {"false read as true", "<return>false</return>", false},
        {"the word true in another element taken for the answer", "<return>0</return><aciklama>true</aciklama>", false},
        {"an answer without return read as true", "<aciklama>&gt;true&lt;</aciklama>", false},
    };
    for (const Row &row : rows) {
        const SoapValue answer = connectorReply("efaturaKullanicisi", row.content);
        // Stops here when no object was read, since the next line dereferences it. This also
        // applies to the row without return, where an object is still expected.
        ASSERT_NE(answer.object(), nullptr) << row.fault;
        EXPECT_EQ(answer.object()->boolean("return"), row.expected) << row.fault;
    }
    try {
        // The values of xs:boolean are case-sensitive, so TRUE is an error and not false. The
        // message has to name the element that held the value.
        connectorReply("efaturaKullanicisi", "<return>TRUE</return>");
        ADD_FAILURE() << "a value outside xs:boolean was read";
    } catch (const SoapConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'TRUE' is not a valid boolean value in return"));
    }
}

TEST(CyberSoftGolden, EArchiveCallsAreEncodedWithTheirParameterNames)
{
    const QString port = ns::CyberSoftEArchive;
    // Builds the expected envelope of an e-archive call. The last argument, true, sets it apart
    // from the connector's envelopes, and the content is given without a prefix: in this encoding
    // the parameters are unqualified and each carries an xsi:type.
    const auto encoded = [&](const QString &operation, const QString &content) {
        return requestEnvelope(QStringLiteral("<NS1:%1 xmlns:NS1=\"%3\">%2</NS1:%1>").arg(operation, content, port), {}, "UTF-8",
                               true);
    };
    // Shared by the two checks below, so that passing 0 and passing nothing for the last parameter
    // must give the same envelope.
    const QString mailParameters = "<input xsi:type=\"xsd:string\">GIB2024000000001</input>"
                                   "<ilaveeposta xsi:type=\"xsd:string\">muhasebe@otel.example.com</ilaveeposta>"
                                   "<tanimliadresegonder xsi:type=\"xsd:int\">0</tanimliadresegonder>";
    EXPECT_EQ(writeRequest(archive(), "ePostaGonder", soapArgs("GIB2024000000001", "muhasebe@otel.example.com", 0)),
              encoded("ePostaGonder", mailParameters))
        << "parameters named after the registered type's members, or the switch 0 left out";
    // Only two of the three arguments are given. The missing int is written as 0 and not left out.
    EXPECT_EQ(writeRequest(archive(), "ePostaGonder", soapArgs("GIB2024000000001", "muhasebe@otel.example.com")),
              encoded("ePostaGonder", mailParameters))
        << "the switch left out when the caller passes nothing";

    // The object's type has the same name as the operation. The expected element is still called
    // parameters, after the parameter, and the type name appears only in the xsi:type attribute.
    auto period = WSDLCyberSoftArsiv().create("raporGonder");
    period->setText("donem", "2024-05");
    EXPECT_EQ(writeRequest(archive(), "raporGonder", soapArgs(std::move(period))),
              encoded("raporGonder", "<parameters xsi:type=\"NS1:raporGonder\"><donem xsi:type=\"xsd:string\">2024-05</donem>"
                                     "</parameters>"))
        << "the wrapper parameter named in Turkish, or its type not named";

    // belgeFormati is set as plain text but must be written with its enumeration type, and
    // belgeIcerigi is given as raw bytes and written as base64Binary. The JSON in the first
    // argument keeps its quotes, since quotes need no escaping in element text.
    auto invoice = WSDLCyberSoftArsiv().create("belge");
    invoice->setText("belgeFormati", "UBL");
    invoice->setBytes("belgeIcerigi", "<Invoice/>");
    EXPECT_EQ(writeRequest(archive(), "faturaOlustur", soapArgs("{\"vkn\":\"1234567890\"}", std::move(invoice))),
              encoded("faturaOlustur",
                      "<input xsi:type=\"xsd:string\">{\"vkn\":\"1234567890\"}</input>"
                      "<fatura xsi:type=\"NS1:belge\"><belgeFormati xsi:type=\"NS1:belgeFormatiEnum\">UBL</belgeFormati>"
                      "<belgeIcerigi xsi:type=\"xsd:base64Binary\">PEludm9pY2UvPg==</belgeIcerigi></fatura>"))
        << "the document's format or content written untyped";

    // An extra whose value has no XML Schema type is refused, naming the member.
    auto outcome = WSDLCyberSoftArsiv().create("earsivServiceResult");
    // The variant holds a list of two numbers. Unlike a string, an int, a boolean or bytes, it has
    // no schema type that could go into the xsi:type of value.
    outcome->appendObject("resultExtra").set("value", SoapValue::variant(QVariantList{1, 2}));
    // Calls the writer directly because this type is a result and not an operation's argument. The
    // holder only provides a parent for the return element.
    SoapWriter writer(WSDLCyberSoftArsiv(), archive());
    auto holder = XmlNode::element(port, QStringLiteral("holder"));
    try {
        writer.writeValue(*holder, port, QStringLiteral("return"), WSDLCyberSoftArsiv().type("earsivServiceResult"),
                          SoapValue(std::move(outcome)));
        ADD_FAILURE() << "a list was written as the text of a variant";
    } catch (const SoapConversionError &e) {
        // The message has to name the member, value, and the C++ type it held, so that the caller
        // can find the bad extra.
        EXPECT_EQ(e.message(), QStringLiteral("value holds a value of type QVariantList, which has no XML Schema type"));
    }
}

TEST(CyberSoftGolden, EArchiveAnswersCarryTheOutcomeWithVariantExtras)
{
    const QString port = ns::CyberSoftEArchive;
    // Declares the prefixes ns1 and soapenc on the response element because the contents below use
    // them in type attributes. The content brings its own return element, named after the
    // operation.
    const auto reply = [&](const char *operation, const QString &content) {
        return readReply(
            archive(), QLatin1String(operation),
            replyEnvelope(QStringLiteral("<ns1:%1Response xmlns:ns1=\"%3\" xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/"
                                         "encoding/\" soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                                         "%2</ns1:%1Response>")
                              .arg(QLatin1String(operation), content, port)));
    };
    // The result is the earsivServiceResult itself and not a response object around it. The array
    // has no items but is present, so resultExtra is described as an empty list; a member that is
    // absent is not listed at all, as the next two checks show.
    EXPECT_EQ(describe(reply("faturaSorgula", "<faturaSorgulaReturn xsi:type=\"ns1:earsivServiceResult\">"
                                              "<resultCode xsi:type=\"xsd:string\">AE00000</resultCode>"
                                              "<resultExtra xsi:type=\"soapenc:Array\" soapenc:arrayType=\"ns1:entry[0]\"/>"
                                              "<resultText xsi:type=\"xsd:string\">Başarılı</resultText></faturaSorgulaReturn>")),
              QStringLiteral("earsivServiceResult{resultCode=\"AE00000\", resultExtra=[], resultText=\"Başarılı\"}"))
        << "a plain operation's answer read as its registered response type";

    // The return element names no type and is read as the declared one. The five extras have five
    // different element names and all count as entries. Each value follows its own xsi:type: the
    // boolean 1 becomes true, base64Binary becomes bytes, and the last one, without a type, stays
    // text.
    EXPECT_EQ(
        describe(reply(
            "faturaIptalEt",
            "<faturaIptalEtReturn><resultExtra>"
            "<item><key xsi:type=\"xsd:string\">faturaNo</key><value xsi:type=\"xsd:string\">GIB2024000000001</value></item>"
            "<entry><key>sayfa</key><value xsi:type=\"xsd:int\">3</value></entry>"
            "<x><key>onayli</key><value xsi:type=\"xsd:boolean\">1</value></x>"
            "<y><key>pdf</key><value xsi:type=\"xsd:base64Binary\">JVBERg==</value></y>"
            "<z><key>not</key><value>serbest metin</value></z></resultExtra></faturaIptalEtReturn>")),
        QStringLiteral(
            "earsivServiceResult{resultExtra=[entry{key=\"faturaNo\", value=\"GIB2024000000001\"}, "
            "entry{key=\"sayfa\", value=3}, entry{key=\"onayli\", value=true}, entry{key=\"pdf\", value=b64:JVBERg==}, "
            "entry{key=\"not\", value=\"serbest metin\"}]}"))
        << "extras read by their item name only, or their values not by the type they name";

    // This operation answers with two members inside its return element, so the result is an
    // object of the response type holding both. The inner element named return is a member and
    // must not be mistaken for the whole result.
    EXPECT_EQ(
        describe(reply("raporBolumAl", "<raporBolumAlReturn><output><belgeFormati>PDF</belgeFormati>"
                                       "<belgeIcerigi>JVBERg==</belgeIcerigi></output><return><resultCode>AE00000</resultCode>"
                                       "</return></raporBolumAlReturn>")),
        QStringLiteral("raporBolumAlResponse{output=belge{belgeFormati=\"PDF\", belgeIcerigi=b64:JVBERg==}, "
                       "return=earsivServiceResult{resultCode=\"AE00000\"}}"))
        << "a report part's document lost beside the outcome";
}
