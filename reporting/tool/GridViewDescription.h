#pragma once

#include "db/FieldType.h"
#include "engine/ReportTypes.h"
#include "grid/GridColumn.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class DataGrid;

// What a banded layout is made from: a report grid as the user sees it, in plain data, so
// that the layout is made (and tested) without a window.

// A look of the grid view: a background colour and a font with its colour.
struct GridViewLook {
    QColor colour;   // invalid: none
    report::FontDef font;
};

// The grid view's looks that the layout takes over; a look the view does not have is unset.
struct GridViewStyles {
    std::optional<GridViewLook> background;
    std::optional<GridViewLook> group;
    std::optional<GridViewLook> header;
    std::optional<GridViewLook> contentEven;
    std::optional<GridViewLook> contentOdd;
    std::optional<GridViewLook> content;
    std::optional<GridViewLook> footer;
    std::optional<GridViewLook> groupFooterSummary;
};

struct GridViewColumn {
    QString caption;
    int width = 0;
    QString fieldName;
    bool bound = false;            // the view's data has the field
    bool visible = true;           // shown among the columns (not hidden, not grouped)
    TFieldType fieldType = TFieldType::ftUnknown;
    // The column's editor when the report gave it one (its editor properties); else none.
    std::optional<GridEditorKind> editor;
    report::HAlign alignment = report::HAlign::Left;       // the editor's, or else the field's
    report::HAlign fieldAlignment = report::HAlign::Left;  // the field's: numbers right
    QString displayFormat;         // the editor's
    SummarySetting footer;         // footer summary
    SummarySetting groupFooter;    // group footer summary
    int tag = 0;                   // the layout writes the column's left position here
};

struct GridViewDescription {
    QList<GridViewColumn> columns;   // in display order
    QList<int> groupedColumns;       // indices into `columns`, the outermost level first
    GridViewStyles styles;
};

// The grid's columns, grouping and summaries as a layout sees them.
GridViewDescription describeGridView(const DataGrid &grid);
