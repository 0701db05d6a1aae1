/*
 * Builds the declaration of the LinkEntServSoap client in a single function and passes it to the
 * shared e-invoice registration. Eight send operations differ only in name and in whether the
 * document travels as text or as TXMLData, so one lambda declares them. The ninth, getResponse,
 * returns a record instead of a string.
 */
#include "linkent/WSDLLinkEnt.h"

#include "EInvoiceClients.h"

namespace einvoice {

using namespace soap;

const ClientDecl &WSDLLinkEntDecl()
{
    // The namespace text already ends in a slash, so the action pattern below appends the
    // operation name directly. A replacement without that slash would run the two together.
    static const QString port = LinkEInvoiceNs;
    // For sendDocument64 this declares one parameter, base64Belge, and an optional string result
    // named sendDocument64Result.
    const auto send = [](const char *name, const char *param, const char *type) {
        return Op(name, {{param, type}}, "string").returnName(QString::fromLatin1(name) + QStringLiteral("Result"), Optional);
    };
    // TXMLData is registered four times, as many as the operations that take it, and the last
    // three names refer back to xmlBelge. In responseResult, durumKodu is the one member not
    // marked optional.
    static const ClientDecl decl{
        .unit = "WSDLLinkEnt",
        .ports =
            {
                Port("LinkEntServSoap", "{54700B13-9B96-4EAB-B78D-D5CE15288841}", port, "utf-8")
                    .withAction(SoapAction::pattern(port + "%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        send("sendDocument64", "base64Belge", "string"),
                        send("sendDocument", "xmlBelge", "TXMLData"),
                        send("sendDocument64Direct", "base64Belge", "string"),
                        send("sendDocumentDirect", "xmlBelge", "TXMLData"),
                        send("sendUBLDocument64", "base64Belge", "string"),
                        send("sendUBLDocument", "xmlBelge", "TXMLData"),
                        send("sendUBLDocument64Direct", "base64Belge", "string"),
                        send("sendUBLDocumentDirect", "xmlBelge", "TXMLData"),
                        Op("getResponse", {{"uuid", "string"}}, "responseResult").returnName("getResponseResult", Optional),
                    }),
            },
        .types =
            {
                Class("responseResult", port,
                      {{"faturaUUID", "string", Optional},
                       {"faturaNo", "string", Optional},
                       {"faturaReferansNo", "string", Optional},
                       {"durumKodu", "Integer"},
                       {"durumAciklamasi", "string", Optional}}),
                RegisterAgain("TXMLData", port, "xmlBelge"),
                RegisterAgain("TXMLData", port, "xmlBelge2", "xmlBelge"),
                RegisterAgain("TXMLData", port, "xmlBelge3", "xmlBelge"),
                RegisterAgain("TXMLData", port, "xmlBelge4", "xmlBelge"),
            },
    };
    return decl;
}

const SoapClient &WSDLLinkEnt()
{
    return registeredEInvoiceClient(WSDLLinkEntDecl());
}

}  // namespace einvoice
