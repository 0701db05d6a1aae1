#pragma once

#include <QString>

// What the report services keep about the print under way.

// The file name of the design last run on the screen or the printer; the output-choice
// dialog names it and transfers it.
extern QString AktifRaporAdi;
// The filter conditions of the list being printed or exported, set by the list and filter
// services before they print.
extern QString RaporKosullari;
// The heading of the print under way: the list forms put their caption bar's text here
// before they print.
extern QString RaporBasligi;
// The printer a report goes to without the print dialog; cleared when FR3RaporYazdir ends.
extern QString RaporYazicisi;
