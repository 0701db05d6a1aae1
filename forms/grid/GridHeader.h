#pragma once

#include <QHash>
#include <QHeaderView>
#include <QPointer>

class GridModel;
class QComboBox;
class QLineEdit;

// MIME type of a column dragged from a grid's header or group-by box: the column index
// and the address of the grid it belongs to.
inline constexpr const char *kGridColumnMime = "application/x-corvana-grid-column";
QByteArray gridColumnMimeData(const void *grid, int column);
// The column of a drag that came from `grid`, or -1.
int gridColumnFromMime(const QMimeData *mime, const void *grid);
// Drags a column of `grid` away from `source` until it is dropped.
void dragGridColumn(QWidget *source, const void *grid, int column, const QPixmap &pixmap = {});

// The column headers of a grid: above them, when columns belong to bands, the band row
// (a band's caption across its columns); the captions with the columns' title looks, a
// sort marker (numbered when several columns sort) and, on the column under the mouse or
// a filtered one, the button of its value list; under them the filter row: one cell per
// column showing the column's filter value, edited in place. Columns are dragged by their
// caption (to reorder them, or into the group-by box); a plain click sorts.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(GridModel *model, const void *grid, QWidget *parent = nullptr);

    void setFilterRowVisible(bool on);
    bool filterRowVisible() const { return m_filterRow; }
    void setFilterRowHint(const QString &hint) { m_hint = hint; viewport()->update(); }
    // A filter-row text that was not applied: shown marked until the cell is edited again.
    void setRejectedFilterText(int column, const QString &text, const QString &reason);
    void clearRejectedFilterText(int column);
    QString rejectedFilterText(int column) const { return m_rejected.value(column); }

    // Opens the filter-row editor of a column (focus goes there).
    void editFilterCell(int column);
    bool isEditingFilter() const;
    QWidget *filterEditor() const;
    // The column of the open filter-row editor, or -1.
    int filterEditorColumn() const { return m_editor ? m_editorColumn : -1; }
    // Applies what the open filter-row editor holds (as Enter does).
    void commitFilterEditor() { commitEditor(); }

    QSize sizeHint() const override;
    int filterRowTop() const;
    int bandRowHeight() const;
    // Where a column's value-list button is (in the header's coordinates).
    QRect valueButtonRect(int column) const;

signals:
    void sortRequested(int column, Qt::KeyboardModifiers modifiers);
    // The filter-row text of a text-like cell, or the value chosen in a list cell (null:
    // no filter), was committed.
    void filterTextCommitted(int column, const QString &text);
    void filterValueCommitted(int column, const QVariant &value, const QString &displayText);
    void columnDropped(int column, int position);
    void filterRowLeft(bool down);
    // The value-list button of a column was pressed.
    void valueListRequested(int column);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString filterCellText(int column) const;
    void paintBands(QPainter &p) const;
    bool showsValueButton(int column) const;
    bool onHandle(const QPoint &pos) const;
    int dropPosition(int x) const;
    void commitEditor();
    void closeEditor();
    void moveToCell(int step);

    GridModel *m_model;
    const void *m_grid;
    bool m_filterRow = true;
    QString m_hint;
    QHash<int, QString> m_rejected;
    QHash<int, QString> m_rejectedReason;
    QPointer<QWidget> m_editor;
    int m_editorColumn = -1;
    bool m_closing = false;
    // Mouse handling: a press on a caption becomes a click (sort) or a drag.
    enum class Press { None, Caption, Handle } m_press = Press::None;
    int m_pressColumn = -1;
    QPoint m_pressPos;
    int m_dropX = -1;
    int m_hover = -1;
};
