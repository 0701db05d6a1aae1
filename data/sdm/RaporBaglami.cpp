#include "sdm/RaporBaglami.h"

QString AktifRaporAdi;
