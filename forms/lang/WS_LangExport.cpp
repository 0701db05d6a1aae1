/*
 * Describes the language-download service as data, with its port, operations and the types they
 * return, and hands that description to the SOAP registry, which gives back the client.
 */
#include "lang/WS_LangExport.h"

#include "soap/SoapDeclRules.h"

using namespace soap;

const ClientDecl &WS_LangExportDecl()
{
    static const QString ns = LangExportNs;
    // The parts are tied together by name: LangCode returns ArrayOfLANGCODE, which is declared
    // below as an array of LANGCODE, so a name changed in one place must change in the others.
    // Being static, the declaration is built on the first call and the returned reference stays
    // valid.
    static const ClientDecl decl{
        .unit = "WS_LangExport",
        .ports =
            {
                Port("LangExportSoap", "{3C7D5E21-8A4F-4B6E-9D12-6F0A2B8C4E57}", ns, "utf-8")
                    .withAction(SoapAction::pattern(ns + "%operationName%"))
                    .withOptions({addOption(ioDocument), addOption(ioSOAP12)})
                    .withOperations({
                        Op("LangCode", {}, "ArrayOfLANGCODE").returnName("LangCodeResult"),
                        Op("LangSendtd", {}, "ArrayOfLANGSENTD").returnName("LangSendtdResult"),
                        Op("LangSendt", {}, "ArrayOfLANGSENT").returnName("LangSendtResult"),
                    }),
            },
        .types = Types({
            Class("LANGCODE", ns, Members("LANGCODE1 string, LANGNAME string")),
            Class("LANGSENTD", ns, Members("LANGSENTDID int!, LANGSENTID int?, LANGCODE string, TRANSLATION string, CTYPE int?")),
            Class("LANGSENT", ns,
                  Members("LANGSENTID int!, FORMNAME string, COMPNAME string, LANGSENT1 string, APPNAME string")),
            ArrayOf("ArrayOfLANGCODE", "LANGCODE", ns),
            ArrayOf("ArrayOfLANGSENTD", "LANGSENTD", ns),
            ArrayOf("ArrayOfLANGSENT", "LANGSENT", ns),
        }),
    };
    return decl;
}

const SoapClient &WS_LangExport()
{
    return SoapRegistry::instance().registerClient(WS_LangExportDecl());
}
