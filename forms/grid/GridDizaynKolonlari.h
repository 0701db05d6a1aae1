#pragma once

#include "sdm/ListeDizaynlari.h"

class DataGrid;

// The grid's shown columns in display order as the default list design takes them: the
// title the header shows, the field and the width on screen.
QList<DizaynKolonu> DizaynKolonlari(const DataGrid &grid);
