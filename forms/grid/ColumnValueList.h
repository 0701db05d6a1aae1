#pragma once

#include <QFrame>

class QListWidget;

// The value list of a column, dropped down from its header: an entry that shows every
// row ("(Tümü)"), one that opens the filter builder on the column ("(Özel...)"), then the
// column's values as it shows them. Choosing one closes the list.
class ColumnValueList : public QFrame {
    Q_OBJECT
public:
    enum Entry { All = -2, Custom = -1 };

    explicit ColumnValueList(const QStringList &valueTexts, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }
    // Shows the list with its top left corner at the global point.
    void popUpAt(const QPoint &globalPos, int minimumWidth);

signals:
    // All, Custom or the index of the chosen value.
    void chosen(int entry);

private:
    QListWidget *m_list;
};
