/*
 * Turns a list of report lines into calls on a text device, paging as it goes. Settings arrive as
 * text and are parsed with fallbacks. The orientation check has to run before the page routine,
 * which reads the orientation to work out its lines per page. The page loop starts in bold, learns
 * the heading from a dashed ruler and the line above it, and from then on breaks pages by counting
 * report lines.
 */
#include "output/SatirlariYazdir.h"

#include "output/MetinCihazi.h"
#include "sdm/Messages.h"

namespace {

// At least one blank and one `c`, and nothing else.
bool yalnizBoslukVe(const QString &s, QChar c)
{
    bool blank = false;
    bool mark = false;
    for (QChar ch : s) {
        if (ch == QLatin1Char(' '))
            blank = true;
        else if (ch == c)
            mark = true;
        else
            return false;
    }
    return blank && mark;
}

// An account line of the accounting program: characters 2 to 4 from "100" to "999", a blank after.
bool hesapSatiri(const QString &s)
{
    if (s.size() < 5 || s.at(4) != QLatin1Char(' '))
        return false;
    const QString code = s.mid(1, 3);
    return code >= QLatin1String("100") && code <= QLatin1String("999");
}

const QString kRule = QStringLiteral(" ___________");

QString sayfaNumarasi(int page)
{
    return QStringLiteral(" Sayfa : ") + QString::number(page);
}

} // namespace

int SayiVeyaVarsayilan(const QString &text, int def)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : def;
}

int SayfaSatirSayisi(const QString &satirSayisi, bool yatay)
{
    const int lines = SayiVeyaVarsayilan(satirSayisi, 75);
    // Multiplies before dividing to keep whole numbers: 75 lines become 15750 / 297 = 53 in
    // landscape.
    return yatay ? lines * 210 / 297 : lines;
}

void SatirGenisligiKontrol(MetinCihazi &cihaz, const QStringList &lines, const MetinYazdirmaAyarlari &ayarlar,
                           const std::function<bool(const QString &)> &sor)
{
    // Only the first 16 lines are measured, in characters, so a wider line further down doesn't
    // count.
    qsizetype width = 0;
    for (qsizetype i = 0; i < qMin<qsizetype>(16, lines.size()); ++i)
        width = qMax(width, lines[i].size());
    const int threshold = SayiVeyaVarsayilan(ayarlar.yatayGecisSiniri, 105);
    const QString w = QString::number(width) + QStringLiteral(" : ");
    if (!cihaz.yatay() && width > threshold
        && sor(w + MetniCevir(QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"))))
        cihaz.yatayVer(true);
    // Both comparisons are strict, so a width equal to the threshold asks nothing, and a report
    // just switched to landscape isn't asked about again.
    if (cihaz.yatay() && width < threshold && SayiVeyaVarsayilan(ayarlar.fontBoyutu, 9) < 10
        && sor(w + MetniCevir(QStringLiteral("Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "))))
        cihaz.yatayVer(false);
}

bool SatirlariYazdir(MetinCihazi &cihaz, const QStringList &lines, const MetinYazdirmaAyarlari &ayarlar,
                     QString *error)
{
    if (!cihaz.isBaslat(error))
        return false;
    const int size = SayiVeyaVarsayilan(ayarlar.fontBoyutu, 9);
    QString h1;
    QString h2;
    int perPage = SayfaSatirSayisi(ayarlar.satirSayisi, cihaz.yatay());
    cihaz.fontBoyutuVer(size);
    cihaz.fontAdiVer(ayarlar.fontAdi);
    cihaz.kalinVer(true);

    const int count = int(lines.size());
    for (int q = 0; q < count; ++q) {
        const QString &s = lines[q];
        const bool header = !h1.isEmpty() && !h2.isEmpty();
        // With 75 lines the first break comes at q = 75 and closes page 74 / 75 + 1 = 1. perPage
        // then drops to 72, so the next comes at q = 144 and closes page 143 / 72 + 1 = 2. A
        // setting of 3 leaves 0 after the first break, hence the zero test before the modulo.
        if (header && perPage != 0 && q != 0 && q % perPage == 0) {
            cihaz.satirYaz(QString());
            cihaz.kalinVer(true);
            cihaz.satirYaz(kRule);
            cihaz.satirYaz(sayfaNumarasi((q - 1) / perPage + 1) + QLatin1Char(' '));
            cihaz.sayfaBitir();
            if (q != count - 1) {
                for (const QString &l : {QString(), QString(), QString(), h1, h2})
                    cihaz.satirYaz(l);
            }
            cihaz.kalinVer(false);
            cihaz.fontBoyutuVer(size);
            perPage = SayfaSatirSayisi(ayarlar.satirSayisi, cihaz.yatay()) - 3;
        }
        // Bold then lasts until the next page break or dashed ruler.
        if (header && yalnizBoslukVe(s, QLatin1Char('=')))
            cihaz.kalinVer(true);
        // Skipped while bold is already on, because switching it off afterwards would end the bold
        // part early.
        if (ayarlar.muhasebe && !cihaz.kalin() && hesapSatiri(s)) {
            cihaz.kalinVer(true);
            cihaz.satirYaz(s);
            cihaz.kalinVer(false);
        } else {
            cihaz.satirYaz(s);
        }
        // A later ruler replaces the remembered heading. On the very first line there is nothing
        // above it, so h1 stays empty and no page breaks follow from it.
        if (yalnizBoslukVe(s, QLatin1Char('-'))) {
            h1 = q > 0 ? lines[q - 1] : QString();
            h2 = s;
            cihaz.kalinVer(false);
            cihaz.fontBoyutuVer(size);
        }
    }
    // A page length of zero or below has no page to close.
    if (!h1.isEmpty() && !h2.isEmpty() && perPage > 0) {
        // Blank lines push the closing rule to the page foot: 40 lines at 75 per page get 75 - 2 -
        // 40 = 33 blanks, then the rule and the number, 75 in all.
        const int rest = count % perPage;
        if (rest < perPage - 3) {
            for (int i = 0; i < perPage - 2 - rest; ++i)
                cihaz.satirYaz(QString());
            cihaz.satirYaz(kRule);
            cihaz.satirYaz(sayfaNumarasi((count - 1) / perPage + 1));
        }
    }
    cihaz.isBitir();
    return true;
}
