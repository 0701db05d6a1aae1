/*
 * Turns compact text tables into the type declarations of an invoice model. A row gives a type's
 * name, its base and its elements in one string; messageTypes() parses that string, flags the
 * password and ties the type to its base, while arrayTypes() works out an array's item type from
 * the array's own name. The model's tables go through these two functions. Types refer to one
 * another by name only, so a client has to declare the arrays and the model together, along with
 * the alias guid, which the tables use but do not declare.
 */
#include "edoksis/EdokSisModel.h"

#include "EInvoiceNamespaces.h"

#include "soap/SoapDeclRules.h"

namespace einvoice::edoksis {

using namespace soap;

// Keeps the table's order and yields one type for each row. The service's own messages pass
// through here as well, so a rule added in this loop touches both them and the invoice model. A
// row with empty elements still yields a type: GelenFaturaKalemi has the elements of FaturaKalemi
// under its own name.
std::vector<TypeDecl> messageTypes(std::initializer_list<TypeRow> rows)
{
    std::vector<TypeDecl> result;
    result.reserve(rows.size());
    for (const TypeRow &row : rows) {
        // Parsed into a local list first, because the flag below has to be set before Class()
        // takes the members over.
        std::vector<MemberDecl> members = Members(QLatin1String(row.elements));
        // The match is exact and goes by element name alone, whatever type the element stands in.
        // The name occurs once, in the service's Kimlik; the invoice model has none. The flag is
        // added to the kind the notation gave and replaces nothing. A password element with
        // another name has to be added to this test.
        for (MemberDecl &m : members)
            if (m.name == QLatin1String("Sifre"))
                m.kind |= Secret;
        // Model rows and service rows share one namespace, so a new type name must differ from
        // those in both tables.
        TypeDecl type = Class(QLatin1String(row.name), ns::EDoksisInvoice, std::move(members));
        // A null base marks a type that stands alone. Otherwise the base goes in by name, which
        // has to match a declared type: Taraf, with the base Mukellef, declares only Etiket as its
        // own.
        result.push_back(row.base ? type.derivesFrom(QLatin1String(row.base)) : type);
    }
    return result;
}

// The item type is not written down anywhere in the list, so an array's name and its item's name
// can only change together.
std::vector<TypeDecl> arrayTypes(const char *names)
{
    std::vector<TypeDecl> result;
    for (const QString &name : Names(QLatin1String(names))) {
        // Cuts the seven characters of the prefix by count, without looking at them: ArrayOfVergi
        // becomes Vergi. Each name in the list therefore has to begin with exactly "ArrayOf".
        const QString item = name.mid(int(qstrlen("ArrayOf")));
        // ArrayOfString gives the item String, but the schema's built-in text type is spelled
        // string and XML names are case-sensitive, hence the one exception.
        result.push_back(ArrayOf(name, item == QLatin1String("String") ? QStringLiteral("string") : item, ns::EDoksisInvoice));
    }
    return result;
}

std::vector<TypeDecl> invoiceModelArrays()
{
    // The literals join into one string, so the space at the end of a line keeps two names apart.
    // Without the one after ArrayOfGenisletme, that name and ArrayOfSevkiyat would merge into a
    // single array with the item GenisletmeArrayOfSevkiyat. Apart from String, the items are types
    // that invoiceModel() declares.
    return arrayTypes("ArrayOfGelenFaturaKalemi ArrayOfGidenFaturaKalemi ArrayOfAltKalem ArrayOfVergi ArrayOfVergiToplami "
                      "ArrayOfTevkifat ArrayOfIskontoArttirim ArrayOfFaturaOdemeSekli ArrayOfFaturaDokumanlari ArrayOfGenisletme "
                      "ArrayOfSevkiyat ArrayOfTeslimatKosulu ArrayOfTarafKimlikleri ArrayOfString");
}

// An amount's "_ParaBirimi" companion holds its currency code, a code's "Donusmus" companion the
// same code converted. The single allowance IskontoArtirim (one t) is a FiyatRevizyon; the lists
// IskontoArtirimlar hold IskontoArttirim items (two t).
std::vector<TypeDecl> invoiceModel()
{
    // A row may name a type further down: Fatura uses Kur, whose row comes later. In an outgoing
    // invoice Alici is a Taraf and Satici a Mukellef, in an incoming one the reverse, so the extra
    // Etiket belongs to the other party. Spellings differ between rows and must be kept: Mukellef
    // has KimlikNO and FaxNo, TarafKimlikleri has KimlikNo, Iletisim has FaksNo. With the base's
    // elements first, an IskontoArttirim starts with Artirim and Tutar and ends with SiraNumarasi
    // and IskontoAdedi.
    return messageTypes({
        {"Fatura", nullptr,
         "Senaryo string, FaturaNo string, FaturaETTN guid?, IadeEdilenFaturaNo string, IadeEdilenFaturaOlusturmaZamani dateTime?, "
         "FaturaDuzenlemeZamani dateTime!, FaturaTipi string, BelgeParaBirimiKodu string, BelgeParaBirimiKoduDonusmus string, "
         "VergiKuru Kur, OdemeKuru Kur, AlternatifOdemeKuru Kur, FiyatlandirmaKuru Kur, FaturaDonemi Donem, "
         "OdemeKosulu OdemeKosulu, OdemeSekilleri ArrayOfFaturaOdemeSekli, VergiToplamlari ArrayOfVergiToplami, "
         "IskontoArtirim FiyatRevizyon, ToplamVergiTutari decimal?, ToplamTutar decimal!, VergiMatrahi decimal!, "
         "ToplamTutarVergiDahil decimal!, YuvarlamaTutari decimal?, OdenecekTutar decimal!, "
         "Dokumanlar ArrayOfFaturaDokumanlari, Genisletmeler ArrayOfGenisletme, Notlar ArrayOfString, "
         "ToplamVergiTutari_ParaBirimi string, ToplamTutar_ParaBirimi string, VergiMatrahi_ParaBirimi string, "
         "ToplamTutarVergiDahil_ParaBirimi string, YuvarlamaTutari_ParaBirimi string, OdenecekTutar_ParaBirimi string, "
         "UBLTR12YeniAlanlar FaturaUBLTR12"},
        {"GelenFatura", "Fatura",
         "Alici Mukellef, Satici Taraf, Sertifika SertifikaBilgisi, IadeEdilecek boolean!, PKEtiketi string"},
        {"GidenFatura", "Fatura",
         "Satici Mukellef, Alici Taraf, ERPReferansi string, ERPFaturaReferansi string, XSLTRumuzu string, "
         "TersKayitFaturaNo string, YaziIleFaturaTutari string"},
        {"GidenFaturaYapisi", "Fatura",
         "Satici Mukellef, Alici Taraf, Sertifika SertifikaBilgisi, GBEtiketi string, OlusturanKullanici string, "
         "OlusturanKullaniciAdSoyad string"},
        {"FaturaKalemi", nullptr,
         "KalemID int!, IadeFaturaSiraNo int?, Miktar decimal!, OlcuBirimiKodu string, OlcuBirimiKoduDonusmus string, "
         "ToplamVergiTutari decimal!, BirimFiyat decimal!, Tutar decimal!, VergiMatrahi decimal!, IskontoArtirim FiyatRevizyon, "
         "Not_ string, Aciklama string, MalHizmetAdi string, Marka string, Model string, AliciTanimlama string, "
         "SaticiTanimlama string, UreticiTanimlama string, EmtiaSiniflandirmaBilgisi string, Vergiler ArrayOfVergi, "
         "Genisletmeler ArrayOfGenisletme, ToplamVergiTutari_ParaBirimi string, BirimFiyat_ParaBirimi string, "
         "Tutar_ParaBirimi string, VergiMatrahi_ParaBirimi string, AltKalemler ArrayOfAltKalem, "
         "IskontoArtirimlar ArrayOfIskontoArttirim, Tevkifatlar ArrayOfTevkifat"},
        {"GelenFaturaKalemi", "FaturaKalemi", ""},
        {"GidenFaturaKalemi", "FaturaKalemi", ""},
        {"AltKalem", nullptr,
         "Miktar decimal?, OlcuBirimiKodu string, KalemID string, UrunAdi string, BirimTutar decimal!, ToplamTutar decimal!"},
        {"Vergi", nullptr,
         "Matrah decimal?, HesaplananVergiTutari decimal!, HesaplamaSiraNo decimal?, HesaplananVergiTutariBPB decimal?, "
         "VergiOrani decimal?, VergilemeOlcuTarifesi decimal?, VergilemeOlcuBirimi string, VergilemeTutarTarifesi decimal?, "
         "VergiMuafiyetIstisnaAciklamasi string, VergiTipi VergiTipi, Matrah_ParaBirimi string, "
         "HesaplananVergiTutari_ParaBirimi string, VergilemeTutarTarifesi_ParaBirimi string, VergiMuafiyetIstisnaKodu string"},
        {"VergiTipi", nullptr, "Kodu int!, VergiAdi string, Kisaltma string"},
        {"VergiToplami", nullptr,
         "ToplamVergiTutari decimal!, VergiAraToplamlari ArrayOfVergi, ToplamVergiTutari_ParaBirimi string"},
        {"Tevkifat", "VergiToplami", ""},
        {"FiyatRevizyon", nullptr,
         "Artirim boolean!, Tutar decimal!, Nedeni string, Oran decimal?, UygulananTutar decimal?, Tutar_ParaBirimi string, "
         "UygulananTutar_ParaBirimi string"},
        {"IskontoArttirim", "FiyatRevizyon", "SiraNumarasi decimal?, IskontoAdedi decimal?"},
        {"Kur", nullptr,
         "ParaBirimiKodu string, ParaBirimiKoduDonusmus string, KurTarihi dateTime!, DovizKuru decimal!, "
         "HedefParaBirimiKoduDonusmus string"},
        {"Donem", nullptr,
         "BaslangicTarihi dateTime?, BitisTarihi dateTime?, Suresi decimal?, SureBirimi unsignedByte?, Aciklamasi string"},
        {"OdemeKosulu", nullptr,
         "Aciklamasi string, GecikmeCezaOrani decimal?, GecikmeCezaTutari decimal?, Tutar decimal?, SonOdemeTarihi dateTime?"},
        {"FaturaOdemeSekli", nullptr,
         "OdemeSekliKodu string, OdemeSekliKoduDonusmus string, SonOdemeGunu dateTime?, Aciklamasi string, HesapNumarasi string, "
         "HesapAciklamasi string, HesapParaBirimiKodu string, HesapParaBirimiKoduDonusmus string"},
        {"FaturaDokumanlari", nullptr,
         "DokumanID string, DokumanTipiID unsignedByte!, BelgeTipi string, DuzenlemeTarihi dateTime?, DosyaAdi string, "
         "DokumanBASE64 string, GecerlilikDonemi Donem, Yayinlayan Mukellef"},
        {"Genisletme", nullptr, "Anahtar string, Deger string"},
        {"FaturaUBLTR12", nullptr,
         "FaturaTipiOzel string, VergiTarafi Mukellef, HizmetVerenTaraf Mukellef, HizmetAlanTaraf Mukellef, "
         "Tevkifatlar ArrayOfTevkifat, Sevkiyatlar ArrayOfSevkiyat, IskontoArtirimlar ArrayOfIskontoArttirim, "
         "ToplamIskonto decimal?"},
        {"Sevkiyat", nullptr,
         "SevkiyatID string, Miktar decimal?, TeslimTarihi dateTime?, SonTeslimTarihi dateTime?, TakipNumarasi string, "
         "DigerTeslimatAdresi Adres, TahminiTeslimDonemi Donem, TasiyiciTaraf Mukellef, TeslimatAdresi Adres, "
         "AliciTaraf Mukellef, Irsaliye Irsaliye, Gonderi SevkiyatGonderi, TeslimatKosullari ArrayOfTeslimatKosulu"},
        {"SevkiyatGonderi", nullptr,
         "ID string, Kodu string, Aciklamalari string, BrutAgirlik decimal?, NetAgirlik decimal?, BrutHacim decimal?, "
         "NetHacim decimal?, Miktar decimal?, ToplamTasimaUnitesi decimal?, SigortaTutari decimal?, GumrukTutari decimal?, "
         "NavlunTutari decimal?, GTIPDegeri decimal?, FOBDegeri decimal?, OzelTalimatlar string, UniteBilgisi string, "
         "IadeAdresi Adres, IlkUlasimLimani Adres, SonCikisLimani Adres, BrutAgirlikBirimi string, NetAgirlikBirimi string, "
         "BrutHacimBirimi string, NetHacimBirimi string"},
        {"TeslimatKosulu", nullptr, "KosulID string, Kosullar string, Tutar decimal?"},
        {"Irsaliye", nullptr,
         "ID string, GonderimTarihi dateTime?, Aciklama string, GonderiTarafi Mukellef, GonderiTarafiAdresi Adres, "
         "Iletisim Iletisim, TeslimAlisDonemi Donem"},
        {"Iletisim", nullptr, "Telefon string, FaksNo string, EPosta string"},
        {"Mukellef", nullptr,
         "KimlikNO string, Tipi string, Adi string, Soyadi string, WebSitesi string, BinaNo string, BinaAdi string, "
         "Sokak string, Ilce string, Sehir string, Ulke string, PostaKodu string, VergiDairesi string, Telefon string, "
         "FaxNo string, EMail string, Sube string, Mahalle string, IcKapiNo string, SabitTanimlamaNo string, "
         "TarafKimlikleri ArrayOfTarafKimlikleri, NACEKodu string, BlokAdi string, Kasaba string"},
        {"Taraf", "Mukellef", "Etiket string"},
        {"TarafKimlikleri", nullptr, "KimlikTipi string, KimlikNo string"},
        {"Adres", nullptr,
         "BinaNo string, BinaAdi string, Sokak string, Ilce string, Sehir string, Ulke string, PostaKodu string, "
         "SabitTanimlamaNo string, IcKapiNo string, Mahalle string, BlokAdi string, Kasaba string"},
        {"SertifikaBilgisi", nullptr, "GecerlilikTarihi dateTime!, Numarasi string, Ismi string"},
    });
}

}  // namespace einvoice::edoksis
