/*
 * Defines four program-wide strings of print state, each empty at start.
 */
#include "sdm/RaporBaglami.h"

QString AktifRaporAdi;
QString RaporKosullari;
QString RaporBasligi;
QString RaporYazicisi;
