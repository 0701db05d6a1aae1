#pragma once

#include <QString>

class DataSet;
class QLineEdit;

// Rules shared by the login dialog, the password dialog and the database-choice dialog.

// The temporary password an administrator gives a user; logging in with it forces a
// change, and it may not be chosen as a new password ("Login" / "Gecici Sifre").
QString GeciciSifre();

// Puts the box's text into upper case the Turkish way (i becomes İ), keeping the cursor:
// how the code and password boxes take what is typed.
void BuyukHarfeCevir(QLineEdit *edit);

// Typed as the user code, switches the web-service login on for the rest of the run.
inline constexpr const char *WebGirisAcKelimesi = "WEBSERVISGIRISAC";

// The password a user row expects: the stored SIFRESI decoded and upper-cased while user
// passwords are stored encoded, else as stored.
QString BeklenenSifre(const QString &stored);

// The stored form of a new password (encoded while user passwords are stored encoded).
QString SaklanacakSifre(const QString &password);
// Ends the action with a message when user passwords are stored encoded and the password
// holds a character that the stored form cannot hold.
void SaklanabilirSifreDenetle(const QString &password);

// The program kind's entry right on the user's group row ("Yetkilendirme" / "Modul Bazinda
// Giris Sinirlamasi Devrede"): stops with "Bu Programa Giriş İzniniz Yok!." when missing.
void ModulGirisYetkisiniDenetle(DataSet &groupRow);

// The user's level from the group row: YETKISI, or the program kind's own level column
// while "Yetkilendirme" / "Modul Bazinda Yetki Seviyeleri Devrede" is on.
int KullaniciSeviyesiniBul(DataSet &groupRow);

// Checks the logged-in user again in the database the main connection now reaches (after
// a change of database): a person row of that code whose stored password is the one the
// login accepted (or empty), not inactive, with the program kind's entry right; on success
// the group, name, level and ids come from the new database. False when any check fails
// (a refusal's message is shown).
bool KullaniciyiYenidenDenetle();

// The rights condition of the company list: the program kind's companies that have no
// rights rows or list the user code in one (searched with a comma on each side).
QString SirketFiltresi(const QString &userCode);

// Whether the user may choose that company (the same rule as the company list).
bool SirketSecilebilir(const QString &sirketId, const QString &userCode);
