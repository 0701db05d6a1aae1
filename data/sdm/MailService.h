#pragma once

#include "mail/SmtpClient.h"

#include <QString>
#include <QStringList>

#include <optional>

// The data module's mail over SMTP. The server and the sender come from the settings of
// section "MailServer" (the TLS switches also from the older section "Rapor Mail"), each
// written with its default when missing; the defaults of the host, the account and its
// password are installation values (Kurulum.Ini, section "MailServer", keys "Mail Server
// Host", "Mail Server UserName", "Mail Server Password"), empty when absent. The password
// is written sealed (sdm/SealedSecrets.h); a plain value that the settings already hold is
// read as it is. "CA Sertifika Dosyasi" of the same installation section names authorities
// to trust besides the system's own.

// Sends one mail: to `kime` (an address list; empty asks for the recipients in the mail
// form) with `konu`, the body `icerik` (or the lines `govdeSatirlari` when given) as HTML
// when `icerikTuru` is 1 and as plain text otherwise, and the file `ekDosya` attached when
// it exists. `mailNo` is the mail's number within the caller's batch (1 for a single mail):
// the connection is set up when there is none and renewed every "Mail Server Max Mail
// Sayısı" mails (numbers 1, N + 1, 2N + 1, ...); every mail is sent. The wait form tells
// each step. A failure is "Mail Gönderilemedi. Nedeni: " and its reason: with `hataModu`
// an error that ends the caller's action, otherwise a message after which the caller goes
// on.
// `kopya` is the list of addresses the mail goes to as a copy.
void MailiGonder(const QString &kime, const QString &konu, const QString &icerik, int icerikTuru,
                 const QString &ekDosya, int mailNo, bool hataModu,
                 const std::optional<QStringList> &govdeSatirlari = std::nullopt, const QString &kopya = QString());

// Sets the SMTP client and the message's sender up from the settings and connects. False
// (after "Mail Ayarlarınızı Yapınız", an error with `hataModu`, a message otherwise) when no
// host is set; a connection that fails throws std::runtime_error with the reason.
bool SMTPHazirla(bool hataModu);

// Asks for the recipients, the copy, the subject and the text in the mail form and puts
// them into the message; a cancelled form leaves the message as it was, a confirmed one
// without a recipient ends the action with "Gönderilecek Kişi Bilgisi Mevcut Değil!".
void MailAliciSor();

// The "MailServer" settings as the mail service reads them (the password opened). Throws
// std::runtime_error for a port that is no number.
struct MailSunucuAyarlari {
    SmtpSettings smtp;
    QString gonderenAdresi;
    QString gonderenAdi;
};
MailSunucuAyarlari MailAyarlariniOku();

// The TLS of the connection: none unless "Mail Server SSL Aktif" and "TLS Kullan" are on;
// then the kind setting when it is 0 to 3 (none, implicit, required, explicit), otherwise
// by the port: 465 implicit, 587 explicit, any other required.
SmtpTls MailTlsTuru(bool sslAktif, bool tlsKullan, int tur, int port);
