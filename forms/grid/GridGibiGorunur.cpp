/*
 * Gives dataset fields the visibility of the grid columns that share their name, compared without
 * regard to case. The destructor makes every field visible, also one that was hidden before the
 * constructor ran.
 */
#include "grid/GridGibiGorunur.h"

#include "db/DataSet.h"
#include "grid/DataGrid.h"

GridGibiGorunur::GridGibiGorunur(DataSet &data, const DataGrid &grid, KolonsuzAlan kolonsuz) : m_data(data)
{
    for (int i = 0; i < m_data.FieldCount(); ++i) {
        const QString &name = m_data.fieldDefs().at(i).name;
        bool kolonVar = false;
        bool gorunur = false;
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (grid.column(c).fieldName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            kolonVar = true;
            // One visible column is enough.
            gorunur = gorunur || grid.column(c).visible;
        }
        if (kolonVar || kolonsuz == KolonsuzAlan::Gizli)
            m_data.setFieldVisible(i, gorunur);
    }
}

GridGibiGorunur::~GridGibiGorunur()
{
    for (int i = 0; i < m_data.FieldCount(); ++i)
        m_data.setFieldVisible(i, true);
}
