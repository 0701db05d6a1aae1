/*
 * Checks how a document-style port that wraps its parameters in an operation element turns objects
 * into request XML and reply XML back into values. The main table fills an Item, writes it as an
 * Echo request and compares the bytes, then rewrites those bytes into a reply and reads them,
 * which holds writer and reader to one form. Further tests cover parameter and result shapes, nil
 * members, conversion errors and the collecting of secret values. Types and operations come from
 * the shared fixture client, so changing its Item or DocPort declarations changes the XML expected
 * here.
 */
#include "FixtureClient.h"
#include "SoapTestHelpers.h"

#include "soap/SoapErrors.h"
#include "soap/SoapObject.h"
#include "soap/SoapWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;

namespace {

const PortInfo &docPort()
{
    return fixture::client().port("DocPort");
}

// Builds the expected Echo body around one item. The three-string form of arg fills all places in
// a single pass, so a percent sign inside the content is not taken for a placeholder. The
// namespaces come before the item's own attributes, and the note is fixed to "n", which the caller
// must pass as second argument.
QString echoBody(const QString &itemAttributes, const QString &itemContent, const QString &extraNs = {})
{
    return QStringLiteral("<NS1:Echo xmlns:NS1=\"urn:fixture:doc\"><NS1:item xmlns:NS2=\"urn:fixture:a\"%1%2>%3</NS1:item>"
                          "<NS1:note>n</NS1:note></NS1:Echo>")
        .arg(extraNs, itemAttributes, itemContent);
}

// The reply a service would give to Echo: the request's item element as EchoResult.
QByteArray echoReplyFrom(const QByteArray &request)
{
    QString text = QString::fromUtf8(request);
    // 15 is the length of the opening Body tag, so the cut starts right behind it. This relies on
    // a Body tag without attributes, as document style writes it. The NS prefixes are declared
    // inside the body and survive the move into another envelope.
    const qsizetype bodyStart = text.indexOf(QLatin1String("<SOAP-ENV:Body>")) + 15;
    const qsizetype bodyEnd = text.indexOf(QLatin1String("</SOAP-ENV:Body>"));
    QString body = text.mid(bodyStart, bodyEnd - bodyStart);
    // The trailing space limits the match to the operation's opening tag, so a name that merely
    // begins with Echo, such as EchoResult, is left alone.
    body.replace(QLatin1String("<NS1:Echo "), QLatin1String("<NS1:EchoResponse "));
    body.replace(QLatin1String("</NS1:Echo>"), QLatin1String("</NS1:EchoResponse>"));
    // The tag is matched without its end, so the attributes and namespace declarations of the item
    // carry over to the result element.
    body.replace(QLatin1String("<NS1:item"), QLatin1String("<NS1:EchoResult"));
    body.replace(QLatin1String("</NS1:item>"), QLatin1String("</NS1:EchoResult>"));
    // The reply holds the result alone, so the echoed second parameter has to go. The text must
    // match the note that echoBody and the test use.
    body.remove(QLatin1String("<NS1:note>n</NS1:note>"));
    return replyEnvelope(body);
}

}  // namespace

// Members are expected in the order the class declares them, not the order they were set: note is
// set after count in one row, yet appears between name and count. A new optional member in the
// fixture leaves these rows alone as long as it stays unset, while a new required one would show
// up in each of them.
TEST(DocumentWrapped, EchoRequestsAreWrittenExactlyAndReadBackUnchanged)
{
    struct Row {
        // Tells what has gone wrong when the row fails; it is printed as the trace, not compared
        // with anything.
        const char *fault;
        // Runs after name and count have been given their defaults, so a row can add members or
        // clear those two.
        std::function<void(SoapObject &)> fill;
        QString expectedBody;
        QString readBack;  // empty: the description of what was written
    };
    const Row rows[] = {
        {"required members skipped while unset", [](SoapObject &o) {
             // Both members are required, so they are written even when unset: name as empty text
             // and count as 0. Reading gives them those values, which the object never held, hence
             // the separate read-back text of this row.
             o.clear("name");
             o.clear("count");
         },
         echoBody({}, "<NS2:name></NS2:name><NS2:count>0</NS2:count>"), "Item{name=\"\", count=0}"},
        {"optional member set to an empty string dropped", [](SoapObject &o) { o.setText("note", ""); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:note></NS2:note><NS2:count>1</NS2:count>"), {}},
        {"text not escaped or non-ASCII mangled", [](SoapObject &o) { o.setText("name", "Çay & <su> \"İ\""); },
         echoBody({}, "<NS2:name>Çay &amp; &lt;su&gt; \"İ\"</NS2:name><NS2:count>1</NS2:count>"), {}},
        {"keyword member written under its identifier", [](SoapObject &o) { o.setText("Type_", "T"); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:Type>T</NS2:Type>"), {}},
        {"enumeration written by identifier instead of its external name",
         [](SoapObject &o) { o.setText("currency", "KEBIR_DEFTERI"); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:currency>KEBIR DEFTERI</NS2:currency>"), {}},
        {"boolean and numbers in locale form",
         [](SoapObject &o) {
             // Being optional leaves out a member that is unset, not one whose value is false, so
             // the flag must still appear. The integer below it needs more than 32 bits.
             o.setBoolean("flag", false);
             o.setNumber("total", 1234.5);
             o.setInteger("big", 1234567890123LL);
         },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:flag>false</NS2:flag>"
                      "<NS2:total>1234.5</NS2:total><NS2:big>1234567890123</NS2:big>"),
         {}},
        {"bytes not base64 encoded", [](SoapObject &o) { o.setBytes("data", QByteArray("\x00\xff hi", 5)); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:data>AP8gaGk=</NS2:data>"), {}},
        {"text content or attributes misplaced",
         [](SoapObject &o) {
             SoapObject &price = o.create("price");
             // The member called Text is declared as the element's content and currencyID as an
             // attribute, so neither becomes a child element. The identifier _301 goes out under
             // its external name, 301.
             price.setText("Text", "12.50");
             price.setText("currencyID", "_301");
             o.setText("id", "7");
         },
         echoBody(" id=\"7\"", "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:price currencyID=\"301\">12.50</NS2:price>"), {}},
        {"unqualified element qualified, or qualified attribute without its namespace",
         [](SoapObject &o) {
             // The file member is declared unqualified and gets no prefix, while its contentType
             // attribute is qualified and needs the MIME namespace, declared on the item as NS3.
             // The three bytes of "abc" become YWJj.
             SoapObject &file = o.create("file");
             file.setBytes("Text", "abc");
             file.setText("contentType", "text/plain");
         },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><file NS3:contentType=\"text/plain\">YWJj</file>",
                  " xmlns:NS3=\"http://www.w3.org/2005/05/xmlmime\""),
         {}},
        {"wrapped array items not named by the registered item name",
         [](SoapObject &o) {
             // The item name "tag" comes from the member's registration; the array type itself
             // names no such element.
             o.append("tags", SoapValue("a"));
             o.append("tags", SoapValue("b"));
         },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:tags><NS2:tag>a</NS2:tag><NS2:tag>b</NS2:tag></NS2:tags>"), {}},
        {"empty but set array left out", [](SoapObject &o) { o.set("tags", SoapValue::array()); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:tags/>"), {}},
        {"repeated element given a wrapper",
         [](SoapObject &o) {
             // An unbounded member repeats its own element for each entry, so two entries give two
             // lines elements side by side. The first entry has no text element because that
             // member is optional and unset.
             o.appendObject("lines").setInteger("no", 1);
             SoapObject &second = o.appendObject("lines");
             second.setInteger("no", 2);
             second.setText("text", "two");
         },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:lines><NS2:no>1</NS2:no></NS2:lines>"
                      "<NS2:lines><NS2:no>2</NS2:no><NS2:text>two</NS2:text></NS2:lines>"),
         {}},
        {"inherited member written in the derived type's namespace; subtype without xsi:type",
         [](SoapObject &o) {
             // The member is declared as Base but holds a Derived. The inherited code keeps the
             // namespace of Base, extra takes that of Derived, and xsi:type lets the reader build
             // a Derived again instead of a plain Base.
             SoapObject &child = o.create("child", "Derived");
             child.setText("code", "c");
             child.setText("extra", "x");
         },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:child xsi:type=\"NS3:Derived\"><NS2:code>c</NS2:code>"
                      "<NS3:extra>x</NS3:extra></NS2:child>",
                  " xmlns:NS3=\"urn:fixture:b\""),
         {}},
        {"reference member written in the containing type's namespace",
         [](SoapObject &o) { o.create("stamp").setText("at", "2019-03-05T07:08:09Z"); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS3:stamp><NS3:at>2019-03-05T07:08:09Z</NS3:at></NS3:stamp>",
                  " xmlns:NS3=\"urn:fixture:b\""),
         {}},
        {"nillable member set to nil left out", [](SoapObject &o) { o.setNil("child"); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:child xsi:nil=\"true\"/>"),
         "Item{name=\"x\", count=1}"},
        {"raw XML escaped instead of written unchanged",
         [](SoapObject &o) { o.setText("raw", "<Invoice xmlns=\"urn:x\"><ID>1</ID></Invoice>"); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:raw><Invoice xmlns=\"urn:x\"><ID>1</ID></Invoice></NS2:raw>"), {}},
        {"variant written without the type of its value", [](SoapObject &o) { o.set("any", SoapValue::variant(42)); },
         echoBody({}, "<NS2:name>x</NS2:name><NS2:count>1</NS2:count><NS2:any xsi:type=\"xsd:int\">42</NS2:any>"), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        auto item = fixture::client().create("Item");
        item->setText("name", "x");
        item->setInteger("count", 1);
        row.fill(*item);
        // Must be taken before the item is moved into the arguments, since the item can't be used
        // after that.
        const QString written = describe(*item);
        std::vector<SoapValue> args;
        args.emplace_back(std::move(item));
        args.emplace_back("n");
        const QByteArray request = writeRequest(docPort(), "Echo", args);
        EXPECT_EQ(request, requestEnvelope(row.expectedBody));
        const SoapValue result = readReply(docPort(), "Echo", echoReplyFrom(request));
        // A result without an object ends the whole test here, so the remaining rows are not run.
        ASSERT_NE(result.object(), nullptr);
        // Rows without their own read-back text demand that nothing is lost on the way. The nil
        // child is one of the exceptions: it is written as nil but does not appear in the
        // description of what was read.
        EXPECT_EQ(describe(result), row.readBack.isEmpty() ? written : row.readBack);
    }
}

// Covers four parameter shapes: a namespace override with a derived value, a wrapped array, an
// array without a wrapper, and a holder class.
TEST(DocumentWrapped, ParametersFollowTheirInfos)
{
    // Send declares its parameter as Base, so passing a Derived forces an xsi:type. The optional
    // extra member stays unset and is left out.
    auto doc = fixture::client().create("Derived");
    doc->setText("code", "1");
    std::vector<SoapValue> send;
    send.emplace_back(std::move(doc));
    // The parameter's element takes the namespace of its info; the inherited member keeps its own.
    EXPECT_EQ(writeRequest(docPort(), "Send", send),
              requestEnvelope("<NS1:Send xmlns:NS1=\"urn:fixture:doc\" xmlns:NS2=\"urn:fixture:b\"><NS2:doc"
                              " xmlns:NS3=\"urn:fixture:a\" xsi:type=\"NS2:Derived\"><NS3:code>1</NS3:code></NS2:doc></NS1:Send>"));

    // The list element belongs to the operation's namespace, but its items take the namespace of
    // the array type and the name "s" from the parameter's registration.
    std::vector<SoapValue> tags;
    tags.push_back(SoapValue::array());
    tags[0].items().emplace_back("x");
    tags[0].items().emplace_back("y");
    EXPECT_EQ(writeRequest(docPort(), "Tags", tags),
              requestEnvelope("<NS1:Tags xmlns:NS1=\"urn:fixture:doc\"><NS1:list xmlns:NS2=\"urn:fixture:a\">"
                              "<NS2:s>x</NS2:s><NS2:s>y</NS2:s></NS1:list></NS1:Tags>"));

    // An unbounded array parameter has no element around its entries: each one becomes a lines
    // element directly under the operation and declares its namespace anew. The first Line is left
    // untouched, so its required number is written as 0; the second shows 5.
    std::vector<SoapValue> bare;
    bare.push_back(SoapValue::array());
    bare[0].items().emplace_back(fixture::client().create("Line"));
    bare[0].items().emplace_back(fixture::client().create("Line"));
    bare[0].items()[1].object()->setInteger("no", 5);
    EXPECT_EQ(writeRequest(docPort(), "Bare", bare),
              requestEnvelope("<NS1:Bare xmlns:NS1=\"urn:fixture:doc\"><NS1:lines xmlns:NS2=\"urn:fixture:a\"><NS2:no>0</NS2:no></NS1:lines>"
                              "<NS1:lines xmlns:NS2=\"urn:fixture:a\"><NS2:no>5</NS2:no></NS1:lines></NS1:Bare>"));

    auto pair = fixture::client().create("Pair");
    // Only left is set. The right member is required, so it still appears as an empty element.
    pair->setText("left", "L");
    std::vector<SoapValue> split;
    split.emplace_back(std::move(pair));
    // A holder class has no element of its own: its members go into the operation element.
    EXPECT_EQ(writeRequest(docPort(), "Split", split),
              requestEnvelope("<NS1:Split xmlns:NS1=\"urn:fixture:doc\" xmlns:NS2=\"urn:fixture:a\">"
                              "<NS2:left>L</NS2:left><NS2:right></NS2:right></NS1:Split>"));
}

// The replies use one default namespace throughout, so members such as no and left arrive outside
// the namespace their class is registered in and must still be matched by name.
TEST(DocumentWrapped, ResultsAreReadByTheirShape)
{
    // The second child is called string rather than the registered item name "s", and it still
    // counts as an item.
    const SoapValue tags = readReply(docPort(), "Tags",
                                     replyEnvelope("<TagsResponse xmlns=\"urn:fixture:doc\"><TagsResult>"
                                                   "<s>a</s><string>b</string></TagsResult></TagsResponse>"));
    EXPECT_EQ(describe(tags), QStringLiteral("[\"a\", \"b\"]")) << "every child of a wrapped array is an item";

    const SoapValue lines = readReply(docPort(), "Bare",
                                      replyEnvelope("<BareResponse xmlns=\"urn:fixture:doc\"><lines><no>1</no></lines>"
                                                    "<lines><no>2</no></lines></BareResponse>"));
    EXPECT_EQ(describe(lines), QStringLiteral("[Line{no=1}, Line{no=2}]")) << "an inline result is every child";

    const SoapValue pair = readReply(docPort(), "Split",
                                     replyEnvelope("<SplitResponse xmlns=\"urn:fixture:doc\"><left>L</left><right>R</right></SplitResponse>"));
    EXPECT_EQ(describe(pair), QStringLiteral("Pair{left=\"L\", right=\"R\"}")) << "a holder result is read from the response";

    // Other is registered, but it does not derive from Item, so its xsi:type can't replace the
    // declared class. The absent count does not appear in the description: reading does not fill
    // in required members as writing does.
    const SoapValue foreign = readReply(docPort(), "Echo",
                                       replyEnvelope("<EchoResponse xmlns=\"urn:fixture:doc\"><EchoResult xsi:type=\"b:Other\""
                                                     " xmlns:b=\"urn:fixture:b\"><name>n</name></EchoResult></EchoResponse>"));
    EXPECT_EQ(describe(foreign), QStringLiteral("Item{name=\"n\"}")) << "a result named as no subtype is read as declared";

    // An absent result element gives an unset value, not an empty Item. The same holds below for
    // an operation that declares no result at all.
    const SoapValue missing = readReply(docPort(), "Echo", replyEnvelope("<EchoResponse xmlns=\"urn:fixture:doc\"/>"));
    EXPECT_TRUE(missing.isUnset());
    const SoapValue nothing = readReply(docPort(), "Nothing", replyEnvelope("<NothingResponse xmlns=\"urn:fixture:doc\"/>"));
    EXPECT_TRUE(nothing.isUnset());
}

TEST(DocumentWrapped, EmptyNodesOptionLeavesUnassignedObjectsOut)
{
    auto item = fixture::client().create("Item");
    item->setNil("child");
    // This member is not declared nillable, yet an explicit nil is written for it just as for
    // child.
    item->setNil("when");
    std::vector<SoapValue> args;
    args.emplace_back(std::move(item));
    const QByteArray withNil = writeRequest(docPort(), "Echo", args);
    EXPECT_TRUE(withNil.contains("<NS2:child xsi:nil=\"true\"/><NS2:when xsi:nil=\"true\"/>"));
    // The same arguments are written a second time, so only the option can account for the
    // difference between the two requests.
    const QByteArray without = writeRequest(docPort(), "Echo", args, {}, soDontSendEmptyNodes);
    // The search covers the whole request, so it also rules out an empty child element without the
    // nil attribute.
    EXPECT_FALSE(without.contains("child"));
    EXPECT_FALSE(without.contains("when"));
}

TEST(DocumentWrapped, UnresolvableTypesAndBadValuesAreReported)
{
    struct Row {
        const char *fault;
        QString operation;
        // A function rather than a ready list, so each row builds its arguments inside the try
        // block. An error raised while a member is being set is therefore caught and compared in
        // the same way as one raised while writing.
        std::function<std::vector<SoapValue>()> args;
        QString message;
    };
    const Row rows[] = {
        {"unknown parameter type written silently", "Broken", [] { return std::vector<SoapValue>(1); },
         "Remotable Type Missing not registered"},
        {"unknown enumeration value written as is",
         "Echo",
         [] {
             auto item = fixture::client().create("Item");
             // The enumeration has the identifiers TRY_, _301, KEBIR_DEFTERI and USD; EUR is
             // neither one of them nor an external name.
             item->setText("currency", "EUR");
             std::vector<SoapValue> v;
             v.emplace_back(std::move(item));
             return v;
         },
         "'EUR' is not a value of the enumeration Currency"},
        {"non-numeric text written as an integer",
         "Echo",
         [] {
             auto item = fixture::client().create("Item");
             item->setText("count", "many");
             std::vector<SoapValue> v;
             v.emplace_back(std::move(item));
             return v;
         },
         "'many' is not a valid integer value"},
    };
    for (const Row &row : rows) {
        try {
            writeRequest(docPort(), row.operation, row.args());
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << row.fault;
        } catch (const SoapConversionError &e) {
            EXPECT_EQ(e.message(), row.message) << row.fault;
        }
    }
}

TEST(DocumentWrapped, SecretsAreCollectedForMasking)
{
    auto item = fixture::client().create("Item");
    item->setText("password", "p&ss");
    std::vector<SoapValue> args;
    args.emplace_back(std::move(item));
    // The writer is used directly because the secrets stay with it; the helper used by the other
    // tests returns just the request bytes. They can be read only after the request has been
    // written.
    SoapWriter writer(fixture::client(), docPort());
    writer.writeRequest(*docPort().operation("Echo"), args, {});
    // The collected text is the plain value, not its escaped form p&amp;ss.
    EXPECT_EQ(writer.secrets(), QStringList{"p&ss"});
}
