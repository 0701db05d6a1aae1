#pragma once

#include "db/FieldType.h"
#include "sdm/ListeDizaynlari.h"

#include <QList>
#include <QString>
#include <QStringList>

// The print template the ad-hoc designer generates from its grid: a heading of date, time
// and print date, a title line for the user to fill in, then per column a caption, a ruler
// and a field of the detail line, every column starting at the same character position on
// the three lines.

// A shown column of the grid and the kind of the field it shows.
struct SablonKolonu {
    DizaynKolonu kolon;
    TFieldType tur = TFieldType::ftUnknown;
};

// The field's name with its marker and type suffix: ">" + name + ":N" for whole numbers
// and Booleans, "$" + name + ":N" for floats, money and decimals, name + ":D" for dates
// and times, the name alone otherwise.
QString IsaretliAlanAdi(const QString &alan, TFieldType tur);

// The twelve template lines, in order. A column narrower than 8 pixels is left out; a
// column is its pixels / 8 characters wide, at most 20, and at least its marked name + 2.
QStringList RaporSablonu(const QList<SablonKolonu> &kolonlar);
