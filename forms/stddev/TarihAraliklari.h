#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The date ranges of a list form's date bar.
struct TarihAraligi {
    QDate baslangic;
    QDate bitis;
};

// The periods of the date bar's period list, by item index: "Bugün", "Bu Hafta" (Monday
// to Sunday), "Bu Ay", "Geçen Ay", "Bu Yıl".
const QStringList &TarihDonemleri();
TarihAraligi DonemAraligi(int index, const QDate &today);

// The start range of the date bar (FORMLAR.TARIHARALIGI): 1 today, 2 this month, 3 this
// year, 4 today to the month's end, anything else the accounting period.
TarihAraligi BaslangicAraligi(int tag, const QDate &today);
