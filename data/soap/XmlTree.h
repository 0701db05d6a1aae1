#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace soap {

// A small XML tree for writing and reading SOAP messages. Writing keeps attribute order and
// picks namespace prefixes deterministically, so a message is the same bytes every time;
// reading keeps each element's source text for the types that want it.
struct XmlAttribute {
    QString ns;
    QString name;
    QString value;
    QString valueNs;  // when set, the value is a local name written as a qualified name in this namespace
};

class XmlNode {
public:
    enum class Kind { Element, Text, Raw };

    XmlNode() = default;
    // Frees the subtree level by level, so that its depth never reaches the stack.
    ~XmlNode();
    XmlNode(const XmlNode &) = delete;
    XmlNode &operator=(const XmlNode &) = delete;

    static std::unique_ptr<XmlNode> element(const QString &ns, const QString &name);

    Kind kind = Kind::Element;
    QString ns;
    QString name;
    QString text;  // Text: character data; Raw: an XML fragment written unchanged
    std::vector<XmlAttribute> attributes;
    std::vector<std::pair<QString, QString>> namespaceDecls;  // (prefix, uri) declared on this element
    std::vector<std::unique_ptr<XmlNode>> children;
    XmlNode *parent = nullptr;
    // The writer declares the namespaces of an element's children on the element itself,
    // once for all siblings; the envelope's own elements leave that to each child.
    bool declareChildNamespaces = true;

    // Set by the reader: the document's text (shared, not copied) and where the element's
    // start tag, content and end stand in it.
    QString document;
    qsizetype sourceStart = 0;
    qsizetype contentStart = 0;
    qsizetype contentEnd = 0;
    qsizetype sourceEnd = 0;

    bool isElement() const { return kind == Kind::Element; }
    // The element's source text, and the text between its tags (empty for a built element).
    QString sourceXml() const { return document.mid(sourceStart, sourceEnd - sourceStart); }
    QString innerXml() const { return document.mid(contentStart, contentEnd - contentStart); }

    // Building.
    XmlNode &addElement(const QString &ns, const QString &name);
    void addText(const QString &value);
    void addRaw(const QString &xml);
    void setAttribute(const QString &ns, const QString &name, const QString &value);
    void setQNameAttribute(const QString &ns, const QString &name, const QString &valueNs, const QString &localValue);
    void declareNamespace(const QString &prefix, const QString &uri);

    // Reading.
    std::vector<XmlNode *> elementChildren() const;
    XmlNode *firstElementChild() const;
    XmlNode *child(const QString &localName) const;
    XmlNode *child(const QString &ns, const QString &localName) const;
    std::vector<XmlNode *> childrenNamed(const QString &localName) const;
    std::vector<XmlNode *> childrenNamed(const QString &ns, const QString &localName) const;
    const XmlAttribute *attribute(const QString &localName) const;
    const XmlAttribute *attribute(const QString &ns, const QString &localName) const;
    QString textContent() const;
    // The namespace a prefix stands for at this element (empty prefix: the default namespace).
    QString namespaceForPrefix(const QString &prefix) const;
    // Resolves a qualified name written in an attribute value ("p:Name") to (namespace, local name).
    std::pair<QString, QString> resolveQName(const QString &qname) const;
};

// Serializes an element tree as a document with an XML declaration naming the encoding text.
// Namespaces without a declared prefix get the well-known prefixes of SOAP and XML Schema, or
// NS1, NS2, ... in order of first use.
QByteArray writeXmlDocument(const XmlNode &root, const QString &encodingText);

// Parses a document; throws XmlParseError on malformed input and on elements nested
// deeper than kDeepestXmlElement levels (real messages stay within a few dozen).
std::unique_ptr<XmlNode> readXmlDocument(const QByteArray &bytes);
inline constexpr int kDeepestXmlElement = 512;

class XmlParseError : public std::exception {
public:
    explicit XmlParseError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const char *what() const noexcept override { return utf8_.constData(); }
    const QString &message() const { return message_; }

private:
    QString message_;
    QByteArray utf8_;
};

// Why an XML fragment (element content) would not be well-formed where it is written, with
// the given (prefix, namespace) declarations in scope; empty when it would be.
QString xmlFragmentError(const QString &fragment, const std::vector<std::pair<QString, QString>> &prefixes = {});

QString escapeXmlText(const QString &text);
QString escapeXmlAttribute(const QString &text);

}  // namespace soap
