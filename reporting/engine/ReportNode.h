#pragma once

#include "engine/Vocabulary.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace report {

class Report;

// How one attribute was written in the text a design was read from.
struct StoredAttribute {
    QString lead;      // the whitespace before its name
    QString name;
    QString equals;    // from the end of the name to the opening quote ("=", " = ")
    QChar quote;
    QString rawValue;  // between the quotes, entities not decoded
    int prop = -1;     // the property it stands for; -1: not one of the kind's, kept as it is
    bool parsed = false;  // its text read in the property's form
    QVariant value;       // what it read as
};

// How an element was written: its start tag piece by piece, what stood before its end tag,
// and the end tag. A node read from a design keeps this, so that writing it back changes
// nothing but the values that changed.
struct StoredElement {
    QString tagName;
    QList<StoredAttribute> attributes;
    QString tagTail;      // the whitespace before '>' or '/>'
    bool selfClosing = false;
    QString beforeEnd;    // what stood between the last child and the end tag
    QString endTag;       // "</Page>" as written
};

// One element of a design: a report, page, band, object, dataset, variable or style, or an
// element of a kind the vocabulary does not know (kept whole as its text). Holds the values
// of its properties (a property never set has its default) and its children in order.
class ReportNode {
public:
    explicit ReportNode(Kind kind);
    virtual ~ReportNode();
    ReportNode(const ReportNode &) = delete;
    ReportNode &operator=(const ReportNode &) = delete;

    // A node of the kind, of the class that serves it (a text object for Kind::Text, ...).
    static std::unique_ptr<ReportNode> create(Kind kind);
    // An element of an unknown kind, kept as the text it was read as.
    static std::unique_ptr<ReportNode> kept(const QString &xml);

    Kind kind() const { return m_kind; }
    KindGroup group() const;
    QString name() const { return string(Prop::Name); }
    void setName(const QString &name) { setValue(Prop::Name, name); }

    QVariant value(Prop prop) const;
    void setValue(Prop prop, const QVariant &value);
    // Whether the property was read or set (otherwise it has its default).
    bool isSet(Prop prop) const;

    QString string(Prop prop) const { return value(prop).toString(); }
    double number(Prop prop) const { return value(prop).toDouble(); }
    int integer(Prop prop) const { return value(prop).toInt(); }
    bool flag(Prop prop) const { return value(prop).toBool(); }
    QColor color(Prop prop) const { return value(prop).value<QColor>(); }

    ReportNode *parent() const { return m_parent; }
    // The report the node belongs to, or null while it belongs to none.
    Report *report() const;

    const std::vector<std::unique_ptr<ReportNode>> &children() const { return m_children; }
    // Adds a child at the position (the end by default); returns it.
    ReportNode *insertChild(std::unique_ptr<ReportNode> child, int position = -1);
    // A new child of the kind at the end, named uniquely in its report ("Memo1") when the
    // node belongs to one.
    ReportNode *addChild(Kind kind);
    std::unique_ptr<ReportNode> takeChild(ReportNode *child);
    int indexOf(const ReportNode *child) const;
    // Children of the group, in order.
    template <class T = ReportNode>
    QList<T *> childrenIn(KindGroup g) const
    {
        QList<T *> out;
        for (const auto &c : m_children)
            if (c->group() == g)
                out << static_cast<T *>(c.get());
        return out;
    }

    // The text of an element of an unknown kind, as read.
    const QString &keptXml() const { return m_keptXml; }

    // Same kind, same value of every property, same children in the same order (kept
    // elements by their text). How either was written does not matter.
    bool sameDesign(const ReportNode &other) const;

    // The stored form: how the element was written (null for a node made in code) and the
    // text that stood before it in its parent.
    const StoredElement *stored() const { return m_stored.get(); }
    void setStored(std::unique_ptr<StoredElement> stored);
    const QString &textBefore() const { return m_textBefore; }
    void setTextBefore(const QString &text) { m_textBefore = text; }

protected:
    // Exchanges everything but the node's place with another node of the same kind.
    void swapContent(ReportNode &other);

private:
    Kind m_kind;
    std::vector<std::pair<Prop, QVariant>> m_values;
    ReportNode *m_parent = nullptr;
    std::vector<std::unique_ptr<ReportNode>> m_children;
    std::unique_ptr<StoredElement> m_stored;
    QString m_textBefore;
    QString m_keptXml;
};

} // namespace report
