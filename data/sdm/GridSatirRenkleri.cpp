/*
 * Picks row colours by the parity of the record number, reading the palette at each call so that a
 * changed palette is followed.
 */
#include "sdm/GridSatirRenkleri.h"

#include <QGuiApplication>
#include <QPalette>

std::optional<SatirRenkleri> GridSatirRenklendir(int recordNumber, bool selectedRow)
{
    if (selectedRow)
        return std::nullopt;
    const QPalette palette = QGuiApplication::palette();
    const bool odd = recordNumber % 2 != 0;
    return SatirRenkleri{odd ? palette.color(QPalette::Base) : QColor(230, 230, 230),
                         palette.color(QPalette::Text)};
}
