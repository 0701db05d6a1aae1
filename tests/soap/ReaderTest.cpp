/*
 * Checks how replies become values, errors and faults, using the DocPort of the fixture client.
 * Most tests put a fragment of XML into an envelope, read it as the answer of an operation, and
 * compare the text that describe gives for the result, or the message of the exception raised. The
 * rest watch the lifetime of the objects read and the limits on nesting, for parsed documents as
 * well as for trees built in memory.
 */
#include "FixtureClient.h"
#include "SoapTestHelpers.h"

#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"
#include "soap/SoapReader.h"
#include "soap/XmlTree.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {

const PortInfo &docPort()
{
    return fixture::client().port("DocPort");
}

// Puts the content inside EchoResult under a default namespace, so its unprefixed elements belong
// to urn:fixture:doc. Both placeholders are filled by one arg call, so a percent sign and digit
// inside the content would not be taken for a placeholder.
SoapValue readEcho(const QString &resultContent, const QString &resultAttributes = {})
{
    return readReply(docPort(), "Echo",
                     replyEnvelope(QStringLiteral("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult%1>%2</EchoResult>"
                                                  "</EchoResponse>")
                                       .arg(resultAttributes, resultContent)));
}

}  // namespace

TEST(Reader, PresenceNilAndSubtypesAreReadAsDeclared)
{
    struct Row {
        // Describes the defect that a failing row reveals, not the expected behaviour; it is
        // printed with the failure.
        const char *fault;
        QString content;
        QString expected;
    };
    // A member that is absent or nil is left out of the description, so a row of nil elements
    // gives Item{}. Two currency elements for a single member keep the first, 301, read as _301,
    // while separate lines elements are gathered into one list even with name between them. Inside
    // the wrapper tags every child is an item whatever its name, so tag and other give a and b. An
    // xsi:type is followed only to a registered subtype; otherwise the declared type Base is read.
    const Row rows[] = {
        {"missing optional members marked present", "<name>a</name>", "Item{name=\"a\"}"},
        {"nil element read as a value", "<name xsi:nil=\"true\"/><child xsi:nil=\"TRUE\"/><when xsi:nil=\"true\"/>",
         "Item{}"},
        {"element with nil false read as nil", "<note xsi:nil=\"false\">x</note>", "Item{note=\"x\"}"},
        {"registered subtype named by the service ignored",
         "<child xsi:type=\"b:Derived\" xmlns:b=\"urn:fixture:b\"><code>1</code><extra>2</extra></child>",
         "Item{child=Derived{code=\"1\", extra=\"2\"}}"},
        {"named type that is no subtype of the declared type taken",
         "<child xsi:type=\"b:Other\" xmlns:b=\"urn:fixture:b\"><code>1</code></child>", "Item{child=Base{code=\"1\"}}"},
        {"unknown named type not read as the declared type",
         "<child xsi:type=\"q:Nope\" xmlns:q=\"urn:nowhere\"><code>1</code></child>", "Item{child=Base{code=\"1\"}}"},
        {"external names not used when reading", "<Type>T</Type><currency>301</currency><currency>KEBIR DEFTERI</currency>",
         "Item{Type_=\"T\", currency=\"_301\"}"},
        {"attributes, text content and unqualified members not read",
         "<price currencyID=\"TRY\">1.5</price><file xmime:contentType=\"a/b\" xmlns:xmime=\"http://www.w3.org/2005/05/xmlmime\">"
         "YWJj</file>",
         "Item{price=Money{Text=\"1.5\", currencyID=\"TRY_\"}, file=base64Binary{Text=b64:YWJj, contentType=\"a/b\"}}"},
        {"wrapped items filtered by name, repeated items not gathered",
         "<tags><tag>a</tag><other>b</other></tags><lines><no>1</no></lines><name>n</name><lines><no>2</no></lines>",
         "Item{name=\"n\", tags=[\"a\", \"b\"], lines=[Line{no=1}, Line{no=2}]}"},
        {"xsi:type taken for an attribute member of the same name",
         "<lines xsi:type=\"a:Line\" xmlns:a=\"urn:fixture:a\"><no>1</no></lines>"
         "<lines xsi:type=\"a:Line\" xmlns:a=\"urn:fixture:a\" type=\"own\"><no>2</no></lines>",
         "Item{lines=[Line{no=1}, Line{no=2, type=\"own\"}]}"},
        {"raw XML not kept unchanged", "<raw><x:a xmlns:x=\"urn:x\">1 &amp; 2</x:a></raw>",
         "Item{raw=\"<x:a xmlns:x=\"urn:x\">1 &amp; 2</x:a>\"}"},
        {"scalars misconverted", "<flag>1</flag><total>-2.5E3</total><big>-9000000000</big><data>AP8=</data>",
         "Item{flag=true, data=b64:AP8=, total=-2500, big=-9000000000}"},
    };
    for (const Row &row : rows) {
        const SoapValue result = readEcho(row.content);
        // Ends the whole test at the first row without an object, whereas a wrong description lets
        // the later rows run.
        ASSERT_NE(result.object(), nullptr) << row.fault;
        EXPECT_EQ(describe(result), row.expected) << row.fault;
    }
}

TEST(Reader, MalformedValuesAreReportedNotGuessed)
{
    struct Row {
        const char *fault;
        QString content;
        QString message;
    };
    // Each message quotes the text as received and names the innermost element or attribute, so
    // 12.50 inside lines is reported for no. It is refused rather than cut to 12. The boolean TRUE
    // is refused here, although xsi:nil accepts that spelling.
    const Row rows[] = {
        {"text read as an integer", "<count>12a</count>", "'12a' is not a valid integer value in count"},
        {"unknown enumeration value accepted", "<currency>EUR</currency>", "'EUR' is not a valid Currency value in currency"},
        {"odd boolean read as false", "<flag>yes</flag>", "'yes' is not a valid boolean value in flag"},
        {"boolean outside xs:boolean's letter case read as true", "<flag>TRUE</flag>",
         "'TRUE' is not a valid boolean value in flag"},
        {"fraction read as a whole number", "<lines><no>12.50</no></lines>", "'12.50' is not a valid integer value in no"},
        {"attribute value outside its enumeration accepted", "<price currencyID=\"GBP\">1</price>",
         "'GBP' is not a valid Currency value in currencyID"},
    };
    for (const Row &row : rows) {
        try {
            readEcho(row.content);
            // Reached only when reading did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << row.fault;
        } catch (const SoapConversionError &e) {
            EXPECT_EQ(e.message(), row.message) << row.fault;
        }
    }
    // The page is well-formed XML, so it is the absent Body that is reported, and as a transport
    // error rather than a conversion error.
    try {
        readReply(docPort(), "Echo", "<html>Bad gateway</html>");
        ADD_FAILURE() << "a reply that is no envelope was accepted";
    } catch (const SoapTransportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The reply is not a SOAP message: no SOAP Body element"));
    }
}

TEST(Reader, ReadHookSeesTheElementText)
{
    const SoapValue result = readReply(docPort(), "Check",
                                       replyEnvelope("<CheckResponse xmlns=\"urn:fixture:doc\"><CheckResult>"
                                                     "<flag>false</flag><x>yes</x></CheckResult></CheckResponse>"));
    ASSERT_NE(result.object(), nullptr);
    // The reply says false, so true can't come from plain reading of the flag; it shows that the
    // hook had its say.
    EXPECT_TRUE(result.object()->boolean("flag"));
    // The text includes the element's own tags but not the namespace it inherits from
    // CheckResponse.
    EXPECT_EQ(result.object()->text("source"), QStringLiteral("<CheckResult><flag>false</flag><x>yes</x></CheckResult>"));
}

TEST(Reader, FreeingAReplyFreesEveryNestedObjectOnce)
{
    // Counts are compared with this starting value, so objects that are already alive elsewhere
    // don't matter.
    const int before = SoapObject::liveCount();
    {
        const SoapValue result = readEcho("<child><code>1</code></child><price>1</price>"
                                          "<lines><no>1</no></lines><lines><no>2</no></lines><stamp><at>x</at></stamp>");
        // Six objects: the Item itself, child, price, two lines and stamp. The clone must add six
        // more, which shows that nested objects are copied and not shared.
        EXPECT_EQ(SoapObject::liveCount(), before + 6);
        const SoapValue copy = result.clone();
        EXPECT_EQ(SoapObject::liveCount(), before + 12);
    }
    // Both values went out of scope at the brace above, so a higher count here means that a nested
    // object was left behind.
    EXPECT_EQ(SoapObject::liveCount(), before);
}

TEST(Faults, RegisteredFaultTypeIsRaisedWithItsFieldsOthersAsPlainFaults)
{
    struct Row {
        const char *fault;
        QString detail;
        QString type;
        QString fields;
    };
    // A registered fault type is found by the name and namespace of the detail's child, or by its
    // xsi:type when the child is called something else, as err is. In the other rows the type name
    // falls back to ERemotableException and no fields are expected.
    const Row rows[] = {
        {"fault type named by the detail's child not found",
         "<ServiceFault xmlns=\"urn:fixture:a\"><errorCode>42</errorCode><errorText>Geçersiz</errorText></ServiceFault>",
         "ServiceFault", "ServiceFault{errorCode=42, errorText=\"Geçersiz\"}"},
        {"fault type named by the child's xsi:type not found",
         "<err xsi:type=\"f:ServiceFault\" xmlns:f=\"urn:fixture:a\"><errorCode>7</errorCode></err>", "ServiceFault",
         "ServiceFault{errorCode=7}"},
        {"fault type in another namespace matched by name alone",
         "<ServiceFault xmlns=\"urn:fixture:b\"><errorCode>1</errorCode></ServiceFault>", "ERemotableException", {}},
        {"registered type that is no fault type raised as a fault",
         "<PlainDetail xmlns=\"urn:fixture:a\"><x>1</x></PlainDetail>", "ERemotableException", {}},
        {"fault without detail not raised", {}, "ERemotableException", {}},
    };
    for (const Row &row : rows) {
        try {
            readReply(docPort(), "Echo", faultEnvelope("soap:Server", "İşlem başarısız", row.detail));
            ADD_FAILURE() << row.fault;
        } catch (const ERemotableException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("İşlem başarısız")) << row.fault;
            EXPECT_EQ(e.faultCode(), QStringLiteral("soap:Server")) << row.fault;
            EXPECT_EQ(e.faultTypeName(), row.type) << row.fault;
            // A plain fault has no object to describe; the empty string then matches the row's
            // empty fields.
            EXPECT_EQ(e.fault() ? describe(*e.fault()) : QString(), row.fields) << row.fault;
        }
    }
}

TEST(Reader, DeepDocumentsAreRefusedAndDeepTreesNeverReachTheStack)
{
    // 300,000 nested elements (2 MB) in the detail of a fault, as an HTTP 500 reply brings it.
    QByteArray nested;
    // The elements are never closed, so the message expected below also shows that the depth limit
    // stops the parse before a mismatched end tag is met.
    for (int i = 0; i < 300000; ++i)
        nested += "<a>";
    const QByteArray reply = faultEnvelope("soap:Server", "derin", QString::fromLatin1(nested));
    // The check for a fault answers false for such a document instead of throwing; only reading it
    // raises the error.
    EXPECT_FALSE(SoapReader::isFault(reply)) << "a document that deep is no message";
    try {
        readReply(docPort(), "Echo", reply);
        ADD_FAILURE() << "read";
    } catch (const SoapTransportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("deeper than 512 levels"))) << e.message().toStdString();
    }

    QByteArray deepest;
    // Starts at 1 because the r element around the nest takes one level: with a limit of 512, 511
    // nested elements and r reach it exactly.
    for (int i = 1; i < kDeepestXmlElement; ++i)
        deepest += "<a>";
    deepest += "x";
    for (int i = 1; i < kDeepestXmlElement; ++i)
        deepest += "</a>";
    EXPECT_EQ(readXmlDocument("<r>" + deepest + "</r>")->textContent(), QStringLiteral("x")) << "the deepest allowed";

    // A tree that deep built in memory is read and freed without recursion.
    auto root = XmlNode::element({}, QStringLiteral("r"));
    // Only walks down the tree, which root owns. Each step moves to the child just added, making
    // one chain 300,000 deep, and the pointer dangles once root is reset.
    XmlNode *at = root.get();
    for (int i = 0; i < 300000; ++i)
        at = &at->addElement({}, QStringLiteral("a"));
    at->addText(QStringLiteral("end"));
    EXPECT_EQ(root->textContent(), QStringLiteral("end"));
    // Frees the chain at this point in the test; a destructor that called itself for each child
    // could exhaust the stack here.
    root.reset();
}
