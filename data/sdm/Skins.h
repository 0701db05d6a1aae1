#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The look of the program's windows. The suite chooses a named skin per user; here a skin
// is a name the windows carry, drawn with Qt's Fusion style, and the native style is the
// platform's own.
struct TemaDenetleyicisi {
    QString SkinName;
    bool NativeStyle = true;
    bool UseSkins = false;
};

// The skin names the program offers.
QStringList TemaAdlari();
// The skin of a day when none is stored: the day's serial (days since 30 December 1899)
// modulo 5 picks "Caramel", "Lilian", "Office2010Blue", "MoneyTwins" or "Xmas2008Blue".
QString GununTemasi(const QDate &day);
// Applies a controller's choice to the application.
void TemayiUygula(const TemaDenetleyicisi &controller);
