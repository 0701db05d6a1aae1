/*
 * Checks the XML text layer from three sides: escaped strings are handed to Qt's own parser, a
 * parsed tree is written and parsed again, and elements are asked for the exact source text they
 * were read from. Each test compares whole strings, so a single lost or altered character fails
 * it.
 */
#include "soap/XmlTree.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace soap;

TEST(XmlEscape, TextAndAttributeValuesComeBackWhole)
{
    const QString value = QStringLiteral("a&b <c> \"d\" 'e'\tf\ng\rh &amp; ş");
    EXPECT_EQ(escapeXmlText(value), QStringLiteral("a&amp;b &lt;c&gt; \"d\" 'e'\tf\ng&#13;h &amp;amp; ş"));
    EXPECT_EQ(escapeXmlAttribute(value),
              QStringLiteral("a&amp;b &lt;c&gt; &quot;d&quot; 'e'&#9;f&#10;g&#13;h &amp;amp; ş"));

    // XML parsers turn a raw tab or line feed in an attribute into a space, and a raw carriage
    // return into a line feed, so the original value comes back only if these were written as
    // character references.
    QXmlStreamReader reader(QStringLiteral("<x a=\"") + escapeXmlAttribute(value) + QStringLiteral("\">") +
                            escapeXmlText(value) + QStringLiteral("</x>"));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.attributes().value(QStringLiteral("a")).toString(), value)
        << "an attribute value must keep its quotes, tabs and line breaks";
    EXPECT_EQ(reader.readElementText(), value) << "a text must keep its markup characters and carriage returns";
}

TEST(XmlEscape, TheXmlNamespaceIsWrittenWithItsOwnPrefix)
{
    // Read from a reply and written again, an xml:lang must not become a declared prefix:
    // binding any prefix to the XML namespace makes the document unreadable.
    const auto read = readXmlDocument("<r xml:lang=\"tr\"><a xml:space=\"preserve\"> x </a></r>");
    const QByteArray written = writeXmlDocument(*read, QStringLiteral("utf-8"));
    EXPECT_TRUE(written.contains("<r xml:lang=\"tr\">")) << written.constData();
    const auto again = readXmlDocument(written);
    // ASSERT stops the test here, before the next line dereferences a null pointer.
    ASSERT_NE(again->attribute(QStringLiteral("lang")), nullptr);
    EXPECT_EQ(again->attribute(QStringLiteral("lang"))->value, QStringLiteral("tr"));
    EXPECT_EQ(again->textContent(), QStringLiteral(" x "));
}

TEST(XmlEscape, AnElementsSourceIsCutAtItsTagsWhateverTheDocumentBeganWith)
{
    const QString text = QStringLiteral("<r><a k=\"v\">ş</a><b/></r>");
    // One text arrives as bare UTF-8, with a UTF-8 mark, and as UTF-16 with one and with two
    // marks. The doubled size is needed because size() counts 16-bit units, not bytes.
    for (const QByteArray &bytes :
         {text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
          QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
          QByteArray("\xFF\xFE\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)}) {
        const auto root = readXmlDocument(bytes);
        EXPECT_EQ(root->sourceXml(), text) << bytes.toHex().constData();
        EXPECT_EQ(root->child(QStringLiteral("a"))->sourceXml(), QStringLiteral("<a k=\"v\">ş</a>"));
        EXPECT_EQ(root->child(QStringLiteral("a"))->innerXml(), QStringLiteral("ş"));
        EXPECT_EQ(root->child(QStringLiteral("b"))->sourceXml(), QStringLiteral("<b/>"));
    }
}
