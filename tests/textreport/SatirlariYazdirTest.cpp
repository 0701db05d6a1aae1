/*
 * Prints made-up reports to a device that records what it is given, then checks page breaks,
 * footers, bold lines and the questions about orientation. SatirlariYazdir writes the report lines
 * to KayitMetinCihazi, whose kayitlar holds lines with their bold flag as well as the page ends,
 * while satirlar gives the text lines alone. The position of a page end in kayitlar is therefore
 * the fixed point from which the lines around a break are found.
 */
#include "output/MetinCihazi.h"
#include "output/SatirlariYazdir.h"

#include <gtest/gtest.h>

namespace {

// A report: a bold title, the column heading on line 3 and its ruler on line 4, then rows.
QStringList rapor(int lineCount)
{
    // Counted from zero, the heading is at 3, the ruler at 4 and the rows start at 5. A row
    // carries its own index, so its text occurs once and SATIR0074 is the 75th line. A lineCount
    // below 5 still gives these five lines.
    QStringList lines{QStringLiteral("        KASA RAPORU"), QStringLiteral("    01.01.2026"), QString(),
                      QStringLiteral(" ADI        TUTAR"), QStringLiteral(" ---------- -----")};
    for (int i = lines.size(); i < lineCount; ++i)
        lines << QStringLiteral(" SATIR%1").arg(i, 4, 10, QLatin1Char('0'));
    return lines;
}

} // namespace

// In portrait the first break comes after 75 lines and the later ones at multiples of 72, which is
// 75 less the three blanks above a repeated heading: 144, then 216. Footers at a break end in a
// blank and the closing one does not, so the expected texts tell the two apart.
TEST(TextPagePrinting, FootersHeadingsAndTheClosingPage)
{
    struct Row {
        const char *fault;
        int lines;
        bool landscape;
        QStringList footers;       // the page footers, in order
        // In portrait this is 72 - 2 - lines % 72: 218 lines leave 2, giving 68, and 164 leave 20,
        // giving 50. With 142 lines the result is 0 and no closing footer is written. Landscape
        // uses 50, which is 53 - 3, so 60 lines give 38.
        int closingBlanks;         // empty lines before the closing footer (-1: no closing footer)
    } rows[] = {
        {"breaks not at 75, 144 and 216", 218, false,
         {" Sayfa : 1 ", " Sayfa : 2 ", " Sayfa : 3 ", " Sayfa : 4"}, 68},
        {"closing page not filled to the footer", 164, false, {" Sayfa : 1 ", " Sayfa : 2 ", " Sayfa : 3"}, 50},
        {"closing footer written on a nearly full page", 142, false, {" Sayfa : 1 "}, -1},
        {"landscape page length not 53", 60, true, {" Sayfa : 1 ", " Sayfa : 2"}, 50 - 2 - 60 % 50},
    };
    for (const Row &r : rows) {
        KayitMetinCihazi cihaz;
        cihaz.yatayVer(r.landscape);
        const QStringList lines = rapor(r.lines);
        ASSERT_TRUE(SatirlariYazdir(cihaz, lines, {}));
        const QStringList out = cihaz.satirlar();
        QStringList footers;
        for (const QString &l : out) {
            if (l.startsWith(QLatin1String(" Sayfa : ")))
                footers << l;
        }
        EXPECT_EQ(footers, r.footers) << r.fault;
        EXPECT_TRUE(cihaz.basladi && cihaz.bitti) << r.fault;

        // Every page break: blank, rule, footer, page end, three blanks and the heading again.
        const QList<int> ends = cihaz.sayfaSonlari();
        // With the page end at e, the footer is at e - 1, the three blanks at e + 1 to e + 3, and
        // the first row after the heading at e + 6. That row must be plain, or the title's bold
        // would have come back with the heading.
        for (int e : ends) {
            ASSERT_GE(e, 3);
            EXPECT_EQ(cihaz.kayitlar[e - 3].metin, QString()) << r.fault;
            EXPECT_EQ(cihaz.kayitlar[e - 2].metin, QStringLiteral(" ___________")) << r.fault;
            EXPECT_TRUE(cihaz.kayitlar[e - 2].kalin) << r.fault;
            ASSERT_LT(e + 5, cihaz.kayitlar.size());
            EXPECT_EQ(cihaz.kayitlar[e + 4].metin, lines[3]) << r.fault;
            EXPECT_EQ(cihaz.kayitlar[e + 5].metin, lines[4]) << r.fault;
            EXPECT_FALSE(cihaz.kayitlar[e + 6].kalin) << r.fault;
        }
        if (r.closingBlanks < 0) {
            EXPECT_EQ(out.last(), lines.last()) << r.fault;
            continue;
        }
        ASSERT_GE(out.size(), r.closingBlanks + 2);
        EXPECT_EQ(out[out.size() - 2], QStringLiteral(" ___________")) << r.fault;
        const QStringList blanks = out.mid(out.size() - 2 - r.closingBlanks, r.closingBlanks);
        EXPECT_EQ(blanks, QStringList(r.closingBlanks, QString())) << r.fault;
        EXPECT_EQ(out[out.size() - 3 - r.closingBlanks], lines.last()) << r.fault;
    }
}

TEST(TextPagePrinting, FootersComeBeforeLines75144And216)
{
    KayitMetinCihazi cihaz;
    const QStringList lines = rapor(217);
    ASSERT_TRUE(SatirlariYazdir(cihaz, lines, {}));
    // The report line written right before each page's closing blank line.
    QList<int> before;
    const QList<int> ends = cihaz.sayfaSonlari();
    for (int e : ends) {
        const qsizetype at = lines.indexOf(cihaz.kayitlar[e - 4].metin);
        before << int(at) + 1;
    }
    EXPECT_EQ(before, (QList<int>{75, 144, 216}));
}

TEST(TextPagePrinting, BoldTitleTotalsAndReportsWithoutARuler)
{
    KayitMetinCihazi cihaz;
    QStringList lines = rapor(8);
    lines << QStringLiteral(" ========== =====") << QStringLiteral(" TOPLAM       100");
    ASSERT_TRUE(SatirlariYazdir(cihaz, lines, {}));
    // Gives the flag of the first recorded line with this text. A text that was not printed is
    // reported with ADD_FAILURE, since the ASSERT macros cannot be used in a function that returns
    // a value.
    auto boldOf = [&](const QString &text) {
        for (const auto &k : cihaz.kayitlar) {
            if (k.metin == text)
                return k.kalin;
        }
        ADD_FAILURE() << text.toStdString();
        return false;
    };
    EXPECT_TRUE(boldOf(lines[0]));
    EXPECT_TRUE(boldOf(lines[4])) << "the ruler is written in the title's style";
    EXPECT_FALSE(boldOf(lines[5]));
    EXPECT_TRUE(boldOf(lines[9])) << "totals after a line of '=' signs";

    KayitMetinCihazi plain;
    // The ruler is what ends the title and starts the page counting. Without one, all 200 lines
    // stay bold and no break comes, although the default page holds 75.
    QStringList noRuler;
    for (int i = 0; i < 200; ++i)
        noRuler << QStringLiteral("satir %1").arg(i);
    ASSERT_TRUE(SatirlariYazdir(plain, noRuler, {}));
    EXPECT_EQ(plain.satirlar(), noRuler) << "no footer without a ruler";
    EXPECT_TRUE(plain.sayfaSonlari().isEmpty());
    for (const auto &k : plain.kayitlar)
        EXPECT_TRUE(k.kalin);
}

TEST(TextPagePrinting, SettingsThatAreNoNumbersTakeTheirDefaults)
{
    // The setting 75 gives 53 in landscape, so the portrait length is not used as it stands there.
    // Text that is no number gives 75 or 53 by orientation.
    EXPECT_EQ(SayfaSatirSayisi(QStringLiteral("75"), true), 53);
    EXPECT_EQ(SayfaSatirSayisi(QStringLiteral("x"), false), 75);
    EXPECT_EQ(SayfaSatirSayisi(QString(), true), 53);

    KayitMetinCihazi cihaz;
    MetinYazdirmaAyarlari a;
    a.fontBoyutu = QStringLiteral("büyük");
    a.fontAdi = QStringLiteral("DejaVu Sans Mono");
    ASSERT_TRUE(SatirlariYazdir(cihaz, {QStringLiteral("a")}, a));
    EXPECT_EQ(cihaz.boyut, 9);
    EXPECT_EQ(cihaz.fontAdi, QStringLiteral("DejaVu Sans Mono"));

    KayitMetinCihazi zero;
    // A page length of 0 turns paging off: the 30 lines come out unchanged, without even a closing
    // footer.
    a.satirSayisi = QStringLiteral("0");
    ASSERT_TRUE(SatirlariYazdir(zero, rapor(30), a)) << "a page length of 0 divides by nothing";
    EXPECT_EQ(zero.satirlar(), rapor(30));
}

TEST(TextPagePrinting, AccountLinesBoldInTheAccountingProgram)
{
    MetinYazdirmaAyarlari a;
    a.muhasebe = true;
    KayitMetinCihazi cihaz;
    QStringList lines = rapor(5);
    lines << QStringLiteral(" 100 KASA") << QStringLiteral(" 100.01 ALT") << QStringLiteral(" 099 X");
    ASSERT_TRUE(SatirlariYazdir(cihaz, lines, a));
    const auto &k = cihaz.kayitlar;
    // No page end falls within eight lines, so positions in kayitlar match those in lines. The
    // account 100 is bold, its sub-account 100.01 is not, and neither is a number that starts with
    // 0.
    EXPECT_TRUE(k[5].kalin);
    EXPECT_FALSE(k[6].kalin);
    EXPECT_FALSE(k[7].kalin);
}

// A question is asked only when the other orientation would suit the width, and the device turns
// only on a yes. Width 105 is still accepted in portrait while 130 is not. Going back to portrait
// also depends on the font: 8 is offered it, 12 is not, and "x" counts as 9.
TEST(TextPagePrinting, OrientationQuestions)
{
    struct Row {
        const char *fault;
        int width;
        bool landscape;
        QString fontSize;
        bool answer;
        int questions;
        bool landscapeAfter;
    } rows[] = {
        {"wide report on portrait not offered landscape", 130, false, "9", true, 1, true},
        {"refused landscape still switched", 130, false, "9", false, 1, false},
        {"narrow report in landscape not offered portrait", 80, true, "8", true, 1, false},
        {"portrait offered with a large font", 80, true, "12", true, 0, true},
        {"font size that is no number not taken as 9", 80, true, "x", true, 1, false},
        {"a report at the threshold asked about", 105, false, "9", true, 0, false},
    };
    for (const Row &r : rows) {
        KayitMetinCihazi cihaz;
        cihaz.yatayVer(r.landscape);
        MetinYazdirmaAyarlari a;
        a.fontBoyutu = r.fontSize;
        QStringList asked;
        QStringList lines{QString(r.width, QLatin1Char('x'))};
        SatirGenisligiKontrol(cihaz, lines, a, [&](const QString &q) {
            asked << q;
            return r.answer;
        });
        EXPECT_EQ(asked.size(), r.questions) << r.fault;
        EXPECT_EQ(cihaz.yatay(), r.landscapeAfter) << r.fault;
        // The question has to open with the measured width, for example "130 : ".
        if (!asked.isEmpty())
            EXPECT_TRUE(asked[0].startsWith(QString::number(r.width) + QStringLiteral(" : "))) << r.fault;
    }

    // Only the first 16 lines count.
    KayitMetinCihazi cihaz;
    QStringList lines(16, QStringLiteral("short"));
    lines << QString(200, QLatin1Char('x'));
    int asked = 0;
    // The callback counts its calls and answers yes.
    SatirGenisligiKontrol(cihaz, lines, {}, [&](const QString &) { return ++asked > 0; });
    EXPECT_EQ(asked, 0);
}
