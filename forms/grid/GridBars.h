#pragma once

#include <QWidget>

class GridModel;
class QCheckBox;
class QLabel;
class QTableView;
class QToolButton;

// The footer of a grid: each column's footer summary under its column, kept in step with
// the header's sections and the horizontal scrolling of the rows.
class FooterStrip : public QWidget {
    Q_OBJECT
public:
    FooterStrip(GridModel *model, QTableView *view, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridModel *m_model;
    QTableView *m_view;
};

// The group-by box above the rows: the grouped columns in their order. A column dragged
// from the header groups by it; a grouped column dragged back to the header ungroups; a
// click on one reverses its order.
class GroupByBox : public QWidget {
    Q_OBJECT
public:
    GroupByBox(GridModel *model, const void *grid, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QString hint = QStringLiteral("Gruplamak istediğiniz sütunun başlığını buraya sürükleyiniz");

signals:
    void groupRequested(int column, int level);
    void orderToggled(int column);
    void menuRequested(const QPoint &globalPos, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Chip {
        int column;
        QRect rect;
    };
    QList<Chip> chips() const;
    int chipAt(const QPoint &pos) const;
    int levelAt(const QPoint &pos) const;

    GridModel *m_model;
    const void *m_grid;
    int m_pressColumn = -1;
    QPoint m_pressPos;
};

// The filter box at the bottom: whether the filter is on, a button that clears it, the
// filter as text and a button that opens the filter builder; beside it a status line and
// the navigator text of the focused row.
class FilterBox : public QWidget {
    Q_OBJECT
public:
    explicit FilterBox(QWidget *parent = nullptr);

    void setFilterText(const QString &text, bool active);
    void setFilterShown(bool shown);
    void setNavigatorText(const QString &text);
    void setNavigatorShown(bool shown);
    // A line about the rows (server mode: reading, or the database's error text in red).
    void setStatusText(const QString &text, bool error);
    QString filterText() const;
    QString navigatorText() const;
    QString statusText() const;

signals:
    void activeToggled(bool on);
    void clearRequested();
    void customiseRequested();

private:
    QWidget *m_filterPart;
    QCheckBox *m_active;
    QToolButton *m_clear;
    QLabel *m_text;
    QToolButton *m_customise;
    QLabel *m_navigator;
    QLabel *m_status;
};
