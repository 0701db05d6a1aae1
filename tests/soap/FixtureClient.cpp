/*
 * Declares the ports, operations and types that the runtime's tests share, and registers them with
 * the global registry. Operations and members refer to types by name, so a test reaches everything
 * through the client: it looks up a port, creates objects by type name and passes both to the
 * writer or reader. The first client's declaration is one static object handed over on each call.
 * The second client is registered after the first and reuses one of its type names and its
 * document port's identity with different content.
 */
#include "FixtureClient.h"

#include "soap/SoapObject.h"

namespace fixture {

using namespace soap;

// Type names in operations and members are plain strings, so a wrong one is not noticed while the
// declaration is built. The Broken operation names a type Missing that is declared nowhere here,
// and a test expects an error when that operation is written. Check for such uses before renaming
// a type, because the compiler will not find them.
const ClientDecl &declaration()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The order of members within a class is the order in which they are written:
    // note stands between name and count in Item, and expected requests in the tests depend on it.
    // A member not marked Optional is written even when unset, so adding one changes existing
    // expected XML. LoginRequest adds no members of its own but inherits user and pass from
    // LoginRequest2, which carries the same XML name.
    static const ClientDecl decl{
        .unit = "FixtureUnit",
        .ports =
            {
                Port("DocPort", SharedGuid, DocNs, "utf-8")
                    .withAction(SoapAction::pattern(DocNs + "%operationName%"))
                    .withOptions({addOption(ioDocument)})
                    .withOperations({
                        Op("Echo", {{"item", "Item"}, {"note", "string"}}, "Item").returnName("EchoResult", Optional),
                        Op("Send", {{"doc", "Base", Required, "[Namespace=\"urn:fixture:b\"]"}}, "string")
                            .returnName("SendResult"),
                        Op("Tags", {{"list", "ArrayOfString", Required, "[ArrayItemName=\"s\"]"}}, "ArrayOfString")
                            .returnName("TagsResult"),
                        Op("Bare", {{"lines", "ArrayOfLine", Unbounded}}, "ArrayOfLine").withInfo({}, Unbounded),
                        Op("Split", {{"pair", "Pair"}}, "Pair"),
                        Op("Check", {}, "Hooked").returnName("CheckResult"),
                        Op("Nothing", {{"x", "string"}}),
                        Op("Broken", {{"bad", "Missing"}}),
                    })
                    .withHeaders({{"Credentials", "Credentials", DocNs}}),
                Port("LitPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D02}", LitNs, "UTF-8")
                    .withAction(SoapAction::pattern("%operationName%Request"))
                    .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                    .withOperations({Op("Login", {{"request", "LoginRequest"}}, "LoginResponse"),
                                     Op("Keep", {{"request", "LoginRequest"}}, "LoginRequest")})
                    .withFaults({"ServiceFault"}),
                Port("RpcPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D03}", RpcNs, "UTF-8")
                    .withAction(SoapAction::pattern(""))
                    .withOperations({
                        Op("GET", {{"SITE", "string"}, {"N", "Integer"}}, "PersonArray"),
                        Op("PUT", {{"SITE", "string"}, {"NAMES", "xsd_stringArray", Required, {}, true}}, "Person"),
                        Op("ANY", {{"value", "Variant"}}, "Variant"),
                        Op("ECHO", {{"p", "Person"}}, "Person"),
                    })
                    .withReturnParamNames("GETReturn;PUTReturn"),
                Port("ListPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D04}", DocNs, "utf-8")
                    .withAction(SoapAction::list("|urn:a/One||urn:a/Two"))
                    .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                    .withOperations({Op("One", {}), Op("Two", {}), Op("Three", {})}),
                Port("PlainPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D05}", "urn:fixture:plain", "utf-8")
                    .withOperations({Op("Ping", {})}),
                Port("LatePort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D06}", "urn:fixture:late", "UTF-8")
                    .withAction(SoapAction::pattern(""))
                    .withOptions({setOptions(invokeOptionBit(ioDocument) | invokeOptionBit(ioHasNamespace),
                                             OptionStep::When::BeforeInterface),
                                  setOptions(invokeOptionBit(ioDocument) | invokeOptionBit(ioLiteral),
                                             OptionStep::When::BeforeInterface),
                                  setOptions(invokeOptionBit(ioDocument) | invokeOptionBit(ioHasNamespace),
                                             OptionStep::When::AfterInterface)})
                    .withOperations({Op("Ping", {})}),
                Port("NoNsPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D07}", {}, "utf-8"),
            },
        .types =
            {
                Enumeration("Currency", ANs, {{"TRY_", "TRY"}, {"_301", "301"}, {"KEBIR_DEFTERI", "KEBIR DEFTERI"}, {"USD"}}),
                Class("Base", ANs, {{"code", "string", Optional}}),
                Class("Derived", BNs, {{"extra", "string", Optional}}).derivesFrom("Base"),
                Class("Other", BNs, {{"code", "string", Optional}}),
                Class("Money", ANs, {{"Text", "TXSDecimal", Text}, {"currencyID", "Currency", Optional | Attribute}}),
                Class("base64Binary", MimeNs,
                      {{"Text", "TByteDynArray", Text}, {"contentType", "string", Optional | Attribute | Qualified}}),
                ArrayOf("ArrayOfString", "string", ANs),
                Class("Line", ANs, {{"no", "Integer"}, {"text", "string", Optional}, {"type", "string", Optional | Attribute}}),
                ArrayOf("ArrayOfLine", "Line", ANs),
                Class("Stamp", BNs, {{"at", "TXSDateTime"}}),
                Class("Item", ANs,
                      {
                          {"name", "string"},
                          {"note", "string", Optional},
                          {"count", "Integer"},
                          {"flag", "Boolean", Optional},
                          {"Type_", "string", Optional, "Type"},
                          {"currency", "Currency", Optional},
                          {"price", "Money", Optional},
                          {"data", "TByteDynArray", Optional},
                          {"file", "base64Binary", Optional | Unqualified},
                          {"tags", "ArrayOfString", Optional, "[ArrayItemName=\"tag\"]"},
                          {"lines", "ArrayOfLine", Optional | Unbounded},
                          {"child", "Base", Optional | Nillable},
                          {"stamp", "Stamp", Optional | Reference},
                          {"when", "TXSDateTime", Optional},
                          {"id", "string", Optional | Attribute},
                          {"raw", "TXMLData", Optional},
                          {"password", "string", Optional | Secret},
                          {"total", "Double", Optional},
                          {"big", "Int64", Optional},
                          {"any", "Variant", Optional},
                      }),
                Class("Pair", ANs, {{"left", "string"}, {"right", "string"}}).withOptions(xoHolderClass),
                Class("Hooked", ANs, {{"flag", "Boolean"}, {"source", "string", Optional}})
                    .readHook([](SoapObject &object, const QString &xml) {
                        // The hook receives the XML as text and fills the object itself. Keeping
                        // the whole text in source lets a test see exactly what was handed over.
                        object.setText("source", xml);
                        // Looks for an element whose whole content is yes: <flag>yes</flag> gives
                        // true, while <flag>true</flag> or a yes with spaces around it gives
                        // false. The name of the element plays no part.
                        object.setBoolean("flag", xml.contains(QLatin1String(">yes<")));
                    }),
                Class("Loose", {}, {{"v", "string", Optional}}).unregistered(),
                Class("ServiceFault", ANs, {{"errorCode", "Integer"}, {"errorText", "string", Optional}})
                    .derivesFrom("ERemotableException"),
                Class("PlainDetail", ANs, {{"x", "string", Optional}}),
                Class("Credentials", DocNs, {{"UserName", "string", Optional}, {"Password", "string", Optional | Secret}})
                    .derivesFrom("TSOAPHeader"),
                Class("LoginRequest2", LitNs, {{"user", "string", Unqualified}, {"pass", "string", Unqualified | Secret}})
                    .xml("LoginRequest")
                    .constructorOptions(xoLiteralParam),
                Class("LoginRequest", LitNs).derivesFrom("LoginRequest2"),
                Class("LoginResponse2", LitNs, {{"SESSION_ID", "string", Unqualified}}).xml("LoginResponse"),
                Class("LoginResponse", LitNs).derivesFrom("LoginResponse2"),
                Class("Person", RpcNs, {{"FIRST", "string"}, {"AGE", "SmallInt"}}),
                ArrayOf("PersonArray", "Person", RpcNs),
                ArrayOf("xsd_stringArray", "string", RpcNs),
                RegisterAgain("TXMLData", DocNs, "xmlBelge"),
                RegisterAgain("TXMLData", DocNs, "xmlBelge2", "xmlBelge"),
            },
    };
    return decl;
}

// Tests call this again and again, often several times for one request, rather than keeping the
// client. Each call passes the same declaration object to the registry.
const SoapClient &client()
{
    return SoapRegistry::instance().registerClient(declaration());
}

const SoapClient &twin()
{
    // Called for its effect alone: the first client has to be registered before the second,
    // whichever of the two a test asks for first. Without it the order would depend on the test.
    client();
    // Base has the same name and namespace as in the first client but an integer member called
    // other instead of the text member code. The port shares only its identity and namespace with
    // DocPort; its name differs and it declares no operations. Like the first declaration it is
    // static, so it outlives the call that registers it.
    static const ClientDecl decl{
        .unit = "FixtureTwin",
        .ports = {Port("TwinPort", SharedGuid, DocNs, "utf-8")},
        .types = {Class("Base", ANs, {{"other", "Integer"}})},
    };
    return SoapRegistry::instance().registerClient(decl);
}

}  // namespace fixture
