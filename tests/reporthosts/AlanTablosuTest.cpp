#include "hosts/AlanTablosu.h"

#include <gtest/gtest.h>

namespace {

QString alanAdiYok(int)
{
    return {};
}

// Reads one field line whose caption line is two above it.
AlanTablosu oku(const QString &captions, const QString &fields, const std::function<QString(int)> &fieldAt = alanAdiYok)
{
    AlanTablosu t;
    t.AlanlariSifirla();
    t.AlanlariBelirle({QString(), QString(), captions, QStringLiteral(" ------"), fields}, fieldAt);
    return t;
}

} // namespace

// Each marker gives its column its alignment, pattern, total and name.
TEST(AlanTablosu, MarkersGiveAlignmentPatternTotalAndName)
{
    const struct {
        const char *fault;
        const char *spec;
        const char *name;
        const char *alignment;
        const char *pattern;
        bool total;
    } rows[] = {
        {"plain text field", "[ADI   ]", "ADI", "Left", "", false},
        {"money is totalled", "[$TUTAR]", "TUTAR", "Right", "###,###.##", true},
        {"euro formats like money but is not totalled", "[€FIYAT]", "FIYAT", "Right", "###,###.##", false},
        {"plus is a totalled integer", "[+ADET]", "ADET", "Right", "###,###", true},
        {"greater-than is an untotalled integer", "[>NO ]", "NO", "Right", "###,###", false},
        {"tilde without a digit has two decimals", "[~ORAN]", "ORAN", "Right", "###,###.##", true},
        {"tilde 1 has one decimal", "[~1ORAN]", "ORAN", "Right", "###,###.#", true},
        {"tilde 2 has two decimals", "[~2ORAN]", "ORAN", "Right", "###,###.##", true},
        {"tilde 3 loses its digit and has three decimals", "[~3ORAN]", "ORAN", "Right", "###,###.###", true},
        {"tilde 4 has four decimals", "[~4ORAN]", "ORAN", "Right", "###,###.####", true},
        {"tilde 0 keeps the digit in the name", "[~0ORAN]", "0ORAN", "Right", "###,###.##", true},
        {"bar 3 is not totalled", "[|3KUR]", "KUR", "Right", "###,###.###", false},
        {"caret is the group field, left", "[^GRUP]", "GRUP", "Left", "", false},
        {"leading underscore dropped", "[_ALT ]", "ALT", "Left", "", false},
        {"colon drops itself and the next character", "[TUTAR:2]", "TUTAR", "Left", "", false},
        {"a row number keeps its name", "[#]", "#", "Left", "", false},
    };
    for (const auto &row : rows) {
        const QString spec = QString::fromUtf8(row.spec);
        const AlanTablosu t = oku(QStringLiteral(" Başlık"), QLatin1Char('{') + spec + QLatin1Char('}'));
        ASSERT_EQ(t.sonIndeks, 0) << row.fault;
        const AlanR &e = t.alanlar[0];
        EXPECT_EQ(e.AlanAdi, QString::fromUtf8(row.name)) << row.fault;
        EXPECT_EQ(e.Alignment, QString::fromUtf8(row.alignment)) << row.fault;
        EXPECT_EQ(e.DFormat, QString::fromUtf8(row.pattern)) << row.fault;
        EXPECT_EQ(e.AltToplam, row.total) << row.fault;
        EXPECT_EQ(e.GenisLik, spec.size()) << row.fault << ": the width counts both brackets";
        EXPECT_EQ(t.grupAlani, spec.contains(QLatin1Char('^')) ? QString::fromUtf8(row.name) : QString()) << row.fault;
    }
}

// ".NN" names the main dataset's field of that index; anything but a number names none.
TEST(AlanTablosu, DotNumberNamesTheFieldOfThatIndex)
{
    const auto fieldAt = [](int i) { return i == 2 ? QStringLiteral("FIYAT") : QString(); };
    EXPECT_EQ(oku({}, QStringLiteral("{[.02 ]}"), fieldAt).alanlar[0].AlanAdi, QStringLiteral("FIYAT"));
    EXPECT_EQ(oku({}, QStringLiteral("{[.2]}"), fieldAt).alanlar[0].AlanAdi, QStringLiteral("FIYAT"));
    EXPECT_EQ(oku({}, QStringLiteral("{[$.02]}"), fieldAt).alanlar[0].AlanAdi, QStringLiteral("FIYAT"));
    EXPECT_EQ(oku({}, QStringLiteral("{[.07]}"), fieldAt).alanlar[0].AlanAdi, QString()) << "no such field";
    EXPECT_EQ(oku({}, QStringLiteral("{[.AB]}"), fieldAt).alanlar[0].AlanAdi, QString()) << "not a number";
}

// The caption is the caption line from the start of the word over the "[" to the "]"; the
// scan never runs left of the line, and a caption line shorter than the columns gives what
// it has.
TEST(AlanTablosu, CaptionsComeFromTheLineTwoAbove)
{
    const AlanTablosu t = oku(QStringLiteral(" Adı     Birim Fiyatı  X"), QStringLiteral("{[ADI  ] [$FIYAT     ] [>ADET]}"));
    ASSERT_EQ(t.sonIndeks, 2);
    EXPECT_EQ(t.alanlar[0].KolonBaslik, QStringLiteral("Adı    "));
    EXPECT_EQ(t.alanlar[1].KolonBaslik, QStringLiteral("Birim Fiyatı "));
    EXPECT_EQ(t.alanlar[2].KolonBaslik, QStringLiteral("X")) << "the line ends inside the marker";

    const AlanTablosu atFirstColumn = oku(QStringLiteral("Adı"), QStringLiteral("{[ADI]}"));
    EXPECT_EQ(atFirstColumn.alanlar[0].KolonBaslik, QStringLiteral("Adı")) << "the scan stops at the first column";
    const AlanTablosu shortLine = oku(QStringLiteral("A"), QStringLiteral("{   [ADI]}"));
    EXPECT_EQ(shortLine.alanlar[0].KolonBaslik, QString());

    AlanTablosu top;
    top.AlanlariBelirle({QStringLiteral("{[ADI]}")}, alanAdiYok);
    EXPECT_EQ(top.alanlar[0].KolonBaslik, QString()) << "the first three lines have no caption line";
}

// Each field line starts the table again: the last one's columns and group are used.
TEST(AlanTablosu, TheLastFieldLineWins)
{
    AlanTablosu t;
    t.AlanlariBelirle({QStringLiteral("{[^ESKI] [$A] [$B] [$C]}"), QString(), QStringLiteral("{[YENI] [+ADET]}")}, alanAdiYok);
    EXPECT_EQ(t.sonIndeks, 1);
    EXPECT_EQ(t.alanlar[0].AlanAdi, QStringLiteral("YENI"));
    EXPECT_EQ(t.alanlar[1].AlanAdi, QStringLiteral("ADET"));
    EXPECT_EQ(t.grupAlani, QString());
    EXPECT_EQ(t.toplamGenislik(), 6 + 7);
}

// A field line holds at most 51 columns; the markers after them are left out.
TEST(AlanTablosu, AFieldLineHoldsFiftyOneColumns)
{
    QString line = QStringLiteral("{");
    for (int i = 1; i <= 60; ++i)
        line += QStringLiteral("[A%1]").arg(i);
    AlanTablosu t;
    t.AlanlariBelirle({line + QLatin1Char('}')}, alanAdiYok);
    EXPECT_EQ(t.sonIndeks, 50);
    EXPECT_EQ(t.alanlar[50].AlanAdi, QStringLiteral("A51"));
}

// Markers without names have no width to share out.
TEST(AlanTablosu, NamelessMarkersHaveNoWidth)
{
    AlanTablosu t;
    t.AlanlariBelirle({QStringLiteral("{[ ] [$ ] [~3]}")}, alanAdiYok);
    EXPECT_EQ(t.sonIndeks, 2);
    EXPECT_EQ(t.toplamGenislik(), 0);
}

// The title is the last line naming a list or report (an analysis anywhere); the walk
// ends at the SQL marker line.
TEST(AlanTablosu, TitleAndTheEndOfTheWalk)
{
    AlanTablosu t;
    t.AlanlariBelirle({QStringLiteral("  STOK LİSTESİ  "), QStringLiteral("  Satış Raporu"), QStringLiteral("{[ADI]}"),
                       QStringLiteral(">>>>>>>>>>>>>>>"), QStringLiteral("SELECT * FROM STOK"), QStringLiteral("GELIR ANALIZI"),
                       QStringLiteral("{[SONRA]}")},
                      alanAdiYok);
    EXPECT_EQ(t.baslik, QStringLiteral("Satış Raporu")) << "\"Raporu\" upper-cases to RAPORU";
    EXPECT_EQ(t.alanlar[0].AlanAdi, QStringLiteral("ADI")) << "nothing after the SQL marker is read";

    AlanTablosu analiz;
    analiz.AlanlariBelirle({QStringLiteral("Oda Listesi"), QStringLiteral("{[ADI]} Doluluk Analysis")}, alanAdiYok);
    EXPECT_EQ(analiz.baslik, QStringLiteral("{[ADI]} Doluluk Analysis")) << "an analysis may be on a field line";

    AlanTablosu turkce;
    turkce.AlanlariBelirle({QStringLiteral("oda listesi")}, alanAdiYok);
    EXPECT_EQ(turkce.baslik, QStringLiteral("oda listesi")) << "ASCII letters upper-case: LISTESI holds LIST";
}
