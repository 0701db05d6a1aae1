#pragma once

#include "grid/RowColours.h"

#include <QStyledItemDelegate>

class GridModel;

// Paints the data cells of a grid (row colours, check boxes, wrapped memo text) and gives
// each column the editor of its kind; a value is written through the model into the
// dataset's edit state.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel *model, QObject *parent = nullptr);

    GridRowColourCallback rowColour;
    bool wrapMemo = false;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool isChecked(const QModelIndex &index) const;
    void toggle(QAbstractItemModel *model, const QModelIndex &index) const;

    GridModel *m_model;
};

// A Delphi edit mask ("!99/99/0000;1;_") as a Qt input mask ("99/99/9999;_").
QString qtInputMask(const QString &editMask);
