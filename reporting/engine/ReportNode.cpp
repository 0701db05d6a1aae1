/*
 * Implements the design tree: each node owns its children, points back to its parent and holds
 * just the property values that were read or set. A property without an entry reads as the
 * vocabulary's default. Insertion, removal and content swaps keep the parent pointers right, and
 * finding a node's report depends on them.
 */
#include "engine/ReportNode.h"

#include "engine/Report.h"

namespace report {

ReportNode::ReportNode(Kind kind) : m_kind(kind) {}

ReportNode::~ReportNode() = default;

std::unique_ptr<ReportNode> ReportNode::kept(const QString &xml)
{
    auto node = std::make_unique<ReportNode>(Kind::Unknown);
    node->m_keptXml = xml;
    return node;
}

KindGroup ReportNode::group() const
{
    return vocabulary::kindInfo(m_kind).group;
}

QVariant ReportNode::value(Prop prop) const
{
    for (const auto &[p, v] : m_values)
        if (p == prop)
            return v;
    return vocabulary::defaultValue(prop);
}

void ReportNode::setValue(Prop prop, const QVariant &value)
{
    // A value equal to the default is stored too, so isSet() is true afterwards.
    for (auto &[p, v] : m_values)
        if (p == prop) {
            v = value;
            return;
        }
    m_values.emplace_back(prop, value);
}

bool ReportNode::isSet(Prop prop) const
{
    for (const auto &entry : m_values)
        if (entry.first == prop)
            return true;
    return false;
}

Report *ReportNode::report() const
{
    const ReportNode *n = this;
    // The topmost node decides: a subtree taken out of a report, or not yet inserted, has none.
    while (n->m_parent)
        n = n->m_parent;
    return n->m_kind == Kind::Report ? static_cast<Report *>(const_cast<ReportNode *>(n)) : nullptr;
}

ReportNode *ReportNode::insertChild(std::unique_ptr<ReportNode> child, int position)
{
    child->m_parent = this;
    // Taken before the move empties the pointer. The child must not be null.
    ReportNode *raw = child.get();
    if (position < 0 || position >= int(m_children.size()))
        m_children.push_back(std::move(child));
    else
        m_children.insert(m_children.begin() + position, std::move(child));
    return raw;
}

std::unique_ptr<ReportNode> ReportNode::takeChild(ReportNode *child)
{
    const int i = indexOf(child);
    if (i < 0)
        return nullptr;
    // Ownership passes to the caller; dropping the result deletes the whole subtree.
    std::unique_ptr<ReportNode> out = std::move(m_children[size_t(i)]);
    m_children.erase(m_children.begin() + i);
    out->m_parent = nullptr;
    return out;
}

int ReportNode::indexOf(const ReportNode *child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return int(i);
    return -1;
}

bool ReportNode::sameDesign(const ReportNode &other) const
{
    if (m_kind != other.m_kind || m_keptXml != other.m_keptXml || m_children.size() != other.m_children.size())
        return false;
    // Compares effective values, so a property set to its default equals one never set.
    for (const PropertyInfo *p : vocabulary::propertiesOf(m_kind))
        if (value(p->prop) != other.value(p->prop))
            return false;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->sameDesign(*other.m_children[i]))
            return false;
    return true;
}

void ReportNode::swapContent(ReportNode &other)
{
    std::swap(m_values, other.m_values);
    std::swap(m_children, other.m_children);
    std::swap(m_stored, other.m_stored);
    std::swap(m_keptXml, other.m_keptXml);
    // The children moved with their vectors but still name their former owner. Without this, a
    // loaded design would point at the temporary report that is about to be destroyed.
    for (auto &c : m_children)
        c->m_parent = this;
    for (auto &c : other.m_children)
        c->m_parent = &other;
}

void ReportNode::setStored(std::unique_ptr<StoredElement> stored)
{
    m_stored = std::move(stored);
}

} // namespace report
