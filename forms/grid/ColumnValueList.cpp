/*
 * Builds a popup list with two fixed entries ahead of the column's values and reports the pick as
 * one number. A click or an activation closes the popup and then emits the result; closing also
 * deletes the popup. Placement shifts the list back from the screen's right and bottom edges.
 */
#include "grid/ColumnValueList.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

ColumnValueList::ColumnValueList(const QStringList &valueTexts, QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("columnValueList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->addItem(QStringLiteral("(Tümü)"));
    m_list->addItem(QStringLiteral("(Özel...)"));
    m_list->addItems(valueTexts);
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    const auto choose = [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        close();
        // Row 0 gives All (-2), row 1 Custom (-1) and row 5 value index 3. Deletion on close is
        // deferred to the event loop, so the object still exists for this signal.
        emit chosen(row < 2 ? (row == 0 ? All : Custom) : row - 2);
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    connect(m_list, &QListWidget::itemActivated, this, choose);
}

void ColumnValueList::popUpAt(const QPoint &globalPos, int minimumWidth)
{
    const int rows = qMin(m_list->count(), 16);
    const int height = rows * qMax(1, m_list->sizeHintForRow(0)) + 6;
    // The content's width counts up to 400 pixels, but a larger minimum wins: a hint of 500 with a
    // minimum of 450 gives 450.
    const int width = qMax(minimumWidth, qMin(400, m_list->sizeHintForColumn(0) + 30));
    QRect area(globalPos, QSize(width, height));
    if (const QScreen *screen = QGuiApplication::screenAt(globalPos)) {
        const QRect available = screen->availableGeometry();
        if (area.bottom() > available.bottom())
            area.moveBottom(available.bottom());
        if (area.right() > available.right())
            area.moveRight(available.right());
    }
    setGeometry(area);
    show();
    m_list->setFocus();
}
