/*
 * Drives the integration client over HTTP against a local server whose handler picks its answer by
 * the SOAPAction header. The first test makes four calls in a row on one THTTPRIO: an invoice is
 * sent, one is received, one is validated, and the last call is answered with a fault. The handler
 * leaves what it saw in locals of the test (`faults`, `sent`), which are read once invoke has
 * returned. The second test breaks the raw XML inside a signature and expects the call to fail
 * before a request leaves.
 */
#include "LocalSoapServer.h"
#include "SampleInvoice.h"
#include "SoapTestHelpers.h"
#include "UyumSoftTestSupport.h"

#include "EInvoiceNamespaces.h"
#include "wssecurity/EntUyumSoft.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace soap;
using einvoice::TMndSOAPHeader;

namespace {

// Serves both as the namespace of the operations' elements and as the start of the Action text in
// addHeaders, so the trailing slash has to stay.
const QString Tempuri = QStringLiteral("http://tempuri.org/");

// `result` starts inside the opening tag of the Result element, so the caller supplies attributes,
// the closing bracket, content and end tag, or ends it with "/>" as the ValidateInvoice answer
// does. Both markers are filled by one arg call, so a percent marker within `result` would be left
// as it is.
LocalSoapServer::Response soapReply(const QString &operation, const QString &result)
{
    return {200,
            replyEnvelope(QStringLiteral("<%1Response xmlns=\"http://tempuri.org/\"><%1Result %2</%1Response>").arg(operation, result)),
            "text/xml; charset=utf-8", false};
}

// Status 500 is what SOAP 1.1 over HTTP prescribes for a fault; the client must still read the
// body to find the text.
LocalSoapServer::Response soapFault(const QString &text)
{
    return {500, faultEnvelope("s:Client", text), "text/xml; charset=utf-8", false};
}

// Finds the first direct child by namespace and name, so the prefixes the client chose do not
// matter. A null element gives null, which lets lookups be nested without a check at each level.
const XmlNode *childIn(const XmlNode *element, const QString &ns, const QString &name)
{
    if (!element)
        return nullptr;
    for (const XmlNode *child : element->elementChildren())
        if (child->ns == ns && child->name == name)
            return child;
    return nullptr;
}

// A missing element and a missing attribute both give an empty string, so comparing with "1" fails
// for either.
QString mustUnderstand(const XmlNode *element)
{
    const XmlAttribute *a = element ? element->attribute(SoapEnvelopeNs, QStringLiteral("mustUnderstand")) : nullptr;
    return a ? a->value : QString();
}

// What the service finds wrong with a request's security and addressing headers.
QStringList headerFaults(const LocalSoapServer::Request &request, const QString &url)
{
    QStringList faults;
    // The node pointers below point into this tree, so it has to live until the last check.
    const auto envelope = readXmlDocument(request.body);
    const XmlNode *header = childIn(envelope.get(), SoapEnvelopeNs, "Header");
    const QString wsa = einvoice::ns::WsAddressing;
    const XmlNode *security = childIn(header, einvoice::ns::WsSecurityExt, "Security");
    const XmlNode *token = childIn(security, einvoice::ns::WsSecurityExt, "UsernameToken");
    const XmlNode *user = childIn(token, einvoice::ns::WsSecurityExt, "Username");
    const XmlNode *password = childIn(token, einvoice::ns::WsSecurityExt, "Password");
    if (mustUnderstand(security) != QLatin1String("1"))
        faults << "no Security that must be understood";
    // The ampersand in the password makes this check escaping too: the text matches only if the
    // client wrote it as an entity.
    if (!user || user->textContent() != QLatin1String("otel") || !password || password->textContent() != QLatin1String("gizli&1"))
        faults << "no user and password in the Security's UsernameToken";
    const XmlNode *action = childIn(header, wsa, "Action");
    // The HTTP header carries the action in double quotes and the element does not, so quotes are
    // put around the element's text before the two are compared.
    if (!action || mustUnderstand(action) != QLatin1String("1") || "\"" + action->textContent().toUtf8() + "\"" != request.headers.value("soapaction"))
        faults << "no Action that must be understood and names the SOAP action";
    const XmlNode *to = childIn(header, wsa, "To");
    if (!to || mustUnderstand(to) != QLatin1String("1") || to->textContent() != url)
        faults << "no To that must be understood and names the address";
    const XmlNode *id = childIn(header, wsa, "MessageID");
    // The identifier is new on each request, so only its prefix can be checked. mustUnderstand is
    // not asked for here, in line with addHeaders, which leaves it false for MessageID.
    if (!id || !id->textContent().startsWith(QLatin1String("urn:uuid:")))
        faults << "no MessageID";
    return faults;
}

// Call this after setURL, because ToHeader takes its value from rio.URL() at this moment. Each
// header object is handed over to `rio`, and the set is made for one operation, since Action names
// it.
void addHeaders(THTTPRIO &rio, const QString &operation)
{
    auto security = TMndSOAPHeader::create("eFatura_Security");
    security->mustUnderstand = true;
    SoapObject &token = security->object().create("UsernameToken");
    token.setText("Username", "otel");
    token.create("Password").setText("Text", "gizli&1");
    rio.addHeader(std::move(security));
    // The first of each pair is the registered type, not always the element name: ToHeader has to
    // arrive as the element To, which is where headerFaults looks for it.
    const std::pair<const char *, QString> addressing[] = {
        {"Action", Tempuri + QStringLiteral("IIntegration/") + operation},
        {"ToHeader", rio.URL()},
        {"MessageID", QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
    for (const auto &[type, value] : addressing) {
        auto header = TMndSOAPHeader::create(QString::fromLatin1(type));
        // Comparing with a string_view compares the characters; two plain char pointers would be
        // compared by address.
        header->mustUnderstand = type != std::string_view("MessageID");
        header->object().setText("Value", value);
        rio.addHeader(std::move(header));
    }
}

// Builds the argument of SendInvoice: a list with a single InvoiceInfo that takes ownership of
// `invoice`. The scenario is set by its identifier, "Automated_", which must reach the wire as
// "Automated".
SoapValue invoices(std::unique_ptr<SoapObject> invoice)
{
    auto info = create("InvoiceInfo");
    info->setText("LocalDocumentId", "FTR-2024-0001");
    info->set("Invoice", SoapValue(std::move(invoice)));
    info->setText("Scenario", "Automated_");
    SoapValue list = SoapValue::array();
    list.items().emplace_back(std::move(info));
    return list;
}

// An invoice as the service sends it: its own prefixes, an extension with a signature, and an
// element the model does not hold.
const QString receivedInvoice = withNamespaces(QStringLiteral(
    "<Invoice xmlns:cbc=\"{cbc}\" xmlns:cac=\"{cac}\" xmlns:ext=\"{ext}\" xmlns:ds=\"{ds}\">\n"
    "  <ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent><ds:Signature Id=\"Sig-1\"><ds:SignatureValue>AQL9/g==</ds:SignatureValue>"
    "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>MIIBszCC</ds:X509Certificate></ds:X509Data></ds:KeyInfo></ds:Signature>"
    "</ext:ExtensionContent></ext:UBLExtension></ext:UBLExtensions>\n"
    "  <cbc:ID>ABC2024000000042</cbc:ID><cbc:IssueDate>2024-05-03</cbc:IssueDate>\n"
    "  <cbc:BuyerReference>not in the model</cbc:BuyerReference>\n"
    "  <cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>Tedarikçi A.Ş.</cbc:Name></cac:PartyName></cac:Party>"
    "</cac:AccountingSupplierParty>\n"
    "  <cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"TRY\">1234567890.123456789</cbc:PayableAmount></cac:LegalMonetaryTotal>\n"
    "</Invoice>"));

}  // namespace

TEST(UyumSoftEndToEnd, InvoicesAreSentWithTheirHeadersReadWithTheirTextAndValidated)
{
    LocalSoapServer server;
    const QString url = server.url(QStringLiteral("/Services/Integration"));
    QStringList faults;
    QByteArray sent;
    // The handler captures by reference, so each SendInvoice request overwrites `sent` and
    // `faults`.
    server.setHandler([&](const LocalSoapServer::Request &request) -> LocalSoapServer::Response {
        const QByteArray action = request.headers.value("soapaction");
        if (action == "\"http://tempuri.org/IIntegration/SendInvoice\"") {
            sent = request.body;
            faults = headerFaults(request, url);
            // With a header missing, the list becomes the fault's text, so invoke throws and the
            // joined sentences are its message.
            if (!faults.isEmpty())
                return soapFault(faults.join(QStringLiteral("; ")));
            return soapReply("SendInvoice", "IsSucceded=\"true\" Message=\"1 fatura kuyruğa alındı\">"
                                            "<Value Id=\"5a1c\" Number=\"GIB2024000000001\" InvoiceScenario=\"eInvoice\"/>"
                                            "</SendInvoiceResult>");
        }
        if (action == "\"http://tempuri.org/IIntegration/GetInboxInvoice\"")
            return soapReply("GetInboxInvoice", "IsSucceded=\"true\"><Value LocalDocumentId=\"L7\"><Scenario>eInvoice</Scenario>"
                                                + receivedInvoice + "</Value></GetInboxInvoiceResult>");
        // The `invoice` element is looked for in the UBL invoice namespace, though its parent is
        // in the port's. Written in another namespace it is not found, `id` is null, and the
        // answer is false, which fails step 3.
        if (action == "\"http://tempuri.org/IIntegration/ValidateInvoice\"") {
            const auto envelope = readXmlDocument(request.body);
            const XmlNode *invoice =
                childIn(childIn(childIn(envelope.get(), SoapEnvelopeNs, "Body"), Tempuri, "ValidateInvoice"), einvoice::ns::UblInvoice,
                        "invoice");
            const XmlNode *id = childIn(invoice, einvoice::ns::UblBasic, "ID");
            return soapReply("ValidateInvoice", QStringLiteral("IsSucceded=\"true\" Value=\"%1\"/>")
                                                    .arg(id && id->textContent() == QLatin1String("GIB2024000000001") ? "true" : "false"));
        }
        // Step 4 relies on this: GetOutboxInvoicePdf matches none of the actions above.
        return soapFault(QStringLiteral("Fatura bulunamadı"));
    });
    THTTPRIO rio(integration());
    rio.setURL(url);
    rio.setTimeout(5000);
    QByteArray logged;
    // Holds the request as the hook is given it, which may differ from the bytes sent: the server
    // checks for the password, while the log must lack it.
    rio.onBeforeExecute = [&](const QString &, const QByteArray &request) { logged = request; };

    // 1. Sending, with the security and addressing headers the service checks.
    addHeaders(rio, "SendInvoice");
    const SoapValue identities = rio.invoke("SendInvoice", soapArgs(invoices(sampleInvoice(3))));
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(describe(identities), QStringLiteral("InvoiceIdentitiesResponse{IsSucceded=true, Message_=\"1 fatura kuyruğa alındı\", "
                                                   "Value=[InvoiceIdentity{Id=\"5a1c\", Number=\"GIB2024000000001\", "
                                                   "InvoiceScenario=\"eInvoice\"}]}"));
    // Matching from the colon leaves the prefix open, and the "</" right after the word shows that
    // the identifier's underscore is gone.
    EXPECT_TRUE(sent.contains(":Scenario>Automated</"));
    EXPECT_FALSE(sent.contains("OzgunXML"));
    EXPECT_FALSE(logged.contains("gizli")) << "the password reached the log";
    // The Action among these headers names SendInvoice, so they must not go with the calls that
    // follow.
    rio.headers().clear();

    // 2. A received invoice keeps the element it came in; what the model lacks stays there only.
    const SoapValue received = rio.invoke("GetInboxInvoice", soapArgs("5a1c"));
    const SoapObject *invoice = received.object()->object("Value")->object("Invoice");
    ASSERT_NE(invoice, nullptr);
    // The comparison is character for character, so it covers the line breaks, the service's
    // prefixes and BuyerReference, which the model has no member for.
    EXPECT_EQ(invoice->text("OzgunXML"), receivedInvoice);
    EXPECT_EQ(invoice->object("ID")->text("Text"), QStringLiteral("ABC2024000000042"));
    // The amount has 19 significant digits, more than a double can hold, so it survives only as
    // text.
    EXPECT_EQ(invoice->object("LegalMonetaryTotal")->object("PayableAmount")->text("Text"), QStringLiteral("1234567890.123456789"));
    // KeyInfo is kept as raw inner XML, with the prefix the sender used, and not as an object.
    EXPECT_EQ(invoice->items("UBLExtensions").at(0).object()->object("ExtensionContent")->object("Signature")->text("KeyInfo"),
              QStringLiteral("<ds:X509Data><ds:X509Certificate>MIIBszCC</ds:X509Certificate></ds:X509Data>"));
    EXPECT_TRUE(create("UyumInv")->text("OzgunXML").isEmpty());

    // 3. Validation of an invoice object.
    const SoapValue valid = rio.invoke("ValidateInvoice", soapArgs(sampleInvoice(1, "InvoiceType")));
    EXPECT_EQ(describe(valid), QStringLiteral("FlagResponse{IsSucceded=true, Value=true}"));

    // 4. A fault answered with HTTP 500 is the caller's fault exception.
    try {
        rio.invoke("GetOutboxInvoicePdf", soapArgs("yok"));
        ADD_FAILURE() << "a fault was taken for an answer";
    } catch (const ERemotableException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fatura bulunamadı"));
        // The reply gives only a fault code and a text, so there is no typed fault object to
        // expect.
        EXPECT_EQ(e.fault(), nullptr);
    }
    // One request for each of the four invokes, so none was repeated, not even the one answered
    // with 500.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST(UyumSoftEndToEnd, RawXmlThatIsNotWellFormedIsRefusedAndNothingIsSent)
{
    LocalSoapServer server;
    // If a request did get through, this answer would raise a remote exception instead of the
    // SoapConversionError expected below.
    server.setHandler([](const LocalSoapServer::Request &) { return soapFault("unexpected"); });
    THTTPRIO rio(integration());
    rio.setURL(server.url());
    rio.setTimeout(5000);
    auto invoice = sampleInvoice(1);
    // X509Certificate is opened and not closed, so the end tag of X509Data does not match. KeyInfo
    // goes into the request as markup, and such text would spoil the whole envelope.
    invoice->items("UBLExtensions").at(0).object()->object("ExtensionContent")->object("Signature")->setText(
        "KeyInfo", "<X509Data><X509Certificate>MIIB</X509Data>");
    try {
        rio.invoke("SendInvoice", soapArgs(invoices(std::move(invoice))));
        ADD_FAILURE() << "malformed key information was sent";
    } catch (const SoapConversionError &e) {
        // Only the start is compared; what follows the colon is the detail of the particular
        // error.
        EXPECT_TRUE(e.message().startsWith(QLatin1String("KeyInfo holds XML that is not well-formed: "))) << e.message().toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}
