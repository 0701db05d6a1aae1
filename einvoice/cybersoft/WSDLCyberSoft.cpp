/*
 * Declares the client of the connector service from one table of operations. messageTypes turns
 * each row into the types of its request and response, and portOperations turns the same row into
 * an operation of the port; the two meet only through type names, so both must form them alike.
 * WSDLCyberSoftDecl joins the results into one declaration, built on the first call, and
 * WSDLCyberSoft returns the client registered for it.
 */
#include "cybersoft/WSDLCyberSoft.h"

#include "EInvoiceClients.h"
#include "cybersoft/CyberSoftNamespaces.h"
#include "cybersoft/CyberSoftTypes.h"
#include "soap/SoapDeclRules.h"

namespace einvoice {

using namespace soap;

namespace {

// Bound by reference and read only when the declaration is built, not while the program's static
// objects are being set up.
const QString &connector = ns::CyberSoftConnector;

// One operation: the members of its request and of its response (each the pair X2 / X under
// the element's name), the serialization options of the element types, or the array type it
// answers with instead of a response pair.
struct Operation {
    // Names the operation and its request element; with "Response" added it names the response
    // element.
    const char *name;
    // Null means that no request pair is made and portOperations puts a shared list type in its
    // place, as for efaturaKullaniciListesi.
    const char *request;
    // Goes to the element type X and not to X2, which declares the members.
    unsigned requestOptions;
    // An empty text is not null: belgelerAlindi has "" and gets a response pair without members.
    const char *response;  // null: the operation answers with `array`
    // Read only when there is a response text; rows that answer with an array leave it 0.
    unsigned responseOptions;
    // Read only when response is null. It must be the name of an array type from
    // ConnectorDataTypes with its final "2", since it is passed on as it stands.
    const char *array;
};

// Short form for the table. Request and response carry it independently: belgelerAlindi sets it on
// the request alone.
constexpr unsigned holder = xoHolderClass;
// The answer texts are shared between rows, so a change to one changes every operation that uses
// it.
const char *const bytesAnswer = "return base64Binary";
const char *const statusAnswer = "return gidenBelgeDurum";
// Names the base record, so the declared answer is the empty serviceReturnType2 and its content
// comes from a derived record such as gelenBelgeDurum.
const char *const recordAnswer = "return serviceReturnType2";
// Besides the three resend operations, efaturaKullanicisi uses this text too.
const char *const resendAnswer = "return boolean!";

// In the port's order. The answer of efaturaKullanicisi is read from its response element as
// the status answers are: its one member `return` is the element the service sends there.
const Operation operations[] = {
    {"belgeGonder",
     "vergiTcKimlikNo string, belgeTuru string, belgeNo string, veri base64Binary, belgeHash string, mimeType string, "
     "belgeVersiyon string",
     0, "belgeOid string", 0, nullptr},
    {"gelenBelgeXmlleriniAl",
     "vergiTcKimlikNo string, ettnler efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string",
     0, nullptr, 0, "gelenBelgeXmlleriniAlResponse2"},
    {"efaturaKullanicisi", "vergiTcKimlikNo string", holder, resendAnswer, holder, nullptr},
    {"eFaturaKayitliKullaniciListele", "kayitZamani string", 0, nullptr, 0, "eFaturaKayitliKullaniciListeleResponse2"},
    {"gelenBelgeleriIndir",
     "vergiTcKimlikNo string, ettnler efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string, "
     "belgeFormati string",
     0, bytesAnswer, 0, nullptr},
    {"gidenBelgeDurumSorgula", "vergiTcKimlikNo string, belgeOid string", holder, statusAnswer, holder, nullptr},
    {"gelenBelgeDurumSorgula", "vergiTcKimlikNo string, ettn string, belgeTuru string",
     holder, recordAnswer, holder, nullptr},
    {"gelenBelgeleriListele", "vergiTcKimlikNo string, sonAlinanBelgeSiraNumarasi string, belgeTuru string",
     0, nullptr, 0, "gelenBelgeleriListeleResponse2"},
    {"yereleAktarilacakBelgeleriAl", "vergiTcKimlikNo string, entegrasyonHedefi string, belgeTuru string",
     0, nullptr, 0, "yereleAktarilacakBelgeleriAlResponse2"},
    {"gelenBelgeleriAl", "vergiTcKimlikNo string, sonAlinanBelgeSiraNumarasi string, belgeTuru string",
     0, nullptr, 0, "gelenBelgeleriAlResponse2"},
    {"gidenBelgeleriIndir",
     "vergiTcKimlikNo string, belgeOidListesi efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string, "
     "belgeFormati string",
     0, bytesAnswer, 0, nullptr},
    {"efaturaKullaniciBilgisi", "vergiTcKimlikNo string", 0, nullptr, 0, "efaturaKullaniciBilgisiResponse2"},
    {"gelenBelgeEkleriAl", "uuid string, vknTckn string", 0, bytesAnswer, 0, nullptr},
    {"gidenBelgeEkleriAl", "uuid string, vknTckn string", 0, bytesAnswer, 0, nullptr},
    {"gidenBelgeleriListele", "parametreler gidenBelgeleriListeleParametreleri",
     0, nullptr, 0, "gidenBelgeleriListeleResponse2"},
    {"cokluGidenBelgeDurumSorgula", "vergiTcKimlikNo string, parametreler gidenBelgeDurumParametreleri",
     0, nullptr, 0, "cokluGidenBelgeDurumSorgulaResponse2"},
    {"gidenBelgeDurumSorgulaExt", "vergiTcKimlikNo string, parametreler gidenBelgeDurumParametreleri",
     holder, recordAnswer, holder, nullptr},
    {"gidenBelgeDurumSorgulaEttn", "vergiTcKimlikNo string, ettn string", holder, statusAnswer, holder, nullptr},
    {"gidenBelgeDurumSorgulaYerelBelgeNo", "vergiTcKimlikNo string, yerelBelgeNo string",
     holder, statusAnswer, holder, nullptr},
    {"gelenBelgeDurumSorgulaExt", "parametreler gelenBelgeParametreleri", 0, recordAnswer, 0, nullptr},
    {"gelenBelgeleriListeleExt", "parametreler gelenBelgeParametreleri",
     0, nullptr, 0, "gelenBelgeleriListeleExtResponse2"},
    {"yereleAktarilacakBelgeleriAlExt", "parametreler gelenBelgeParametreleri",
     0, nullptr, 0, "yereleAktarilacakBelgeleriAlExtResponse2"},
    {"gelenBelgeleriAlExt", "parametreler gelenBelgeParametreleri*",
     holder, nullptr, 0, "gelenBelgeleriAlExtResponse2"},
    {"gelenBelgeleriAlExt2", "vergiTcKimlikNo string, belgeTuru string, parametreler parametreler!=entry",
     0, nullptr, 0, "gelenBelgeleriAlExt2Response2"},
    {"belgeGonderExtInternal", "arg0 gidenBelgeParametreleri, arg1 int!, arg2 string", 0, "return string", 0, nullptr},
    {"belgeGonderExt", "parametreler gidenBelgeParametreleri", holder, "belgeOid string", holder, nullptr},
    {"gelenBelgeXmlleriniAlExt", "parametreler gelenBelgeParametreleri", 0, bytesAnswer, 0, nullptr},
    {"gelenBelgeleriIndirExt", "parametreler gelenBelgeParametreleri", 0, bytesAnswer, 0, nullptr},
    {"efaturaKullaniciListesi", nullptr, 0, nullptr, 0, "efaturaKullaniciListesiResponse2"},
    {"belgelerAlindi",
     "vergiTcKimlikNo string, ettn efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string",
     holder, "", 0, nullptr},
    {"belgeleriTekrarGonder",
     "vergiTcKimlikNo string, ettn efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string",
     0, resendAnswer, 0, nullptr},
    {"belgeleriTekrarGonderBelgeOid",
     "vergiTcKimlikNo string, belgeOid efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string",
     0, resendAnswer, 0, nullptr},
    {"belgeleriTekrarGonderYerelBelgeNo",
     "vergiTcKimlikNo string, yerelBelgeNo efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string",
     0, resendAnswer, 0, nullptr},
    {"gidenBelgeleriIndirEttn",
     "vergiTcKimlikNo string, belgeEttnListesi efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeTuru string, "
     "belgeFormati string",
     0, bytesAnswer, 0, nullptr},
    {"gelenFaturalariArsiveKaldir",
     "vergiTcKimlikNo string, invoiceEttnListesi efaturaKullaniciListesi2*=vergiTcKimlikNoListesi",
     0, "", 0, nullptr},
    {"gidenFaturalariArsiveKaldir",
     "vergiTcKimlikNo string, invoiceEttnListesi efaturaKullaniciListesi2*=vergiTcKimlikNoListesi",
     0, "", 0, nullptr},
    {"kontorBilgisiGetir", "vknTckn string, kontorTipi string, kontorBirimi string",
     0, "return kalanKontorBilgisi", 0, nullptr},
    {"temelKontrollerIleBelgeGonder",
     "vergiTcKimlikNo string, belgeNo string, veri base64Binary, belgeHash string, mimeType string, "
     "belgeVersiyon string",
     0, "belgeOid string", 0, nullptr},
    {"csXmlOnizleme",
     "vergiTcKimlikNo string, belgeVersiyon string, veri base64Binary, belgeFormati string, xsltAdi string",
     0, bytesAnswer, 0, nullptr},
    {"ublOnizleme", "vergiTcKimlikNo string, veri base64Binary, belgeFormati string", 0, bytesAnswer, 0, nullptr},
    {"erpBilgileriBelirle", "vergiTcKimlikNo string, erpBilgileri erpBilgileri", 0, "", 0, nullptr},
    {"gelenTasinanBelgeleriIndir",
     "vergiTcKimlikNo string, ettnler efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeFormati string",
     0, bytesAnswer, 0, nullptr},
    {"gidenTasinanBelgeleriIndir",
     "vergiTcKimlikNo string, ettnler efaturaKullaniciListesi2*=vergiTcKimlikNoListesi, belgeFormati string",
     0, bytesAnswer, 0, nullptr},
};

// The pair of an operation's element X: the type that declares the members (X2) and the element
// type derived from it, both under the XML name "X". The request of gelenBelgeleriAlExt is
// declared by gelenBelgeleriAlExt3, a literal parameter, because gelenBelgeleriAlExt2 names the
// element type of another operation.
std::vector<TypeDecl> elementPair(const QString &element, const char *members, unsigned elementOptions)
{
    // The whole name is compared, so gelenBelgeleriAlExt2 takes the usual way and is declared by
    // gelenBelgeleriAlExt22.
    const bool extended = element == QLatin1String("gelenBelgeleriAlExt");
    // For belgeGonder this gives belgeGonder2, which holds the seven members, and belgeGonder
    // derives from it. With a "2" here, the request of gelenBelgeleriAlExt would register
    // gelenBelgeleriAlExt2 a second time with other members.
    const QString declaring = element + (extended ? QLatin1Char('3') : QLatin1Char('2'));
    // The declaring type stands first because the element type names it as its base.
    return {Class(declaring, connector, Members(QLatin1String(members))).xml(element).withOptions(extended ? unsigned(xoLiteralParam) : 0u),
            Class(element, connector).derivesFrom(declaring).withOptions(elementOptions)};
}

// The two fault types, both "Exception" in the port's namespace; the first answers lookups.
std::vector<TypeDecl> faults()
{
    // One member list serves both fault types, so they always carry the same content. The type's
    // own member name is message_, while "message" is given as its external name.
    const std::vector<MemberDecl> message{{"message_", "string", Optional, "message"}};
    // The first type derives from ERemotableException; the second has no base and gets the name
    // "Exception" through external, since its own name must differ.
    return {Class("Exception", connector, message).derivesFrom("ERemotableException").withOptions(xoHolderClass),
            Class("Exception2", connector, message).external("Exception").withOptions(xoHolderClass)};
}

// Puts the types in registration order: faults, then the shared data types, then the pairs of each
// operation in table order. Moving a group changes which registration comes first where two share
// an XML name.
std::vector<TypeDecl> messageTypes()
{
    std::vector<TypeDecl> types = faults();
    const std::vector<TypeDecl> data = cybersoft::ConnectorDataTypes();
    types.insert(types.end(), data.begin(), data.end());
    for (const Operation &op : operations) {
        const QString name = QLatin1String(op.name);
        std::vector<TypeDecl> pairs;
        // Without a request text there is nothing to declare, as the list type used instead is
        // already among the shared data types.
        if (op.request)
            pairs = elementPair(name, op.request, op.requestOptions);
        // A row that answers with an array makes no pair here: arrayTwice has already registered
        // its element name, for example gelenBelgeleriAlResponse, and a pair would register that
        // name again.
        if (op.response) {
            const std::vector<TypeDecl> response
                = elementPair(name + QStringLiteral("Response"), op.response, op.responseOptions);
            pairs.insert(pairs.end(), response.begin(), response.end());
        }
        types.insert(types.end(), pairs.begin(), pairs.end());
    }
    return types;
}

// Walks the same table as messageTypes and must form the same names, because an operation finds
// its types by name.
std::vector<OperationDecl> portOperations()
{
    std::vector<OperationDecl> result;
    for (const Operation &op : operations) {
        const QString name = QLatin1String(op.name);
        // efaturaKullaniciListesi takes the bare list of numbers, written inline.
        const QString parameter = op.request ? name : QStringLiteral("efaturaKullaniciListesi2");
        // belgeGonder gets the parameter type belgeGonder and the result type belgeGonderResponse;
        // gelenBelgeleriAl has no response text and gets gelenBelgeleriAlResponse2 from its array
        // column.
        result.push_back(
            Op(name, {{"parametreler", parameter}}, op.response ? name + QStringLiteral("Response") : QLatin1String(op.array)));
    }
    return result;
}

}  // namespace

const ClientDecl &WSDLCyberSoftDecl()
{
    // The option set {ioDocument, ioHasNamespace} is registered before the port (lost: the port
    // does not exist yet) and after it, replacing what the port's registration set; the empty
    // default action then adds ioHasDefaultSOAPAction.
    constexpr unsigned documentWithNamespace = invokeOptionBit(ioDocument) | invokeOptionBit(ioHasNamespace);
    // A local static is built once, on the first call, even when several threads arrive together.
    // The shared registration and WSDLCyberSoft therefore work with the same object, and the
    // returned reference stays valid until the program's static objects are destroyed.
    static const ClientDecl decl{
        .unit = "WSDLCyberSoft",
        .ports =
            {
                Port("ConnectorService", "{4B19B25B-3A18-EFB0-6FEA-DAD427A69DC7}", connector, "UTF-8")
                    .withAction(SoapAction::pattern({}))
                    .withOptions({setOptions(documentWithNamespace, OptionStep::When::BeforeInterface),
                                  setOptions(documentWithNamespace, OptionStep::When::AfterInterface)})
                    .withOperations(portOperations())
                    .withFaults({"Exception", "Exception2"}),
            },
        .types = messageTypes(),
    };
    return decl;
}

// The first call may register all the other e-invoice units as well, so it can cost more than
// later ones. It must not be called from a unit's declaration function, which runs while that
// registration is under way.
const SoapClient &WSDLCyberSoft()
{
    return registeredEInvoiceClient(WSDLCyberSoftDecl());
}

}  // namespace einvoice
