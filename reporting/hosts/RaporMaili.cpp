/*
 * Puts together recipients, subject and body for mailing a report, and passes a mail to the
 * desktop mail program, showing an error when that fails.
 */
#include "hosts/RaporMaili.h"

#include "db/DataSet.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/Messages.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

namespace {

bool ayarli(const QString &value)
{
    // A single dot means the value was not set, so empty text counts as set.
    return value != QLatin1String(".");
}

QString alanDegeri(DataSet &data, const QString &field)
{
    return data.FieldByName(field).AsString();
}

} // namespace

RaporMaili RaporMailiniHazirla(const RaporMailBilgisi &export_, DataSet *frDB, DataSet *frDB2)
{
    RaporMaili mail;
    const QString standartKonu = ParamGetir(QStringLiteral("EMail Export"), QStringLiteral("Standart Konu Bilgisi"), QString());
    const QString EMAIL = QStringLiteral("EMAIL");
    // The first source that applies wins. An EMAIL field that exists but is empty still ends the
    // search; MapiMailGonder later drops the blank address.
    if (ayarli(export_.to))
        mail.alicilar << export_.to;
    else if (frDB && frDB->fieldIndex(EMAIL) >= 0)
        mail.alicilar << alanDegeri(*frDB, EMAIL);
    else if (frDB2 && frDB2->fieldIndex(EMAIL) >= 0)
        mail.alicilar << alanDegeri(*frDB2, EMAIL);
    else if (!dataModule().RaporuMaileEmailAt.isEmpty())
        mail.alicilar << dataModule().RaporuMaileEmailAt;
    // The extra addresses are added whichever source won above, from both datasets.
    for (DataSet *data : {frDB, frDB2}) {
        if (!data)
            continue;
        for (const QString field : {QStringLiteral("EMAIL2"), QStringLiteral("EMAIL3")})
            if (data->fieldIndex(field) >= 0) {
                const QString value = alanDegeri(*data, field);
                if (!value.isEmpty())
                    mail.alicilar << value;
            }
    }
    mail.konu = ayarli(export_.subject) ? export_.subject
                                        : QStringLiteral("Corvana ") + AktifRaporAdi + QStringLiteral(" Çıktısı");
    // The standard subject from the settings overrides even a subject set for this export.
    if (!standartKonu.isEmpty())
        mail.konu = standartKonu;
    mail.govde = ayarli(export_.text) ? export_.text : QString();
    return mail;
}

QString MailHatasi(int code, const QString &reason)
{
    // Code 0 is success and gives no text; code 2 gives "Error sending mail (2)." with the reason
    // on the next line.
    if (code == 0)
        return {};
    QString text = QStringLiteral("Error sending mail (%1).").arg(code);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

int MapiMailGonder(const QString &konu, const QString &govde, const QString &ekDosya, const QStringList &alicilar,
                   const QString &, const QString &, const QString &)
{
    QStringList kime;
    // Blank addresses are left out; the others are passed on untrimmed.
    for (const QString &a : alicilar)
        if (!a.trimmed().isEmpty())
            kime << a;
    QString hata;
    const int code = MasaustuMailGonder(konu, govde, ekDosya, kime, &hata);
    // The user sees the error here, so a caller needs the code just to decide how to go on.
    if (code != 0)
        MesajVer(MailHatasi(code, hata));
    return code;
}
