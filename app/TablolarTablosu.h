#pragma once

#include "webedition/TableListReply.h"

#include <QAbstractTableModel>
#include <QList>

// The memory table of the web edition's table list, kept sorted by Sira. Its current row
// is the table that the transfer and the check work on; the grid's focused row moves it.
class TablolarTablosu : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns in the grid's order.
    enum Column { RecNo, Sira, TabloAdi, PrimaryKey, SpName, Name, WhereCond, WEBTABLENAME, WEBFIELD, ColumnCount };

    explicit TablolarTablosu(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int count() const { return int(m_rows.size()); }
    const TabloSatiri &row(int i) const { return m_rows[i].fields; }

    // -1 when the table is empty.
    int current() const { return m_current; }
    void setCurrent(int row);
    bool hasCurrent() const { return m_current >= 0 && m_current < count(); }
    const TabloSatiri &currentRow() const { return m_rows[m_current].fields; }

    void clear();
    // Inserts the row at its place in Sira order (after rows of the same Sira) and makes it
    // current.
    void insert(const TabloSatiri &row);

signals:
    void currentChanged(int row);

private:
    struct Row {
        TabloSatiri fields;
        int recNo;  // in order of insertion, from 1
    };
    QList<Row> m_rows;
    int m_current = -1;
    int m_nextRecNo = 1;
};
