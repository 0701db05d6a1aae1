#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// Report mail of the hosts: the suite sends every report mail through the user's own mail
// program, with the report as a PDF attachment.

// What the mail export holds when a report is mailed ("." means not set).
struct RaporMailBilgisi {
    QString to = QStringLiteral(".");
    QString subject = QStringLiteral(".");
    QString text = QStringLiteral(".");
};

struct RaporMaili {
    QStringList alicilar;
    QString konu;
    QString govde;
};

// The mail of a report: the recipient the export holds, else the EMAIL field of the first
// of `frDB` and `frDB2` that has one (even empty), else the data module's
// RaporuMaileEmailAt; then the EMAIL2 and EMAIL3 values of both that are not empty. The
// subject the export holds, else "Corvana " + the report's name + " Çıktısı"; a setting
// "EMail Export" / "Standart Konu Bilgisi" replaces either.
RaporMaili RaporMailiniHazirla(const RaporMailBilgisi &export_, DataSet *frDB, DataSet *frDB2);

// Hands one mail to the user's mail program: blank recipients dropped, the attachment
// when given. The display name, sender address and sender name are the mail program's own
// there and are not used. Returns 0 when the mail program took it; anything else is shown
// as "Error sending mail (code)." with the reason when there is one.
int MapiMailGonder(const QString &konu, const QString &govde, const QString &ekDosya, const QStringList &alicilar,
                   const QString &gorunenAd = {}, const QString &gonderenAdresi = {}, const QString &gonderenAdi = {});
// The text MapiMailGonder shows for a code; empty for 0.
QString MailHatasi(int code, const QString &reason);
