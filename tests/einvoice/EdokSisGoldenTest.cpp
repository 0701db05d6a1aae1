/*
 * Pins the exact XML that the WSDLEdokSis1 client writes and the objects it reads back from
 * replies. The helpers at the top build a request that already holds credentials and wrap
 * hand-written expected XML in the operation's element. The writing tests compare either a whole
 * body or chosen fragments of one, while the reading test puts literal content into a reply
 * envelope and compares a text description of the resulting object. Table rows open with the
 * mistake they would reveal. Element order and the treatment of unset values are part of what is
 * compared, so a changed type declaration shows up here.
 */
#include "I2iGolden.h"

#include "EInvoiceNamespaces.h"
#include "edoksis/WSDLEdokSis1.h"

#include "soap/SoapErrors.h"

using namespace soap;
using namespace i2i;
using einvoice::WSDLEdokSis1;

namespace {

const GoldenPort unit{WSDLEdokSis1, "FaturaServiceSoap"};
// Has to match what request() sets, value for value and in the same order, because the expected
// bodies of requests built by request() begin with this text.
const QString Credentials = QStringLiteral("<NS1:Kimlik><NS1:Sistem>OTEL</NS1:Sistem><NS1:Kullanici>otel</NS1:Kullanici>"
                                           "<NS1:Sifre>gizli</NS1:Sifre></NS1:Kimlik>");

// A request that carries the credentials.
std::unique_ptr<SoapObject> request(const char *type)
{
    // The type name is looked up at run time, so the compiler does not catch a misspelling. It
    // cannot be derived from the operation either: ZarfGonder takes ZarfGonderGirdi, but
    // FaturaPDFGoruntule takes FaturaPDFGirdi.
    auto object = WSDLEdokSis1().create(QLatin1String(type));
    // create() attaches the new child to the request and returns a reference to it, so the three
    // values below land inside the request.
    SoapObject &kimlik = object->create("Kimlik");
    kimlik.setText("Sistem", "OTEL");
    kimlik.setText("Kullanici", "otel");
    kimlik.setText("Sifre", "gizli");
    return object;
}

// The operation's element around its one parameter, Girdi.
QString call(const char *operation, const QString &girdi)
{
    // Both pieces are joined as raw XML without escaping, so girdi must already be well formed and
    // carry the NS1 prefix.
    return unit.element(QLatin1String(operation), "<NS1:Girdi>" + girdi + "</NS1:Girdi>");
}

// An envelope request with one outgoing invoice whose header `fill` sets, and no lines.
std::unique_ptr<SoapObject> envelopeWith(const std::function<void(SoapObject &)> &fill)
{
    auto r = request("ZarfGonderGirdi");
    // Faturalar is a list: appendObject() adds one item, written as GidenFaturaComplex, and the
    // header goes inside that item as Fatura. The reference given to fill points into r and must
    // not be kept after the request is gone.
    fill(r->appendObject("Faturalar").create("Fatura"));
    return r;
}

// Reads a hand-made reply and returns the result as text. The Response element sets the default
// namespace, so the unprefixed elements in content belong to the invoice namespace as well. For
// FaturaOnayla the nesting is FaturaOnaylaResponse, FaturaOnaylaResult, then content.
QString read(const char *operation, const QString &content)
{
    const QString name = QLatin1String(operation);
    return describe(readReply(unit.port(), name,
                              replyEnvelope(QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
                                                .arg(name, einvoice::ns::EDoksisInvoice, content))));
}

}  // namespace

// The written form of an unset member depends on its declaration, and the rows cover several: an
// unset Kimlik has no element, an unset TersIslem is an element marked nil, an unset Gelen of the
// PDF request is written as false, and an unset FaturaETTN of the view request is an empty element
// without nil.
TEST(EdokSisGolden, RequestsAreWrittenExactly)
{
    // Starts with a space and closes the tag, so it must follow a start tag that is still open. An
    // open YuvarlamaTutari tag plus this text makes one complete empty element.
    const QString nil = QStringLiteral(" xsi:nil=\"true\"/>");
    expectWritten(unit.port(), {
        {"a minimal invoice's unset optional elements written, or its nillable and required ones left out", "ZarfGonder",
         [] {
             return envelopeWith([](SoapObject &fatura) {
                 fatura.setText("FaturaDuzenlemeZamani", "2024-05-02T10:15:00+03:00");
                 // Sets four of the six amounts. ToplamVergiTutari and YuvarlamaTutari stay unset
                 // and are expected as nil elements in their places among the filled ones, while
                 // optional members such as the invoice number do not appear.
                 for (const char *total : {"ToplamTutar", "VergiMatrahi", "ToplamTutarVergiDahil", "OdenecekTutar"})
                     fatura.setText(total, "1180.00");
             });
         },
         call("ZarfGonder", Credentials + "<NS1:Faturalar><NS1:GidenFaturaComplex><NS1:Fatura><NS1:FaturaETTN" + nil
                                + "<NS1:IadeEdilenFaturaOlusturmaZamani" + nil
                                + "<NS1:FaturaDuzenlemeZamani>2024-05-02T10:15:00+03:00</NS1:FaturaDuzenlemeZamani>"
                                  "<NS1:ToplamVergiTutari" + nil + "<NS1:ToplamTutar>1180.00</NS1:ToplamTutar>"
                                  "<NS1:VergiMatrahi>1180.00</NS1:VergiMatrahi><NS1:ToplamTutarVergiDahil>1180.00"
                                  "</NS1:ToplamTutarVergiDahil><NS1:YuvarlamaTutari" + nil
                                + "<NS1:OdenecekTutar>1180.00</NS1:OdenecekTutar></NS1:Fatura></NS1:GidenFaturaComplex>"
                                  "</NS1:Faturalar>")},
        {"unset required amounts and date left out instead of written nil", "ZarfGonder",
         [] { return envelopeWith([](SoapObject &fatura) { fatura.setText("FaturaETTN", "8f1c2a10-0000-4000-8000-000000000001"); }); },
         call("ZarfGonder", Credentials + "<NS1:Faturalar><NS1:GidenFaturaComplex><NS1:Fatura><NS1:FaturaETTN>8f1c2a10-0000-4000-8000-"
                                          "000000000001</NS1:FaturaETTN><NS1:IadeEdilenFaturaOlusturmaZamani" + nil
                                + "<NS1:FaturaDuzenlemeZamani" + nil + "<NS1:ToplamVergiTutari" + nil + "<NS1:ToplamTutar" + nil
                                + "<NS1:VergiMatrahi" + nil + "<NS1:ToplamTutarVergiDahil" + nil + "<NS1:YuvarlamaTutari" + nil
                                + "<NS1:OdenecekTutar" + nil + "</NS1:Fatura></NS1:GidenFaturaComplex></NS1:Faturalar>")},
        {"each answer's own credentials left out, or the answer not written after them", "ZarfGonder",
         [] {
             auto r = request("ZarfGonderGirdi");
             r->create("Zarf").setText("ZarfETTN", "z-1");
             SoapObject &cevap = r->appendObject("Cevaplar");
             // This Kimlik belongs to the answer and is separate from the one request() puts at
             // the top. Only Kullanici is set, and Sistem and Sifre are expected to be missing
             // altogether rather than nil.
             cevap.create("Kimlik").setText("Kullanici", "otel2");
             cevap.setText("FaturaNo", "ABC2024000000001");
             cevap.setText("FaturaDuzenlemeTarihi", "2024-05-01T00:00:00");
             cevap.setText("Cevap", "KABUL");
             return r;
         },
         call("ZarfGonder", Credentials + "<NS1:Zarf><NS1:ZarfETTN>z-1</NS1:ZarfETTN></NS1:Zarf><NS1:Cevaplar><NS1:CevapGirdi>"
                                          "<NS1:Kimlik><NS1:Kullanici>otel2</NS1:Kullanici></NS1:Kimlik><NS1:FaturaNo>"
                                          "ABC2024000000001</NS1:FaturaNo><NS1:FaturaDuzenlemeTarihi>2024-05-01T00:00:00"
                                          "</NS1:FaturaDuzenlemeTarihi><NS1:Cevap>KABUL</NS1:Cevap></NS1:CevapGirdi>"
                                          "</NS1:Cevaplar>")},
        {"a request without credentials given an empty Kimlik", "FaturaSorgulama",
         [] {
             // Created directly because request() would add a Kimlik, and this row expects a body
             // that holds nothing but ZarfETTN.
             auto r = WSDLEdokSis1().create("FaturaSorgulamaGirdi");
             r->setText("ZarfETTN", "z-1");
             return r;
         },
         call("FaturaSorgulama", "<NS1:ZarfETTN>z-1</NS1:ZarfETTN>")},
        {"Giden of the PDF request written as text, or unset flags left out", "FaturaPDFGoruntule",
         [] {
             auto r = request("FaturaPDFGirdi");
             r->setText("ETTN", "u-1");
             // Giden is a flag in this type but text in FaturaAlindiGirdi, where the next row sets
             // it to E. The setter has to suit the member of the particular type, not the name
             // alone.
             r->setBoolean("Giden", true);
             r->setText("pozisyon", "A4");
             return r;
         },
         call("FaturaPDFGoruntule", Credentials + "<NS1:ETTN>u-1</NS1:ETTN><NS1:Gelen>false</NS1:Gelen><NS1:Giden>true</NS1:Giden>"
                                                  "<NS1:pozisyon>A4</NS1:pozisyon>")},
        {"Giden of the receipt written as a flag, or its unset reverse flag left out", "FaturaAlindi",
         [] {
             auto r = request("FaturaAlindiGirdi");
             r->setText("FaturaETTN", "u-1");
             // TersIslem is not set, yet the expected text has it between the two values that are.
             // Positions come from the type's declaration, not from the order of the setter calls.
             r->setText("Giden", "E");
             return r;
         },
         call("FaturaAlindi", Credentials + "<NS1:FaturaETTN>u-1</NS1:FaturaETTN><NS1:TersIslem" + nil + "<NS1:Giden>E</NS1:Giden>")},
        {"an unset invoice ETTN of the view request left out", "FaturaGoruntule", [] { return request("FaturaGoruntulemeGirdi"); },
         call("FaturaGoruntule",
              Credentials + "<NS1:Giden>false</NS1:Giden><NS1:Gelen>false</NS1:Gelen><NS1:FaturaETTN></NS1:FaturaETTN>")},
        {"the list filter's ETTN written as a required guid", "GelenFaturaListeleme",
         [] {
             auto r = request("GelenFaturaListelemeGirdi");
             // Only the start of the date range is given. The end date and SubelerideIslemle are
             // still expected as nil elements, placed between this value and FaturaETTN.
             r->setText("FaturaDuzenlemeTarihiBaslangic", "2024-05-01T00:00:00");
             r->setText("FaturaETTN", "u-1");
             return r;
         },
         call("GelenFaturaListeleme",
              Credentials + "<NS1:FaturaDuzenlemeTarihiBaslangic>2024-05-01T00:00:00</NS1:FaturaDuzenlemeTarihiBaslangic>"
                            "<NS1:FaturaDuzenlemeTarihiBitis" + nil + "<NS1:SubelerideIslemle" + nil
                            + "<NS1:FaturaETTN>u-1</NS1:FaturaETTN>")},
    });
}

// Builds one request that reaches deep into the invoice model and then looks for fragments of the
// output, so each row can concentrate on one naming rule without spelling out the whole body.
TEST(EdokSisGolden, InvoiceModelPartsAreWrittenUnderTheirWireNames)
{
    auto r = request("ZarfGonderGirdi");
    SoapObject &complex = r->appendObject("Faturalar");
    SoapObject &fatura = complex.create("Fatura");
    fatura.setText("FaturaETTN", "u-1");
    SoapObject &revizyon = fatura.create("IskontoArtirim");
    // Setting false is not the same as leaving the flag unset: the value is expected in the
    // output. Oran and UygulananTutar, which are not set, follow Tutar as nil elements.
    revizyon.setBoolean("Artirim", false);
    revizyon.setText("Tutar", "10");
    SoapObject &tr12 = fatura.create("UBLTR12YeniAlanlar");
    // List and item have different names on the wire: the item added to Tevkifatlar is written as
    // Tevkifat, and the one added to VergiAraToplamlari below is written as Vergi.
    SoapObject &tevkifat = tr12.appendObject("Tevkifatlar");
    tevkifat.setText("ToplamVergiTutari", "36.00");
    SoapObject &vergi = tevkifat.appendObject("VergiAraToplamlari");
    vergi.setText("HesaplananVergiTutari", "36.00");
    vergi.create("VergiTipi").setInteger("Kodu", 9015);
    tevkifat.setText("ToplamVergiTutari_ParaBirimi", "TRY");
    // Items of this list are written with a double t, as IskontoArttirim, although the single
    // object created on fatura above is written as IskontoArtirim. SiraNumarasi and IskontoAdedi
    // come after the four elements that both share.
    SoapObject &iskonto = tr12.appendObject("IskontoArtirimlar");
    iskonto.setBoolean("Artirim", true);
    iskonto.setText("Tutar", "5");
    iskonto.setText("IskontoAdedi", "1");
    // Lines hang on the GidenFaturaComplex item beside Fatura, not inside the header, and each is
    // written as GidenFaturaKalemi.
    SoapObject &kalem = complex.appendObject("Kalemler");
    kalem.setInteger("KalemID", 1);
    // The member name carries an underscore that must not reach the wire, where the element is
    // Not. The dotless letter in the value also shows that the text is written as UTF-8.
    kalem.setText("Not_", "Kahvaltı dahil");
    kalem.create("IskontoArtirim");

    // Ownership of the request moves into the argument list here, so all filling through the
    // references above has to be finished before this statement.
    const QByteArray written = writeRequest(unit.port(), "ZarfGonder", soapArgs(std::move(r)));
    const struct {
        const char *fault;
        QString part;
    } rows[] = {
        {"the single allowance not written as IskontoArtirim (one t)",
         "<NS1:IskontoArtirim><NS1:Artirim>false</NS1:Artirim><NS1:Tutar>10</NS1:Tutar><NS1:Oran xsi:nil=\"true\"/>"
         "<NS1:UygulananTutar xsi:nil=\"true\"/></NS1:IskontoArtirim>"},
        {"a withholding not an item named Tevkifat holding a tax total's content",
         "<NS1:Tevkifatlar><NS1:Tevkifat><NS1:ToplamVergiTutari>36.00</NS1:ToplamVergiTutari><NS1:VergiAraToplamlari><NS1:Vergi>"
         "<NS1:Matrah xsi:nil=\"true\"/><NS1:HesaplananVergiTutari>36.00</NS1:HesaplananVergiTutari>"},
        {"a tax's type not written with its code", "<NS1:VergiTipi><NS1:Kodu>9015</NS1:Kodu></NS1:VergiTipi></NS1:Vergi>"
                                                   "</NS1:VergiAraToplamlari><NS1:ToplamVergiTutari_ParaBirimi>TRY"
                                                   "</NS1:ToplamVergiTutari_ParaBirimi></NS1:Tevkifat></NS1:Tevkifatlar>"},
        {"the allowance list's items not named IskontoArttirim (two t), or the base's elements not first",
         "<NS1:IskontoArtirimlar><NS1:IskontoArttirim><NS1:Artirim>true</NS1:Artirim><NS1:Tutar>5</NS1:Tutar><NS1:Oran xsi:nil="
         "\"true\"/><NS1:UygulananTutar xsi:nil=\"true\"/><NS1:SiraNumarasi xsi:nil=\"true\"/><NS1:IskontoAdedi>1</NS1:IskontoAdedi>"
         "</NS1:IskontoArttirim></NS1:IskontoArtirimlar>"},
        {"the line's note written as Not_, or lines not named GidenFaturaKalemi",
         "<NS1:Kalemler><NS1:GidenFaturaKalemi><NS1:KalemID>1</NS1:KalemID><NS1:IadeFaturaSiraNo xsi:nil=\"true\"/>"},
        {"the line's note written as Not_", "<NS1:Not>Kahvaltı dahil</NS1:Not>"},
    };
    // A fragment matches only if its elements are adjacent and in the given order, but whatever
    // lies between two fragments is not compared. The second and third rows cover one withholding
    // in this way. The full output is printed on failure because the fault text alone does not
    // show what was written.
    for (const auto &row : rows)
        EXPECT_TRUE(written.contains(row.part.toUtf8())) << row.fault << "\n" << written.toStdString();
}

TEST(EdokSisGolden, RepliesAreReadByTheDeclaredTypes)
{
    // Members that did not arrive are missing from the expected description. A nil FinishTime
    // counts as not arrived, even though its nil attribute uses the prefix i instead of xsi, since
    // only the namespace matters. An empty SilinenFirmalar element does count and gives an empty
    // list. The line reference 255 is above 127, the largest value of a signed byte, and must not
    // turn negative.
    const struct {
        const char *fault;
        const char *operation;
        QString content;
        QString expected;
    } rows[] = {
        {"the user list read as the split list", "EFaturaFirmalari",
         "<Sonuc>1</Sonuc><Firmalar><EFaturaFirma><Identifier>1234567890</Identifier><Type>Ozel</Type><RegisterTime>"
         "2020-01-01T00:00:00</RegisterTime></EFaturaFirma></Firmalar>",
         "EFaturaFirmalariCikti{Sonuc=\"1\", Firmalar=[EFaturaFirma{Identifier=\"1234567890\", Type_=\"Ozel\", "
         "RegisterTime=\"2020-01-01T00:00:00\"}]}"},
        {"the split list read as the single one, or its nil finish time read", "EFaturaFirmalari2",
         "<Sonuc>1</Sonuc><AktifFirmalar><EFaturaFirma2><Alias>urn:mail:pk@example.com</Alias><RegisterTime>2020-01-01T00:00:00"
         "</RegisterTime><FinishTime xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/></EFaturaFirma2>"
         "</AktifFirmalar><SilinenFirmalar/>",
         "EFaturaFirmalariCikti2{Sonuc=\"1\", AktifFirmalar=[EFaturaFirma2{Alias=\"urn:mail:pk@example.com\", "
         "RegisterTime=\"2020-01-01T00:00:00\"}], SilinenFirmalar=[]}"},
        {"an answer without elements of its own not read for its result and message", "FaturaOnayla",
         "<Sonuc>0</Sonuc><Mesaj>Zarf bulunamadı</Mesaj>", "FaturaOnaylaCikti{Sonuc=\"0\", Mesaj=\"Zarf bulunamadı\"}"},
        {"line references beyond a signed byte misread", "UygulamaYanitiListeleme",
         "<UygulamaYanitlari><UygulamaYaniti><BelgeETTN>u-1</BelgeETTN><OlusturmaZamani>2024-05-02T00:00:00</OlusturmaZamani>"
         "<BelgeYanitlari><BelgeYaniti><ReferansBelgeTarihi>2024-05-01T00:00:00</ReferansBelgeTarihi><YanitSatirlari><SatirYaniti>"
         "<SatirReferansi>255</SatirReferansi><Yanitlar><Yanit><YanitKodu>RED</YanitKodu><Aciklamalar><string>fiyat</string>"
         "</Aciklamalar></Yanit></Yanitlar></SatirYaniti></YanitSatirlari></BelgeYaniti></BelgeYanitlari></UygulamaYaniti>"
         "</UygulamaYanitlari>",
         "UygulamaYanitiListelemeCikti{UygulamaYanitlari=[UygulamaYaniti{BelgeETTN=\"u-1\", OlusturmaZamani=\"2024-05-02T00:00:00\", "
         "BelgeYanitlari=[BelgeYaniti{ReferansBelgeTarihi=\"2024-05-01T00:00:00\", YanitSatirlari=[SatirYaniti{SatirReferansi=255, "
         "Yanitlar=[Yanit{YanitKodu=\"RED\", Aciklamalar=[\"fiyat\"]}]}]}]}]}"},
        {"a listed incoming invoice's roles swapped, or its seller's label lost", "GelenFaturaListeleme",
         "<Faturalar><GelenFaturaListelemeYapisi><Fatura><FaturaNo>ABC1</FaturaNo><Alici><KimlikNO>1</KimlikNO></Alici><Satici>"
         "<KimlikNO>2</KimlikNO><Etiket>urn:mail:gb@example.com</Etiket></Satici><IadeEdilecek>true</IadeEdilecek></Fatura>"
         "<Durum>ALINDI</Durum></GelenFaturaListelemeYapisi></Faturalar>",
         "GelenFaturaListelemeCikti{Faturalar=[GelenFaturaListelemeYapisi{Fatura=GelenFatura{FaturaNo=\"ABC1\", "
         "Alici=Mukellef{KimlikNO=\"1\"}, Satici=Taraf{KimlikNO=\"2\", Etiket=\"urn:mail:gb@example.com\"}, IadeEdilecek=true}, "
         "Durum=\"ALINDI\"}]}"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(read(row.operation, row.content), row.expected) << row.fault;
}

TEST(EdokSisGolden, UserRecordsWriteTheirTypeAsType)
{
    auto firma = WSDLEdokSis1().create("EFaturaFirma2");
    // Same underscore rule as Not_: the member is Type_, the element is Type. Alias is left unset
    // and not written, whereas the unset StartTime and FinishTime are written as nil.
    firma->setText("Type_", "Kamu");
    firma->setText("RegisterTime", "2020-01-01T00:00:00");
    EXPECT_EQ(elementXml(*firma, unit.port()),
              QStringLiteral("<NS1:EFaturaFirma2 xmlns:NS1=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                             "<NS1:Type>Kamu</NS1:Type><NS1:RegisterTime>2020-01-01T00:00:00</NS1:RegisterTime>"
                             "<NS1:StartTime xsi:nil=\"true\"/><NS1:FinishTime xsi:nil=\"true\"/></NS1:EFaturaFirma2>")
                  .arg(einvoice::ns::EDoksisInvoice));
}
