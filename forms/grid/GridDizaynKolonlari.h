#pragma once

#include "sdm/ListeDizaynlari.h"

class DataGrid;

// The grid's shown columns in display order as the default list design takes them: the
// title the header shows, the field and the width on screen.
QList<DizaynKolonu> DizaynKolonlari(const DataGrid &grid);

// The default list design Tsr/FileName from the grid's shown columns over its dataset,
// unless the file is there (sdm/ListeDizaynlari.h).
void ListeDizayniOlustur(const DataGrid &Grid, const QString &FileName, const QString &Title);
