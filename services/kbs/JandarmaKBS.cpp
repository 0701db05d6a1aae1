/*
 * Builds the declaration of the identity-notification port from small functions, one for each
 * request shape, and returns the client registered for it. The lowest helpers make members and
 * name types; above them, functions describe requests, and results and some corrections are copies
 * of a request with members dropped or appended. operations() and types() assemble these parts,
 * and JandarmaKBSDecl() stores the outcome once. The parts meet only through type names as text: a
 * message is declared with a trailing 2, an array without it, an enumeration with an underscore. A
 * change to an arrival request therefore also reaches the types copied from it.
 */
#include "kbs/JandarmaKBS.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;

namespace {

// Every member of a message type is optional; many may also be sent nil.
MemberDecl field(const char *name, const char *type)
{
    // Absent is allowed but nil is not; used here for dates, numbers, Booleans, enumerations and
    // the error code, never for plain strings.
    return {name, type, Optional};
}

// The default type suits the text members, which are all nillable in this unit; a date, number or
// byte array that may be nil names its type.
MemberDecl nillable(const char *name, const char *type = "string")
{
    return {name, type, Optional | Nillable};
}

// The complex type X2 of a pair (members in the code-point order of their names).
TypeDecl message(const char *name, std::vector<MemberDecl> members)
{
    // Callers pass the name without the 2 and the members already in order, since nothing is
    // sorted here: "Sonuc" becomes Sonuc2.
    return Class(QString::fromLatin1(name) + QLatin1Char('2'), KbsContractsNs, std::move(members));
}

// An enumeration is declared with an underscore and registered with a dot ("snfEnum.Cinsiyet").
TypeDecl enumeration(const char *xmlName, const char *names)
{
    // Members refer to the underscore form, so "snfEnum.Cinsiyet" is used as snfEnum_Cinsiyet in
    // the requests, while the dotted name is kept for the XML.
    const QString xml = QString::fromLatin1(xmlName);
    // replace() changes the string it is called on, so it works on a copy and leaves xml intact
    // for the last call.
    return Enumeration(QString(xml).replace(QLatin1Char('.'), QLatin1Char('_')), KbsModelNs, ValueNames(names)).xml(xml);
}

// The common result record as a member. Its lower-case name sorts after the upper-case ones in
// code-point order, so it can be appended to such a message without sorting.
MemberDecl sonucField()
{
    return nillable("sonuc", "Sonuc2");
}

// A list result: its items and the common result record.
TypeDecl list(const char *name, const char *item)
{
    // The item comes without the 2: "MusteriYabanciGirisSonuc" gives the member type
    // ArrayOfMusteriYabanciGirisSonuc and the same bare name for the array's items. types() has to
    // declare that array with arrayOf() for the same item.
    const QString itemName = QString::fromLatin1(item);
    return message(name, {{"mItems", "ArrayOf" + itemName, Optional | Nillable, "[ArrayItemName=\"" + itemName + "\"]"},
                          sonucField()});
}

// Only the element type takes the 2: "Parametreler" gives ArrayOfParametreler with elements of
// type Parametreler2. Adding it to the array's name would break the references made by list() and
// parametreler().
TypeDecl arrayOf(const char *item)
{
    const QString itemName = QString::fromLatin1(item);
    return ArrayOf("ArrayOf" + itemName, itemName + QLatin1Char('2'), KbsContractsNs);
}

// The outcome record: returned directly by the departure and correction operations, and carried as
// the member sonuc in arrival results, lists and the parameter table. HataKodu uses the string
// alias declared in types(), not an enumeration.
TypeDecl sonuc()
{
    return message("Sonuc", {field("Basarili", "Boolean"), field("HataKodu", "SrvShsYtkTml_Kodlar"), nillable("Mesaj")});
}

// Also the source of two further types: the arrival result, which drops ILERITARIHLI, and the
// correction request, which is an unchanged copy. A member added here appears in all three unless
// it is dropped there.
TypeDecl musteriKimlikNoGirisTalep()
{
    return message("MusteriKimlikNoGirisTalep",
                   {field("GRSTRH", "TXSDateTime"), field("ILERITARIHLI", "Boolean"), field("KIMLIKNO", "Int64"),
                    field("KULLANIMSEKLI", "snfEnum_KonaklayanKullanimSekli"), nillable("ODANO"), nillable("PLKNO"),
                    nillable("TELNO"), field("ULKKOD", "snfEnum_Ulkeler")});
}

// A result repeats its request with the person's names (as the registry knows them) and the
// common result record; each level stays in code-point order.
TypeDecl result(const TypeDecl &request, const char *name, const QStringList &dropped = {})
{
    // Appended members land at the end, so sorting is needed: without it ADI would follow ULKKOD.
    // For the guest result the order becomes ADI, ANAADI, BABADI, GRSTRH and so on up to ULKKOD,
    // with sonuc last. The names ADI, ANAADI, BABADI and SOYADI must not already be in the
    // request, which is why the foreigners' results are made with CopyOf alone.
    return InCodePointOrder(CopyOf(request, QString::fromLatin1(name) + QLatin1Char('2'),
                                   {.drop = dropped,
                                    .append = {nillable("ADI"), nillable("ANAADI"), nillable("BABADI"), nillable("SOYADI"),
                                               sonucField()}}));
}

// KIMLIKNO may be nil here, unlike in the guest's arrival request and in the staff departure,
// where it is only optional.
TypeDecl musteriKimlikNoCikisTalep()
{
    return message("MusteriKimlikNoCikisTalep", {field("CKSTIP", "snfEnum_KonaklayanCikisTurleri"),
                                                 nillable("CKSTRH", "TXSDateTime"), nillable("KIMLIKNO", "Int64")});
}

// A foreigner is described in full, names, birth date and sex included, because there is no
// identity number among the members; BELGENO takes that place. The result type is this request
// without ILERITARIHLI and with sonuc at the end.
TypeDecl musteriYabanciGirisTalep()
{
    return message("MusteriYabanciGirisTalep",
                   {nillable("ADI"), nillable("ANAADI"), nillable("BABADI"), nillable("BELGENO"),
                    field("CINSIYET", "snfEnum_Cinsiyet"), field("DOGUMTARIHI", "TXSDateTime"),
                    field("GRSTRH", "TXSDateTime"), field("ILERITARIHLI", "Boolean"),
                    field("KULLANIMSEKLI", "snfEnum_KonaklayanKullanimSekli"), field("MEDENIHAL", "snfEnum_MedeniHal"),
                    nillable("ODANO"), nillable("PLKNO"), nillable("SOYADI"), nillable("TELNO"),
                    field("ULKKOD", "snfEnum_Ulkeler")});
}

// Finds the guest by BELGENO, the document number of the arrival request, instead of KIMLIKNO;
// otherwise it has the same members as the departure by identity number.
TypeDecl musteriYabanciCikisTalep()
{
    return message("MusteriYabanciCikisTalep", {nillable("BELGENO"), field("CKSTIP", "snfEnum_KonaklayanCikisTurleri"),
                                                nillable("CKSTRH", "TXSDateTime")});
}

// Written out rather than copied: it keeps the stay's members and BELGENO from the arrival request
// but none of the personal ones, such as names, birth date or country. A new stay member has to be
// added in both places.
TypeDecl musteriYabanciGuncelleTalep()
{
    return message("MusteriYabanciGuncelleTalep",
                   {nillable("BELGENO"), field("GRSTRH", "TXSDateTime"), field("ILERITARIHLI", "Boolean"),
                    field("KULLANIMSEKLI", "snfEnum_KonaklayanKullanimSekli"), nillable("ODANO"), nillable("PLKNO"),
                    nillable("TELNO")});
}

// Serves three types: this request, its result through result(), and the correction request, which
// drops GRSTRH and ULKKOD. FOTO travels as bytes and BRUTMAAS as a decimal, and both may be nil.
TypeDecl personelKimlikNoGirisTalep()
{
    return message("PersonelKimlikNoGirisTalep",
                   {nillable("BARINMAADRES"), nillable("BRUTMAAS", "TXSDecimal"), nillable("EGTBASTAR", "TXSDateTime"),
                    nillable("EGTBITTAR", "TXSDateTime"), nillable("FOTO", "TByteDynArray"), nillable("GOREVI"),
                    field("GRSTRH", "TXSDateTime"), nillable("IKAMETADRES"), field("KIMLIKNO", "Int64"),
                    field("PERSONELTUR", "snfEnum_PrsTurleri"), nillable("PLKNO"), nillable("SGKNO"),
                    nillable("TELEFON"), field("ULKKOD", "snfEnum_Ulkeler")});
}

// Staff departures name their members differently from guest ones: AYRILISNEDENI and AYRILISTRH
// stand where guests have CKSTIP and CKSTRH, and the reason comes from its own enumeration.
TypeDecl personelKimlikNoCikisTalep()
{
    return message("PersonelKimlikNoCikisTalep", {field("AYRILISNEDENI", "snfEnum_PerCikisTurleri"),
                                                  nillable("AYRILISTRH", "TXSDateTime"), field("KIMLIKNO", "Int64")});
}

// The widest request: the staff members of the identity-number form plus the personal data and the
// work permit, with BELGENO in place of KIMLIKNO. Its result is a copy with sonuc appended,
// already in order because the names here are upper case.
TypeDecl personelYabanciGirisTalep()
{
    return message("PersonelYabanciGirisTalep",
                   {nillable("ADI"), nillable("ANAADI"), nillable("BABADI"), nillable("BARINMAADRES"),
                    nillable("BELGENO"), nillable("BRUTMAAS", "TXSDecimal"), nillable("CALISMAIZNIBELGENO"),
                    field("CALISMAIZNIGECTAR", "TXSDateTime"), field("CINSIYET", "snfEnum_Cinsiyet"),
                    field("DOGUMTARIHI", "TXSDateTime"), nillable("EGTBASTAR", "TXSDateTime"),
                    nillable("EGTBITTAR", "TXSDateTime"), nillable("FOTO", "TByteDynArray"), nillable("GOREVI"),
                    field("GRSTRH", "TXSDateTime"), nillable("IKAMETADRES"), field("MEDENIHAL", "snfEnum_MedeniHal"),
                    field("PERSONELTUR", "snfEnum_PrsTurleri"), nillable("PLKNO"), nillable("SGKNO"),
                    nillable("SOYADI"), nillable("TELEFON"), field("ULKKOD", "snfEnum_Ulkeler")});
}

// Matches the staff departure by identity number except for the key, BELGENO, which may be nil
// while KIMLIKNO there may not.
TypeDecl personelYabanciCikisTalep()
{
    return message("PersonelYabanciCikisTalep", {field("AYRILISNEDENI", "snfEnum_PerCikisTurleri"),
                                                 nillable("AYRILISTRH", "TXSDateTime"), nillable("BELGENO")});
}

// Can't be a copy of the arrival request with members dropped: the permit's date is
// CALISMAIZNIBELGETAR and nillable here, but CALISMAIZNIGECTAR and not nillable there. GRSTRH
// stays in this correction, although the one by identity number drops it.
TypeDecl personelYabanciGuncelleTalep()
{
    return message("PersonelYabanciGuncelleTalep",
                   {nillable("BARINMAADRES"), nillable("BELGENO"), nillable("BRUTMAAS", "TXSDecimal"),
                    nillable("CALISMAIZNIBELGENO"), nillable("CALISMAIZNIBELGETAR", "TXSDateTime"),
                    nillable("EGTBASTAR", "TXSDateTime"), nillable("EGTBITTAR", "TXSDateTime"),
                    nillable("FOTO", "TByteDynArray"), nillable("GOREVI"), field("GRSTRH", "TXSDateTime"),
                    nillable("IKAMETADRES"), field("PERSONELTUR", "snfEnum_PrsTurleri"), nillable("PLKNO"),
                    nillable("SGKNO"), nillable("TELEFON")});
}

// Refers to itself: Items is an array of Parametreler2, so an entry can hold further entries, each
// with its own KOD, ACIKLAMA and sonuc. This works without a forward declaration because the types
// are linked by name.
TypeDecl parametreler()
{
    return message("Parametreler", {nillable("ACIKLAMA"),
                                    {"Items", "ArrayOfParametreler", Optional | Nillable, "[ArrayItemName=\"Parametreler\"]"},
                                    nillable("KOD"), sonucField()});
}

// The literals join into one string with names parted by spaces, so each line but the last must
// end in a space; without it BANGLADESH and BARBADOS would become one name.
// CÔTE_DIVOIRE_Ivory_Coast and RÉUNION contain non-ASCII letters, so saving this source in another
// encoding would alter those two names.
TypeDecl ulkeler()
{
    return enumeration(
        "snfEnum.Ulkeler",
        "TANIMSIZ TURKIYE AFGHANISTAN ALBANIA ALGERIA AMERICAN_SAMOA ANDORRA ANGOLA ANGUILLA ANTARCTICA "
        "ANTIGUA_AND_BARBUDA ARGENTINA ARMENIA ARUBA AUSTRALIA AUSTRIA AZERBAIJAN BAHAMAS BAHRAIN BANGLADESH "
        "BARBADOS BELARUS BELGIUM BELIZE BENIN BERMUDA BHUTAN BOLIVIA BOSNIA_AND_HERZEGOVINA BOTSWANA "
        "BOUVET_ISLAND BRAZIL BRITISH_INDIAN_OCEAN_TERRITORY BRUNEI_DARUSSALAM BULGARIA BURKINA_FASO BURUNDI "
        "CAMBODIA CAMEROON CANADA CAPE_VERDE CAYMAN_ISLANDS CENTRAL_AFRICAN_REPUBLIC CHAD CHILE CHINA "
        "CHRISTMAS_ISLAND COCOS_KEELING_ISLANDS COLOMBIA COMOROS CONGO_REPUBLIC_OF "
        "CONGO_THE_DEMOCRATIC_REPUBLIC_OF_THE_formerly_Zaire COOK_ISLANDS COSTA_RICA CÔTE_DIVOIRE_Ivory_Coast "
        "CROATIA_Hrvatska CUBA CYPRUS CZECH_REPUBLIC DENMARK DJIBOUTI DOMINICA DOMINICAN_REPUBLIC ECUADOR EGYPT "
        "EL_SALVADOR EQUATORIAL_GUINEA ERITREA ESTONIA ETHIOPIA FAEROE_ISLANDS FALKLAND_ISLANDS_MALVINAS FIJI "
        "FINLAND FRANCE FRENCH_GUIANA FRENCH_POLYNESIA FRENCH_SOUTHERN_TERRITORIES GABON GAMBIA GEORGIA GERMANY "
        "GHANA GIBRALTAR GREECE GREENLAND GRENADA GUADELOUPE GUAM GUATEMALA GUERNSEY GUINEA GUINEA_BISSAU GUYANA "
        "HAITI HEARD_ISLAND_AND_MCDONALD_ISLANDS HONDURAS HONG_KONG HUNGARY ICELAND INDIA INDONESIA IRAN IRAQ "
        "IRELAND ISRAEL ITALY JAMAICA JAPAN JERSEY JORDAN KAZAKHSTAN KENYA KIRIBATI NORTH_KOREA SOUTH_KOREA "
        "KUWAIT KUZEY_KIBRIS_TURK_CUMHURIYETI KYRGYZSTAN LAO_PEOPLES_DEMOCRATIC_REPUBLIC LATVIA LEBANON LESOTHO "
        "LIBERIA LIBYA LIECHTENSTEIN LITHUANIA LUXEMBOURG MACAO MACEDONIA MADAGASCAR MALAWI MALAYSIA MALDIVES "
        "MALI MALTA MARSHALL_ISLANDS MARTINIQUE MAURITANIA MAURITIUS MAYOTTE MEXICO MICRONESIA MOLDOVA MONACO "
        "MONGOLIA MONTSERRAT MOROCCO MOZAMBIQUE MYANMAR NAMIBIA NAURU NEPAL NETHERLANDS NETHERLANDS_ANTILLES "
        "NEW_CALEDONIA NEW_ZEALAND NICARAGUA NIGER NIGERIA NIUE NORFOLK_ISLAND NORTHERN_MARIANA_ISLANDS NORWAY "
        "OMAN PAKISTAN PALAU PALESTINIAN_TERRITORIES PANAMA PAPUA_NEW_GUINEA PARAGUAY PERU PHILIPPINES PITCAIRN "
        "POLAND PORTUGAL PUERTO_RICO QATAR REPUBLIC_OF_KOSOVO RÉUNION ROMANIA RUSSIAN_FEDERATION RWANDA "
        "SAINT_HELENA SAINT_KITTS_AND_NEVIS SAINT_LUCIA SAINT_PIERRE_AND_MIQUELON SAINT_VINCENT_AND_THE_GRENADINES "
        "SAMOA SAN_MARINO SAO_TOME_AND_PRINCIPE SAUDI_ARABIA SENEGAL SERBIA_AND_MONTENEGRO SEYCHELLES "
        "SIERRA_LEONE SINGAPORE SLOVAKIA SLOVENIA SOLOMON_ISLANDS SOMALIA SOUTH_AFRICA "
        "SOUTH_GEORGIA_AND_THE_SOUTH_SANDWICH_ISLANDS SPAIN SRI_LANKA SUDAN SURINAME SVALBARD_AND_JAN_MAYEN "
        "SWAZILAND SWEDEN SWITZERLAND SYRIAN_ARAB_REPUBLIC TAIWAN TAJIKISTAN TANZANIA THAILAND TIMOR_LESTE TOGO "
        "TOKELAU TONGA TRINIDAD_AND_TOBAGO TUNISIA TURKMENISTAN TURKS_AND_CAICOS_ISLANDS TUVALU UGANDA UKRAINE "
        "UNITED_ARAB_EMIRATES UNITED_KINGDOM UNITED_STATES UNITED_STATES_MINOR_OUTLYING_ISLANDS URUGUAY UZBEKISTAN "
        "VANUATU VATICAN_CITY VENEZUELA VIET_NAM VIRGIN_ISLANDS_BRITISH VIRGIN_ISLANDS_US WALLIS_AND_FUTUNA "
        "WESTERN_SAHARA YEMEN ZAMBIA ZIMBABWE");
}

// The operations: the user's credentials first, then the notification's request where there is one.
std::vector<OperationDecl> operations()
{
    // Static, so the lambdas below can use it without a capture. It places request parameters and
    // results in the message namespace instead of the port's.
    static const QString inContracts = QStringLiteral("[Namespace=\"%1\"]").arg(KbsContractsNs);
    // Needed by ParametreListele alone, whose argument is an enumeration and not a message.
    static const QString inModel = QStringLiteral("[Namespace=\"%1\"]").arg(KbsModelNs);
    // Takes the result's name without the 2. For example, MusteriYabanciListele with no further
    // parameters gets the three credentials, the result type MusteriYabanciListe2 and the return
    // name MusteriYabanciListeleResult.
    const auto op = [](const char *name, std::vector<ParamDecl> further, const char *result) {
        std::vector<ParamDecl> params{{"KullaniciTC", "Int64"}, {"TssKod", "Int64"}, {"Sifre", "string", Nillable | Secret}};
        // Appending keeps the credentials in front, whatever the operation adds.
        params.insert(params.end(), further.begin(), further.end());
        return Op(name, std::move(params), QString::fromLatin1(result) + QLatin1Char('2'))
            .returnName(QString::fromLatin1(name) + QStringLiteral("Result"), Optional | Nillable)
            .withResultInfo(inContracts);
    };
    // Wraps the one request of a notification in a list, as op() expects, and adds the 2 to its
    // type: "MusteriKimlikNoCikisTalep" becomes MusteriKimlikNoCikisTalep2.
    const auto request = [](const char *param, const char *type) {
        return std::vector<ParamDecl>{{param, QString::fromLatin1(type) + QLatin1Char('2'), Nillable, inContracts}};
    };
    // Arrivals return their own result type, departures and corrections the plain Sonuc2, and the
    // list operations need nothing beyond the credentials. ParametreListele builds its parameter
    // by hand because request() would add a 2 and the wrong namespace.
    return {
        op("MusteriKimlikNoGiris", request("musteri", "MusteriKimlikNoGirisTalep"), "MusteriKimlikNoGirisSonuc"),
        op("MusteriKimlikNoCikis", request("musteri", "MusteriKimlikNoCikisTalep"), "Sonuc"),
        op("MusteriKimlikNoGuncelle", request("musteri", "MusteriKimlikNoGuncelleTalep"), "Sonuc"),
        op("MusteriKimlikNoListele", {}, "MusteriKimlikNoListe"),
        op("MusteriYabanciGiris", request("musteri", "MusteriYabanciGirisTalep"), "MusteriYabanciGirisSonuc"),
        op("MusteriYabanciCikis", request("musteri", "MusteriYabanciCikisTalep"), "Sonuc"),
        op("MusteriYabanciGuncelle", request("musteri", "MusteriYabanciGuncelleTalep"), "Sonuc"),
        op("MusteriYabanciListele", {}, "MusteriYabanciListe"),
        op("PersonelKimlikNoGiris", request("personel", "PersonelKimlikNoGirisTalep"), "PersonelKimlikNoGirisSonuc"),
        op("PersonelKimlikNoCikis", request("personel", "PersonelKimlikNoCikisTalep"), "Sonuc"),
        op("PersonelKimlikNoGuncelle", request("personel", "PersonelKimlikNoGuncelleTalep"), "Sonuc"),
        op("PersonelKimlikNoListele", {}, "PersonelKimlikNoListe"),
        op("PersonelYabanciGiris", request("personel", "PersonelYabanciGirisTalep"), "PersonelYabanciGirisSonuc"),
        op("PersonelYabanciCikis", request("personel", "PersonelYabanciCikisTalep"), "Sonuc"),
        op("PersonelYabanciGuncelle", request("personel", "PersonelYabanciGuncelleTalep"), "Sonuc"),
        op("PersonelYabanciListele", {}, "PersonelYabanciListe"),
        op("ParametreListele", {{"parametreTuru", "snfEnum_ServisUstKodParametreler", Required, inModel}}, "Parametreler"),
    };
}

// The types, in the unit's registration order.
std::vector<TypeDecl> types()
{
    // Entries may name types that stand further down, as the first array does with its element, so
    // the sequence follows registration and not dependency. Each request function returns a new
    // value at each call, so a copy with dropped members leaves the request's own entry whole.
    return Types({
        enumeration("snfEnum.ServisUstKodParametreler",
                    "TANIMSIZ ULKELER CINSIYET MEDENIHAL KULLANICIYETKITIPLERI SAHISTIPI PERSONELCIKISTURU "
                    "KONAKLAYANCIKISTURU MADDE7KAPSAMINDACIKISTURU BILDIRIMZORUNLULUGUTURU KONAKLAYANKULLANIMSEKLI "
                    "TESISILGILIMADDETIPI MADDE2KAPSAMINDAKIPERSONELTURU MADDE6KAPSAMINDAKIPERSONELTURU "
                    "MADDE7KAPSAMINDAKIPERSONELTURU BELGETURLERI"),
        arrayOf("MusteriYabanciGirisSonuc"),
        Pair(list("MusteriYabanciListe", "MusteriYabanciGirisSonuc")),
        enumeration("snfEnum.PrsTurleri",
                    "TANIMSIZ MDD2_TSSSAHIBI MDD2_SUREKLIPER MDD2_DENEMEPER MDD2_KONSINYEPER MDD2_AILEUYE "
                    "MDD6_TSSSAHIBI MDD6_SUREKLIPER MDD6_DENEMEPER MDD6_ISBASDEVEDENPER MDD6_AILEUYE MDD7_TRMARACI "
                    "MDD7_MEVTRMISCI MDD7_MEVTRMISCIAILESI MDD7_ARICI MDD7_YAYLAKCI MDD7_OTLAKCI MDD7_GOCER"),
        Pair(personelYabanciGuncelleTalep()),
        Pair(CopyOf(personelKimlikNoGirisTalep(), "PersonelKimlikNoGuncelleTalep2", {.drop = {"GRSTRH", "ULKKOD"}})),
        enumeration("snfEnum.Cinsiyet", "TANIMSIZ ERKEK KADIN"),
        enumeration("snfEnum.MedeniHal", "TANIMSIZ EVLI BEKAR"),
        arrayOf("PersonelYabanciGirisSonuc"),
        Pair(list("PersonelYabanciListe", "PersonelYabanciGirisSonuc")),
        arrayOf("Parametreler"),
        Pair(parametreler()),
        enumeration("snfEnum.PerCikisTurleri", "TANIMSIZ SEHVEN ISAKDISONLANMASI"),
        Pair(personelYabanciCikisTalep()),
        Pair(personelKimlikNoCikisTalep()),
        arrayOf("PersonelKimlikNoGirisSonuc"),
        Pair(list("PersonelKimlikNoListe", "PersonelKimlikNoGirisSonuc")),
        arrayOf("MusteriKimlikNoGirisSonuc"),
        Pair(list("MusteriKimlikNoListe", "MusteriKimlikNoGirisSonuc")),
        Alias("SrvShsYtkTml_Kodlar", "string", KbsContractsNs).xml("SrvShsYtkTml.Kodlar"),
        Pair(sonuc()),
        enumeration("snfEnum.KonaklayanCikisTurleri", "TANIMSIZ SEHVEN TESISTENCIKIS"),
        Pair(musteriYabanciCikisTalep()),
        Pair(musteriKimlikNoCikisTalep()),
        enumeration("snfEnum.KonaklayanKullanimSekli", "TANIMSIZ KONAKLAMA GUNICI"),
        Pair(musteriYabanciGuncelleTalep()),
        ulkeler(),
        Pair(CopyOf(musteriYabanciGirisTalep(), "MusteriYabanciGirisSonuc2", {.drop = {"ILERITARIHLI"}, .append = {sonucField()}})),
        Pair(musteriYabanciGirisTalep()),
        Pair(CopyOf(personelYabanciGirisTalep(), "PersonelYabanciGirisSonuc2", {.append = {sonucField()}})),
        Pair(personelYabanciGirisTalep()),
        Pair(result(personelKimlikNoGirisTalep(), "PersonelKimlikNoGirisSonuc")),
        Pair(personelKimlikNoGirisTalep()),
        Pair(musteriKimlikNoGirisTalep()),
        Pair(result(musteriKimlikNoGirisTalep(), "MusteriKimlikNoGirisSonuc", {"ILERITARIHLI"})),
        Pair(CopyOf(musteriKimlikNoGirisTalep(), "MusteriKimlikNoGuncelleTalep2")),
    });
}

}  // namespace

// The action is made of the service namespace, the port's name, a slash and the operation, so the
// one for MusteriYabanciCikis ends in ISrvShsYtkTml/MusteriYabanciCikis.
const ClientDecl &JandarmaKBSDecl()
{
    // operations() and types() run only when this static is first initialised; later calls return
    // the stored declaration.
    static const ClientDecl decl{
        .unit = "JandarmaKBS",
        .ports = {Port("ISrvShsYtkTml", "{83B1931A-2763-48D2-825F-C2C90BFBA165}", KbsServiceNs, "utf-8")
                      .withAction(SoapAction::pattern(KbsServiceNs + "ISrvShsYtkTml/%operationName%"))
                      .withOptions({addOption(ioDocument)})
                      .withOperations(operations())},
        .types = types(),
    };
    return decl;
}

// Goes through the shared registration and not straight to the registry, so the program's unit
// order holds even when this client is the first one used.
const SoapClient &JandarmaKBS()
{
    return registeredServiceClient(JandarmaKBSDecl());
}

}  // namespace services
