#pragma once

#include <QTreeWidget>

namespace report {

class Report;
class ReportNode;

// The design as a tree: the report, its pages, each page's bands in the order they print
// and the objects on them. Elements the engine does not know appear in their place by
// their element name and cannot be renamed. Names are edited in place; the window decides
// whether a name is taken.
class DesignTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DesignTree(QWidget *parent = nullptr);

    // Builds the tree again, keeping the selected node selected when it is still there.
    void setReport(Report *report);
    void rebuild();

    ReportNode *currentNode() const;
    void select(ReportNode *node);
    QTreeWidgetItem *itemOf(const ReportNode *node) const;
    // Shows the node's name again.
    void showName(const ReportNode *node);

    static ReportNode *nodeOf(const QTreeWidgetItem *item);

signals:
    void renameRequested(report::ReportNode *node, const QString &name);
    void currentNodeChanged(report::ReportNode *node);

private:
    QTreeWidgetItem *addItem(QTreeWidgetItem *parent, ReportNode *node);
    void addChildren(QTreeWidgetItem *parent, ReportNode *node);

    Report *m_report = nullptr;
    bool m_building = false;
};

} // namespace report
