/*
 * Holds an XML tree, turns it into text and parses it back. Builder methods attach nodes and set
 * the parent link that namespaceForPrefix later climbs; names and QName values carry namespace
 * URIs, and DocumentWriter picks their prefixes as it walks the tree. readXmlDocument decodes the
 * bytes to one string, streams it through QXmlStreamReader and records where each element's tags
 * and content lie in that string. Destruction and textContent use explicit stacks, whereas writing
 * recurses once per element level.
 */
#include "soap/XmlTree.h"

#include "soap/SoapConstants.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace soap {

namespace {

constexpr char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

}  // namespace

// Descendants are moved onto a heap-allocated list before they die. Each node is destroyed with
// its children already taken out, so destructor calls do not nest with the depth of the tree; the
// default destructor would recurse once per level.
XmlNode::~XmlNode()
{
    std::vector<std::unique_ptr<XmlNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<XmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &c : node->children)
            pending.push_back(std::move(c));
        node->children.clear();
    }
}

std::unique_ptr<XmlNode> XmlNode::element(const QString &ns, const QString &name)
{
    auto node = std::make_unique<XmlNode>();
    node->ns = ns;
    node->name = name;
    return node;
}

XmlNode &XmlNode::addElement(const QString &elementNs, const QString &elementName)
{
    auto node = element(elementNs, elementName);
    node->parent = this;
    children.push_back(std::move(node));
    return *children.back();
}

void XmlNode::addText(const QString &value)
{
    auto node = std::make_unique<XmlNode>();
    node->kind = Kind::Text;
    node->text = value;
    node->parent = this;
    children.push_back(std::move(node));
}

// DocumentWriter copies this text out unescaped, so it has to be well-formed where it stands;
// xmlFragmentError can check that beforehand.
void XmlNode::addRaw(const QString &xml)
{
    auto node = std::make_unique<XmlNode>();
    node->kind = Kind::Raw;
    node->text = xml;
    node->parent = this;
    children.push_back(std::move(node));
}

// Namespace and local name together identify an attribute, so setting it twice replaces the value
// in place instead of adding a duplicate, which XML forbids.
void XmlNode::setAttribute(const QString &attrNs, const QString &attrName, const QString &value)
{
    for (auto &a : attributes) {
        if (a.ns == attrNs && a.name == attrName) {
            a.value = value;
            return;
        }
    }
    attributes.push_back({attrNs, attrName, value, {}});
}

// The value is kept as a local name plus its namespace, because the prefix is not known until the
// tree is written. The local value string in the schema namespace comes out as xsd:string when
// that namespace has the prefix xsd.
void XmlNode::setQNameAttribute(const QString &attrNs, const QString &attrName, const QString &valueNs,
                                const QString &localValue)
{
    setAttribute(attrNs, attrName, localValue);
    for (auto &a : attributes)
        if (a.ns == attrNs && a.name == attrName)
            a.valueNs = valueNs;
}

void XmlNode::declareNamespace(const QString &prefix, const QString &uri)
{
    for (auto &d : namespaceDecls) {
        if (d.first == prefix) {
            d.second = uri;
            return;
        }
    }
    namespaceDecls.emplace_back(prefix, uri);
}

std::vector<XmlNode *> XmlNode::elementChildren() const
{
    std::vector<XmlNode *> result;
    for (const auto &c : children)
        if (c->isElement())
            result.push_back(c.get());
    return result;
}

XmlNode *XmlNode::firstElementChild() const
{
    for (const auto &c : children)
        if (c->isElement())
            return c.get();
    return nullptr;
}

XmlNode *XmlNode::child(const QString &localName) const
{
    for (const auto &c : children)
        if (c->isElement() && c->name == localName)
            return c.get();
    return nullptr;
}

XmlNode *XmlNode::child(const QString &childNs, const QString &localName) const
{
    for (const auto &c : children)
        if (c->isElement() && c->name == localName && c->ns == childNs)
            return c.get();
    return nullptr;
}

std::vector<XmlNode *> XmlNode::childrenNamed(const QString &childNs, const QString &localName) const
{
    std::vector<XmlNode *> result;
    for (const auto &c : children)
        if (c->isElement() && c->name == localName && c->ns == childNs)
            result.push_back(c.get());
    return result;
}

std::vector<XmlNode *> XmlNode::childrenNamed(const QString &localName) const
{
    std::vector<XmlNode *> result;
    for (const auto &c : children)
        if (c->isElement() && c->name == localName)
            result.push_back(c.get());
    return result;
}

// Matches on the local name alone, so a prefixed attribute standing earlier is returned before an
// unprefixed one of the same name.
const XmlAttribute *XmlNode::attribute(const QString &localName) const
{
    for (const auto &a : attributes)
        if (a.name == localName)
            return &a;
    return nullptr;
}

const XmlAttribute *XmlNode::attribute(const QString &attrNs, const QString &localName) const
{
    for (const auto &a : attributes)
        if (a.ns == attrNs && a.name == localName)
            return &a;
    return nullptr;
}

// An element holding the text 1, a child with the text 2 and then the text 3 yields 123. Children
// are pushed last to first so that the first is popped next. Raw nodes contribute their markup
// verbatim.
QString XmlNode::textContent() const
{
    // Depth first in document order, with a stack of the children still to visit.
    QString result;
    std::vector<const XmlNode *> pending;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const XmlNode *node = pending.back();
        pending.pop_back();
        if (node->kind == Kind::Text || node->kind == Kind::Raw) {
            result += node->text;
            continue;
        }
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(it->get());
    }
    return result;
}

// The nearest declaration on the way up to the root wins, even one with an empty URI, which is how
// a default namespace is switched off. An empty prefix asks for the default namespace, and an
// undeclared prefix gives an empty result.
QString XmlNode::namespaceForPrefix(const QString &prefix) const
{
    for (const XmlNode *n = this; n; n = n->parent)
        for (const auto &d : n->namespaceDecls)
            if (d.first == prefix)
                return d.second;
    if (prefix == QLatin1String("xml"))
        return QLatin1String(kXmlNamespace);
    return {};
}

// With xsd declared, xsd:int becomes the pair of its URI and int. A name without a colon takes the
// default namespace, if one is in scope.
std::pair<QString, QString> XmlNode::resolveQName(const QString &qname) const
{
    const QString trimmed = qname.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {namespaceForPrefix(QString()), trimmed};
    return {namespaceForPrefix(trimmed.left(colon)), trimmed.mid(colon + 1)};
}

// Wraps the fragment in a root element that declares the given prefixes, so plain text or several
// top-level elements pass, while an undeclared prefix or an unbalanced tag gives the parser's
// message. An empty result means well-formed. A fragment that closes the wrapper itself fails too,
// since the real end tag is then left over.
QString xmlFragmentError(const QString &fragment, const std::vector<std::pair<QString, QString>> &prefixes)
{
    QString document = QStringLiteral("<fragment");
    for (const auto &[prefix, uri] : prefixes)
        document += QStringLiteral(" xmlns:%1=\"%2\"").arg(prefix, escapeXmlAttribute(uri));
    document += QLatin1Char('>') + fragment + QStringLiteral("</fragment>");
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

QString escapeXmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        // A parser turns a literal carriage return into a line feed, so it is written as a
        // character reference to survive the round trip.
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

QString escapeXmlAttribute(const QString &text)
{
    // As text, and the quote and the white space a parser would otherwise normalise (the
    // text's entities hold none of these characters).
    return escapeXmlText(text)
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('\t'), QLatin1String("&#9;"))
        .replace(QLatin1Char('\n'), QLatin1String("&#10;"));
}

namespace {

// Serialises one tree per object, since out_ accumulates. scope_ lists the namespace declarations
// of the open elements, outermost first; assigned_ remembers the prefix last given to a URI, and
// counter_ only grows, so a generated prefix is not generated again for a second URI.
class DocumentWriter {
public:
    QString write(const XmlNode &root)
    {
        writeElement(root);
        return out_;
    }

private:
    using Scope = std::vector<std::pair<QString, QString>>;  // (prefix, uri), innermost last

    // Searches innermost first. With an outer prefix p bound to one URI and an inner p to another,
    // a lookup of the outer URI skips p, because the inner binding hides it. A URI bound only as
    // the default namespace also yields an empty string, and qualify then creates a real prefix.
    QString prefixInScope(const QString &uri) const
    {
        for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
            if (it->second == uri && !prefixShadowed(it->first, it))
                return it->first;
        return {};
    }

    bool prefixShadowed(const QString &prefix, Scope::const_reverse_iterator at) const
    {
        for (auto it = scope_.rbegin(); it != at; ++it)
            if (it->first == prefix)
                return true;
        return false;
    }

    bool prefixUsedInScope(const QString &prefix) const
    {
        for (const auto &d : scope_)
            if (d.first == prefix)
                return true;
        return false;
    }

    // Tries the prefix this URI had before, then a conventional one, then counts up NS1, NS2 and
    // so on until no open element declares the prefix. An otherwise unknown URI used in two
    // separate branches can therefore get NS1 in both.
    QString newPrefix(const QString &uri)
    {
        static const QHash<QString, QString> wellKnown = {
            {SoapEnvelopeNs, QStringLiteral("SOAP-ENV")},
            {SoapEncodingNs, QStringLiteral("SOAP-ENC")},
            {XmlSchemaNs, QStringLiteral("xsd")},
            {XmlSchemaInstanceNs, QStringLiteral("xsi")},
        };
        QString prefix = assigned_.value(uri);
        if (prefix.isEmpty())
            prefix = wellKnown.value(uri);
        while (prefix.isEmpty() || prefixUsedInScope(prefix))
            prefix = QStringLiteral("NS%1").arg(++counter_);
        assigned_.insert(uri, prefix);
        return prefix;
    }

    // The prefix for a namespace at the current element, declaring it there when needed.
    QString qualify(const QString &uri, Scope &declared)
    {
        if (uri.isEmpty())
            return {};
        // The XML namespace has its prefix by definition and may not be declared.
        if (uri == QLatin1String(kXmlNamespace))
            return QStringLiteral("xml");
        QString prefix = prefixInScope(uri);
        if (!prefix.isEmpty())
            return prefix;
        prefix = newPrefix(uri);
        scope_.emplace_back(prefix, uri);
        declared.emplace_back(prefix, uri);
        return prefix;
    }

    // Namespaces an element's own name and attributes use.
    static void collectNamespaces(const XmlNode &node, QStringList &uris)
    {
        const auto add = [&uris](const QString &uri) {
            if (!uri.isEmpty() && !uris.contains(uri))
                uris << uri;
        };
        add(node.ns);
        for (const auto &a : node.attributes) {
            add(a.ns);
            add(a.valueNs);
        }
    }

    void writeElement(const XmlNode &node)
    {
        const size_t scopeMark = scope_.size();
        Scope declared;
        // The element's own declarations come first so that the lookups below reuse their prefixes
        // instead of inventing new ones.
        for (const auto &d : node.namespaceDecls) {
            scope_.push_back(d);
            declared.push_back(d);
        }
        // Declare what this element and its child elements need here, once for all siblings.
        QStringList needed;
        collectNamespaces(node, needed);
        // Three children in a namespace not yet in scope cost one declaration on the parent;
        // without the flag each child would declare it on its own tag.
        if (node.declareChildNamespaces)
            for (const auto &c : node.children)
                if (c->isElement())
                    collectNamespaces(*c, needed);
        for (const QString &uri : needed)
            qualify(uri, declared);
        const QString prefix = qualify(node.ns, declared);
        QStringList attrs;
        for (const auto &a : node.attributes) {
            const QString attrPrefix = qualify(a.ns, declared);
            const QString name = attrPrefix.isEmpty() ? a.name : attrPrefix + QLatin1Char(':') + a.name;
            QString value = a.value;
            if (!a.valueNs.isEmpty())
                value = qualify(a.valueNs, declared) + QLatin1Char(':') + value;
            attrs << name + QLatin1String("=\"") + escapeXmlAttribute(value) + QLatin1Char('"');
        }
        const QString tag = prefix.isEmpty() ? node.name : prefix + QLatin1Char(':') + node.name;
        // The start tag is put out only now, because the qualify calls above may still add to
        // declared.
        out_ += QLatin1Char('<') + tag;
        for (const auto &d : declared) {
            out_ += d.first.isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:") + d.first + QLatin1String("=\"");
            out_ += escapeXmlAttribute(d.second) + QLatin1Char('"');
        }
        for (const auto &a : attrs)
            out_ += QLatin1Char(' ') + a;
        if (node.children.empty()) {
            out_ += QLatin1String("/>");
        } else {
            out_ += QLatin1Char('>');
            for (const auto &c : node.children) {
                switch (c->kind) {
                case XmlNode::Kind::Element: writeElement(*c); break;
                case XmlNode::Kind::Text: out_ += escapeXmlText(c->text); break;
                case XmlNode::Kind::Raw: out_ += c->text; break;
                }
            }
            out_ += QLatin1String("</") + tag + QLatin1Char('>');
        }
        // Forgets this element's declarations, so that following siblings do not use prefixes that
        // are no longer bound.
        scope_.resize(scopeMark);
    }

    QString out_;
    Scope scope_;
    QHash<QString, QString> assigned_;
    int counter_ = 0;
};

// Reads the bytes as Latin-1, in which each byte maps to a character, so the declaration can be
// matched before the encoding is known. Only the first 200 bytes are searched, and an empty result
// means that no encoding was found.
QString encodingOf(const QByteArray &bytes)
{
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const auto match = decl.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1) : QString();
}

// A byte-order mark outranks the declaration. Without one, a declared encoding other than UTF-8 is
// used if QStringDecoder knows it; an unknown name or no declaration falls back to UTF-8.
QString decodeDocument(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16);
        return decoder.decode(bytes);
    }
    const QString encoding = encodingOf(bytes);
    if (!encoding.isEmpty() && encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

QByteArray writeXmlDocument(const XmlNode &root, const QString &encodingText)
{
    DocumentWriter writer;
    const QString body = writer.write(root);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"") + encodingText.toLatin1() + QByteArrayLiteral("\"?>")
        + body.toUtf8();
}

std::unique_ptr<XmlNode> readXmlDocument(const QByteArray &bytes)
{
    // The XML reader skips a byte-order mark without counting it in its offsets: the
    // source that the elements' texts are cut from must not hold one either.
    QString source = decodeDocument(bytes);
    while (source.startsWith(QChar(0xFEFF)))
        source.remove(0, 1);
    QXmlStreamReader reader(source);
    std::unique_ptr<XmlNode> root;
    XmlNode *current = nullptr;
    std::vector<std::pair<qsizetype, qsizetype>> starts;  // (start tag, content) offsets of open elements
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        const qsizetype offset = reader.characterOffset();
        switch (token) {
        case QXmlStreamReader::StartElement: {
            auto node = XmlNode::element(reader.namespaceUri().toString(), reader.name().toString());
            for (const auto &d : reader.namespaceDeclarations())
                node->namespaceDecls.emplace_back(d.prefix().toString(), d.namespaceUri().toString());
            for (const auto &a : reader.attributes())
                node->attributes.push_back({a.namespaceUri().toString(), a.name().toString(), a.value().toString(), {}});
            // The size of starts is the number of open ancestors: with a limit of N, N nested
            // elements pass and one more throws. This also bounds the recursion when a tree read
            // here is written again.
            if (starts.size() >= size_t(kDeepestXmlElement))
                throw XmlParseError(QStringLiteral("XML error at line %1: elements are nested deeper than %2 levels")
                                        .arg(reader.lineNumber())
                                        .arg(kDeepestXmlElement));
            // A literal left angle bracket cannot occur inside a tag, not even in an attribute
            // value, so the last one before the offset opens this tag.
            const qsizetype tagStart = source.lastIndexOf(QLatin1Char('<'), offset - 1);
            starts.emplace_back(tagStart, offset);
            if (!current) {
                root = std::move(node);
                current = root.get();
            } else {
                node->parent = current;
                current->children.push_back(std::move(node));
                current = current->children.back().get();
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const auto [tagStart, contentStart] = starts.back();
            starts.pop_back();
            // Take a parent whose start tag spans 0 to 3, an empty-element child tag at 3 to 7 and
            // the parent's end tag at 7 to 11. The child ends at offset 7 without an end tag:
            // searching backwards would find 3, before its content start, so contentEnd becomes 7.
            // The parent ends at 11, the search finds 7, and its content is 3 to 7.
            const bool selfClosed = QStringView(source).mid(tagStart, contentStart - tagStart).endsWith(QLatin1String("/>"));
            current->document = source;
            current->sourceStart = tagStart;
            current->contentStart = contentStart;
            current->contentEnd = selfClosed ? contentStart : source.lastIndexOf(QLatin1Char('<'), offset - 1);
            current->sourceEnd = offset;
            current = current->parent;
            break;
        }
        case QXmlStreamReader::Characters:
            // CDATA arrives here as plain text too, and white space between elements becomes text
            // nodes. Outside the root current is null and nothing is kept; comments and processing
            // instructions fall to the default case and are dropped.
            if (current)
                current->addText(reader.text().toString());
            break;
        default:
            break;
        }
    }
    // The loop also stops at an error, so the tree may be cut short; the exception frees it
    // instead of returning a partial document.
    if (reader.hasError())
        throw XmlParseError(QStringLiteral("XML error at line %1, column %2: %3")
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber())
                                .arg(reader.errorString()));
    if (!root)
        throw XmlParseError(QStringLiteral("XML error: the document has no root element"));
    return root;
}

}  // namespace soap
