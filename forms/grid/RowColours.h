#pragma once

#include "sdm/GridSatirRenkleri.h"

#include <QColor>

#include <functional>
#include <optional>

// What a grid tells its row-colour callback about the cell it is about to paint.
struct GridRowPaint {
    int recordNumber = 0;            // the row's record number in the dataset (1-based)
    int column = -1;                 // the grid column
    bool selected = false;           // the painted row is selected
    bool focused = false;            // the painted row is the focused row
    bool focusedRowSelected = false; // the grid's focused row is among the selected rows
};

// Chooses a data cell's colours (an invalid colour keeps the grid's own); no value paints
// the cell the grid's default way. The data module's alternate row colours plug in as
//   [](const GridRowPaint &p) { return GridSatirRenklendir(p.recordNumber, p.selected); }
using GridRowColourCallback = std::function<std::optional<SatirRenkleri>(const GridRowPaint &)>;
