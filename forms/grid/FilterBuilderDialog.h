#pragma once

#include "grid/GridFilter.h"

#include <QDialog>

class GridModel;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Edits a grid's filter as a tree: groups joined by AND, OR, NOT AND or NOT OR, and
// conditions of a column, an operator and a value ("a; b" for a range, "a; b; c" for a
// list). A value that does not read as its column's kind is reported in the dialog and
// the dialog stays open.
class FilterBuilderDialog : public QDialog {
    Q_OBJECT
public:
    FilterBuilderDialog(const GridModel *model, QWidget *parent = nullptr);

    void setFilter(const GridFilter &filter);
    // The tree as the dialog holds it; false with the reason when a value does not read.
    bool readFilter(GridFilter *out, QString *reason) const;

    QTreeWidget *tree() const { return m_tree; }
    // Adds under the group of `at` (the root when null) and returns the new item.
    QTreeWidgetItem *addCondition(QTreeWidgetItem *at, const FilterCondition &condition = {});
    QTreeWidgetItem *addGroup(QTreeWidgetItem *at, FilterGroupOperator op = FilterGroupOperator::And);
    void removeItem(QTreeWidgetItem *item);
    QString errorText() const;

    void accept() override;

signals:
    void applied(const GridFilter &filter);

private:
    QTreeWidgetItem *groupFor(QTreeWidgetItem *at) const;
    void fillGroup(QTreeWidgetItem *item, const FilterGroup &group);
    bool readGroup(const QTreeWidgetItem *item, FilterGroup *out, QString *reason) const;
    bool readCondition(const QTreeWidgetItem *item, FilterCondition *out, QString *reason) const;
    // Hands the tree to the grid; false (and the reason shown) when a value does not read.
    bool apply();

    const GridModel *m_model;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_root = nullptr;
    QLabel *m_error;
    GridFilter m_base;
};
