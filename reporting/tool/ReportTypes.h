#pragma once

#include <QString>

// How a report is shown; the ordinal is stored in RT_REPORTS.DEFAULTFORMAT.
enum TCvnReportTypes : int {
    tcvnRTGrid = 0,          // grid
    tcvnRTGridPre = 1,       // grid print preview
    tcvnRTCustom = 2,        // the report's own band design
    tcvnRTDynLaser = 3,      // a band design made from the grid, for a laser printer
    tcvnRTDynDotMatrix = 4,  // the same for a dot-matrix printer
    tcvnRTExcel = 5,         // workbook
    tcvnRTPivot = 6          // pivot
};

// One summary of a report grid's column, as the grid design holds it. `Kind`: 0 none,
// 1 sum, 2 minimum, 3 maximum, 4 count, 5 average. `Position`: 0 footer, 1 group footer,
// 2 group row. The column is named by its component name.
struct TCvnGridSumItem {
    QString ColumnName;
    QString Format;
    int Kind = 0;
    int Position = 0;

    static TCvnGridSumItem CreateItem(const QString &AColumnName, const QString &AFormat, int AKind, int APosition)
    {
        return {AColumnName, AFormat, AKind, APosition};
    }
};
