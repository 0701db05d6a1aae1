/*
 * Sends real SOAP calls from the eDoksis client over HTTP to a server inside the test process.
 * invoiceService() plays the remote side: it checks action and password, then answers with values
 * taken from the request, so a line or tax lost on the way changes the answer. envelopeRequest()
 * builds the one request both tests use, differing only in the password. The first test follows
 * the successful call to the decoded answer, the second a refused password to the fault the caller
 * gets.
 */
#include "I2iService.h"

#include "EInvoiceNamespaces.h"
#include "edoksis/WSDLEdokSis1.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;
using namespace i2i;

namespace {

const QString &Service = ns::EDoksisInvoice;

// For ZarfGonder this gives ZarfGonderResponse around ZarfGonderResult. The content goes in as
// ready XML without escaping. All three values are filled in by one arg() call, so a percent sign
// with a digit inside the content is not taken for a placeholder.
QString result(const QString &operation, const QString &content)
{
    return QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>").arg(operation, Service, content);
}

// The texts of the elements reached by `path` from `node`, one per element of the last name.
QStringList texts(const XmlNode &node, const QStringList &path)
{
    // End of the recursion: with no names left, the node itself is the match.
    if (path.isEmpty())
        return {node.textContent()};
    QStringList found;
    // Follows every child of that name, in document order. Two invoice lines therefore give two
    // texts, and a name missing along the way gives an empty list.
    for (const XmlNode *child : node.childrenNamed(path.front()))
        found << texts(*child, path.mid(1));
    return found;
}

// eDoksis's invoice service: it checks the action and the credentials of each call, and answers
// an envelope with the number it gives each invoice, taken from the invoice's lines and taxes so
// that what it read shows in the answer.
LocalSoapServer::Response invoiceService(const LocalSoapServer::Request &call)
{
    // Must stay alive to the end of the function, since request and girdi point into this tree.
    const auto envelope = readXmlDocument(call.body);
    const XmlNode &request = requestOf(*envelope);
    const XmlNode *girdi = request.child(QStringLiteral("Girdi"));
    if (request.ns != Service || !girdi || call.headers.value("soapaction") != ('"' + (Service + "/" + request.name).toUtf8() + '"'))
        return fault("soap:Client", "Tanınmayan istek");
    // The ampersand in the password has to be escaped by the client and restored here, so the
    // comparison also covers escaping.
    if (requestField(*girdi, {"Kimlik", "Sifre"}) != QLatin1String("gizli&1"))
        return fault("soap:Server", "Kullanıcı doğrulanamadı", "<hata>401</hata>");
    if (request.name != QLatin1String("ZarfGonder"))
        return fault("soap:Client", "Desteklenmeyen işlem");
    const QString ettn = requestField(*girdi, {"Faturalar", "GidenFaturaComplex", "Fatura", "FaturaETTN"});
    const QStringList lines = texts(*girdi, {"Faturalar", "GidenFaturaComplex", "Kalemler", "GidenFaturaKalemi", "MalHizmetAdi"});
    const QStringList taxes = texts(*girdi, {"Faturalar", "GidenFaturaComplex", "Kalemler", "GidenFaturaKalemi", "Vergiler", "Vergi",
                                             "HesaplananVergiTutari"});
    // Two lines give "Konaklama+Kahvaltı kalem, KDV 180.00+90.00". The invoice's ETTN is used
    // twice, in the number entry and in the URL.
    return answer(result(request.name, QStringLiteral("<Sonuc>1</Sonuc><Mesaj>%1 kalem, KDV %2</Mesaj>"
                                                      "<SistemTarafindanVerilenFaturaNumaralari><OlusanFaturaNumarasi>"
                                                      "<FaturaETTN>%3</FaturaETTN><FaturaNo>EDK2024000000001</FaturaNo>"
                                                      "</OlusanFaturaNumarasi></SistemTarafindanVerilenFaturaNumaralari>"
                                                      "<URL>https://edoksis.example.com/f/%3</URL>")
                                           .arg(lines.join(QLatin1Char('+')), taxes.join(QLatin1Char('+')), ettn)));
}

std::unique_ptr<SoapObject> envelopeRequest(const QString &password)
{
    auto request = WSDLEdokSis1().create("ZarfGonderGirdi");
    SoapObject &kimlik = request->create("Kimlik");
    kimlik.setText("Sistem", "OTEL");
    kimlik.setText("Kullanici", "otel");
    kimlik.setText("Sifre", password);
    request->create("Zarf").setText("ZarfETTN", "2b0f8f5e-0000-4000-8000-000000000001");

    // A reference to the item held by the request; the invoice and both lines below are added
    // through it. On the wire the item is the GidenFaturaComplex inside Faturalar.
    SoapObject &complex = request->appendObject("Faturalar");
    SoapObject &invoice = complex.create("Fatura");
    invoice.setText("FaturaETTN", "8f1c2a10-0000-4000-8000-000000000001");
    invoice.setText("FaturaDuzenlemeZamani", "2024-05-02T10:15:00+03:00");
    // The totals agree with the lines below: 1000.00 + 500.00 = 1500.00, taxes 180.00 + 90.00 =
    // 270.00, together 1770.00. Change them together.
    invoice.setText("ToplamTutar", "1500.00");
    invoice.setText("VergiMatrahi", "1500.00");
    invoice.setText("ToplamTutarVergiDahil", "1770.00");
    invoice.setText("OdenecekTutar", "1770.00");
    invoice.create("Satici").setText("KimlikNO", "1234567890");
    invoice.create("Alici").setText("Etiket", "urn:mail:pk@example.com");
    const struct {
        const char *name;
        const char *amount;
        const char *tax;
    } lines[] = {{"Konaklama", "1000.00", "180.00"}, {"Kahvaltı", "500.00", "90.00"}};
    int id = 0;
    for (const auto &line : lines) {
        SoapObject &kalem = complex.appendObject("Kalemler");
        // Incremented before use, so the lines are numbered 1 and 2.
        kalem.setInteger("KalemID", ++id);
        kalem.setText("Miktar", "1");
        kalem.setText("BirimFiyat", line.amount);
        kalem.setText("Tutar", line.amount);
        kalem.setText("VergiMatrahi", line.amount);
        kalem.setText("ToplamVergiTutari", line.tax);
        // The second name contains a letter outside ASCII, so the bytes have to be decoded as
        // UTF-8.
        kalem.setText("MalHizmetAdi", QString::fromUtf8(line.name));
        SoapObject &vergi = kalem.appendObject("Vergiler");
        vergi.setText("Matrah", line.amount);
        vergi.setText("HesaplananVergiTutari", line.tax);
        vergi.setText("VergiOrani", "18");
        vergi.create("VergiTipi").setInteger("Kodu", 15);
    }
    return request;
}

}  // namespace

TEST(EdokSisEndToEnd, EnvelopeWithCredentialsAndAnInvoiceWithLinesAndTaxesIsAnsweredWithItsNumbers)
{
    LocalSoapServer server;
    server.setHandler(invoiceService);
    THTTPRIO rio(WSDLEdokSis1().port("FaturaServiceSoap"));
    // Replaces the port's own address with the local server's, so it has to happen before the
    // call.
    rio.setURL(server.url(QStringLiteral("/FaturaService.asmx")));
    QList<QByteArray> seen;
    // Attached before the call, otherwise seen would stay empty.
    observe(rio, seen);

    EXPECT_EQ(describe(rio.invoke("ZarfGonder", soapArgs(envelopeRequest("gizli&1")))),
              QStringLiteral("ZarfGonderCikti{Sonuc=\"1\", Mesaj=\"Konaklama+Kahvaltı kalem, KDV 180.00+90.00\", "
                             "SistemTarafindanVerilenFaturaNumaralari=[OlusanFaturaNumarasi{FaturaETTN=\"8f1c2a10-0000-4000-8000-"
                             "000000000001\", FaturaNo=\"EDK2024000000001\"}], URL=\"https://edoksis.example.com/f/8f1c2a10-0000-"
                             "4000-8000-000000000001\"}"));
    // An ASSERT, because the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("soapaction"), QByteArray("\"http://edoksis.example.com/FaturaService/ZarfGonder\""));
    ASSERT_EQ(seen.size(), 2);
    // The server accepted the call, so the password did arrive there; the messages handed to the
    // observer must not contain it.
    expectNoSecrets(seen, {"gizli&1"});
}

TEST(EdokSisEndToEnd, ServiceFaultReachesTheCallerAsThePlainFault)
{
    // "eski" differs from the password the service expects, which leads to its soap:Server fault
    // with a detail.
    const auto raised = faultOfCall(invoiceService, WSDLEdokSis1().port("FaturaServiceSoap"), "ZarfGonder", envelopeRequest("eski"));
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->faultString(), QStringLiteral("Kullanıcı doğrulanamadı"));
    EXPECT_EQ(raised->faultCode(), QStringLiteral("soap:Server"));
    EXPECT_EQ(raised->fault(), nullptr) << "the client registers no fault type";
    // Only the content of the detail is given, without the element around it.
    EXPECT_EQ(raised->detailXml(), QStringLiteral("<hata>401</hata>"));
}
