#pragma once

#include <QDialog>

class GridModel;
class QListWidget;

// The column chooser: every column of the grid in its order with a check box for its
// visibility; dragging a column in the list moves it in the grid.
class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    ColumnChooser(GridModel *model, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // Reads the grid's columns again.
    void refresh();

signals:
    void visibilityChanged(int column, bool visible);
    void columnMoved(int column, int position);

private:
    GridModel *m_model;
    QListWidget *m_list;
    bool m_filling = false;
};
