#pragma once

#include <QString>

// The SMS form's settings. Section "CRMSMS" chooses and addresses the gateways and is read
// when the form is created; section "SMS" holds the account and is read when a batch starts.
// The hosts of the addresses are placeholders on example domains until an installation sets
// its own; only the paths are the gateways' own.

struct SmsGecitAyarlari {
    bool urlPostAktif = false;    // "URL Post SMS Aktif": the URL-form gateway
    bool xmlPostAktif = false;    // "XML Post SMS Aktif": the template gateway
    QString urlPostAdresi;        // the URL-form gateway, and the template gateway's sending
    QString urlBakiyeAdresi;      // the template gateway's credit query
    QString mesajSablonu;         // "SMS Mesaj XML Sablon"
    QString krediSablonu;         // "SMS Get Kredit XML Sablon"
    QString mobilusAdresi;        // "Mobilus SMS Adresi"
    QString ttmesajAdresi;        // "TTMesaj Servis Adresi"
};
SmsGecitAyarlari SmsGecitAyarlariniOku();

// "SMS Firma": "ttmesaj" sends through the TTMesaj service; read at every send.
QString SmsFirmasi();
bool TTMesajSecili(const QString &firma);

struct SmsHesabi {
    QString kullanici;   // "SMS Kullanıcı Kodu"
    QString sirket;      // "SMS Şirket": also the TTMesaj originator and the template's title
    QString sifre;       // "SMS Şifre", opened; empty means that the batch asks for it
};
SmsHesabi SmsHesabiniOku();

// The section and key of the stored password, and its stored form: sealed under the key
// file CorvanaSms.key beside Database.Ini (the settings editor stores what is typed so).
inline constexpr const char *SmsHesapBolumu = "SMS";
bool SmsSifreAnahtariMi(const QString &key);
QString SmsSifresiniMuhurle(const QString &password);
