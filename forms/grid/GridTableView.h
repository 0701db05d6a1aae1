#pragma once

#include <QElapsedTimer>
#include <QTableView>

class GridModel;

// The rows of a grid. Data cells are items of the model; group rows and group footers are
// painted across the whole row by the view (no spans): a group row with its expand box,
// text and summaries, a group footer with each column's summary under the column.
// Typing searches the focused column for a row that begins with the text (Turkish case
// folding) when the cell cannot be edited.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(GridModel *model, QWidget *parent = nullptr);

    bool inserting = true;
    bool appending = true;
    bool incrementalSearch = true;
    QString emptyText;

    // The width that shows the column's caption and every value of it.
    int bestFitWidth(int column) const;
    // Rows as high as their memo cells need (for the rows on screen).
    void setCellAutoHeight(bool on);
    bool cellAutoHeight() const { return m_autoHeight; }
    QString searchText() const { return m_search; }
    // Searches the column for a row beginning with `text` from the focused row on; true when
    // one was found and focused.
    bool searchFor(const QString &text);

signals:
    void groupToggled(int group, bool expanded);
    void enteredFilterRow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    int sizeHintForColumn(int column) const override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void paintGroupRow(QPainter &p, int row, int group) const;
    void paintGroupFooter(QPainter &p, int row, int group) const;
    QRect expandBox(int row, int level) const;
    bool toggleGroupAt(int row);
    void adjustRowHeights();

    GridModel *m_model;
    bool m_autoHeight = false;
    QString m_search;
};
