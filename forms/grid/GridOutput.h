#pragma once

#include "export/ExportTable.h"
#include "grid/GridColumn.h"
#include "grid/GridRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DataGrid;

// One shown column of a grid as printing and exports see it.
struct GridOutputColumn {
    int column = -1;          // the grid column
    QString fieldName;
    QString caption;
    int width = 0;            // on screen, in pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    ExportColumn::Kind kind = ExportColumn::Kind::Text;
    int band = -1;            // the band it belongs to, -1 for none
};

// One row of the walk: a data row (values and the texts they show as), a group row (its
// text) or a group footer (the summaries under their columns, as values and texts).
struct GridOutputRow {
    DisplayRowKind kind = DisplayRowKind::Data;
    int level = 0;            // a group's level; a data row or footer sits one below its group
    QString text;             // a group row's text
    QVariantList values;      // one per output column; a footer's empty cells are null
    QStringList texts;
};

// What printing and exports walk: the rows a grid shows, in its order, over its shown
// columns (visible, not grouped, in display order), with its bands, group rows, group
// footers (as its group-footer mode shows them) and footer. Every group counts as
// expanded; all rows, or only the selected data rows (with the groups that hold them).
// In server mode the rows are read from the database in one statement.
class GridOutput {
public:
    explicit GridOutput(const DataGrid &grid, bool selectedOnly = false);

    const QList<GridOutputColumn> &columns() const { return m_columns; }
    const QList<GridBand> &bands() const;
    // Whether a band row belongs above the column headers.
    bool showsBands() const;
    // The footer's summaries under their columns (empty when the grid shows no footer).
    bool hasFooter() const { return m_hasFooter; }
    const QVariantList &footerValues() const { return m_footerValues; }
    const QStringList &footerTexts() const { return m_footerTexts; }

    // Visits the rows in order; `visit` stops the walk by returning false. False with the
    // reason when the rows could not be read (server mode).
    bool walk(const std::function<bool(const GridOutputRow &row)> &visit, QString *error = nullptr) const;

    // The walk as a table for the table export writers: values in their own kinds, or the
    // texts the grid shows (`displayedTexts`); group rows, group footers and the footer as
    // group and summary rows; widths and alignment as on screen.
    bool toExportTable(ExportTable *table, bool displayedTexts, QString *error = nullptr) const;

private:
    bool walkMemory(const std::function<bool(const GridOutputRow &)> &visit) const;
    bool walkServer(const std::function<bool(const GridOutputRow &)> &visit, QString *error) const;
    GridOutputRow groupRow(int group, int level) const;
    GridOutputRow groupFooter(int group, int level) const;
    bool showsGroupFooters() const;

    const DataGrid &m_grid;
    bool m_selectedOnly;
    QList<GridOutputColumn> m_columns;
    bool m_hasFooter = false;
    QVariantList m_footerValues;
    QStringList m_footerTexts;
};
