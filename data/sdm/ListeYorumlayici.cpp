/*
 * Replaces the bracketed placeholders of a header or footer line by values, one after another,
 * until none is left. Each one is split into alignment and format marks and a name. The name is
 * tried first as a reserved word (dates, user, titles) and only then as a field of the header data
 * set, read at its current record. Numeric fields get their decimals last, just before the text
 * goes into the line.
 */
#include "sdm/ListeYorumlayici.h"

#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "sdm/AmountInWords.h"
#include "sdm/BusinessDate.h"
#include "sdm/EConvertError.h"
#include "sdm/Globals.h"
#include "sdm/HotelName.h"
#include "sdm/ListeYerTutucu.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QDate>
#include <QTime>

namespace {

// Stricter than toInt, which skips blanks around the number: " 5" and an empty text both raise the
// error.
int tamSayiyaOku(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || text.trimmed() != text)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

QString anaVeritabaniAdi()
{
    const QString name = FSDM && FSDM->DB ? FSDM->DB->DefaultDatabase() : QString();
    return name.isEmpty() ? VeritabaniAdi : name;
}

// The value of a reserved name; false when the name is not reserved.
bool ayrilmisAdDegeri(const QString &name, QString *value)
{
    if (name == QLatin1String("PYETKILI"))
        *value = FSDM ? FSDM->User : QString();
    else if (name == QLatin1String("GTARIH"))
        *value = KisaTarihMetni(QDate::currentDate());
    else if (name == QLatin1String("BUGUN"))
        *value = KisaTarihMetni(ProgramTarihiGetir());
    else if (name.startsWith(QLatin1String("BUGUN+")))
        *value = KisaTarihMetni(ProgramTarihiGetir().addDays(tamSayiyaOku(name.mid(6))));
    else if (name == QLatin1String("FILITRE"))
        value->clear();
    else if (name.compare(QLatin1String("UNVAN1"), Qt::CaseInsensitive) == 0)
        *value = OtelAdiGetir();
    else if (name == QLatin1String("UNVAN2"))
        *value = RaporStandartUnvan2;
    else if (name == QLatin1String("BUSAAT"))
        *value = UzunSaatMetni(QTime::currentTime());
    else if (name.compare(QLatin1String("CORVANA"), Qt::CaseInsensitive) == 0) {
        const QString db = anaVeritabaniAdi();
        *value = ParamGetir(QStringLiteral("Rapor Baslik"), db, db);
    } else
        return false;
    return true;
}

// The hours and minutes of a field shown as a time: a date-time field shows through the
// display format "HH:MM" from now on; the five characters around the first ":" of its text.
QString saatMetni(DataSet *header, const Field &field)
{
    if (isDateTimeField(field.DataType()))
        header->setFieldDisplayFormat(field.index(), QStringLiteral("HH:MM"));
    const QString text = alanMetni(field);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Also true without any colon (-1). In "01.02.2024 14:30:00" the colon is at 13, so the five
    // characters from 11 give "14:30".
    if (colon < 2)
        return text;
    return text.mid(colon - 2, 5);
}

// sayi makes the caller format the text as a number; paraBirimi, set only together with it, turns
// zero decimals into two.
struct BaslikDegeri {
    QString metin;
    bool sayi = false;
    bool paraBirimi = false;
};

BaslikDegeri baslikAlanDegeri(const QString &name, bool yaziyla, DataSet *header)
{
    BaslikDegeri d;
    Field field;
    if (name.contains(QLatin1Char('.'))) {
        // A name with a dot is a zero-based field index: "3." is the fourth field. If the rest is
        // no whole number this raises EConvertError, even without a header data set.
        const int n = tamSayiyaOku(QString(name).remove(QLatin1Char('.')));
        if (header && n >= 0 && n < header->FieldCount())
            field = header->Fields(n);
    } else if (header) {
        field = header->FindField(name);
    }
    if (!field.isValid()) {
        d.metin = QStringLiteral("UNDEFINED");
        return d;
    }
    d.sayi = baslikSayiAlani(field);
    d.paraBirimi = d.sayi && field.def().currency;
    if (name.contains(QLatin1Char('.')))
        d.metin = alanMetni(field);
    else if (saatAdi(name))
        d.metin = saatMetni(header, field);
    else if (yaziyla) {
        d.metin = TutariYaziyaCevir(field.AsFloat());
        // The amount is in words by now, so it must not reach the number formatting of the caller.
        d.sayi = d.paraBirimi = false;
    } else
        d.metin = alanMetni(field);
    return d;
}

} // namespace

void BaslikAlanlariniDoldur(QString &line, const QString &designName, DataSet *header)
{
    Q_UNUSED(designName);
    if (line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}')))
        return;
    for (YerTutucu y = ilkYerTutucu(line); y.bulundu(); y = ilkYerTutucu(line)) {
        bool carp = false, bol = false;
        y.milyonIsaretleriniAl(&carp, &bol);
        bool yaziyla = false;
        int ondalik = 0;
        Hizalama hizalama = Hizalama::Sol;
        const QChar isaret = y.karakter(2);
        if (isaret == QLatin1Char('%')) {
            yaziyla = true;
            y.bosalt(2);
        } else if (QStringLiteral(">~$€").contains(isaret)) {
            hizalama = Hizalama::Sag;
            if (isaret == QLatin1Char('~')) {
                const QChar c = y.karakter(3);
                // "[~3TUTAR]" asks for three decimals, "~" without a digit for two; character 3
                // counts as part of the mark and is blanked either way.
                ondalik = c.isDigit() ? c.digitValue() : 2;
                y.bosalt(3);
            } else if (isaret != QLatin1Char('>')) {
                ondalik = 2;
            }
            y.bosalt(2);
        } else if (isaret == QLatin1Char(':')) {
            hizalama = Hizalama::Orta;
            y.bosalt(2);
        }
        QString name = y.t;
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        // Drops the colon and the one character after it: "AD:5" leaves "AD". A colon right after
        // "[" was the centring mark and is already blank here.
        if (colon >= 0)
            name.remove(colon, 2);
        name.remove(QLatin1Char(' '));

        BaslikDegeri d;
        if (!ayrilmisAdDegeri(name, &d.metin))
            d = baslikAlanDegeri(name, yaziyla, header);
        if (d.sayi) {
            if (carp || bol)
                d.metin = milyonUygula(d.metin, carp, bol);
            // So a currency field shows two decimals for "[TUTAR]" and for "[~0TUTAR]" too.
            if (d.paraBirimi && ondalik == 0)
                ondalik = 2;
            // An empty value stays empty instead of being read as a number.
            if (!d.metin.isEmpty())
                d.metin = SayiBicimle(sayiyaOku(d.metin), ondalik);
        }
        // The width still counts marks and brackets, so the columns to the right keep their
        // places.
        degeriYerlestir(line, y, d.metin, hizalama);
    }
}
