/*
 * Describes a SOAP service as a table of ports, operations and types, and hands out the client
 * registered for it. Operations refer to their parameter and result types by name, so a name in
 * the type list has to match the text used in the operations and in other types. The operations,
 * BelgeInfo, BelgeSR and ERPDurum use the port's namespace, while the document and
 * application-response types use the tax namespace. The declaration is built once, on first use,
 * and the client is obtained from that same object.
 */
#include "entegrasyon/WSDLEntegrasyon.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"

namespace einvoice {

using namespace soap;

// The local statics are built in order on the first call and last until the program ends, so the
// returned reference stays valid. The strings come before decl because its initialiser reads them.
const ClientDecl &WSDLEntegrasyonDecl()
{
    static const QString port = ns::DotNetDefault;
    static const QString tax = ns::TaxEInvoice;
    // Marks a parameter or result as belonging to the tax namespace although its operation is
    // declared under the port's. BelgeSorgula goes without it because BelgeInfo is declared in the
    // port's namespace.
    static const QString inTax = QStringLiteral("[Namespace=\"%1\"]").arg(ns::TaxEInvoice);
    // Designated initialisers have to keep the order of ClientDecl's fields. The action pattern is
    // the port namespace followed directly by the operation's name, so that namespace has to bring
    // its own closing separator.
    static const ClientDecl decl{
        .unit = "WSDLEntegrasyon",
        .ports =
            {
                Port("EFaturaSoap", "{2294E3BC-7522-4846-A9FF-54BB046C9F0D}", port, "utf-8")
                    .withAction(SoapAction::pattern(port + "%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        Op("BelgeGonder", {{"documentRequest", "documentType", Required, inTax}, {"hashCode", "string"}},
                           "documentReturnType")
                            .returnName("BelgeGonderResult", Optional)
                            .withResultInfo(inTax),
                        Op("BelgeSorgula", {{"belgeNo", "string"}, {"hashCode", "string"}}, "BelgeInfo")
                            .returnName("BelgeSorgulaResult", Optional),
                        Op("sendDocument", {{"documentRequest", "documentType", Required, inTax}}, "documentReturnType")
                            .returnName("sendDocumentResult", Optional)
                            .withResultInfo(inTax),
                        Op("getApplicationResponse", {{"getAppRespRequest", "getAppRespRequestType", Required, inTax}},
                           "getAppRespResponseType")
                            .returnName("getApplicationResponseResult", Optional)
                            .withResultInfo(inTax),
                    }),
            },
        .types =
            {
                Class("getAppRespResponseType", tax, {{"applicationResponse", "string", Optional | Unqualified}}),
                Class("getAppRespRequestType", tax, {{"instanceIdentifier", "string", Optional | Unqualified}}),
                Class("base64Binary", ns::XmlMime,
                      {{"Text", "TByteDynArray", Text}, {"contentType", "string", Optional | Attribute | Qualified}}),
                Class("BelgeSR", port,
                      {{"Ünvanı", "string", Optional}, {"VergiNumarası", "string", Optional}, {"PostaKutusu", "string", Optional}}),
                Alias("guid", "string", ns::MicrosoftWsdlTypes),
                Class("documentType", tax,
                      {{"fileName", "string", Optional | Unqualified},
                       {"binaryData", "base64Binary", Optional | Unqualified},
                       {"hash", "string", Optional | Unqualified}}),
                Class("documentReturnType", tax,
                      {{"msg", "string", Optional | Unqualified}, {"hash", "string", Optional | Unqualified}}),
                Enumeration("ERPDurum", port, {{"KayıtBulanamadı"}, {"Yüklendi"}, {"İşlendi"}, {"Hata"}}),
                Class("BelgeInfo", port,
                      {{"KNO", "guid"},
                       {"UUID", "guid", Nillable},
                       {"BelgeTürü", "string", Optional},
                       {"Alıcı", "BelgeSR", Optional},
                       {"Gönderen", "BelgeSR", Optional},
                       {"Durum", "Integer"},
                       {"ErpDurum", "ERPDurum"},
                       {"ERPHataDetayı", "string", Optional}}),
            },
    };
    return decl;
}

const SoapClient &WSDLEntegrasyon()
{
    return registeredEInvoiceClient(WSDLEntegrasyonDecl());
}

}  // namespace einvoice
