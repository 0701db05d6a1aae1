/*
 * Reads a text list design and lays out a printable list from its column table. DizayniOku
 * supplies the raw lines; AlanlariYarat expects a table already filled from such lines. It loads
 * the template first, because the later steps look up the template's bands and memos by name, then
 * settles the group, the page width and the scale, writes the titles, and finally places the
 * columns from left to right. Bands and memos that the template lacks are skipped, except
 * "Unvan1", which is created if there is a title band.
 */
#include "hosts/ListeTasarimi.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "hosts/AlanTablosu.h"
#include "hosts/VarsayilanTasarim.h"
#include "sdm/HotelName.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/RaporBaglami.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/TasarimMetni.h"

#include <QFileInfo>

#include <cfenv>
#include <cmath>

namespace {

using namespace report;

const QString kArial = QStringLiteral("Arial");

TextObject *sutunMemosu(Band &band, double left, double top, double width, double height, const QString &text)
{
    auto *m = band.add<TextObject>(Kind::Text);
    m->setGeometry(left, top, width, height);
    m->setText(text);
    m->setFont({kArial, 8, 0, Qt::black});
    m->setWordWrap(false);
    return m;
}

// Loads the template, first writing it from the built-in design when it is missing. A
// template that cannot be written or read leaves the design in hand.
void sablonuYukle(Report &fr)
{
    const QString path = ProgramYolu(FR3KlasoruAdi + QStringLiteral("/Sablon.FR3"));
    try {
        if (!QFileInfo(path).isFile()) {
            FR3KlasoruGetir();
            // The built-in design is built in a report of its own, so fr is changed by the load
            // alone.
            Report varsayilan;
            VarsayilanTasarimiKur(varsayilan);
            varsayilan.saveToFile(path);
        }
        fr.loadFromFile(path);
    } catch (const ReportError &) {
    }
}

QString alanReferansi(const QString &field)
{
    return QStringLiteral("frDB.\"%1\"").arg(field);
}

// Whole report units, halves to the even neighbour.
double yuvarla(double value)
{
    // 62.5 gives 62 and 63.5 gives 64. nearbyint follows the current rounding mode, so the mode is
    // set for this call and then put back for the rest of the program.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double out = std::nearbyint(value);
    std::fesetround(saved);
    return out;
}

bool saatAlani(const QString &name)
{
    // The comparison is case-sensitive. "GirisTime" counts as a time, "DateTime" does not, because
    // it also holds "Date".
    const bool saat = name.contains(QLatin1String("TIME")) || name.contains(QLatin1String("Time")) ||
                      name.contains(QLatin1String("SAAT"));
    const bool tarih = name.contains(QLatin1String("Date")) || name.contains(QLatin1String("Tarih")) ||
                       name.contains(QStringLiteral("Tarıh"));
    return saat && !tarih;
}

void setText(Report &fr, const QString &name, const QString &text)
{
    if (auto *m = fr.find<TextObject>(name))
        m->setText(text);
}

} // namespace

QStringList DizayniOku(const QString &tsrFile)
{
    const QString path = TsrDosyasi(tsrFile);
    QStringList lines;
    if (!TasarimSatirlariniOku(path, &lines))
        throw ReportError(path + MetniCevir(QStringLiteral(" Form Dosyasi Bulunamadi")));
    return lines;
}

void AlanlariYarat(Report &fr, AlanTablosu &t, DataSet *main)
{
    sablonuYukle(fr);

    Band *groupHeader = fr.find<Band>(QStringLiteral("GroupHeader1"));
    Band *groupFooter = fr.find<Band>(QStringLiteral("GroupFooter1"));
    const bool grup = !t.grupAlani.isEmpty();
    // For the group field ODANO the condition is frDB."ODANO" and the group memo shows
    // [frDB."ODANO"].
    if (grup) {
        if (groupHeader)
            groupHeader->setCondition(alanReferansi(t.grupAlani));
        setText(fr, QStringLiteral("GMemo"), QLatin1Char('[') + alanReferansi(t.grupAlani) + QLatin1Char(']'));
    } else {
        // A list without a group takes both group bands out of their parent, so they do not print.
        for (Band *band : {groupHeader, groupFooter})
            if (band)
                band->parent()->takeChild(band);
        // The footer is no longer part of the design, so the pointer is cleared before the column
        // loop tests it.
        groupFooter = nullptr;
    }

    const int toplam = t.toplamGenislik();
    // The usable width in report units: 139 characters still fit the upright page with 718, 140
    // turn it to landscape with 1060.
    const double W = toplam >= 140 ? 1060 : 718;
    if (toplam >= 140)
        if (auto *page = fr.find<ReportPage>(QStringLiteral("Page1")))
            page->setOrientation(Orientation::Landscape);
    // A list whose markers have no names has no width to share out: it gets no columns.
    t.carpan = toplam > 0 ? (W - 3.0 * t.sonIndeks) / toplam : 0;

    setText(fr, QStringLiteral("Memo1"), t.baslik);
    const QString yetkili = MetniCevir(QStringLiteral("Yetkili:"), false);
    setText(fr, QStringLiteral("Yetkili"), yetkili + dataModule().User);
    setText(fr, QStringLiteral("YetkiliAdi"), yetkili + dataModule().UserName);
    if (!RaporKosullari.isEmpty())
        setText(fr, QStringLiteral("Kosullar"), RaporKosullari);

    auto *unvan = fr.find<TextObject>(QStringLiteral("Unvan1"));
    // Everything the title needs is set here, since a memo created in code has no position or font
    // from the template.
    if (!unvan)
        if (Band *title = fr.find<Band>(QStringLiteral("ReportTitle1"))) {
            unvan = title->add<TextObject>(Kind::Text);
            unvan->setName(QStringLiteral("Unvan1"));
            unvan->setGeometry(0, 0, 400, 32);
            unvan->setFont({kArial, 8, 0, Qt::black});
            unvan->setWordWrap(false);
        }
    if (unvan)
        unvan->setLines({QStringLiteral("Corvana "), OtelAdiGetir()});

    // The titles are already written, so a list without named columns still comes out as a headed
    // page.
    if (toplam <= 0)
        return;
    Band *header = fr.find<Band>(QStringLiteral("Header1"));
    Band *data = fr.find<Band>(QStringLiteral("MasterData1"));
    Band *footer = fr.find<Band>(QStringLiteral("Footer1"));
    double x = 0;
    for (int i = 0; i <= t.sonIndeks; ++i) {
        AlanR &e = t.alanlar[size_t(i)];
        if (e.AlanAdi.isEmpty())
            continue;
        // Four named columns of 100 characters in all leave 718 - 9 = 709 units after the three
        // gaps, so carpan is 7.09. A column of 10 characters is then 70.9, drawn 71 wide.
        const double w = yuvarla(e.GenisLik * t.carpan);
        const HAlign hizalama = e.Alignment == QLatin1String("Right") ? HAlign::Right : HAlign::Left;
        if (header) {
            TextObject *m = sutunMemosu(*header, x, 1, w, 16, e.KolonBaslik);
            m->setFill(QColor(128, 0, 0));
            m->setFont({kArial, 8, 0, Qt::white});
        }
        // The field is looked up before "#" is renamed below. Without a dataset or a matching
        // field the type is unknown, and neither the date nor the number format is applied.
        const int alan = main ? main->fieldIndex(e.AlanAdi) : -1;
        const TFieldType tur = alan >= 0 ? main->fieldDefs()[alan].dataType : TFieldType::ftUnknown;
        // The pattern counts for floating-point fields alone. It decides between two decimals and
        // none: "###,###" has no point and gives none, while "###,###.####" gives two.
        const bool ondalikli = !e.DFormat.isEmpty() && isFloatField(tur);
        const bool kesirli = e.DFormat.contains(QLatin1Char('.'));
        if (data) {
            // A "#" column gets an empty row memo. The new name is written into the caller's table
            // and stays there after the call.
            const bool sira = e.AlanAdi == QLatin1String("#");
            if (sira)
                e.AlanAdi = QStringLiteral("LINE#");
            TextObject *m = sutunMemosu(*data, x, 2, w, 15, sira ? QString() : QLatin1Char('[') + alanReferansi(e.AlanAdi) + QLatin1Char(']'));
            m->setHAlign(hizalama);
            // Time fields show hours and minutes; other date fields get an empty pattern.
            if (isDateTimeField(tur))
                m->setDisplayFormat({FormatKind::DateTime, saatAlani(e.AlanAdi) ? QStringLiteral("HH:MM") : QString(), {}, {}});
            if (ondalikli)
                m->setDisplayFormat({FormatKind::Numeric, kesirli ? QStringLiteral("%2.2n") : QStringLiteral("%2.0n"), {}, {}});
        }
        if (e.AltToplam) {
            // The same expression serves the list footer and the group footer. It uses the entry's
            // name as it stands after the renaming above.
            const QString sum = QStringLiteral("[SUM(<%1>,MasterData1)]").arg(alanReferansi(e.AlanAdi));
            if (footer) {
                TextObject *m = sutunMemosu(*footer, x, 2, w, 16, sum);
                m->setHAlign(hizalama);
                if (ondalikli)
                    m->setDisplayFormat({FormatKind::Numeric, kesirli ? QStringLiteral("%2.2f") : QStringLiteral("%2.0f"), {}, {}});
            }
            if (grup && groupFooter) {
                TextObject *m = sutunMemosu(*groupFooter, x, 2, w, 16, sum);
                m->setHAlign(hizalama);
                if (ondalikli)
                    m->setDisplayFormat({FormatKind::Numeric, QStringLiteral("%2.2f"), {}, {}});
            }
        }
        // Unnamed entries are skipped before this point, so they leave no empty space between
        // columns.
        x += w + 3;
    }
}
