#pragma once

#include <QString>
#include <QStringList>

// Form rights. Table USERD (main database) holds one row per user group (or user) and form
// key, with one Boolean column per right; the form key is the form's caption, or the
// caption + " MENU" for the items of its menu. A group's rights on a form are read once
// per run into a cache as a rights string: the codes of the rights present, in the order
// of the columns, without separators (all ten give "12345678910").

// Right codes, one per USERD column.
inline constexpr const char *YetkiListe = "1";      // LISTE: open / list
inline constexpr const char *YetkiEkle = "2";       // EKLE
inline constexpr const char *YetkiYenile = "3";     // YENILE: edit
inline constexpr const char *YetkiSil = "4";        // SIL
inline constexpr const char *YetkiSec = "5";        // SEC: select
inline constexpr const char *YetkiCogalt = "6";     // COGALT
inline constexpr const char *YetkiYazdir = "7";     // YAZDIR
inline constexpr const char *YetkiRapor = "8";      // RAPOR
inline constexpr const char *YetkiDetay = "9";      // DETAY
inline constexpr const char *YetkiGoruntule = "10"; // GORUNTULE: view

// Program-wide values of the form opener.
extern bool YetkiKontroluAktif;     // the rights flag: while off no form is rights-tested
extern bool MDISistemAktif;         // "Sistem" / "MDI Sistem Std Olarak Aktif" (read at start)
extern QString OzelYetkiYokMesaji;  // "Sistem" / "Ozel Yetkiniz Yok Mesajı": replaces the refusal texts
extern QString FormAlanAdi;         // the form-key column of USERD, " FORM "
extern QString SubeKosulu;          // the branch condition, set on every opening
extern QString SecilenKayit;        // the key of the record a list form in select mode picked

// The codes a rights string holds. A right is present only as a whole code: "10" grants
// the view right, not the open right "1".
QStringList YetkiKodlari(const QString &rightsString);

// The rights string of a level when USERD has no row for the group and form.
QString VarsayilanYetkiMetni(int level);
// The same for a form's MENU key.
QString VarsayilanMenuYetkiMetni(int level);

bool YetkiVarmi(const QString &group, const QString &formKey, const QString &code);
bool AcmaYetkisiVarmi(const QString &group, const QString &formKey);
bool YenilemeYetkisiVarmi(const QString &group, const QString &formKey);
bool SecmeYetkisiVarmi(const QString &group, const QString &formKey);

// Reads the rights of the group on the form (and, for the open right, on its MENU key)
// into the cache. A failed read goes to the error channel and caches nothing, so the
// group has no rights on the form until a read succeeds.
void YetkiMetniOlustur(const QString &group, const QString &formKey, const QString &code);

// Empties the cache; false when it was never created.
bool YetkiHafizasiniTemizle();

// SubeKosulu for the logged-in user's branch.
void SubeKosulunuAyarla();
