/*
 * Shows a report's nodes as tree items, each item carrying the address of its node, and turns the
 * user's edits and selection into signals. The tree doesn't rename a node itself: it emits the
 * wanted name, and showName later puts the node's real name into the item. Filling the tree sets
 * off the same Qt signals as a user's action, so m_building is set around such changes to keep
 * them from being passed on. A rebuild ends with one currentNodeChanged, whether or not the
 * selection moved.
 */
#include "designer/DesignTree.h"

#include "designer/DesignEdits.h"
#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportPage.h"

#include <QHeaderView>

namespace report {
namespace {

// The node's address is kept in column 0 under this role; the item does not own the node.
constexpr int kNodeRole = Qt::UserRole;

} // namespace

DesignTree::DesignTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvTasarim"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Ad"), QStringLiteral("Tür")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_building || column != 0)
            return;
        // The item already shows the typed text here while the node still has its old name. The
        // comparison is made before trimming, so an added space also emits a request, with the
        // trimmed name.
        if (ReportNode *node = nodeOf(item); node && item->text(0) != node->name())
            emit renameRequested(node, item->text(0).trimmed());
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!m_building)
            emit currentNodeChanged(nodeOf(item));
    });
}

ReportNode *DesignTree::nodeOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<ReportNode *>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

void DesignTree::setReport(Report *report)
{
    m_report = report;
    rebuild();
}

void DesignTree::rebuild()
{
    // Read before clear() drops the items. The address is just compared with those of the new
    // items and not followed, so the node may already be gone.
    ReportNode *selected = currentNode();
    m_building = true;
    clear();
    if (m_report) {
        QTreeWidgetItem *root = addItem(nullptr, m_report);
        root->setText(0, QStringLiteral("Rapor"));
        root->setFlags(root->flags() & ~Qt::ItemIsEditable);
        addChildren(root, m_report);
        expandAll();
    }
    QTreeWidgetItem *item = itemOf(selected);
    // The node was removed or none was selected: fall back to the root, or to null when there is
    // no report.
    if (!item)
        item = topLevelItem(0);
    setCurrentItem(item);
    m_building = false;
    emit currentNodeChanged(nodeOf(item));
}

QTreeWidgetItem *DesignTree::addItem(QTreeWidgetItem *parent, ReportNode *node)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setData(0, kNodeRole, QVariant::fromValue(quintptr(node)));
    item->setText(1, kindCaption(node->kind()));
    if (node->kind() == Kind::Unknown) {
        item->setText(0, elementName(*node));
        item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        item->setToolTip(0, QStringLiteral("Bu öğeyi program tanımıyor: tasarımda olduğu gibi saklanır, düzenlenemez."));
    } else {
        item->setText(0, node->name());
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    return item;
}

void DesignTree::addChildren(QTreeWidgetItem *parent, ReportNode *node)
{
    if (node->group() == KindGroup::Page) {
        // The cast relies on each node of the Page group being a ReportPage.
        auto *page = static_cast<ReportPage *>(node);
        for (Band *band : bandsInPrintOrder(*page))
            addChildren(addItem(parent, band), band);
    }
    for (const auto &child : node->children()) {
        const KindGroup g = child->group();
        if (g == KindGroup::Band)
            continue;  // in print order above
        // Nodes of other groups get no item, and nothing below them is visited.
        if (g == KindGroup::Page || g == KindGroup::Object || g == KindGroup::Unknown)
            addChildren(addItem(parent, child.get()), child.get());
    }
}

ReportNode *DesignTree::currentNode() const
{
    return nodeOf(currentItem());
}

QTreeWidgetItem *DesignTree::itemOf(const ReportNode *node) const
{
    if (!node)
        return nullptr;
    // The iterator takes a non-const tree, hence the cast; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<DesignTree *>(this)); *it; ++it)
        if (nodeOf(*it) == node)
            return *it;
    return nullptr;
}

void DesignTree::select(ReportNode *node)
{
    if (QTreeWidgetItem *item = itemOf(node))
        setCurrentItem(item);
}

void DesignTree::showName(const ReportNode *node)
{
    QTreeWidgetItem *item = itemOf(node);
    // A null node gives no item, so the test of the item must come first. The root and unknown
    // elements show fixed texts, not their names.
    if (!item || node->kind() == Kind::Report || node->kind() == Kind::Unknown)
        return;
    m_building = true;
    item->setText(0, node->name());
    m_building = false;
}

} // namespace report
