/*
 * Copies the visible columns in index order, using the field name as title where a column has no
 * caption.
 */
#include "grid/GridDizaynKolonlari.h"

#include "grid/DataGrid.h"

QList<DizaynKolonu> DizaynKolonlari(const DataGrid &grid)
{
    QList<DizaynKolonu> out;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const GridColumn &c = grid.column(i);
        if (c.visible)
            out.append({c.shownCaption(), c.fieldName, c.width});
    }
    return out;
}
