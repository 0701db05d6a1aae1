/*
 * Serves the table list to a grid as a flat, read-only model and tracks one current row. Rows
 * enter through insert, which finds their place by Sira and then makes them current through
 * setCurrent. The current row shows as a shaded background, and currentChanged tells listeners
 * when it moves. clear empties the list and restarts the record numbers.
 */
#include "TablolarTablosu.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

TablolarTablosu::TablolarTablosu(QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("tTablolar"));
}

int TablolarTablosu::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int TablolarTablosu::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TablolarTablosu::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The current row is the table that the transfer and the check work on: the grid
    // always shows it, whatever cells are selected.
    if (role == Qt::BackgroundRole) {
        if (index.row() != m_current)
            return {};
        QColor shade = QGuiApplication::palette().color(QPalette::Highlight);
        shade.setAlpha(80);
        return QBrush(shade);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Row &r = m_rows[index.row()];
    switch (index.column()) {
    case RecNo: return r.recNo;
    case Sira: return r.fields.Sira;
    case TabloAdi: return r.fields.TabloAdi;
    case PrimaryKey: return r.fields.PrimaryKey;
    case SpName: return r.fields.SpName;
    case Name: return r.fields.Name;
    case WhereCond: return r.fields.WhereCond;
    case WEBTABLENAME: return r.fields.WEBTABLENAME;
    case WEBFIELD: return r.fields.WEBFIELD;
    default: return {};
    }
}

QVariant TablolarTablosu::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Must stay in the order of the Column enum, because the section number is the index.
    static const char *const names[] = {"RecNo",  "Sira",      "TabloAdi",     "PrimaryKey", "SpName",
                                        "Name",   "WhereCond", "WEBTABLENAME", "WEBFIELD"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(names[section]);
}

void TablolarTablosu::setCurrent(int row)
{
    // With five rows, 9 becomes 4 and -3 becomes 0; an empty list gives -1.
    const int r = count() == 0 ? -1 : qBound(0, row, count() - 1);
    if (r == m_current)
        return;
    const int previous = m_current;
    m_current = r;
    // Both rows are repainted, the old one to lose the shading and the new one to get it. The
    // bounds test skips -1.
    for (int changed : {previous, r})
        if (changed >= 0 && changed < count())
            emit dataChanged(index(changed, 0), index(changed, ColumnCount - 1), {Qt::BackgroundRole});
    emit currentChanged(r);
}

void TablolarTablosu::clear()
{
    beginResetModel();
    m_rows.clear();
    m_current = -1;
    m_nextRecNo = 1;
    endResetModel();
    emit currentChanged(-1);
}

void TablolarTablosu::insert(const TabloSatiri &row)
{
    int at = 0;
    // Inserting Sira 20 into 10, 20, 20, 30 stops at index 3, behind its equals.
    while (at < count() && m_rows[at].fields.Sira <= row.Sira)
        ++at;
    beginInsertRows({}, at, at);
    m_rows.insert(at, Row{row, m_nextRecNo++});
    endInsertRows();
    // Without this, a row inserted at the index that was already current would make setCurrent
    // return early, and currentChanged would not be emitted.
    m_current = -1;
    setCurrent(at);
}
