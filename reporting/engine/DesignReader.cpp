/*
 * Turns design text into a tree of report nodes in two passes. QXmlStreamReader first runs over
 * the whole text to reject malformed XML and nesting that is too deep; then Reader walks the same
 * text by index and cuts out the exact pieces, spacing and quotes included. One index, passed by
 * reference, travels through the walking methods, each leaving it just past what it consumed. The
 * methods for an element, its attributes and its content call one another, one round of recursion
 * per level. The raw pieces are stored beside the parsed values, so that saving can repeat
 * unchanged parts character for character.
 */
#include "engine/DesignXml.h"

#include "engine/Report.h"
#include "engine/ReportError.h"
#include "text/Karakter.h"

#include <QXmlStreamReader>

namespace report::design {
namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// An attribute's value as XML reads it: line ends and white space become blanks, entity
// and character references their characters.
QString decodeAttribute(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A CR LF pair gives one blank, not two: "a\r\nb" becomes "a b".
        if (c == QLatin1Char('\r')) {
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
        } else if (isSpace(c)) {
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('&')) {
            // The entity is what stands between '&' and ';': "&#x41;" gives "#x41", whose digits
            // "41" read in base 16 are 65, the letter A. The "#x" test must come before the "#"
            // test, which would match it too.
            const qsizetype semi = raw.indexOf(QLatin1Char(';'), i);
            const QString entity = semi < 0 ? QString() : raw.mid(i + 1, semi - i - 1);
            char32_t code = 0;
            bool ok = true;
            if (entity == QLatin1String("lt"))
                code = '<';
            else if (entity == QLatin1String("gt"))
                code = '>';
            else if (entity == QLatin1String("amp"))
                code = '&';
            else if (entity == QLatin1String("quot"))
                code = '"';
            else if (entity == QLatin1String("apos"))
                code = '\'';
            else if (entity.startsWith(QLatin1String("#x")))
                code = entity.mid(2).toUInt(&ok, 16);
            else if (entity.startsWith(QLatin1Char('#')))
                code = entity.mid(1).toUInt(&ok, 10);
            else
                ok = false;
            // A reference that is not recognised keeps its '&', and as i has not moved, the
            // characters after it are copied one by one: "&foo;" stays "&foo;".
            if (!ok || code == 0) {
                out += c;
                continue;
            }
            out += karakterMetni(code);
            i = semi;
        } else {
            out += c;
        }
    }
    return out;
}

struct StartTag {
    QString name;
    QList<StoredAttribute> attributes;
    // The white space between the last attribute and the closing ">" or "/>"; white space before
    // an attribute belongs to that attribute's lead.
    QString tail;
    bool selfClosing = false;
};

// Walks text that QXmlStreamReader has found well-formed, keeping every piece of it.
class Reader {
public:
    explicit Reader(const QString &text) : s(text) {}

    // Past the end this gives a null character, which equals none of the delimiters tested for, so
    // callers can look ahead without a bounds check.
    QChar at(qsizetype i) const { return i < s.size() ? s[i] : QChar(); }
    bool startsAt(qsizetype i, QLatin1String text) const { return QStringView(s).mid(i).startsWith(text); }

    qsizetype after(qsizetype i, QLatin1String terminator) const
    {
        // A missing terminator counts as the end of the text, so a walk always moves forward and
        // ends.
        const qsizetype at = s.indexOf(terminator, i);
        return at < 0 ? s.size() : at + terminator.size();
    }

    // Expects i on the '<' and leaves it just past the '>'. From <a b = "x" /> it takes the name
    // "a", one attribute with lead " ", name "b", equals " = ", a double quote and raw value "x",
    // then the tail " " and selfClosing.
    StartTag startTag(qsizetype &i) const
    {
        StartTag tag;
        const qsizetype nameStart = ++i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != QLatin1Char('>') && s[i] != QLatin1Char('/'))
            ++i;
        tag.name = s.mid(nameStart, i - nameStart);
        while (i < s.size()) {
            const qsizetype leadStart = i;
            while (isSpace(at(i)))
                ++i;
            const QString lead = s.mid(leadStart, i - leadStart);
            if (at(i) == QLatin1Char('/')) {
                tag.tail = lead;
                tag.selfClosing = true;
                // Steps over both '/' and '>'; the earlier well-formedness check guarantees that
                // they stand together.
                i += 2;
                break;
            }
            if (at(i) == QLatin1Char('>')) {
                tag.tail = lead;
                ++i;
                break;
            }
            StoredAttribute a;
            a.lead = lead;
            const qsizetype attrStart = i;
            while (i < s.size() && !isSpace(s[i]) && s[i] != QLatin1Char('='))
                ++i;
            a.name = s.mid(attrStart, i - attrStart);
            const qsizetype equalsStart = i;
            while (i < s.size() && s[i] != QLatin1Char('"') && s[i] != QLatin1Char('\''))
                ++i;
            a.equals = s.mid(equalsStart, i - equalsStart);
            a.quote = at(i);
            const qsizetype valueStart = ++i;
            // Only the quote that opened the value ends it, so the other quote, '>' and '/' may
            // stand inside.
            const qsizetype valueEnd = s.indexOf(a.quote, valueStart);
            i = valueEnd < 0 ? s.size() : valueEnd;
            a.rawValue = s.mid(valueStart, i - valueStart);
            ++i;
            tag.attributes << a;
        }
        return tag;
    }

    // Moves past a comment, CDATA section, processing instruction or declaration at i;
    // false when an element's start or end tag stands there.
    bool skipMarkup(qsizetype &i) const
    {
        // The longer openings are tested first because "<!" begins them too; taken as a
        // declaration, a comment would end at the first '>' inside it.
        if (startsAt(i, QLatin1String("<!--")))
            i = after(i, QLatin1String("-->"));
        else if (startsAt(i, QLatin1String("<![CDATA[")))
            i = after(i, QLatin1String("]]>"));
        else if (startsAt(i, QLatin1String("<?")))
            i = after(i, QLatin1String("?>"));
        else if (startsAt(i, QLatin1String("<!")))
            i = after(i, QLatin1String(">"));
        else
            return false;
        return true;
    }

    // Expects i just past a start tag and consumes everything through the matching end tag. Nested
    // elements use up their own end tags in the recursion, so an inner element of the same name
    // does not end the outer one early.
    void skipContent(qsizetype &i) const
    {
        while (i < s.size()) {
            i = s.indexOf(QLatin1Char('<'), i);
            if (i < 0) {
                i = s.size();
                return;
            }
            if (skipMarkup(i))
                continue;
            if (startsAt(i, QLatin1String("</"))) {
                i = after(i, QLatin1String(">"));
                return;
            }
            if (!startTag(i).selfClosing)
                skipContent(i);
        }
    }

    std::unique_ptr<ReportNode> element(qsizetype &i) const
    {
        // Remembered so that an element that is not modelled can be cut out whole, from its '<' to
        // the end of its end tag.
        const qsizetype start = i;
        StartTag tag = startTag(i);
        const Kind kind = vocabulary::kindOfElement(tag.name);
        // A report is valid only as the root, which read() handles itself; one found further down
        // is kept as text like an unknown element.
        if (kind == Kind::Unknown || kind == Kind::Report) {
            if (!tag.selfClosing)
                skipContent(i);
            return ReportNode::kept(s.mid(start, i - start));
        }
        std::unique_ptr<ReportNode> node = ReportNode::create(kind);
        fill(*node, tag, i);
        return node;
    }

    // Serves the root as well as child elements. The attribute list is moved out of the tag, so
    // the caller must not use it afterwards.
    void fill(ReportNode &node, StartTag &tag, qsizetype &i) const
    {
        auto stored = std::make_unique<StoredElement>();
        stored->tagName = tag.name;
        stored->tagTail = tag.tail;
        stored->selfClosing = tag.selfClosing;
        for (StoredAttribute &a : tag.attributes) {
            // An attribute unknown for this kind is not set on the node but stays in the list, so
            // it is not lost on saving.
            const PropertyInfo *info = vocabulary::propertyOfAttribute(node.kind(), a.name);
            if (!info)
                continue;
            a.prop = int(info->prop);
            a.parsed = vocabulary::parseValue(*info, decodeAttribute(a.rawValue), &a.value);
            // A value that does not parse leaves the property unset; the parsed flag records this
            // for the writer's test of whether it changed.
            if (a.parsed)
                node.setValue(info->prop, a.value);
        }
        stored->attributes = std::move(tag.attributes);
        if (!stored->selfClosing)
            content(node, *stored, i);
        // Ownership passes to the node here, so this must follow content(), which still fills in
        // the end tag.
        node.setStored(std::move(stored));
    }

    void content(ReportNode &node, StoredElement &stored, qsizetype &i) const
    {
        // Start of the text not yet given to a child. Comments and CDATA sections do not move it,
        // so in <a> <!--x--> <b/> </a> the child b gets " <!--x--> " and beforeEnd is " ".
        qsizetype textStart = i;
        while (i < s.size()) {
            i = s.indexOf(QLatin1Char('<'), i);
            if (i < 0) {
                i = s.size();
                break;
            }
            if (skipMarkup(i))
                continue;
            if (startsAt(i, QLatin1String("</"))) {
                stored.beforeEnd = s.mid(textStart, i - textStart);
                const qsizetype endStart = i;
                i = after(i, QLatin1String(">"));
                stored.endTag = s.mid(endStart, i - endStart);
                return;
            }
            // Taken before element() runs, because that call moves i past the child.
            const QString before = s.mid(textStart, i - textStart);
            ReportNode *child = node.insertChild(element(i));
            child->setTextBefore(before);
            textStart = i;
        }
    }

private:
    // Only a reference: the text must outlive the reader.
    const QString &s;
};

// Also refuses nesting deeper than the walk below is allowed to go.
void checkWellFormed(const QString &text)
{
    QXmlStreamReader xml(text);
    // The number of open elements. The root makes it 1, so with a limit of 256 the 257th level
    // throws. An empty element is reported as a start and an end, which keeps the count balanced.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            --depth;
        else if (xml.isStartElement() && ++depth > kMostNesting)
            throw ReportError(QStringLiteral("The design nests elements more than %1 deep (line %2, column %3); it was not loaded.")
                                  .arg(kMostNesting)
                                  .arg(xml.lineNumber())
                                  .arg(xml.columnNumber()));
    }
    // A parse error also makes atEnd() true, so the loop stops there and the error is picked up
    // here.
    if (xml.hasError())
        throw ReportError(QStringLiteral("The design is not well-formed XML (line %1, column %2): %3; it was not loaded.")
                              .arg(xml.lineNumber())
                              .arg(xml.columnNumber())
                              .arg(xml.errorString()));
}

} // namespace

void read(const QString &text, Report &into, StoredDocument &doc)
{
    // Must come first: the walk relies on well-formed text, and its recursion on the nesting
    // limit.
    checkWellFormed(text);
    const Reader reader(text);
    qsizetype i = 0;
    while (true) {
        i = text.indexOf(QLatin1Char('<'), i);
        if (i < 0)
            throw ReportError(QStringLiteral("The design holds no element; it was not loaded."));
        if (!reader.skipMarkup(i))
            break;
    }
    // i stands on the root's '<', so the prolog takes the declaration, comments and white space
    // before it.
    doc.prolog = text.left(i);
    StartTag root = reader.startTag(i);
    if (vocabulary::kindOfElement(root.name) != Kind::Report)
        throw ReportError(QStringLiteral("The stream is not a report design (its root element is \"%1\"); it was not loaded.")
                              .arg(root.name));
    reader.fill(into, root, i);
    // fill() has left i just past the root element; the rest is kept as it is.
    doc.epilog = text.mid(i);
}

} // namespace report::design
