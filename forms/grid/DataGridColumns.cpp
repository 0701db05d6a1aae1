// Setting a grid's columns all at once.

#include "grid/DataGrid.h"

void DataGrid::replaceColumns(QList<GridColumn> columns)
{
    for (const GridColumn &c : columns)
        m_nextId = qMax(m_nextId, c.id + 1);
    for (GridColumn &c : columns) {
        if (c.id < 0)
            c.id = m_nextId++;
        if (c.name.isEmpty())
            c.name = objectName() + c.fieldName;
    }
    setColumns(columns);
}
