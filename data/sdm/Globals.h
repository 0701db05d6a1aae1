#pragma once

#include <QString>
#include <QStringList>

// Program-wide values of the data module, shared by every subsystem.

// Program kinds.
inline constexpr int ProgramTuruOtel = 1;
inline constexpr int ProgramTuruPos = 8;
inline constexpr int ProgramTuruKpz = 16;
inline constexpr int ProgramTuruMuhasebe = 64;
inline constexpr int ProgramTuruPersonel = 128;
inline constexpr int ProgramTuruKpz2 = 1024;
inline constexpr int ProgramTuruSpa = 4096;
inline constexpr int ProgramTuruHastane = 8192;

extern int ProgramTuru;
extern QString ProgramAdi;          // "Hotel": the database INI section of the local file
extern QString ParamProgramAdi;     // "HOTEL": PROGNAME of CONFIG
extern QString VersiyonMetni;

extern bool SQLServerModu;
extern QString SaglayiciAdi;
extern QString SunucuAdi;
extern QString VeritabaniKullanicisi;
extern QString VeritabaniSifresi;
extern QString SifreBolumu;
extern QString VeritabaniAdi;
extern QString SeciliVeritabaniAdi;
extern QString SirketBaglantiCumlesi;
extern QString SunucuOrnekAdi;      // "VESNOSQL"
extern QStringList SunucuOrnekleri;
extern QString IlkSunucuOrnegi;
extern bool SunucuOrnegiVar;
extern bool ProgramTarihiGeceDegissin;

extern int AktifKullaniciID;
extern int KullaniciSeviyesi;
extern QString KullaniciSubeID;
extern QString DilKodu;
extern bool YabanciArayuz;
extern bool SemsiTakvimAktif;      // "Sistem" / "Semsi Takvim Aktif": dates shown in the solar calendar

// Switches read at start-up from CONFIG.
extern bool ParametreleriHafizadaTut;     // "Sistem" / "Parametreleri Hafızada Tut"
extern bool ParametreleriEkrandaGoster;   // "Sistem" / "Kullanılan konfigurasyon parametreleri ekranda gorunsun"
extern bool TakipAktif;                   // the step trace switch
extern bool SqlZamanlamaIzi;              // the SQL timing trace switch
extern bool FormAdiKaydetModu;            // "Sistem" / "Form Adı Kaydet Modu": keep Users.Cfg

// The logged-in user's folder: program folder + "Users/" + user code + "/".
extern QString KullaniciKlasoru;

// The two page-heading lines of the last list output, for printing its text raw.
extern QString DokumBaslik1;
extern QString DokumBaslik2;
