#pragma once

#include "grid/DisplayRows.h"

// When the filter box at the bottom of a grid shows.
enum class FilterBoxMode { Never, WhenFiltered, Always };

// The switches of a grid view. The first group is what a stored layout keeps; the rest
// belong to the view's design.
struct GridViewOptions {
    bool groupByBox = false;
    bool footer = false;
    GroupFooterMode groupFooters = GroupFooterMode::Never;
    FilterBoxMode filterBox = FilterBoxMode::WhenFiltered;
    bool filterRow = true;
    bool gridMode = false;
    bool columnAutoWidth = false;
    bool cellAutoHeight = false;

    bool navigator = true;
    bool incrementalSearch = true;
    bool multiSelect = true;
    bool editing = true;
    bool inserting = true;
    bool appending = true;
};
