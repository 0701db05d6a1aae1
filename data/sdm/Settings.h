#pragma once

#include <QString>

// The CONFIG settings store: (program name, section, key) -> text value, read with a
// default that is stored when the row is missing, with a program-wide cache.

QString ParamOku(const QString &section, const QString &key, const QString &def, const QString &progName = {});
QString ParamGetir(const QString &section, const QString &key, const QString &def, const QString &progName = {});
// ParamGetir for a secret (a password, sealed or not): the settings trace never shows it.
QString GizliParamGetir(const QString &section, const QString &key, const QString &def);
void ParamYaz(const QString &section, const QString &key, const QString &value);
void ParamKaydet(const QString &section, const QString &key, const QString &value, const QString &progName);
QString PCParamGetir(const QString &section, const QString &key, const QString &def);
void PCParamYaz(const QString &section, const QString &key, const QString &value);
double ParamSayiGetir(const QString &section, const QString &key, const QString &def);

// The cache. Entries are keyed by program name, section and key; an empty program name
// means the settings program name. INI values kept by the INI readers use the INI file's
// name as their program name, so they never answer a CONFIG read.
void ParamHafizayaEkle(const QString &section, const QString &key, const QString &value, const QString &progName = {});
bool ParamHafizadanOku(const QString &section, const QString &key, QString &value, const QString &progName = {});
void ParamHafizadanSil(const QString &section, const QString &key, const QString &progName = {});
bool ParamHafizasiniTemizle();

// The form definition file Tnm/<name>.Tnm of the program folder (folder and file matched
// without regard to letter case); the folder Tnm is created when missing. New definition
// files are written in Windows-1254, as the suite's other programs write them.
QString TanimDosyasiYolu(const QString &name);
// One value of a form definition file Tnm/<name>.Tnm, the default written back when empty.
QString TanimDosyasiOku(const QString &name, const QString &section, const QString &key, const QString &def);
