/*
 * Gives the program-wide values the defaults that hold until other code assigns them.
 */
#include "sdm/Globals.h"

// The kind and the two names below start out describing the same program, the hotel one.
int ProgramTuru = ProgramTuruOtel;
QString ProgramAdi = QStringLiteral("Hotel");
QString ParamProgramAdi = QStringLiteral("HOTEL");
QString VersiyonMetni;

bool SQLServerModu = true;
QString SaglayiciAdi;
QString SunucuAdi;
QString VeritabaniKullanicisi;
QString VeritabaniSifresi;
QString SifreBolumu;
QString VeritabaniAdi;
QString SeciliVeritabaniAdi;
QString SirketBaglantiCumlesi;
QString SunucuOrnekAdi = QStringLiteral("VESNOSQL");
QStringList SunucuOrnekleri;
QString IlkSunucuOrnegi;
bool SunucuOrnegiVar = false;
bool ProgramTarihiGeceDegissin = true;

int AktifKullaniciID = 0;
// Level 0 earns no default rights in VarsayilanYetkiMetni.
int KullaniciSeviyesi = 0;
// While this is empty, SubeKosulunuAyarla writes a condition that is true for every row.
QString KullaniciSubeID;
QString DilKodu = QStringLiteral("tr");
bool YabanciArayuz = false;
bool SemsiTakvimAktif = false;

bool ParametreleriHafizadaTut = true;
bool ParametreleriEkrandaGoster = false;
bool TakipAktif = false;
bool SqlZamanlamaIzi = false;
bool FormAdiKaydetModu = false;

QString KullaniciKlasoru;
// ListeCiktisiAl clears both heading lines before it processes a design.
QString DokumBaslik1;
QString DokumBaslik2;
