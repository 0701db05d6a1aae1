/*
 * Gathers the section name and the keys under which text report settings are stored, so that
 * readers and writers use the same spelling. The two functions below add the section themselves.
 */
#pragma once

#include <QString>

// The per-computer screen and printer settings of text reports (section "Printer").
namespace YaziciAyari {
inline const QString Bolum = QStringLiteral("Printer");
// The text of a key is its stored name: altering a single letter leaves values saved earlier
// unread.
inline const QString WinSatirSayisi = QStringLiteral("Windows Çıktısında Satır Sayısı");
inline const QString WinFontBuyuklugu = QStringLiteral("Windows Çıktısındaki Font Büyüklüğü");
inline const QString WinFontAdi = QStringLiteral("Windows Çıktısındaki Font Adı");
inline const QString EkranFontAdi = QStringLiteral("Ekran Çıktı Font Adı");
inline const QString EkranFontBuyuklugu = QStringLiteral("Ekran Çıktı Font Büyüklüğü");
inline const QString DosSatirSayisi = QStringLiteral("DOS Çıktı Satır Sayısı");
// Holds the command itself rather than a yes or no; an empty value means the style is off.
inline const QString DosKoyuYazi = QStringLiteral("DOS Çıktı Koyu Yazı Komutu");
inline const QString DosDarYazi = QStringLiteral("DOS Çıktı Dar Yazı Modu");
inline const QString YatayGecisSiniri = QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı");
inline const QString FontGenisliginiSabitle = QStringLiteral("Font Genişliğini Sabitle");
inline const QString RichEdittenYazdir = QStringLiteral("Rich Editten Direk Yazdır");
} // namespace YaziciAyari

QString YaziciAyariGetir(const QString &key, const QString &def);
void YaziciAyariYaz(const QString &key, const QString &value);
