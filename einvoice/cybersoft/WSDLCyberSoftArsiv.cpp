/*
 * Builds the declaration of the EarsivWebService port, its operations and the types they exchange,
 * and hands out the client registered for it. messageTypes() puts the shared records first and
 * then turns each row of a name table into a request or response pair. The port's operations refer
 * to these types by name, so a name used there has to match one registered here or a built-in
 * type. The declaration is made once, on the first call, and WSDLCyberSoftArsiv() passes it on to
 * find the client.
 */
#include "cybersoft/WSDLCyberSoftArsiv.h"

#include "EInvoiceClients.h"
#include "cybersoft/CyberSoftNamespaces.h"

#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// The one namespace of this client: the port, the records, the pairs, the array and the
// enumeration are all declared in it.
const QString &archive = ns::CyberSoftEArchive;

// Makes a class from a compact member list, in which commas part the members and each has its name
// before its type, as in "key Variant, value Variant".
TypeDecl record(const char *name, const char *members)
{
    return Class(QLatin1String(name), archive, Members(QLatin1String(members)));
}

// The pair of an element X: X2 declares the members, X derives from it, both under "X".
std::vector<TypeDecl> pair(const char *element, const char *members)
{
    // Only the X2 class is built here, so Pair takes the name X from it. The row "raporGonder"
    // with "donem string" gives raporGonder2 holding donem, and raporGonder derived from it. Table
    // rows therefore carry the bare element name, without the 2.
    return Pair(Class(QLatin1String(element) + QLatin1Char('2'), archive, Members(QLatin1String(members))), PairStyle::SameXmlName);
}

// The pairs of the requests and responses, in the table's order. The plain-parameter operations
// (ePostaGonder, faturaSorgula, faturaOlustur, faturaIptalEt) register theirs although no
// operation takes or returns them.
const char *const pairs[][2] = {
    {"faturaNoUret", "input string"},
    {"kontorBilgisiGetir", "vknTckn string, kontorTipi string, kontorBirimi string"},
    {"kontorBilgisiGetirResponse", "return earsivServiceResult"},
    {"raporGonder", "donem string"},
    {"raporGonderResponse", "return earsivServiceResult"},
    {"raporBolumAl", "bolumRaporNo string"},
    {"aliciEpostaEkleSilGuncelle", "inputGuncellenecekEposta string, inputSilinecekEposta string"},
    {"aliciEpostaEkleSilGuncelleResponse", "return earsivServiceResult"},
    {"ePostaDurumSorgula", "input string"},
    {"raporDurumSorgula", "donem string"},
    {"raporDurumSorgulaResponse", "return earsivServiceResult"},
    {"raporBolumListesiSorgula", "donem string"},
    {"topluFaturaPaketDosyaGonder", "input string, paketDosyasiZip belge"},
    {"topluFaturaPaketDosyaGonderResponse", "return earsivServiceResult"},
    {"topluFaturaPaketDosyasiSorgula", "input string"},
    {"topluFaturaPaketSorgula", "input string"},
    {"topluFaturaPaketOnayla", "input string"},
    {"topluFaturaPaketOnaylaResponse", "return earsivServiceResult"},
    {"ePostaGonder", "input string, ilaveEposta string, tanimliEpostayaGonder int!"},
    {"ePostaGonderResponse", "return earsivServiceResult"},
    {"faturaSorgula", "input string"},
    {"faturaOlustur", "input string, fatura belge"},
    {"faturaIptalEt", "input string"},
    {"faturaIptalEtResponse", "return earsivServiceResult"},
};

std::vector<TypeDecl> messageTypes()
{
    // Responses with the same content share a wrapper class and add no members of their own:
    // raporBolumAlResponse, for one, gets output and return from belgeOutputWrapper. A member
    // added to a wrapper thus reaches each response listed after it. faturaOlusturResponse and
    // faturaSorgulaResponse are registered too, although those two operations return
    // earsivServiceResult directly.
    std::vector<TypeDecl> types = Types({
        ArrayOf("resultExtra", "entry", archive),
        record("earsivServiceResult", "resultCode string, resultExtra resultExtra!=entry, resultText string"),
        record("entry", "key Variant, value Variant"),
        Enumeration("belgeFormatiEnum", archive, ValueNames("UBL CSXML HTML PDF CUSTOM PDF_CUSTOM PDF_UBL CSXML1 CSXML2 CSXML3")),
        record("belge", "belgeFormati belgeFormatiEnum, belgeIcerigi base64Binary"),
        // The three answers shared by several operations, each followed by its element types.
        record("belgeOutputWrapper", "output belge, return earsivServiceResult"),
        Memberless("raporBolumAlResponse topluFaturaPaketSorgulaResponse topluFaturaPaketDosyasiSorgulaResponse "
                   "faturaOlusturResponse faturaSorgulaResponse",
                   "belgeOutputWrapper", archive),
        record("stringOutputWrapper", "output string, return earsivServiceResult"),
        Memberless("faturaNoUretResponse raporBolumListesiSorgulaResponse", "stringOutputWrapper", archive),
        record("doubleStringOutputWrapper", "outputDurum string, outputEposta string, return earsivServiceResult"),
        Memberless("ePostaDurumSorgulaResponse", "doubleStringOutputWrapper", archive),
    });
    // The pairs follow the shared types, which their members name: "return earsivServiceResult"
    // and "fatura belge" point back to records declared above.
    for (const auto &[element, members] : pairs) {
        const std::vector<TypeDecl> both = pair(element, members);
        types.insert(types.end(), both.begin(), both.end());
    }
    return types;
}

// Twelve operations take one request element named "parameters"; the result is the response element.
OperationDecl wrapped(const char *name)
{
    const QString operation = QLatin1String(name);
    // One name serves three times: wrapped("raporGonder") takes a parameter of type raporGonder
    // and returns raporGonderResponse. Both types must be registered by messageTypes(), the
    // response either as a row of the table or as a memberless class.
    return Op(operation, {{"parameters", operation}}, operation + QStringLiteral("Response"));
}

}  // namespace

const ClientDecl &WSDLCyberSoftArsivDecl()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls get the same object. The designated initializers must keep the order
    // in which ClientDecl declares its fields.
    static const ClientDecl decl{
        .unit = "WSDLCyberSoftArsiv",
        .ports =
            {
                // No invoke option: RPC style with SOAP encoding.
                Port("EarsivWebService", "{A2948C00-CED2-9F81-A441-617CCD2E7944}", archive, "UTF-8")
                    .withAction(SoapAction::pattern({}))
                    .withOperations({
                        Op("ePostaGonder", {{"input", "string"}, {"ilaveeposta", "string"}, {"tanimliadresegonder", "Integer"}},
                           "earsivServiceResult"),
                        wrapped("faturaNoUret"),
                        Op("faturaSorgula", {{"input", "string"}}, "earsivServiceResult"),
                        wrapped("kontorBilgisiGetir"),
                        Op("faturaOlustur", {{"input", "string"}, {"fatura", "belge"}}, "earsivServiceResult"),
                        Op("faturaIptalEt", {{"input", "string"}}, "earsivServiceResult"),
                        wrapped("raporGonder"),
                        wrapped("raporBolumAl"),
                        wrapped("aliciEpostaEkleSilGuncelle"),
                        wrapped("ePostaDurumSorgula"),
                        wrapped("raporDurumSorgula"),
                        wrapped("raporBolumListesiSorgula"),
                        wrapped("topluFaturaPaketDosyaGonder"),
                        wrapped("topluFaturaPaketDosyasiSorgula"),
                        wrapped("topluFaturaPaketSorgula"),
                        wrapped("topluFaturaPaketOnayla"),
                    }),
            },
        .types = messageTypes(),
    };
    return decl;
}

const SoapClient &WSDLCyberSoftArsiv()
{
    // Asking for the client also builds the declaration if nothing has done so before.
    return registeredEInvoiceClient(WSDLCyberSoftArsivDecl());
}

}  // namespace einvoice
