#pragma once

#include <QDate>
#include <QString>

// The active periods of the suite's accounting and personnel programs, which their own
// screens choose. This program has no such screen: the values keep their start values
// (zero, no date) unless a caller sets them.
extern QDate DonemBaslangicTarihi;      // the accounting period's first day
extern QDate DonemBitisTarihi;          // the accounting period's last day
extern int PersonelDonemYil;            // the personnel period's year
extern int PersonelDonemAy;             // the personnel period's month
extern int PersonelFirmaID;             // the personnel period's company
extern QString PersonelDepartman;       // the department the personnel screens show
extern QString PersonelHaftaBaslangic;  // the first day of the week the shift screens show
