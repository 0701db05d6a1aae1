/*
 * Holds program-wide values with the defaults they have until start-up assigns others, and gives
 * the paths of the program's working folders. The folder functions all go through AltKlasorGetir
 * and differ only in the folder name they pass.
 */
#include "sdm/StartupValues.h"

#include "sdm/Utilities.h"

int BarRenkIndeksi = 0;

const QList<QColor> &BarRenkleri()
{
    static const QList<QColor> colours = {QColor(0xD6, 0xE4, 0xF5), QColor(0xF5, 0xE6, 0xC8), QColor(0xDD, 0xF0, 0xD8),
                                          QColor(0xF3, 0xD9, 0xDC), QColor(0xE6, 0xDE, 0xF2), QColor(0xF0, 0xF0, 0xC8),
                                          QColor(0xD5, 0xEE, 0xEE), QColor(0xEC, 0xE0, 0xD4)};
    return colours;
}

QColor ProgramBarRengi()
{
    // An index outside the list gives the first colour instead of failing: with eight colours, 0
    // to 7 are valid and 8 gives the same as 0.
    return BarRenkleri().value(BarRenkIndeksi, BarRenkleri().first());
}

// These three names are read at each call of their folder functions, so a change takes effect from
// the next call on.
QString RaporKlasoruAdi = QStringLiteral("RPR");
QString FR3KlasoruAdi = QStringLiteral("FR3");
QString FRFKlasoruAdi = QStringLiteral("FRF");

QString RPRKlasoruGetir()
{
    return AltKlasorGetir(RaporKlasoruAdi);
}

QString FR3KlasoruGetir()
{
    return AltKlasorGetir(FR3KlasoruAdi);
}

QString FRFKlasoruGetir()
{
    return AltKlasorGetir(FRFKlasoruAdi);
}

QString DBSQLKlasoruGetir()
{
    return AltKlasorGetir(QStringLiteral("DBSQL"));
}

QString TSRKlasoruGetir()
{
    return AltKlasorGetir(QStringLiteral("TSR"));
}

QString RPRTSRKlasoruGetir()
{
    return AltKlasorGetir(QStringLiteral("RPRTSR"));
}

QString OPTKlasoruGetir()
{
    return AltKlasorGetir(QStringLiteral("OPT"));
}

QString ExportKlasoruGetir()
{
    return AltKlasorGetir(QStringLiteral("EXPORT"));
}

// Code that runs before the settings are read sees these values, so each must be usable as it
// stands.
int StandartKayitSayisi = 1000;
int CiktiTuru = 0;
QString MenuDosyasi;
QString YerelParaBirimi = QStringLiteral("TL");
QString AnaParaBirimi = QStringLiteral("TL");
QString OtelAdi;
QString RaporStandartUnvan2;
bool RaporSQLFiltreleriyleGoster = false;
bool StdListeLogAktif = true;
bool MizanFarkAlarakHesapla = false;
bool EkranCiktisinaMudahaleEdilemez = true;
bool ListelerKoyuGorunsun = false;
bool ExcelArkaPlanRenkleri = true;
