/*
 * Writes a report tree back as design text by a recursive walk that appends to one string. An
 * element that was read is rebuilt from its stored pieces; a new one gets its names from the
 * vocabulary and its layout from its depth or a neighbour. Attributes go out in two rounds, first
 * the ones read, in their old order, then the properties set since. The stored prolog and epilog
 * frame the result.
 */
#include "engine/DesignXml.h"

#include "engine/Report.h"
#include "engine/ReportError.h"
#include "text/Karakter.h"

namespace report::design {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

bool isWhiteSpace(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

class Writer {
public:
    explicit Writer(const StoredDocument &doc) : m_asciiOnly(doc.asciiOnly()) {}

    QString out;

    void node(const ReportNode &n, int depth)
    {
        // depth counts the ancestors, 0 for the root, so depth 256 is the 257th level, the same
        // one the reader refuses.
        if (depth >= kMostNesting)
            throw ReportError(QStringLiteral("The design nests elements more than %1 deep; it was not saved.").arg(kMostNesting));
        // The kept text already holds the element's own tags and content, so nothing more is
        // written for it.
        if (n.kind() == Kind::Unknown) {
            out += n.keptXml();
            return;
        }
        const StoredElement *stored = n.stored();
        const QString tagName = stored ? stored->tagName : QString::fromLatin1(vocabulary::kindInfo(n.kind()).element);
        out += QLatin1Char('<') + tagName;
        attributes(n, stored);
        if (stored)
            out += stored->tagTail;
        const auto &children = n.children();
        // An element read as <a></a> keeps its pair of tags even without children, and one read as
        // <a/> opens up once it has a child.
        if (children.empty() && (!stored || stored->selfClosing)) {
            out += QStringLiteral("/>");
            return;
        }
        out += QLatin1Char('>');
        for (size_t k = 0; k < children.size(); ++k) {
            out += textBefore(n, k, depth + 1);
            node(*children[k], depth + 1);
        }
        // An element read as self-closing has no stored end tag; if it has gained children, its
        // end tag is built like that of a new element.
        if (stored && !stored->selfClosing)
            out += stored->beforeEnd + stored->endTag;
        else
            out += indent(depth) + QStringLiteral("</") + tagName + QLatin1Char('>');
    }

private:
    static QString indent(int depth) { return kLineBreak + QString(depth * 2, QLatin1Char(' ')); }

    // Whether textBefore() holds something read. A kept element has no StoredElement but came from
    // the text too, hence the second test.
    static bool fromText(const ReportNode &n) { return n.stored() || n.kind() == Kind::Unknown; }

    // What stood before a child that was read; before a new one, what stood before the
    // sibling read just before it, or a line break and indentation.
    static QString textBefore(const ReportNode &parent, size_t k, int depth)
    {
        const ReportNode &child = *parent.children()[k];
        if (fromText(child))
            return child.textBefore();
        if (k > 0) {
            const ReportNode &previous = *parent.children()[k - 1];
            // Only white space is borrowed from the sibling; anything else there, such as a
            // comment, would be written twice. After a sibling preceded by "\r\n    " the new
            // child starts at the same column.
            if (fromText(previous) && isWhiteSpace(previous.textBefore()))
                return previous.textBefore();
        }
        return indent(depth);
    }

    void attributes(const ReportNode &n, const StoredElement *stored)
    {
        // The properties dealt with in the first round, so that the second does not write an
        // attribute twice.
        QList<Prop> written;
        if (stored) {
            for (const StoredAttribute &a : stored->attributes) {
                out += a.lead + a.name + a.equals + a.quote;
                if (a.prop < 0) {
                    out += a.rawValue;
                } else {
                    const Prop p = Prop(a.prop);
                    written << p;
                    // As long as the value equals the one read, its raw text is repeated, so
                    // "&#65;" does not turn into "A". A value that never parsed counts as
                    // unchanged until the property is set.
                    const bool unchanged = a.parsed ? n.value(p) == a.value : !n.isSet(p);
                    out += unchanged ? a.rawValue
                                     : escaped(n, a.name, vocabulary::formatValue(*vocabulary::propertyOfAttribute(n.kind(), a.name), n.value(p)), a.quote);
                }
                out += a.quote;
            }
        }
        for (const PropertyInfo *info : vocabulary::propertiesOf(n.kind())) {
            if (written.contains(info->prop) || !n.isSet(info->prop))
                continue;
            const QVariant v = n.value(info->prop);
            // Defaults are left out only here: an attribute that was read stays even when its
            // value is changed to the default.
            if (v == vocabulary::defaultValue(info->prop))
                continue;
            const QString attribute = QString::fromLatin1(info->attribute);
            out += QLatin1Char(' ') + attribute + QStringLiteral("=\"") +
                   escaped(n, attribute, vocabulary::formatValue(*info, v), QLatin1Char('"')) + QLatin1Char('"');
        }
    }

    QString escaped(const ReportNode &n, const QString &attribute, const QString &value, QChar quote) const
    {
        QString out;
        out.reserve(value.size());
        // Goes by code points, not UTF-16 units, so a character above U+FFFF is handled once and
        // gives one reference.
        for (const char32_t c : value.toUcs4()) {
            switch (c) {
            case '&': out += QStringLiteral("&amp;"); continue;
            case '<': out += QStringLiteral("&lt;"); continue;
            case '>': out += QStringLiteral("&gt;"); continue;
            // Line ends and tabs become references because the reader turns raw ones into blanks.
            // The continue goes on with the next character and skips the checks below.
            case '\r': out += QStringLiteral("&#13;"); continue;
            case '\n': out += QStringLiteral("&#10;"); continue;
            case '\t': out += QStringLiteral("&#9;"); continue;
            default: break;
            }
            // Only the quote around the value needs escaping: a"b becomes a&quot;b between double
            // quotes and stays as it is between single ones.
            if (c == quote.unicode()) {
                out += c == '"' ? QStringLiteral("&quot;") : QStringLiteral("&apos;");
            } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                // XML has no way to hold these characters, not even as references. The code is
                // padded to four digits, so 1 shows as U+0001.
                throw ReportError(QStringLiteral("%1: the value of %2 holds a character a design cannot store (U+%3)")
                                      .arg(n.name(), attribute, QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
            } else if (c > 127 && m_asciiOnly) {
                // Character 287 becomes "&#287;", which the reader decodes back.
                out += QStringLiteral("&#%1;").arg(uint(c));
            } else {
                out += karakterMetni(c);
            }
        }
        return out;
    }

    bool m_asciiOnly;
};

} // namespace

QString write(const Report &report, const StoredDocument &doc)
{
    Writer w(doc);
    w.out = doc.prolog;
    w.node(report, 0);
    w.out += doc.epilog;
    return w.out;
}

} // namespace report::design
