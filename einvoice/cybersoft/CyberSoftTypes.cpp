/*
 * Builds the list of named data types that the connector service's messages refer to. Two helpers
 * shape the declarations: record makes a class from a member text, and arrayTwice makes an array
 * type with its second registration. Types refer to each other by name, so a misspelt name still
 * compiles. ConnectorDataTypes joins everything into one vector, in which a base record stands
 * before the records derived from it.
 */
#include "cybersoft/CyberSoftTypes.h"

#include "cybersoft/CyberSoftNamespaces.h"

#include "soap/SoapDeclRules.h"

namespace einvoice::cybersoft {

using namespace soap;

namespace {

// A reference copies nothing and is bound before the string itself is constructed. The functions
// below read the string when they are called, so calling them from another file's static
// initializer could find it still empty.
const QString &connector = ns::CyberSoftConnector;

// Declares one class in the connector's namespace. The base must be a string and not null, because
// its first character is read: "" means no base, as for erpBilgileri, while belgev2 passes
// "belge".
TypeDecl record(const char *name, const char *base, const char *members, unsigned options = 0)
{
    // The options are those of this record alone and are not taken from the base:
    // gidenBelgeDurumv2 names xoLiteralParam again, and gidenBelgeDurumv3, derived from it, is
    // declared with 0.
    TypeDecl type = Class(QLatin1String(name), connector, Members(QLatin1String(members))).withOptions(options);
    return *base ? type.derivesFrom(QLatin1String(base)) : type;
}

// An array type registered under its own name with the XML name as external name, then again
// under the XML name (its own name without the final "2").
std::vector<TypeDecl> arrayTwice(const char *name, const char *item, unsigned options = 0)
{
    const QString type = QLatin1String(name);
    // One character is cut, whatever it is, so a name passed in must end in its "2". Only that
    // last one goes: "gelenBelgeleriAlExt2Response2" becomes "gelenBelgeleriAlExt2Response".
    const QString xmlName = type.chopped(1);
    // The array is declared first, and the second entry refers to it by name. The options are put
    // on the array declaration; RegisterAgain is given names only.
    return {ArrayOf(type, QLatin1String(item), connector).external(xmlName).withOptions(options),
            RegisterAgain(type, connector, xmlName)};
}

}  // namespace

// Returns a newly built vector on each call, which messageTypes of the client unit copies in
// behind the fault types. Members may name a type that is declared further down:
// mukellefEFaturaKayit uses efaturaKullaniciBilgisiResponse2, which comes later among the arrays.
std::vector<TypeDecl> ConnectorDataTypes()
{
    // The base of the document and status records is also the item type of most list answers, so
    // that one array type can carry any record derived from it. The client unit spells the same
    // name in its recordAnswer, so a new name has to be set in both places.
    const char *const listed = "serviceReturnType2";
    // The list mixes single declarations with the vectors of arrayTwice, and Types joins them in
    // the order written. A derived record lists just what it adds: gidenBelgeDurumv4 names 3
    // members and has 19 with the 13 of gidenBelgeDurum, the 2 of gidenBelgeDurumv2 and the 1 of
    // gidenBelgeDurumv3. A member added to a base therefore reaches every version below it.
    return Types({
        Pair(Class("serviceReturnType2", connector), PairStyle::SameXmlName),
        record("belge", listed,
               "belgeNo string, belgeSiraNo string, belgeTarihi string, belgeTuru string, belgeVerisi string, "
               "ettn string, gonderenEtiket string, gonderenVknTckn string"),
        record("belgev2", "belge",
               "alanEtiket string, aliciUnvan string, belgeVersiyon string, belgeXmlZipped base64Binary, "
               "ekBilgiler ekBilgiler!=entry, saticiUnvan string, subeKodu string, zarfId string, "
               "zarfVerisi base64Binary, zarfXml string"),
        record("gelenBelgeDurum", listed,
               "alimTarihi string, belgeNo string, ettn string, yanitDetayi string, yanitDurumu int!, "
               "yanitGonderimCevabiDetayi string, yanitGonderimCevabiKodu int!, yanitGonderimDurumu int!, "
               "yanitGonderimTarihi string"),
        record("gelenBelgeDurumv2", "gelenBelgeDurum", "siraNo long!, yereleAktarimDurumu int!"),
        record("gidenBelgeDurum", listed,
               "aciklama string, alimTarihi string, belgeNo string, durum int!, ettn string, "
               "gonderimCevabiDetayi string, gonderimCevabiKodu int!, gonderimDurumu int!, gonderimTarihi string, "
               "olusturulmaTarihi string, yanitDetayi string, yanitDurumu int!, yanitTarihi string",
               xoLiteralParam),
        record("gidenBelgeDurumv2", "gidenBelgeDurum",
               "ulastiMi boolean!, yenidenGonderilebilirMi boolean!", xoLiteralParam),
        record("gidenBelgeDurumv3", "gidenBelgeDurumv2", "yerelBelgeOid string"),
        record("gidenBelgeDurumv4", "gidenBelgeDurumv3",
               "gtbFiiliIhracatTarihi string, gtbGcbTescilNo string, gtbRefNo string"),
        record("gidenBelgeleriListeleData", listed,
               "alimDurumu string, alimZamani string, belgeOid string, ettn string, hataMesaji string, "
               "islemYapanVkn string, kaynak string, kullaniciKodu string, yerelBelgeNo string"),
        record("eFaturaKullanici", listed,
               "etiket string, kamuKurulusu boolean!, kayitZamani string, unvan string, vergiTcKimlikNo string"),
        record("mukellefEFaturaKayit", "",
               "efaturaKullaniciListesi efaturaKullaniciBilgisiResponse2*=return, vergiTcKimlikNo string"),
        record("kalanKontorBilgisi", "",
               "kalan decimal, kontorBirimi kontorBirimi, kontorTipi kontorTipi, limitAsimMiktari decimal, "
               "toplamAlinan decimal, vknTckn string"),
        record("gidenBelgeParametreleri", "",
               "alanEtiket string*, belgeHash string, belgeNo string, belgeTuru string, belgeVersiyon string, "
               "donusTipiVersiyon string, erpKodu string, gonderenEtiket string, mimeType string, subeKodu string, "
               "vergiTcKimlikNo string, veri base64Binary, xsltAdi string, xsltVeri base64Binary"),
        record("gelenBelgeParametreleri", "",
               "alanEtiket efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeFormati string, belgeTuru string, "
               "belgeVersiyon string, donusTipiVersiyon string, entegrasyonHedefi string, erpKodu string, "
               "ettn efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, faturaTarihiBaslangic string, "
               "faturaTarihiBitis string, gelisTarihiBaslangic string, gelisTarihiBitis string, "
               "gonderenEtiket efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, onayDurum string, "
               "sonAlinanBelgeSiraNumarasi string, subeKodu string, vergiTcKimlikNo string",
               xoLiteralParam),
        record("gidenBelgeDurumParametreleri", "",
               "belgeNo string, belgeNoList efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeNoTipi string, "
               "belgeTuru string, donusTipiVersiyon string"),
        record("gidenBelgeleriListeleParametreleri", "",
               "baslangicGonderimTarihi string, belgeTuru string, bitisGonderimTarihi string, vkn string"),
        record("erpBilgileri", "", "aciklama string, kod string"),
        // Two key-value records share the XML name "entry"; the member's declared type decides.
        record("entry", "", "key string, value string"),
        record("entry2", "", "key string, value string").xml("entry"),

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
