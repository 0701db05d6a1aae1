/*
 * Builds the declaration of one SOAP client and hands out the client that belongs to it. One table
 * holds the request and response types, a second pairs them with operation names, and
 * soapOperations() turns those pairs into the port's operations. WSDLEdokSis1Decl() joins all this
 * with the shared invoice model on its first call and keeps the result, which WSDLEdokSis1()
 * passes to registeredEInvoiceClient(). The tables are tied together by type names only, so a
 * renamed type has to be changed wherever it is named.
 */
#include "edoksis/WSDLEdokSis1.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "edoksis/EdokSisModel.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// A namespace in spite of its name: it is the third argument of the three Port entries and the
// start of the SOAP actions.
const QString &port = ns::EDoksisInvoice;

// The requests extend Girdi, which carries the credentials; the responses extend Cikti, which
// carries the service's result text and message.
std::vector<TypeDecl> serviceTypes()
{
    // The base's elements come first, so FaturaPDFGirdi is written as Kimlik, ETTN, Gelen, Giden,
    // pozisyon. A response row with no elements, such as FaturaAlindiCikti, still brings Sonuc and
    // Mesaj from Cikti. No operation takes CevapGirdi directly: it travels as an item of Cevaplar
    // inside ZarfGonderGirdi, and being a Girdi it has a Kimlik of its own there. Types without a
    // row here, such as Mukellef and GidenFatura, come from invoiceModel(), and an ArrayOf name
    // needs its entry in one of the array lists.
    return edoksis::messageTypes({
        {"Girdi", nullptr, "Kimlik Kimlik"},
        {"Kimlik", nullptr, "Sistem string, Kullanici string, Sifre string"},
        {"FaturaPDFGirdi", "Girdi", "ETTN guid!, Gelen boolean!, Giden boolean!, pozisyon string"},
        {"EFaturaFirmalariGirdi", "Girdi", "SorgulamaZamani dateTime?"},
        {"ZarfGonderGirdi", "Girdi", "Zarf GidenZarf, Faturalar ArrayOfGidenFaturaComplex, Cevaplar ArrayOfCevapGirdi"},
        {"Zarf", nullptr, "ZarfETTN guid!"},
        {"GidenZarf", "Zarf", "Gonderen Mukellef, Alici Taraf"},
        {"GidenFaturaComplex", nullptr, "Fatura GidenFatura, Kalemler ArrayOfGidenFaturaKalemi"},
        {"CevapGirdi", "Girdi",
         "Satici Taraf, Alici Mukellef, FaturaNo string, FaturaDuzenlemeTarihi dateTime!, Cevap string, Aciklama string"},
        {"TekilCevapGirdi", "Girdi", "FaturaETTN guid!, Cevap string, Aciklama string"},
        {"GelenFaturaListelemeGirdi", "Girdi",
         "Mukellef Mukellef, FaturaDuzenlemeTarihiBaslangic dateTime?, FaturaDuzenlemeTarihiBitis dateTime?, "
         "SubelerideIslemle boolean?, KullaniciGrubu string, FaturaETTN string, TarihFormati string"},
        {"UygulamaYanitiListelemeGirdi", "Girdi",
         "Mukellef Mukellef, SubelerideIslemle boolean?, UygulamaYanitiDuzenlemeTarihiBaslangic dateTime?, "
         "UygulamaYanitiDuzenlemeTarihiBitis dateTime?, TarihFormati string"},
        {"FaturaAlindiGirdi", "Girdi", "Satici Mukellef, FaturaETTN guid!, TersIslem boolean?, Giden string"},
        {"UygulamaYanitiAlindiGirdi", "Girdi", "Alici Mukellef, UygulamaYanitiETTN guid!"},
        {"FaturaSorgulamaGirdi", "Girdi", "ZarfETTN guid!"},
        {"FaturaGoruntulemeGirdi", "Girdi", "Giden boolean!, Gelen boolean!, FaturaETTN guid!"},
        {"FaturaOnaylaGirdi", "Girdi", "ZarfETTN guid!, FaturaNumaralari ArrayOfFaturaNumaralari"},
        {"FaturaNumaralari", nullptr, "FaturaETTN guid!, FaturaNo string"},
        {"EksikReferansGirdi", "Girdi", "Satici Mukellef, FaturaETTN guid!"},
        {"GidenFaturaListelemeGirdi", "Girdi",
         "Mukellef Mukellef, FaturaDuzenlemeTarihiBaslangic dateTime?, FaturaDuzenlemeTarihiBitis dateTime?, "
         "SubelerideIslemle boolean?, KullaniciGrubu string"},
        {"AdresKaydiGirdi", "Girdi", "Adres AdresKaydiYapisi"},
        {"AdresKaydiYapisi", nullptr,
         "KimlikNo string, AliciTipi string, KurumKisiAdi string, VergiDairesi string, Sehir string, Mahalle string, "
         "BinaNo string, KapiNo string, Telefon string, Eposta string, KisiSoyadi string, Ulke string, Ilce string, "
         "Sokak string, BinaAdi string, PostaKodu string, Faks string, Websitesi string, Pketiket string, KullaniciGrubu string"},

        {"Cikti", nullptr, "Sonuc string, Mesaj string"},
        {"FaturaPDFCikti", "Cikti", "Pdf base64Binary"},
        {"EFaturaFirmalariCikti", "Cikti", "Firmalar ArrayOfEFaturaFirma"},
        {"EFaturaFirma", nullptr, "Identifier string, Alias string, Title string, Type_ string, RegisterTime dateTime!"},
        {"EFaturaFirmalariCikti2", "Cikti", "AktifFirmalar ArrayOfEFaturaFirma2, SilinenFirmalar ArrayOfEFaturaFirma2"},
        {"EFaturaFirma2", nullptr,
         "Identifier string, Alias string, Title string, Type_ string, RegisterTime dateTime!, StartTime dateTime?, "
         "FinishTime dateTime?"},
        {"ZarfGonderCikti", "Cikti",
         "SistemTarafindanVerilenFaturaNumaralari ArrayOfOlusanFaturaNumarasi, ImzaliFaturaBelgesi string, URL string"},
        {"OlusanFaturaNumarasi", nullptr, "FaturaETTN guid!, FaturaNo string"},
        {"CevapCikti", "Cikti", "ZarfETTN guid!"},
        {"GelenFaturaListelemeCikti", "Cikti", "Faturalar ArrayOfGelenFaturaListelemeYapisi"},
        {"GelenFaturaListelemeYapisi", nullptr,
         "Fatura GelenFatura, Kalemler ArrayOfGelenFaturaKalemi, ZarfETTN guid?, OlusturmaZamani dateTime?, Durum string"},
        {"UygulamaYanitiListelemeCikti", "Cikti", "UygulamaYanitlari ArrayOfUygulamaYaniti"},
        {"UygulamaYaniti", nullptr,
         "Alici Taraf, BelgeETTN guid!, Notlar ArrayOfString, OlusturmaZamani dateTime!, BelgeYanitlari ArrayOfBelgeYaniti, "
         "PKEtiketi string"},
        {"BelgeYaniti", nullptr,
         "ReferansBelgeNo string, ReferansBelgeTarihi dateTime!, TekilYanit Yanit, YanitSatirlari ArrayOfSatirYaniti"},
        {"SatirYaniti", nullptr, "SatirReferansi unsignedByte?, Yanitlar ArrayOfYanit"},
        {"Yanit", nullptr, "YanitETTN string, YanitKodu string, Aciklamalar ArrayOfString"},
        {"FaturaAlindiCikti", "Cikti", ""},
        {"UygulamaYanitiAlindiCikti", "Cikti", ""},
        {"FaturaSorgulamaCikti", "Cikti", "Durum string, Aciklama string"},
        {"FaturaGoruntulemeCikti", "Cikti", "URL string"},
        {"FaturaOnaylaCikti", "Cikti", ""},
        {"EksikReferansCikti", "Cikti", ""},
        {"GidenFaturaListelemeCikti", "Cikti", "Faturalar ArrayOfGidenFaturaListelemeYapisi"},
        {"GidenFaturaListelemeYapisi", nullptr,
         "Fatura GidenFaturaYapisi, Kalemler ArrayOfGidenFaturaKalemi, ZarfETTN guid?, OlusturmaZamani dateTime?, Durum string"},
        {"AdresKaydiCikti", "Cikti", ""},
    });
}

// Each operation takes its request as the parameter Girdi and answers <operation>Result.
struct OperationRow {
    // Serves as the operation's name, as the stem of its result element, and as the value for
    // %operationName% in the port's action pattern.
    const char *operation;
    // A row of serviceTypes() that extends Girdi. Operations may share one, as EFaturaFirmalari
    // and EFaturaFirmalari2 do.
    const char *request;
    // A row of serviceTypes() that extends Cikti, so Sonuc and Mesaj have the same place in each
    // answer.
    const char *response;
};

// The type names do not follow from the operation, so a row spells out all three: CevapVer takes
// TekilCevapGirdi and answers CevapCikti, and AdresDefteriKaydi takes AdresKaydiGirdi.
const OperationRow operations[] = {
    {"FaturaPDFGoruntule", "FaturaPDFGirdi", "FaturaPDFCikti"},
    {"EFaturaFirmalari", "EFaturaFirmalariGirdi", "EFaturaFirmalariCikti"},
    {"EFaturaFirmalari2", "EFaturaFirmalariGirdi", "EFaturaFirmalariCikti2"},
    {"ZarfGonder", "ZarfGonderGirdi", "ZarfGonderCikti"},
    {"CevapVer", "TekilCevapGirdi", "CevapCikti"},
    {"GelenFaturaListeleme", "GelenFaturaListelemeGirdi", "GelenFaturaListelemeCikti"},
    {"UygulamaYanitiListeleme", "UygulamaYanitiListelemeGirdi", "UygulamaYanitiListelemeCikti"},
    {"FaturaAlindi", "FaturaAlindiGirdi", "FaturaAlindiCikti"},
    {"UygulamaYanitiAlindi", "UygulamaYanitiAlindiGirdi", "UygulamaYanitiAlindiCikti"},
    {"FaturaSorgulama", "FaturaSorgulamaGirdi", "FaturaSorgulamaCikti"},
    {"FaturaGoruntule", "FaturaGoruntulemeGirdi", "FaturaGoruntulemeCikti"},
    {"FaturaOnayla", "FaturaOnaylaGirdi", "FaturaOnaylaCikti"},
    {"EksikReferans", "EksikReferansGirdi", "EksikReferansCikti"},
    {"GidenFaturaListeleme", "GidenFaturaListelemeGirdi", "GidenFaturaListelemeCikti"},
    {"AdresDefteriKaydi", "AdresKaydiGirdi", "AdresKaydiCikti"},
};

std::vector<OperationDecl> soapOperations()
{
    std::vector<OperationDecl> result;
    for (const OperationRow &row : operations) {
        const QString name = QLatin1String(row.operation);
        // The parameter has the same name in each operation, whatever its type, and the result
        // element is named after the operation, not after the response type. FaturaOnayla thus
        // takes Girdi of type FaturaOnaylaGirdi and returns FaturaOnaylaResult of type
        // FaturaOnaylaCikti. The result is marked Optional, so an answer may come without it.
        result.push_back(Op(name, {{"Girdi", QLatin1String(row.request)}}, QLatin1String(row.response))
                             .returnName(name + QStringLiteral("Result"), Optional));
    }
    return result;
}

}  // namespace

const ClientDecl &WSDLEdokSis1Decl()
{
    // Built once, on the first call, while callers on other threads wait; the reference handed out
    // stays valid until static objects are destroyed. The initializers have to keep the order in
    // which ClientDecl declares its members. Types() joins the groups into one list, and
    // WithArrayItemNames() receives the whole of it, arrays and item types together. Both the
    // service's rows and the model use the alias guid, for instance in ETTN and FaturaETTN.
    static const ClientDecl decl{
        .unit = "WSDLEdokSis1",
        .ports =
            {
                Port("FaturaServiceSoap", "{3234BE1C-7597-0057-7505-C9CF1F4187D5}", port, "utf-8")
                    .withAction(SoapAction::pattern(port + QStringLiteral("/%operationName%")))
                    .withOptions({addOption(ioDocument)})
                    .withOperations(soapOperations()),
                // The service's HTTP GET and POST bindings: known by namespace and encoding, never called.
                Port("FaturaServiceHttpGet", "{39958883-E351-8CA0-47A0-7A0FE4A1FDB3}", port, "utf-8"),
                Port("FaturaServiceHttpPost", "{09BDFE87-A861-F834-1A78-14226F75840A}", port, "utf-8"),
            },
        .types = WithArrayItemNames(Types({
            edoksis::arrayTypes("ArrayOfGidenFaturaComplex ArrayOfCevapGirdi ArrayOfFaturaNumaralari ArrayOfOlusanFaturaNumarasi "
                                "ArrayOfEFaturaFirma ArrayOfEFaturaFirma2 ArrayOfGelenFaturaListelemeYapisi "
                                "ArrayOfGidenFaturaListelemeYapisi ArrayOfUygulamaYaniti ArrayOfBelgeYaniti ArrayOfSatirYaniti "
                                "ArrayOfYanit"),
            edoksis::invoiceModelArrays(),
            Alias("guid", "string", ns::MicrosoftWsdlTypes),
            serviceTypes(),
            edoksis::invoiceModel(),
        })),
    };
    return decl;
}

// Each call passes on the same declaration object, and the first one builds it if nothing has
// asked for it before.
const SoapClient &WSDLEdokSis1()
{
    return registeredEInvoiceClient(WSDLEdokSis1Decl());
}

}  // namespace einvoice
