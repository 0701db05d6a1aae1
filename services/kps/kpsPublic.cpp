/*
 * Declares the public identity-lookup port, its operations and its class hierarchy, and returns
 * the client registered for it. Some operations list provinces and districts, one checks an
 * identity number, and two search for a person's record by registry place or by basic personal
 * data. The search arguments derive from SearchInfoBE and the records returned by searches and
 * lists from CustomBE, which is also the base of SearchInfoBE. As in the other units, operations
 * and types are linked only by their names.
 */
#include "kps/kpsPublic.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;

// The unit registers no operation information; results and array items carry the names the
// service writes: the operation followed by "Result", and the item's type name.
const ClientDecl &kpsPublicDecl()
{
    // Declared before decl, whose initialiser uses it for the port, the action pattern and the
    // types.
    static const QString ns = KpsPublicNs;
    // Sets the return name for each operation: IlListesiGetir gives IlListesiGetirResult. No
    // Optional is passed here, and the result type is taken as written, so an array has to be
    // named with its ArrayOf prefix.
    const auto op = [](const char *name, std::vector<ParamDecl> params, const char *result) {
        return Op(name, std::move(params), result).returnName(QString::fromLatin1(name) + QStringLiteral("Result"));
    };
    // KayitYerindenKimlikBilgisi holds only registry numbers, so its operation takes Ad and Soyad
    // as separate parameters; TemelBilgilerdenKimlikBilgisi contains the names, and be is enough
    // there. TCKimlikNoDogrulamaSonucu derives from SearchInfoBE although it is a result, so that
    // base doesn't mark a type as an argument. The action pattern adds the slash between namespace
    // and operation itself.
    static const ClientDecl decl{
        .unit = "kpsPublic",
        .ports =
            {
                Port("KPSPublicWebServiceSoap", "{EA54E3CF-E079-4633-912E-A57FA347AB73}", ns, "utf-8")
                    .withAction(SoapAction::pattern(ns + "/%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        op("TCKimlikNoDogrula", {{"tcKimlikNo", "Int64"}}, "TCKimlikNoDogrulamaSonucu"),
                        op("IlListesiGetir", {}, "ArrayOfIlBilgisi"),
                        op("IlceListesiGetir", {}, "ArrayOfIlceBilgisi"),
                        op("IleBagliIlceListesiGetir", {{"ilKodu", "Integer"}}, "ArrayOfIlceBilgisi"),
                        op("KayitYerindenKimlikBilgisiSorgula",
                           {{"be", "KayitYerindenKimlikBilgisi"}, {"Ad", "string"}, {"Soyad", "string"}}, "KimlikBilgisi"),
                        op("KisiBilgisindenKimlikBilgisiSorgula", {{"be", "TemelBilgilerdenKimlikBilgisi"}}, "KimlikBilgisi"),
                    }),
            },
        .types = Types({
            Enumeration("CinsiyetTipi", ns, {{"Bilinmiyor"}, {"Erkek"}, {"Kadin"}}),
            Memberless("CustomBE", "TRemotable", ns),
            Class("IlBilgisi", ns, {{"Kod", "Integer"}, {"Ad", "string"}}).derivesFrom("CustomBE"),
            ArrayOf("ArrayOfIlBilgisi", "IlBilgisi", ns),
            Memberless("SearchInfoBE", "CustomBE", ns),
            Class("TCKimlikNoDogrulamaSonucu", ns,
                  {{"TCKimlikNo", "Int64"}, {"Ad", "string"}, {"Soyad", "string"}, {"DogumYil", "Integer"}})
                .derivesFrom("SearchInfoBE"),
            Class("IlceBilgisi", ns, {{"Kod", "Integer"}, {"Ad", "string"}, {"IlKod", "Integer"}}).derivesFrom("CustomBE"),
            ArrayOf("ArrayOfIlceBilgisi", "IlceBilgisi", ns),
            Class("KayitYerindenKimlikBilgisi", ns,
                  {{"IlceKod", "Integer"}, {"CiltKod", "Integer"}, {"AileSiraNo", "Integer"}, {"BireySiraNo", "Integer"}})
                .derivesFrom("SearchInfoBE"),
            Class("KimlikBilgisi", ns,
                  {{"TCKimlikNo", "Int64"},
                   {"Ad", "string"},
                   {"Soyad", "string"},
                   {"AnaAd", "string"},
                   {"BabaAd", "string"},
                   {"DogumYil", "Integer"},
                   {"Cinsiyet", "CinsiyetTipi"},
                   {"IlKod", "Integer"},
                   {"IlAd", "string"},
                   {"IlceKod", "Integer"},
                   {"IlceAd", "string"},
                   {"CiltKod", "Integer"},
                   {"CiltAd", "string"},
                   {"AileSiraNo", "Integer"},
                   {"BireySiraNo", "Integer"}})
                .derivesFrom("CustomBE"),
            Class("TemelBilgilerdenKimlikBilgisi", ns,
                  {{"IlceKod", "Integer"},
                   {"Ad", "string"},
                   {"Soyad", "string"},
                   {"BabaAd", "string"},
                   {"AnaAd", "string"},
                   {"Cinsiyet", "CinsiyetTipi"},
                   {"DogumYil", "Integer"}})
                .derivesFrom("SearchInfoBE"),
        }),
    };
    return decl;
}

// Use this to reach the service; kpsPublicDecl() only describes it and registers nothing.
const SoapClient &kpsPublic()
{
    return registeredServiceClient(kpsPublicDecl());
}

}  // namespace services
