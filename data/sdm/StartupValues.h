#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Program-wide values that the data module's create event reads from CONFIG and the
// database INI file for the rest of the run.

// The per-run bar colour: an index into BarRenkleri() drawn at random at start-up, so that
// programs open side by side can be told apart.
extern int BarRenkIndeksi;
const QList<QColor> &BarRenkleri();
QColor ProgramBarRengi();

// Report folder names (with "_" + language code in a foreign interface after login).
extern QString RaporKlasoruAdi;    // "RPR"
extern QString FR3KlasoruAdi;      // "FR3"
extern QString FRFKlasoruAdi;      // "FRF"
QString RPRKlasoruGetir();         // program folder + RaporKlasoruAdi + "/", created when missing
QString FR3KlasoruGetir();         // program folder + FR3KlasoruAdi + "/" (report engine designs), created when missing
QString FRFKlasoruGetir();         // program folder + FRFKlasoruAdi + "/", created when missing
QString DBSQLKlasoruGetir();       // program folder + "DBSQL/", created when missing
QString TSRKlasoruGetir();         // program folder + "TSR/", created when missing
QString RPRTSRKlasoruGetir();      // program folder + "RPRTSR/" (list forms' report designs), created when missing
QString OPTKlasoruGetir();         // program folder + "OPT/" (choice files), created when missing
QString ExportKlasoruGetir();      // program folder + "EXPORT/" (exported files), created when missing

extern int StandartKayitSayisi;    // "DataSet" / "Listelerde Std Kayit Sayisi"
extern int CiktiTuru;              // the list output type (per computer)
extern QString MenuDosyasi;        // MNU/<user or computer>.MNU
extern QString YerelParaBirimi;    // "TL" / "TL Kodu", upper-cased
extern QString AnaParaBirimi;      // "TL" / "Ana Para Birimi"
extern QString OtelAdi;            // the hotel's name
extern QString RaporStandartUnvan2;          // INI "Rapor Tasarim" / "Raporda Standart Unvan2"
extern bool RaporSQLFiltreleriyleGoster;     // "Rapor Tasarım" / "Raporlarken SQL i Filitreleri ile Birlikte Göster"
extern bool StdListeLogAktif;                // "Sistem" / "Log Tutma Aktif" (older list form)
extern bool MizanFarkAlarakHesapla;          // "Genel Tanimlar" / "Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"
extern bool EkranCiktisinaMudahaleEdilemez;  // "Rapor Tasarim" / "Ekran Ciktisina Mudahale Edilemesin"
extern bool ListelerKoyuGorunsun;            // "Sistem" / "Ekranda Listeler Koyu Formatta Gorunsun"
extern bool ExcelArkaPlanRenkleri;           // "Excel" / "Excelde Background Renkleri Kullan"
