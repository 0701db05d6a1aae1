#pragma once

#include "grid/GridColumn.h"

#include <QVariant>

enum class DisplayRowKind { Data, Group, GroupFooter };

// The rows a grid shows, in the order it shows them, as the view paints them: data rows,
// and when grouped the group rows and group footers between them, with the summaries of
// the groups and of the footer. Memory mode computes them from a dataset's rows
// (DisplayRows); server mode reads them from the database (ServerModeSource).
class GridRows {
public:
    virtual ~GridRows() = default;

    virtual int count() const = 0;
    virtual DisplayRowKind kind(int displayRow) const = 0;
    // The group of a group row or a group footer; -1 for data rows.
    virtual int groupOf(int displayRow) const = 0;
    // The level to indent a row by: a group's level, or the number of grouping levels.
    virtual int level(int displayRow) const = 0;
    // The rows that passed the filter.
    virtual int dataRowCount() const = 0;

    virtual bool isGrouped() const = 0;
    virtual int groupCount() const = 0;
    virtual int groupLevel(int group) const = 0;
    // The grid column a group's level groups by.
    virtual int groupColumn(int group) const = 0;
    virtual bool isGroupExpanded(int group) const = 0;
    // The value a group shows.
    virtual QVariant groupValue(int group) const = 0;

    virtual QVariant footerSummary(int column) const = 0;
    virtual QVariant groupSummary(int group, int column, SummaryPosition position) const = 0;
    virtual bool hasSummary(int column, SummaryPosition position) const = 0;
};
