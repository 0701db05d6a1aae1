#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The texts the SMS gateways exchange, and how their replies are read: nothing here talks to
// a gateway or shows anything.

// A gateway's answer to one request: the result, or the refusal it stands for.
struct SmsCevabi {
    QString sonuc;   // the reply (a reference, a credit text); empty on a refusal
    QString ret;     // the refusal's text, shown to the user and logged; empty when accepted
    bool reddedildi() const { return !ret.isEmpty(); }
};

// A Mobilus reply. A reply that is exactly one of the gateway's codes "01" to "16" is that
// code's message; any other reply of two digits is a code the gateway has no message for.
// Every other reply (a reference, a credit report, also "2") is the result as it came.
SmsCevabi MobilusCevabi(const QString &reply);

// The Mobilus requests: a message to one number, and the credit report with the originators.
// Every value goes in as XML text.
QString MobilusGonderimGovdesi(const QString &user, const QString &company, const QString &password,
                               const QString &message, const QString &number);
QString MobilusKrediGovdesi(const QString &user, const QString &company, const QString &password);

// A Mobilus credit report: the credit before the first line feed, then one originator a line.
struct KrediBilgisi {
    QString kredi;
    QStringList originatorler;
};
// Every piece after the credit that ends with a line feed is an originator, and so is a last
// piece without one when it is not empty. A report that names no originator gives none.
std::optional<KrediBilgisi> MobilusKrediCevabi(const QString &reply);

// The values of the template gateway's placeholders.
struct SablonDegerleri {
    QString kullanici;   // [UNAME]
    QString sifre;       // [PWD]
    QString konu;        // [KONU]
    QString mesaj;       // [MESAJ]
    QString numara;      // [TELNO]
};
// The template with every placeholder replaced by its value as XML text, in one pass: what a
// value brings (a typed "[TELNO]") stays as it is.
QString SablonuDoldur(const QString &sablon, const SablonDegerleri &degerler);
// The same with the password's place masked: what the daily log shows of a request.
QString SablonuMaskeliDoldur(const QString &sablon, const SablonDegerleri &degerler);

// Whether a reply is one well-formed XML document (the template gateway answers in XML).
bool XmlBelgesiMi(const QString &reply);

// A TTMesaj send's reply: one beginning with "WP:" is a refusal; any other is the message's
// reference with every "*OK*" removed.
SmsCevabi TTMesajCevabi(const QString &reply);

// The batch log of a batch started at `start`: "SMS" followed by the whole number of
// thousandths of a day since 30 December 1899, and ".Txt".
QString SmsPaketLogAdi(const QDateTime &start);
// The template gateway's daily log: "Sms_dd.mm.yy.log".
QString SmsGunlukLogAdi(const QDate &day);

// The batch log's line of a number that a gateway refused.
QString RetSatiri(const QString &number, const QString &refusal);
