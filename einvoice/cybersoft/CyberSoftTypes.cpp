#include "cybersoft/CyberSoftTypes.h"

#include "cybersoft/CyberSoftNamespaces.h"
#include "cybersoft/CyberSoftNotation.h"

#include "soap/SoapDeclRules.h"

namespace einvoice::cybersoft {

using namespace soap;

namespace {

const QString &connector = ns::CyberSoftConnector;

TypeDecl record(const char *name, const char *base, const char *members, unsigned options = 0)
{
    TypeDecl type = Class(QLatin1String(name), connector, Members(members)).withOptions(options);
    return *base ? type.derivesFrom(QLatin1String(base)) : type;
}

// An array type registered under its own name with the XML name as external name, then again
// under the XML name (its own name without the final "2").
std::vector<TypeDecl> arrayTwice(const char *name, const char *item, unsigned options = 0)
{
    const QString type = QLatin1String(name);
    const QString xmlName = type.chopped(1);
    return {ArrayOf(type, QLatin1String(item), connector).external(xmlName).withOptions(options),
            RegisterAgain(type, connector, xmlName)};
}

}  // namespace

std::vector<TypeDecl> ConnectorDataTypes()
{
    const char *const listed = "serviceReturnType2";
    return Types({
        Pair(Class("serviceReturnType2", connector), PairStyle::SameXmlName),
        record("belge", listed, "belgeNo belgeSiraNo belgeTarihi belgeTuru belgeVerisi ettn gonderenEtiket gonderenVknTckn"),
        record("belgev2", "belge",
               "alanEtiket aliciUnvan belgeVersiyon belgeXmlZipped:base64Binary ekBilgiler:ekBilgiler!=entry saticiUnvan "
               "subeKodu zarfId zarfVerisi:base64Binary zarfXml"),
        record("gelenBelgeDurum", listed,
               "alimTarihi belgeNo ettn yanitDetayi yanitDurumu:int! yanitGonderimCevabiDetayi yanitGonderimCevabiKodu:int! "
               "yanitGonderimDurumu:int! yanitGonderimTarihi"),
        record("gelenBelgeDurumv2", "gelenBelgeDurum", "siraNo:long! yereleAktarimDurumu:int!"),
        record("gidenBelgeDurum", listed,
               "aciklama alimTarihi belgeNo durum:int! ettn gonderimCevabiDetayi gonderimCevabiKodu:int! gonderimDurumu:int! "
               "gonderimTarihi olusturulmaTarihi yanitDetayi yanitDurumu:int! yanitTarihi",
               xoLiteralParam),
        record("gidenBelgeDurumv2", "gidenBelgeDurum", "ulastiMi:boolean! yenidenGonderilebilirMi:boolean!", xoLiteralParam),
        record("gidenBelgeDurumv3", "gidenBelgeDurumv2", "yerelBelgeOid"),
        record("gidenBelgeDurumv4", "gidenBelgeDurumv3", "gtbFiiliIhracatTarihi gtbGcbTescilNo gtbRefNo"),
        record("gidenBelgeleriListeleData", listed,
               "alimDurumu alimZamani belgeOid ettn hataMesaji islemYapanVkn kaynak kullaniciKodu yerelBelgeNo"),
        record("eFaturaKullanici", listed, "etiket kamuKurulusu:boolean! kayitZamani unvan vergiTcKimlikNo"),
        record("mukellefEFaturaKayit", "", "efaturaKullaniciListesi:efaturaKullaniciBilgisiResponse2*=return vergiTcKimlikNo"),
        record("kalanKontorBilgisi", "",
               "kalan:decimal kontorBirimi:kontorBirimi kontorTipi:kontorTipi limitAsimMiktari:decimal toplamAlinan:decimal "
               "vknTckn"),
        record("gidenBelgeParametreleri", "",
               "alanEtiket* belgeHash belgeNo belgeTuru belgeVersiyon donusTipiVersiyon erpKodu gonderenEtiket mimeType subeKodu "
               "vergiTcKimlikNo veri:base64Binary xsltAdi xsltVeri:base64Binary"),
        record("gelenBelgeParametreleri", "",
               "alanEtiket[] belgeFormati belgeTuru belgeVersiyon donusTipiVersiyon entegrasyonHedefi erpKodu ettn[] "
               "faturaTarihiBaslangic faturaTarihiBitis gelisTarihiBaslangic gelisTarihiBitis gonderenEtiket[] onayDurum "
               "sonAlinanBelgeSiraNumarasi subeKodu vergiTcKimlikNo",
               xoLiteralParam),
        record("gidenBelgeDurumParametreleri", "", "belgeNo belgeNoList[] belgeNoTipi belgeTuru donusTipiVersiyon"),
        record("gidenBelgeleriListeleParametreleri", "", "baslangicGonderimTarihi belgeTuru bitisGonderimTarihi vkn"),
        record("erpBilgileri", "", "aciklama kod"),
        // Two key-value records share the XML name "entry"; the member's declared type decides.
        record("entry", "", "key value"),
        record("entry2", "", "key value").xml("entry"),

        Enumeration("kontorBirimi", connector, ValueNames("ADET TL MB")),
        Enumeration("kontorTipi", connector, ValueNames("FATURA DEFTER KEP KEPSMS ARSIV ARSIVSMS")),

        arrayTwice("efaturaKullaniciListesi2", "string", xoInlineArrays),
        arrayTwice("efaturaKullaniciListesiResponse2", "mukellefEFaturaKayit"),
        arrayTwice("efaturaKullaniciBilgisiResponse2", "eFaturaKullanici"),
        arrayTwice("eFaturaKayitliKullaniciListeleResponse2", "eFaturaKullanici"),
        arrayTwice("gelenBelgeXmlleriniAlResponse2", "string"),
        arrayTwice("gelenBelgeleriListeleResponse2", listed),
        arrayTwice("gelenBelgeleriListeleExtResponse2", listed),
        arrayTwice("gelenBelgeleriAlResponse2", listed),
        arrayTwice("gelenBelgeleriAlExtResponse2", listed, xoInlineArrays),
        arrayTwice("gelenBelgeleriAlExt2Response2", listed),
        arrayTwice("yereleAktarilacakBelgeleriAlResponse2", listed),
        arrayTwice("yereleAktarilacakBelgeleriAlExtResponse2", listed),
        arrayTwice("gidenBelgeleriListeleResponse2", listed),
        arrayTwice("cokluGidenBelgeDurumSorgulaResponse2", listed),
        ArrayOf("ekBilgiler", "entry", connector),
        ArrayOf("parametreler", "entry2", connector),
    });
}

}  // namespace einvoice::cybersoft
