#pragma once

#include <QDate>
#include <QString>

// Program-wide values of the session: set while the data module starts and by the login,
// read by the dialogs, filters and services that follow the logged-in user.

// Start-up.
extern QString WindowsKullaniciAdi;       // the operating-system user name; empty when unreadable
extern QString HostAdi;                   // this computer's host name
extern QString HostAdresi;                // its first IPv4 address as dotted text
extern bool KullaniciSifreleriSifreli;    // USER.SIFRESI holds the reversible encoding

// Login.
extern QString SonKullaniciKodu;          // the last user code that logged in during this run
extern bool WebServisGirisAktif;          // the central login service decides first
extern QString KullaniciSubeKodlari;      // the user's branch-code list (USER.SKODU)
extern QString KullaniciSubeKodu;         // the code of the user's own branch

// The accounting period, which the list forms' date bars offer as a start range. Nothing in
// this program sets it: both hold the zero date (30.12.1899).
extern QDate MuhDonemBaslangic;
extern QDate MuhDonemBitis;
