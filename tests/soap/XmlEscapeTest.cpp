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

    QXmlStreamReader reader(QStringLiteral("<x a=\"") + escapeXmlAttribute(value) + QStringLiteral("\">") +
                            escapeXmlText(value) + QStringLiteral("</x>"));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.attributes().value(QStringLiteral("a")).toString(), value)
        << "an attribute value must keep its quotes, tabs and line breaks";
    EXPECT_EQ(reader.readElementText(), value) << "a text must keep its markup characters and carriage returns";
}
