/*
 * Gives the session's program-wide values their storage and starting state: empty texts, false
 * flags and zero-date period bounds.
 */
#include "sdm/SessionValues.h"

QString WindowsKullaniciAdi;
QString HostAdi;
QString HostAdresi;
bool KullaniciSifreleriSifreli = false;

QString SonKullaniciKodu;
bool WebServisGirisAktif = false;
QString KullaniciSubeKodlari;
QString KullaniciSubeKodu;

QDate MuhDonemBaslangic(1899, 12, 30);
QDate MuhDonemBitis(1899, 12, 30);
