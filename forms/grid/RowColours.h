#pragma once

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

// Colours for the cell; an invalid colour keeps the grid's own.
struct GridRowColours {
    QColor background;
    QColor text;
};

// Chooses a data cell's colours; no value paints the cell the grid's default way.
using GridRowColourCallback = std::function<std::optional<GridRowColours>(const GridRowPaint &)>;
