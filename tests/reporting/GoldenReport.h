/*
 * Builds a sales report in code and judges its rendered pages against stored images. The fixture
 * first adds rows to the database its base class set up, then lays out the bands that read them;
 * tests prepare and render that design and hand each image to expectMatchesGolden. That helper
 * either stores the render or counts deviating pixels through differingPixels. Any change to rows,
 * geometry, fonts or colours here alters the pages, so the stored images must be renewed with it.
 */
#pragma once

#include "PreparationTestSupport.h"

#include "engine/PageRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <iostream>

// Pages of a report that uses every kind of drawn object, rendered and compared with the
// PNGs in tests/reporting/golden. With CORVANA_REWRITE_GOLDENS set the renders replace the
// PNGs instead, for a person to look at before they are committed.

namespace golden {

using namespace report;

// A render matches when at most 0.5 % of its pixels differ from the golden one by more
// than 32 levels in a channel.
inline constexpr double kAllowedShare = 0.005;
inline constexpr int kAllowedLevels = 32;

// The pixels of two images of one size that differ by more than the allowed levels in a channel.
inline qint64 differingPixels(const QImage &first, const QImage &second, int levels = kAllowedLevels)
{
    // RGB32 gives one 32-bit QRgb per pixel, which the casts of the scan lines below rely on. It
    // also leaves transparency out of the comparison.
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    // The bounds come from the first image alone, so the second must be at least as large; callers
    // make the sizes equal beforehand.
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        // A pixel counts once however many channels are off, and a difference of exactly the given
        // level still passes.
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(p[x]) - qRed(q[x])) > levels || std::abs(qGreen(p[x]) - qGreen(q[x])) > levels ||
                std::abs(qBlue(p[x]) - qBlue(q[x])) > levels)
                ++differing;
    }
    return differing;
}

// A lossy picture (JPEG) is compared with more levels of difference allowed.
inline void expectMatchesGolden(const QImage &render, const QString &name, int levels = kAllowedLevels)
{
    // The macro must expand to a string literal, since it is joined with "/" at compile time.
    const QString path = QStringLiteral(CORVANA_REPORT_GOLDEN "/") + name;
    // Being set is enough, whatever the value: even CORVANA_REWRITE_GOLDENS=0 rewrites. Such a run
    // compares nothing and fails only if saving does.
    if (qEnvironmentVariableIsSet("CORVANA_REWRITE_GOLDENS")) {
        ASSERT_TRUE(render.save(path)) << path.toStdString();
        std::cout << "rewrote " << path.toStdString() << '\n';
        return;
    }
    // A file that cannot be read gives a null image, and converting it keeps it null, so the next
    // check catches both absent and unreadable files.
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << path.toStdString() << " is missing: run the test with CORVANA_REWRITE_GOLDENS=1";
    const QImage actual = render.convertToFormat(QImage::Format_RGB32);
    // Has to come before the pixel count, which would read outside the golden image if that were
    // smaller. An ASSERT leaves only this function, so a caller looping over pages goes on to the
    // next one.
    ASSERT_EQ(actual.size(), golden.size()) << name.toStdString();
    const qint64 differing = differingPixels(actual, golden, levels);
    // The share is cut down to whole pixels: an 800 by 1000 image may differ in 4000, and the
    // 4001st fails it.
    const qint64 allowed = qint64(kAllowedShare * actual.width() * actual.height());
    if (differing > allowed) {
        // The prefix and the temporary directory keep the failed render apart from the golden
        // image it is to be compared with.
        const QString kept = QDir::temp().filePath(QStringLiteral("actual-") + name);
        actual.save(kept);
        ADD_FAILURE() << name.toStdString() << ": " << differing << " pixels differ, " << allowed << " may; the render is in "
                      << kept.toStdString();
    }
}

inline QByteArray logoPng()
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it needs clearing before the painter blends smoothed
    // edges into it.
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setBrush(Qt::white);
    // All three shapes share the centre (32, 32): 2 + 60/2, 16 + 32/2 and 26 + 12/2.
    p.drawEllipse(QRectF(16, 16, 32, 32));
    p.setBrush(QColor(0xe0, 0x8a, 0x1e));
    p.drawEllipse(QRectF(26, 26, 12, 12));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

class GoldenRender : public SalesReport {
protected:
    void SetUp() override
    {
        // Must run first, because db, sales and page are used below.
        SalesReport::SetUp();
        // Adds ids 8 to 110, 103 rows: 32 for Ege, 40 for İç Anadolu, 31 for Marmara. The amount i
        // * 13.75 - 200 is negative up to id 14 (-7.5) and positive from 15 (6.25), and i % 5 is
        // zero in every fifth row, so signs, ticks and hidden zeros all occur.
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 8 UNION ALL SELECT i + 1 FROM n WHERE i < 110) "
                                  "INSERT INTO SATIS SELECT i, CASE WHEN i < 40 THEN 'Ege' WHEN i < 80 THEN 'İç Anadolu' "
                                  "ELSE 'Marmara' END, 'Şehir', 'Müşteri ' || i, i * 13.75 - 200, i % 5 FROM n"));
        // Group bands break where the region changes, so equal regions must be adjacent. The ID
        // settles the order within a region and keeps line numbers, and thus pixels, the same on
        // each run.
        sales.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY BOLGE, ID"));
        buildDesign();
    }

    // addText takes only the left edge and width, so the rest of the rectangle is set afterwards.
    // The object is returned for further calls to be chained on.
    TextObject *memo(Band *b, const QString &text, const QRectF &r, const FontDef &font = {QStringLiteral("Arial"), 9, 0, Qt::black})
    {
        TextObject *t = addText(b, text, r.left(), r.width());
        t->setTop(r.top());
        t->setHeight(r.height());
        t->setFont(font);
        return t;
    }

    void buildDesign()
    {
        Band *title = band(Kind::ReportTitle, 110);
        auto *logo = title->add<PictureObject>(Kind::Picture);
        logo->setGeometry(0, 0, 80, 64);
        logo->setPicture(logoPng());
        logo->setCenter(true);
        logo->setFrame({FrameAll, 1, Qt::gray});
        TextObject *caption = memo(title, QStringLiteral("Bölge Satış Raporu"), {0, 8, page->printableWidth(), 32},
                                   {QStringLiteral("Arial"), 18, FontBold, QColor(0x1f, 0x4e, 0x79)});
        caption->setHAlign(HAlign::Center);
        memo(title, QStringLiteral("Tarih: [Date] [Time]"), {page->printableWidth() - 260, 44, 260, 18},
             {QStringLiteral("Courier New"), 9, 0, Qt::black})
            ->setHAlign(HAlign::Right);
        TextObject *note = memo(title, QStringLiteral("Bu rapor bölgelere göre satışları gösterir; tutarlar Türk lirasıdır ve "
                                                      "sıfır tutarlı satırlar boş görünür. Çift satırlar vurgulanır."),
                                {90, 44, 300, 60}, {QStringLiteral("Tahoma"), 8, FontItalic, QColor(0x40, 0x40, 0x40)});
        note->setHAlign(HAlign::Justify);

        Band *header = band(Kind::PageHeader, 22);
        // Each left edge is the previous one plus its width, ending at 510 + 60 = 570, the width
        // of the group text. The data band repeats these positions by hand, so a column moved here
        // must be moved there too.
        const struct {
            const char *caption;
            double left;
            double width;
            HAlign align;
        } columns[] = {{"No", 0, 50, HAlign::Right}, {"Müşteri", 50, 250, HAlign::Left},
                       {"Tutar", 300, 150, HAlign::Right}, {"Adet", 450, 60, HAlign::Center}, {"Onay", 510, 60, HAlign::Center}};
        for (const auto &c : columns) {
            TextObject *t = memo(header, QString::fromUtf8(c.caption), {c.left, 0, c.width, 22},
                                 {QStringLiteral("Arial"), 9, FontBold, Qt::white});
            t->setFill(QColor(0x80, 0x00, 0x00));
            t->setHAlign(c.align);
            t->setVAlign(VAlign::Center);
        }

        Band *group = band(Kind::GroupHeader, 24);
        group->setCondition(QStringLiteral("frDB.\"BOLGE\""));
        TextObject *groupText = memo(group, QStringLiteral("Bölge : [frDB.\"BOLGE\"]"), {0, 2, 570, 20},
                                     {QStringLiteral("Arial"), 10, FontBold | FontUnderline, Qt::black});
        groupText->setFill(QColor(0xdd, 0xe6, 0xf0));
        groupText->setVAlign(VAlign::Center);

        Band *data = band(Kind::MasterData, 18);
        memo(data, QStringLiteral("[Line]"), {0, 0, 50, 18})->setHAlign(HAlign::Right);
        TextObject *name = memo(data, QStringLiteral("[frDB.\"ADI\"]"), {50, 0, 250, 18});
        name->setHighlight({true, QStringLiteral("<Line> mod 2 = 0"), {QStringLiteral("Arial"), 9, FontBold, QColor(0xb0, 0, 0)},
                            QColor(0xff, 0xf4, 0xc8)});
        TextObject *amount = memo(data, QStringLiteral("[frDB.\"TUTAR\"]"), {300, 0, 150, 18});
        amount->setHAlign(HAlign::Right);
        // The part after the semicolon formats negative amounts, such as id 8 with 110 - 200 =
        // -90.
        amount->setDisplayFormat({FormatKind::Numeric, QStringLiteral("#,##0.00;-#,##0.00"), QStringLiteral(","), QStringLiteral(".")});
        amount->setFrame({FrameLeft | FrameRight, 1, QColor(0xa0, 0xa0, 0xa0)});
        TextObject *count = memo(data, QStringLiteral("[frDB.\"ADET\"]"), {450, 0, 60, 18}, {QStringLiteral("Lucida Console"), 9, 0, Qt::black});
        count->setHAlign(HAlign::Center);
        count->setHideZeros(true);
        auto *ok = data->add<CheckBoxObject>(Kind::CheckBox);
        ok->setGeometry(532, 2, 14, 14);
        ok->setExpression(QStringLiteral("frDB.\"TUTAR\" > 0"));
        ok->setCheckStyle(CheckStyle::Check);
        ok->setCheckColor(QColor(0, 0x80, 0));
        ok->setFrame({FrameAll, 1, Qt::black});

        Band *groupFooter = band(Kind::GroupFooter, 26);
        // The second argument names the band whose rows are added up, so the data band has to keep
        // the name MasterData1. The summary uses the same SUM for the grand total.
        TextObject *total = memo(groupFooter, QStringLiteral("[frDB.\"BOLGE\"] toplamı: [SUM(<frDB.\"TUTAR\">, MasterData1)]"),
                                 {100, 4, 350, 20}, {QStringLiteral("Arial"), 9, FontBold, Qt::black});
        total->setHAlign(HAlign::Right);
        total->setDisplayFormat({FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")});
        total->setFrame({FrameTop, 2, Qt::black});

        Band *summary = band(Kind::ReportSummary, 120);
        const ShapeKind shapes[] = {ShapeKind::Rectangle, ShapeKind::RoundRectangle, ShapeKind::Ellipse, ShapeKind::Triangle,
                                    ShapeKind::Diamond, ShapeKind::Diagonal1, ShapeKind::Diagonal2};
        double left = 0;
        // Steps of 75 leave a gap of 15 between shapes 60 wide; the seventh runs from 450 to 510.
        for (ShapeKind s : shapes) {
            auto *shape = summary->add<ShapeObject>(Kind::Shape);
            shape->setGeometry(left, 10, 60, 40);
            shape->setShape(s);
            shape->setFill(QColor(0x9f, 0xc5, 0xe8));
            shape->setLineWidth(2);
            shape->setLineColor(QColor(0x1f, 0x4e, 0x79));
            left += 75;
        }
        auto *rule = summary->add<LineObject>(Kind::Line);
        rule->setGeometry(0, 60, page->printableWidth(), 0);
        rule->setLineWidth(1);
        auto *slash = summary->add<LineObject>(Kind::Line);
        // With the diagonal flag the line crosses its 120 by 40 box, whereas the rules above and
        // in the footer have no height and lie flat.
        slash->setGeometry(0, 66, 120, 40);
        slash->setDiagonal(true);
        slash->setLineColor(Qt::red);
        memo(summary, QStringLiteral("Genel toplam: [SUM(<frDB.\"TUTAR\">, MasterData1)] ([COUNT(MasterData1)] satış)"),
             {150, 70, 420, 20}, {QStringLiteral("Times New Roman"), 11, FontBold | FontStrikeOut, Qt::black})
            ->setDisplayFormat({FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")});
        // Gets no expression or style, so it shows the object's defaults, and a change to those
        // alters the golden image.
        auto *cross = summary->add<CheckBoxObject>(Kind::CheckBox);
        cross->setGeometry(150, 96, 16, 16);
        cross->setFrame({FrameAll, 1, Qt::black});

        Band *footer = band(Kind::PageFooter, 30);
        auto *footerRule = footer->add<LineObject>(Kind::Line);
        footerRule->setGeometry(0, 2, page->printableWidth(), 0);
        // The total is known only once the last page has been laid out, so this text depends on
        // more than its own page.
        TextObject *pages = memo(footer, QStringLiteral("Sayfa : [Page#]/[TotalPages#]"), {page->printableWidth() - 200, 6, 200, 20});
        pages->setHAlign(HAlign::Right);
    }
};

} // namespace golden
