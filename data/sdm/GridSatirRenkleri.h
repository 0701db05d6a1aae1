#pragma once

#include <QColor>

#include <optional>

// The colours of one grid row.
struct SatirRenkleri {
    QColor zemin;  // background
    QColor yazi;   // text
};

// Alternate row colours for data grids, for the grid's row-colour callback: an odd record
// number on the window colour, an even one (or a row without a number, 0) on light grey
// (230, 230, 230), the text always in the window-text colour. A row that is among the
// grid's selected rows keeps the grid's own colours: nothing is returned for it.
std::optional<SatirRenkleri> GridSatirRenklendir(int recordNumber, bool selectedRow);
