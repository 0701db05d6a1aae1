/*
 * Fills the named objects and variables of a loaded design from the program's current state: logo,
 * hotel titles, conditions, user and personnel period. The two helpers look an object or variable
 * up by name, so a design without it is left alone. The shift lists are the exception: their
 * variables are added when missing.
 */
#include "hosts/BaslikNesneleri.h"

#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/Variable.h"
#include "sdm/Donemler.h"
#include "sdm/Globals.h"
#include "sdm/HotelName.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryRunners.h"
#include "sdm/RaporBaglami.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QFileInfo>

namespace {

using namespace report;

void yaz(Report &fr, const QString &name, const QString &text)
{
    if (auto *m = fr.find<TextObject>(name))
        m->setText(text);
}

// The variable gets the text as a quoted literal; `yoksaEkle` adds it when the design has none.
void degisken(Report &fr, const QString &name, const QString &text, bool yoksaEkle = false)
{
    // Quotes inside the text are doubled so that it stays one literal: O'Neil becomes 'O''Neil'.
    if (yoksaEkle || fr.findVariable(name))
        fr.setVariable(name, QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
}

} // namespace

void BaslikNesneleriniDoldur(Report &fr, BaslikKapsami kapsam)
{
    const QString logo = ProgramYolu(QStringLiteral("LOGO/LOGO.JPG"));
    // Without a logo file the pictures keep what the design holds.
    if (QFileInfo(logo).isFile()) {
        QStringList resimler{QStringLiteral("Picture1")};
        if (kapsam != BaslikKapsami::DisaAktar)
            resimler << QStringLiteral("PictureLogo") << QStringLiteral("PictureLogo2");
        if (kapsam == BaslikKapsami::Goster)
            resimler << QStringLiteral("Logo");
        for (const QString &name : resimler)
            if (auto *p = fr.find<PictureObject>(name))
                p->loadPicture(logo);
    }
    yaz(fr, QStringLiteral("Unvan1"), OtelAdiGetir());
    yaz(fr, QStringLiteral("Unvan2"), RaporStandartUnvan2);
    // Empty conditions or an empty heading leave the design's own text standing, while the two
    // titles above are written even when empty.
    if (!RaporKosullari.isEmpty())
        yaz(fr, QStringLiteral("Kosullar"), RaporKosullari);
    if (!RaporBasligi.isEmpty())
        yaz(fr, QStringLiteral("Baslik"), RaporBasligi);
    const QString userName = dataModule().UserName;
    if (!userName.isEmpty()) {
        yaz(fr, QStringLiteral("YetkiliAdi"), userName);
        if (kapsam != BaslikKapsami::DisaAktar) {
            yaz(fr, QStringLiteral("Yetkili"), userName);
            yaz(fr, QStringLiteral("Yetkili2"), userName);
        }
    }
    if (kapsam == BaslikKapsami::DisaAktar || ProgramTuru != ProgramTuruPersonel)
        return;
    // The month and year go to text objects and to variables of the same names, as a design may
    // use either; the firm goes to a variable alone.
    yaz(fr, QStringLiteral("AKTIFDONEMAY"), QString::number(PersonelDonemAy));
    yaz(fr, QStringLiteral("AKTIFDONEMYIL"), QString::number(PersonelDonemYil));
    degisken(fr, QStringLiteral("AKTIFFIRMAID"), QString::number(PersonelFirmaID));
    degisken(fr, QStringLiteral("AKTIFDONEMAY"), QString::number(PersonelDonemAy));
    degisken(fr, QStringLiteral("AKTIFDONEMYIL"), QString::number(PersonelDonemYil));
}

void VardiyaDegiskenleriniDoldur(Report &fr, const QString &fileName)
{
    // The whole name is compared, so a folder in front of it would prevent the match.
    const QString name = fileName.toUpper();
    if (ProgramTuru != ProgramTuruPersonel ||
        (name != QLatin1String("AYLIKDEVAMCIZELGESI.FR3") && name != QLatin1String("HAFTALIKSHIFT.FR3")))
        return;
    // The rows are read back through the shared q2, so a caller must not count on what q2 held
    // before.
    Q2Calistir(QStringLiteral("SELECT  * FROM [PSHIFT]"));
    DataSet &vardiyalar = *dataModule().q2;
    QString hepsi;
    QString ucretli;
    if (vardiyalar.Active())
        for (vardiyalar.First(); !vardiyalar.Eof(); vardiyalar.Next()) {
            // Each code ends with a semicolon: shifts A and B with A paid give "A;B;" and "A;". If
            // the query did not open, both lists stay empty and are still set.
            const QString kod = vardiyalar.FieldByName(QStringLiteral("SHIFTKODU")).AsString() + QLatin1Char(';');
            hepsi += kod;
            if (vardiyalar.FieldByName(QStringLiteral("UCRETLI")).AsBoolean())
                ucretli += kod;
        }
    degisken(fr, QStringLiteral("SHIFTTOPLAM"), hepsi, true);
    degisken(fr, QStringLiteral("SHIFTUCRETETABI"), ucretli, true);
    degisken(fr, QStringLiteral("DEPARTMAN"), PersonelDepartman, true);
    degisken(fr, QStringLiteral("HaftaBaslangıc"), PersonelHaftaBaslangic, true);
}
