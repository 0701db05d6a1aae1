// DataGrid's stored layouts: taken from the grid and put back, in an INI file or a stream.

#include "grid/DataGrid.h"

#include "grid/GridBars.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"

#include <QDataStream>

#include <algorithm>

// Takes the columns, bands, filter and options into a GridLayout and puts such a layout back; the
// INI and stream versions wrap these two steps with a writer or a reader. Restoring works on a
// copy of the present columns: stored ones are matched by field name regardless of case, missing
// ones are created, and the copy is put in order. Options are then set before the columns, and the
// filter comes last. A layout that cannot be read returns false before anything in the grid
// changes.
GridLayout DataGrid::layout() const
{
    GridLayout out;
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn &c = column(i);
        GridLayoutColumn s;
        s.fieldName = c.fieldName;
        s.name = c.name;
        s.caption = c.caption;
        s.position = i;
        s.visible = c.visible;
        s.width = c.width;
        s.groupIndex = c.groupIndex;
        s.sortOrder = c.sortOrder;
        s.sortIndex = c.sortIndex;
        s.band = c.band;
        s.summaries = c.summaries;
        out.columns << s;
    }
    out.bands = bands();
    out.filter = filter();
    out.options = m_options;
    out.options.gridMode = gridMode();
    return out;
}

bool DataGrid::restoreLayout(const GridLayout &layout)
{
    QList<GridColumn> cols = m_model->columns();
    QList<GridLayoutColumn> stored = layout.columns;
    for (const GridLayoutColumn &s : stored) {
        int i = -1;
        for (int k = 0; k < cols.size() && i < 0; ++k)
            if (cols[k].fieldName.compare(s.fieldName, Qt::CaseInsensitive) == 0)
                i = k;
        if (i < 0) {
            GridColumn c = newColumn(s.fieldName);
            c.id = m_nextId++;
            cols << c;
            i = int(cols.size()) - 1;
        }
        GridColumn &c = cols[i];
        // An empty stored name or caption does not overwrite the one the column has.
        if (!s.name.isEmpty())
            c.name = s.name;
        if (!s.caption.isEmpty())
            c.caption = s.caption;
        c.visible = s.visible;
        c.width = s.width;
        c.groupIndex = s.groupIndex;
        c.sortOrder = s.sortOrder;
        c.sortIndex = s.sortIndex;
        c.band = s.band;
        c.summaries = s.summaries;
    }
    m_model->setBands(layout.bands);
    emit m_header->geometriesChanged();
    // Placing columns in ascending position means a later move does not disturb the places already
    // filled. With A, B, C and stored positions C 0 and A 1, the result is C, A, B, and the column
    // not stored ends up last.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const GridLayoutColumn &a, const GridLayoutColumn &b) { return a.position < b.position; });
    for (const GridLayoutColumn &s : stored) {
        int from = -1;
        for (int k = 0; k < cols.size() && from < 0; ++k)
            if (cols[k].fieldName.compare(s.fieldName, Qt::CaseInsensitive) == 0)
                from = k;
        // The column is always found, as the first loop added the missing ones. A stored position
        // past the end is clamped: 9 among four columns becomes 3.
        cols.move(from, qBound(0, s.position, int(cols.size()) - 1));
    }
    const GridViewOptions &o = layout.options;
    // The mode precedes the columns because setColumns turns grid mode off for a grouped column,
    // and that must win over the stored mode.
    setGridMode(o.gridMode);
    setFooterVisible(o.footer);
    m_options.groupByBox = o.groupByBox;
    m_groupBox->setVisible(o.groupByBox);
    setGroupFooterMode(o.groupFooters);
    setFilterBoxMode(o.filterBox);
    setFilterRowVisible(o.filterRow);
    m_options.columnAutoWidth = o.columnAutoWidth;
    setCellAutoHeight(o.cellAutoHeight);
    setColumns(cols);
    // The filter follows the columns so that the text given to BeforeFilterChange uses the
    // restored captions.
    setFilter(layout.filter);
    if (!sortItems().isEmpty())
        tellSorting();
    emit groupingChanged();
    return true;
}

void DataGrid::storeLayout(IniFile &ini, const QString &section) const
{
    writeGridLayout(ini, section, layout());
}

bool DataGrid::restoreLayout(const IniFile &ini, const QString &section)
{
    const std::optional<GridLayout> stored = readGridLayout(ini, section);
    return stored && restoreLayout(*stored);
}

void DataGrid::storeLayout(QDataStream &out, const QString &name) const
{
    writeGridLayout(out, name, layout());
}

bool DataGrid::restoreLayout(QDataStream &in, QString *name)
{
    const std::optional<GridLayout> stored = readGridLayout(in, name);
    return stored && restoreLayout(*stored);
}
