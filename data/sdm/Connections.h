#pragma once

#include <QString>

class TCorvanaDB;

// Connection set-up of the data module: the database INI file and the connection strings.

// INI files next to the program: File + ".Ini"; a missing key is written back with its default.
QString IniOku(const QString &file, const QString &section, const QString &key, const QString &def);
void IniYaz(const QString &file, const QString &section, const QString &key, const QString &value);
// The database INI file ("Database", or "DataMuh" for the accounting program kind).
QString DBIniDosyaAdi();
QString DBIniOku(const QString &section, const QString &key, const QString &def);
void DBIniYaz(const QString &section, const QString &key, const QString &value);

// Installation settings (Kurulum.Ini next to the program): values that belong to the
// deployment and are never written by the program, such as the default password of the
// suite's own SQL Server instance and the central server's connection string.
QString KurulumAyari(const QString &section, const QString &key);
// An installation setting that names a file: relative to the program folder unless
// absolute; empty when unset.
QString KurulumDosyasi(const QString &section, const QString &key);

void BaglantiBilgileriniOku();
QString BaglantiCumlesiOlustur(const QString &database = {});
bool BaglantiyiHazirla(TCorvanaDB &connection, const QString &name);
void AnaBaglantiyiHazirla();
QString VeritabaniSifresiniOku();
QString YerelSunucuAdiGetir();
void SunucuOrnekleriniOku();
bool VeritabaniVarmi(const QString &name);
QString AktifVeriKaynagiGetir();
QString BaglantiVeritabaniAdi(const TCorvanaDB &connection);
bool SirketeBaglan(const QString &sirketId, const QString &userCode, int userId = -1);
// The connection-string composer (a form hook); empty when cancelled.
QString BaglantiCumlesiSec();
