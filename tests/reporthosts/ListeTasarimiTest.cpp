/*
 * Checks how a text list layout becomes a printable report design. The usual path is to write the
 * layout lines to a file in Tsr, name it in the host's TSRFile and call Duzenle(), which reads the
 * field markers and adds memos to the named bands of the template Sablon.FR3; the bands and memos
 * are then looked up by name. The host gets its dataset first, since the field types take part in
 * choosing cell formats. One test also exports the prepared list as PDF and reads its text back.
 */
#include "HostFixture.h"

#include "engine/Band.h"
#include "engine/ReportError.h"
#include "engine/ReportExport.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "hosts/AlanTablosu.h"
#include "hosts/TFFastReport3.h"
#include "tests/reporting/Poppler.h"

#include <QTemporaryDir>

using namespace report;

namespace {

// The text objects of a band, left to right.
QList<TextObject *> memolar(Report &fr, const QString &band)
{
    // The band's own object order is kept; nothing is sorted here. A missing band gives an empty
    // list, so callers check the size before they index.
    QList<TextObject *> out;
    if (auto *b = fr.find<Band>(band))
        for (ReportObject *o : b->objects())
            if (auto *t = dynamic_cast<TextObject *>(o))
                out << t;
    return out;
}

// A marker of the given width: "[" + the name + blanks + "]".
QString isaret(const QString &name, int width)
{
    // The width counts both brackets, hence the 2: width 5 gives "[ADI]" exactly, width 20 adds 15
    // blanks. A longer name is not cut and would make the marker wider than asked.
    return QLatin1Char('[') + name.leftJustified(width - 2) + QLatin1Char(']');
}

// A caption line over a field line, each caption starting at its marker's column.
QStringList sutunlar(const QList<QPair<QString, QString>> &columns)
{
    // The caption line starts with a blank where the field line has "{", and both advance by the
    // marker's size plus one, which keeps a caption above its "[". The empty line between them
    // puts the captions two lines above the fields, where the field table looks for them.
    QString captions = QStringLiteral(" ");
    QString fields = QStringLiteral("{");
    for (const auto &[caption, marker] : columns) {
        captions += caption.leftJustified(marker.size()) + QLatin1Char(' ');
        fields += marker + QLatin1Char(' ');
    }
    fields.chop(1);
    return {captions, QString(), fields + QLatin1Char('}')};
}

} // namespace

// Holds a list host over STOK and two ready layouts, one plain and one with a group field. The
// base SetUp() has to run first, because it opens stok.
class ListeTasarimi : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        host = std::make_unique<TFFastReport3>();
        host->setDataSet(1, stok.get());
    }

    // Builds the list design of the lines.
    void duzenle(const QStringList &lines)
    {
        tsr(QStringLiteral("FSTOK.LST"), lines);
        host->TSRFile = QStringLiteral("FSTOK.LST");
        host->Duzenle();
    }

    // One column of each sort: text, money, totalled integer, date and time. "STOK LİSTESİ"
    // becomes the title because it names a list, which the line above it does not.
    const QStringList stokListesi = QStringList{QString(), QStringLiteral(" Corvana Bilisim"), QStringLiteral(" STOK LİSTESİ"),
                                                QString()} +
                                    sutunlar({{QStringLiteral("Adı"), QStringLiteral("[ADI      ]")},
                                              {QStringLiteral("Fiyatı"), QStringLiteral("[$FIYAT   ]")},
                                              {QStringLiteral("Adet"), QStringLiteral("[+ADET]")},
                                              {QStringLiteral("Tarih"), QStringLiteral("[TARIH    ]")},
                                              {QStringLiteral("Saat"), QStringLiteral("[GIRISSAAT]")}});
    // The "^" makes GRUP the group field. The title line also moves the field line to fourth
    // place; among the first three lines it would get no captions.
    const QStringList grupluListe = QStringList{QStringLiteral(" STOK LİSTESİ")} +
                                    sutunlar({{QStringLiteral("Grup"), QStringLiteral("[^GRUP    ]")},
                                              {QStringLiteral("Adı"), QStringLiteral("[ADI      ]")},
                                              {QStringLiteral("Fiyatı"), QStringLiteral("[$FIYAT   ]")},
                                              {QStringLiteral("Adet"), QStringLiteral("[+ADET]")}});
    std::unique_ptr<TFFastReport3> host;
};

TEST_F(ListeTasarimi, EveryColumnGetsAHeadingARowAndATotalMemo)
{
    // Both globals are set before the build, because Duzenle() clears them. The title memo still
    // shows the layout's own title, so RaporBasligi does not override it.
    RaporKosullari = QStringLiteral("Koşullar : Grup = İçecek");
    RaporBasligi = QStringLiteral("Başlık");
    duzenle(stokListesi);
    Report &fr = host->fr();

    EXPECT_TRUE(QFileInfo::exists(fr3(QStringLiteral("Sablon.FR3")))) << "the template is written from the built-in design";
    EXPECT_EQ(fr.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("STOK LİSTESİ"));
    EXPECT_EQ(fr.find<TextObject>(QStringLiteral("Yetkili"))->text(), QStringLiteral("Yetkili:AHMET"));
    EXPECT_EQ(fr.find<TextObject>(QStringLiteral("Kosullar"))->text(), QStringLiteral("Koşullar : Grup = İçecek"));
    EXPECT_EQ(fr.find<TextObject>(QStringLiteral("Unvan1"))->lines(), (QStringList{QStringLiteral("Corvana "), QStringLiteral("Deniz Otel")}));
    EXPECT_TRUE(RaporKosullari.isEmpty() && RaporBasligi.isEmpty()) << "a list design uses them up";
    EXPECT_EQ(fr.find<Band>(QStringLiteral("GroupHeader1")), nullptr) << "no group field, no group bands";
    EXPECT_EQ(fr.find<Band>(QStringLiteral("GroupFooter1")), nullptr);
    EXPECT_EQ(fr.find<ReportPage>(QStringLiteral("Page1"))->orientation(), Orientation::Portrait);

    const QList<TextObject *> headings = memolar(fr, QStringLiteral("Header1"));
    ASSERT_EQ(headings.size(), 5);
    QStringList captions;
    for (TextObject *h : headings)
        captions << h->text();
    // Captions keep their padding up to the "]": the first marker is 11 characters wide, so its
    // caption is "Adı" and 8 blanks.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Adı").leftJustified(11), QStringLiteral("Fiyatı").leftJustified(11),
                                     QStringLiteral("Adet").leftJustified(7), QStringLiteral("Tarih").leftJustified(11),
                                     QStringLiteral("Saat").leftJustified(11)}));
    EXPECT_EQ(headings[0]->fill(), QColor(128, 0, 0));
    EXPECT_EQ(headings[0]->font().color, QColor(Qt::white));
    EXPECT_EQ(headings[0]->font().size, 8);

    // The row: Memo4 of the template, then one memo per column.
    const QList<TextObject *> row = memolar(fr, QStringLiteral("MasterData1")).mid(1);
    ASSERT_EQ(row.size(), 5);
    // The field's type counts as well as the marker: the FLOAT column FIYAT gets two decimals,
    // while the INT column ADET stays plain text despite its "+". TARIH and GIRISSAAT are both
    // DATETIME columns, yet only the second is cut to hours and minutes, so the type alone does
    // not decide that.
    const struct {
        const char *text;
        HAlign align;
        FormatKind kind;
        const char *format;
    } cells[] = {{"[frDB.\"ADI\"]", HAlign::Left, FormatKind::Text, ""},
                 {"[frDB.\"FIYAT\"]", HAlign::Right, FormatKind::Numeric, "%2.2n"},
                 {"[frDB.\"ADET\"]", HAlign::Right, FormatKind::Text, ""},
                 {"[frDB.\"TARIH\"]", HAlign::Left, FormatKind::DateTime, ""},
                 {"[frDB.\"GIRISSAAT\"]", HAlign::Left, FormatKind::DateTime, "HH:MM"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row[i]->text(), QString::fromUtf8(cells[i].text)) << i;
        EXPECT_EQ(row[i]->hAlign(), cells[i].align) << i;
        EXPECT_EQ(row[i]->displayFormat().kind, cells[i].kind) << i;
        EXPECT_EQ(row[i]->displayFormat().format, QString::fromUtf8(cells[i].format)) << i;
        EXPECT_FALSE(row[i]->wordWrap());
        EXPECT_DOUBLE_EQ(row[i]->left(), headings[i]->left()) << "a column's memos stand one above the other";
        EXPECT_DOUBLE_EQ(row[i]->width(), headings[i]->width());
    }

    // The first memo is the template's own. Only "$" and "+" columns have totals, so the indexes
    // differ from the columns': total 0 stands under column 1.
    const QList<TextObject *> totals = memolar(fr, QStringLiteral("Footer1")).mid(1);
    ASSERT_EQ(totals.size(), 2) << "the money and the plus columns";
    EXPECT_EQ(totals[0]->text(), QStringLiteral("[SUM(<frDB.\"FIYAT\">,MasterData1)]"));
    EXPECT_EQ(totals[0]->displayFormat().format, QStringLiteral("%2.2f"));
    EXPECT_DOUBLE_EQ(totals[0]->left(), row[1]->left());
    EXPECT_EQ(totals[1]->text(), QStringLiteral("[SUM(<frDB.\"ADET\">,MasterData1)]"));
    EXPECT_EQ(totals[1]->displayFormat().kind, FormatKind::Text) << "an integer field gets no number format";
}

// The widths of the columns share out 718 units (1060 from 140 characters on, landscape)
// less 3 between columns; each width rounds to the even neighbour at a half.
TEST_F(ListeTasarimi, ColumnsShareThePageWidthRoundingHalvesToEven)
{
    // 70 and 69 share 718 - 3 = 715: 715 * 70 / 139 = 360.07 gives 360, and the next column starts
    // at 360 + 3 = 363. 70 and 70 share 1057, and 528.5 becomes 528. 5, 5 and 6 have two gaps: 712
    // * 5 / 16 = 222.5 becomes 222, and 712 * 6 / 16 is exactly 267. What rounding leaves over is
    // not handed out, so that row ends at 717.
    const struct {
        const char *fault;
        std::vector<int> widths;
        Orientation orientation;
        std::vector<double> lefts;
        std::vector<double> sizes;
    } rows[] = {
        {"139 characters stay portrait", {70, 69}, Orientation::Portrait, {0, 363}, {360, 355}},
        {"140 characters turn landscape; 528.5 rounds to 528", {70, 70}, Orientation::Landscape, {0, 531}, {528, 528}},
        {"222.5 rounds down to the even 222", {5, 5, 6}, Orientation::Portrait, {0, 225, 450}, {222, 222, 267}},
        {"one column fills the width", {20}, Orientation::Portrait, {0}, {718}},
    };
    for (const auto &r : rows) {
        QString line = QStringLiteral("{");
        for (size_t i = 0; i < r.widths.size(); ++i)
            line += isaret(QStringLiteral("ADI"), r.widths[i]);
        // A new host keeps the previous row's orientation and columns out of this one.
        host = std::make_unique<TFFastReport3>();
        host->setDataSet(1, stok.get());
        duzenle({line + QLatin1Char('}')});
        EXPECT_EQ(host->fr().find<ReportPage>(QStringLiteral("Page1"))->orientation(), r.orientation) << r.fault;
        const QList<TextObject *> headings = memolar(host->fr(), QStringLiteral("Header1"));
        ASSERT_EQ(size_t(headings.size()), r.lefts.size()) << r.fault;
        for (int i = 0; i < headings.size(); ++i) {
            EXPECT_DOUBLE_EQ(headings[i]->left(), r.lefts[size_t(i)]) << r.fault << " column " << i;
            EXPECT_DOUBLE_EQ(headings[i]->width(), r.sizes[size_t(i)]) << r.fault << " column " << i;
        }
    }
}

// A group field groups the rows: its header shows it, its footer totals the group.
TEST_F(ListeTasarimi, AGroupFieldGetsAGroupHeaderAndGroupTotals)
{
    duzenle(grupluListe);
    Report &fr = host->fr();
    ASSERT_NE(fr.find<Band>(QStringLiteral("GroupHeader1")), nullptr);
    EXPECT_EQ(fr.find<Band>(QStringLiteral("GroupHeader1"))->condition(), QStringLiteral("frDB.\"GRUP\""));
    EXPECT_EQ(fr.find<TextObject>(QStringLiteral("GMemo"))->text(), QStringLiteral("[frDB.\"GRUP\"]"));
    // The formula is the same as in the report's footer; the band holding it decides which rows
    // are summed, as the figures of the PDF test show.
    const QList<TextObject *> groupTotals = memolar(fr, QStringLiteral("GroupFooter1")).mid(1);
    ASSERT_EQ(groupTotals.size(), 2);
    EXPECT_EQ(groupTotals[0]->text(), QStringLiteral("[SUM(<frDB.\"FIYAT\">,MasterData1)]"));
    EXPECT_EQ(groupTotals[0]->displayFormat().format, QStringLiteral("%2.2f"));
}

// The generated list prints: its PDF holds the title, the rows and the totals.
TEST_F(ListeTasarimi, TheGeneratedListPrintsWithGroupAndReportTotals)
{
    duzenle(grupluListe);
    const auto pages = host->prepare();
    ASSERT_TRUE(pages) << p.sink().messages().join(QLatin1Char('\n')).toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    exportReport(*pages, ExportFormat::Pdf, pdf);
    const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // İçecek sums 12.5 + 40 + 5 = 57,50 and Yiyecek 7.25 + 9 = 16,25, together 73,75; the counts 3
    // + 2 + 10 + 4 + 20 make 39. The group sums rely on stok being ordered by GRUP, which keeps a
    // group's rows together.
    for (const char *expected : {"STOK LİSTESİ", "Grup", "Fiyatı", "Poğaça", "12,50", "7,25", "57,50", "16,25", "73,75",
                                 "39", "Yetkili:AHMET"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// A template in the FR3 folder is what the list is built on.
TEST_F(ListeTasarimi, AnExistingTemplateIsUsed)
{
    // The built-in design plus one extra memo becomes the template, so finding that memo later
    // proves the file was read.
    host->useBuiltInDesign();
    auto *ozel = host->fr().find<Band>(QStringLiteral("ReportTitle1"))->add<TextObject>(Kind::Text);
    ozel->setName(QStringLiteral("Ozel"));
    ozel->setText(QStringLiteral("Şablondan"));
    QDir().mkpath(p.path(QStringLiteral("FR3")));
    host->saveDesign(fr3(QStringLiteral("Sablon.FR3")));
    // A new host is needed, since the old one still has the extra memo in memory.
    host = std::make_unique<TFFastReport3>();
    host->setDataSet(1, stok.get());
    duzenle(stokListesi);
    ASSERT_NE(host->fr().find<TextObject>(QStringLiteral("Ozel")), nullptr);
    EXPECT_EQ(host->fr().find<TextObject>(QStringLiteral("Ozel"))->text(), QStringLiteral("Şablondan"));
}

// Nothing writes YOK.LST, so Duzenle() must throw, with the path at the start of the message.
// ADD_FAILURE() is reached only if it returns normally; an exception of another type escapes the
// handler and fails the test as well.
TEST_F(ListeTasarimi, AnUnreadableTextDesignStopsWithItsPath)
{
    host->TSRFile = QStringLiteral("YOK.LST");
    try {
        host->Duzenle();
        ADD_FAILURE() << "built a list from nothing";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(), TsrDosyasi(QStringLiteral("YOK.LST")) + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
}

// Markers without names leave nothing to share the width by: the list gets no columns
// instead of dividing by nothing. A row number column has an empty cell.
TEST_F(ListeTasarimi, NamelessMarkersGiveNoColumnsAndARowNumberAnEmptyCell)
{
    // A "$" alone is no name, so both markers are nameless and the total width is 0.
    duzenle({QStringLiteral("{[ ] [$ ]}")});
    EXPECT_TRUE(memolar(host->fr(), QStringLiteral("Header1")).isEmpty());
    EXPECT_EQ(memolar(host->fr(), QStringLiteral("MasterData1")).size(), 1) << "only the template's row memo";
    EXPECT_TRUE(host->prepare()) << "the list still prepares";

    duzenle({QStringLiteral("{[#  ] [ADI  ]}")});
    const QList<TextObject *> row = memolar(host->fr(), QStringLiteral("MasterData1")).mid(1);
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0]->text(), QString());
    // The field table by itself leaves the name as "#"; "LINE#" is put in while the list is built.
    EXPECT_EQ(host->config().fieldTable->alanlar[0].AlanAdi, QStringLiteral("LINE#"));
}
