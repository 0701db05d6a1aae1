/*
 * Mirrors the grid model's columns in a checkable, draggable list and reports the user's changes
 * as signals instead of altering the model. The list is rebuilt from the model whenever the model
 * resets or its header data changes. A flag raised during the rebuild keeps the list's own
 * notifications from passing for user actions.
 */
#include "grid/ColumnChooser.h"

#include "grid/GridModel.h"

#include <QListWidget>
#include <QVBoxLayout>

ColumnChooser::ColumnChooser(GridModel *model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("columnChooser"));
    setWindowTitle(QStringLiteral("Sütun Seçici"));
    setWindowFlag(Qt::Tool);
    resize(240, 320);
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            emit visibilityChanged(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                if (m_filling)
                    return;
                // The destination row still counts the moved item at its old place, so a downward
                // move ends one row less: row 1 dropped before row 4 ends at 3, while row 4
                // dropped before row 1 ends at 1.
                const int now = row > start ? row - 1 : row;
                emit columnMoved(m_list->item(now)->data(Qt::UserRole).toInt(), now);
            });
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnChooser::refresh);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnChooser::refresh);
    refresh();
}

void ColumnChooser::refresh()
{
    m_filling = true;
    m_list->clear();
    for (int c = 0; c < m_model->gridColumnCount(); ++c) {
        auto *item = new QListWidgetItem(m_model->headerData(c, Qt::Horizontal).toString(), m_list);
        // The model column is stored in the item because dragging changes the item's row.
        item->setData(Qt::UserRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(m_model->column(c).visible ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}
