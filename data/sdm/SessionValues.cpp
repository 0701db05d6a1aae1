#include "sdm/SessionValues.h"

QString WindowsKullaniciAdi;
QString HostAdi;
QString HostAdresi;
bool KullaniciSifreleriSifreli = false;

QString SonKullaniciKodu;
bool WebServisGirisAktif = false;
QString KullaniciSubeKodlari;
QString KullaniciSubeKodu;
