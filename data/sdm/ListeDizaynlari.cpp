/*
 * Composes default text designs and writes them into the folder Tsr, for lists from the columns of
 * a form and for records from the fields of a dataset. VarsayilanListeDizayni only builds the
 * lines; the two functions after it work out the path, leave a file that is already there
 * untouched and write. A failed write reaches the caller of ListeDizayniOlustur as an exception,
 * while RpfDizayniOlustur shows it as a message.
 */
#include "sdm/ListeDizaynlari.h"

#include "db/DataSet.h"
#include "sdm/EFCreateError.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/TasarimMetni.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// Fields shown right-aligned as numbers: the suite's number kinds and auto-increment.
bool sayisalAlan(TFieldType type)
{
    return isSuiteNumberField(type) || type == TFieldType::ftAutoInc;
}

// "[" + text padded to width - 2 + "]": a placeholder of exactly `width` characters.
QString yerTutucu(const QString &text, int width)
{
    return QLatin1Char('[') + text.leftJustified(width - 2, QLatin1Char(' '), true) + QLatin1Char(']');
}

// The three heading lines: a label and a placeholder from column 88 to 105.
QStringList ustBilgi(bool english)
{
    // A blank, 85 characters and a label of 9 make 95, the same as 87 and a label of 8 in the
    // first line, so the three placeholders start in one column.
    const QString unvan1 = QLatin1Char(' ') + yerTutucu(QStringLiteral("UNVAN1"), 85);
    const QString unvan2 = QLatin1Char(' ') + yerTutucu(QStringLiteral("UNVAN2"), 85);
    return {QStringLiteral(" Corvana Bilisim").leftJustified(87) +
                (english ? QStringLiteral("Date  : ") : QStringLiteral("Tarih : ")) + QStringLiteral("[BUGUN   ]"),
            unvan1 + (english ? QStringLiteral(" Time  : ") : QStringLiteral(" Saat  : ")) + QStringLiteral("[>BUSAAT ]"),
            unvan2 + (english ? QStringLiteral(" User  : ") : QStringLiteral(" Yetki.: ")) + QStringLiteral("[PYETKILI]")};
}

} // namespace

QStringList VarsayilanListeDizayni(const QList<DizaynKolonu> &kolonlar, const DataSet *data, const QString &title)
{
    const bool english = YabanciArayuz;
    QString basliklar, cizgiler, alanlar;
    for (const DizaynKolonu &kolon : kolonlar) {
        const int index = data ? data->fieldIndex(kolon.alanAdi) : -1;
        const bool sayisal = index >= 0 && sayisalAlan(data->fieldDefs().at(index).dataType);
        const QString metin = (sayisal ? QString(english ? QLatin1Char('|') : QLatin1Char('>')) : QString()) + kolon.alanAdi;
        // A numeric field TUTAR of 40 pixels gives 5, but ">TUTAR" and its brackets need 8. Taking
        // the larger keeps yerTutucu from cutting the field name, which would then no longer be
        // found.
        int width = qMax(kolon.genislik / 8, int(metin.size()) + 2);
        const QString upper = kolon.alanAdi.toUpper();
        if (upper == QStringLiteral("TARİH") || upper == QLatin1String("TARIH"))
            width = qMax(width, 10);
        basliklar += QLatin1Char(' ') + kolon.baslik.leftJustified(width, QLatin1Char(' '), true);
        cizgiler += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        alanlar += QLatin1Char(' ') + yerTutucu(metin, width);
    }
    QStringList lines;
    // Headings and ruler must stay directly above the detail line, because blokuHazirla takes
    // those two lines as the page headings. "{" stands in for the first column's leading blank,
    // which keeps the fields under their headings.
    lines << QString() << ustBilgi(english) << QLatin1Char(' ') + title << QString() << basliklar << cizgiler
          << QLatin1Char('{') + alanlar.mid(1) + QLatin1Char('}');
    return lines;
}

void ListeDizayniOlustur(const QList<DizaynKolonu> &Kolonlar, const DataSet *Data, const QString &FileName,
                         const QString &Title)
{
    const QString path = TsrDosyasi(FileName);
    if (QFileInfo::exists(path))
        return;
    QString error;
    if (!TasarimSatirlariniYaz(path, VarsayilanListeDizayni(Kolonlar, Data, Title), &error))
        throw EFCreateError(QDir::toNativeSeparators(path), error);
}

void RpfDizayniOlustur(const DataSet &Data, const QString &Name)
{
    try {
        // Names that share their first eight characters share one design: SIPARISLER and
        // SIPARISLERIM both give SIPARISL.Rpf, and the first one written stays.
        const QString path = TsrDosyasi(Name.left(8) + QStringLiteral(".Rpf"));
        if (QFileInfo::exists(path))
            return;
        QStringList lines;
        for (const FieldDef &field : Data.fieldDefs())
            lines << field.name + QStringLiteral("       :        [") + field.name + QLatin1Char(']');
        QString error;
        if (!TasarimSatirlariniYaz(path, lines, &error))
            throw EFCreateError(QDir::toNativeSeparators(path), error);
    } catch (const EFCreateError &e) {
        MesajVer(e.message());
    } catch (const std::exception &e) {
        MesajVer(QString::fromUtf8(e.what()));
    }
}
