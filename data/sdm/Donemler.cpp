/*
 * Defines the shared period variables; dates start invalid and texts empty.
 */
#include "sdm/Donemler.h"

QDate DonemBaslangicTarihi;
QDate DonemBitisTarihi;
int PersonelDonemYil = 0;
int PersonelDonemAy = 0;
int PersonelFirmaID = 0;
QString PersonelDepartman;
QString PersonelHaftaBaslangic;
