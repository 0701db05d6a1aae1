/*
 * Drives the chart form over a small sales table and checks the bars, slices, axis labels and
 * generated SQL it ends up with. The form draws from the data set attached to FSDM->dsGrafik: the
 * detail query FSDM->q, or the form's own qOzet while the summary tab is chosen. A date on the X
 * axis gives bars and a text gives a pie. The last tests cover a refused summary, the printed page
 * and opening the form by its class name.
 */
#include "FormsFixture.h"

#include "FormlariHazirla.h"
#include "chart/TFGrafik.h"
#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "sdm/FormKancalari.h"
#include "sdm/TFSDM.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// The final ORDER BY matters: the summary has to cut it off, and its row order differs from the
// order the charts should draw.
const char *const kSatislar =
    "SELECT TARIH, GRUP, ADET, TUTAR, FIYAT, BUYUK, ONAY, ORAN, KISA FROM SATIS ORDER BY GRUP, TUTAR DESC";

// The form reads the shared FSDM, so a test declares this before its TFGrafik; the form is then
// also destroyed first.
struct GrafikOrtami {
    FormsProgram p;
    GrafikOrtami()
    {
        // One column for each SQL type the form has to sort into its X or Y list.
        p.db().Execute(QStringLiteral(
            "CREATE TABLE SATIS (TARIH DATETIME, GRUP NVARCHAR(20), ADET INT, TUTAR FLOAT, FIYAT MONEY, BUYUK BIGINT, "
            "ONAY BIT, ORAN DECIMAL(18,2), KISA SMALLINT)"));
        // Out of date order on purpose.
        const char *rows[][3] = {{"2024-03-05", "Oda", "300"},   {"2024-01-10", "Yemek", "50"},
                                 {"2024-02-20", "Oda", "200"},   {"2024-01-02", "Bar", "25.5"},
                                 {"2024-02-01", "Yemek", "70"}};
        // ADET is 1 in each row, so its sum per group is the number of rows. 5000000000 does not
        // fit 32 bits and needs the BIGINT.
        for (const auto &r : rows)
            p.db().Execute(QStringLiteral("INSERT INTO SATIS VALUES ('%1 10:00:00', '%2', 1, %3, 2, 5000000000, 1, 1.5, 3)")
                               .arg(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])));
        sorgula(QString::fromLatin1(kSatislar));
    }
    void sorgula(const QString &sql)
    {
        // The query is closed before its text changes and opened again to fetch the rows; the
        // chart source is then set to the detail query.
        FSDM->q->Close();
        FSDM->q->setCommandText(sql);
        FSDM->q->Open();
        FSDM->dsGrafik->setDataSet(FSDM->q);
    }
};

QStringList ogeler(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Slices as "label=value", in the series' order.
QStringList dilimler(const QPieSeries *series)
{
    // A label such as "Oda 46,48 %" is cut at its first blank, which works because the group names
    // here are single words.
    QStringList out;
    for (const QPieSlice *slice : series->slices())
        out << slice->label().section(QLatin1Char(' '), 0, 0) + QLatin1Char('=') + QString::number(slice->value());
    return out;
}

// QBarCategoryAxis does not accept the same category twice, so bars of one day need labels that
// differ invisibly. The zero-width spaces are removed to compare what the user sees.
QStringList kategoriler(const TFGrafik &f)
{
    QStringList out;
    for (QString c : f.XEkseni->categories())
        out << c.remove(QChar(0x200B));
    return out;
}

QList<qreal> cubuklar(const TFGrafik &f)
{
    QList<qreal> out;
    for (int i = 0; i < f.Series1Degerleri->count(); ++i)
        out << f.Series1Degerleri->at(i);
    return out;
}

} // namespace

TEST(Chart, FieldsAreSortedIntoAxesByKindAndADateTimeXDrawsBarsInDateOrder)
{
    GrafikOrtami o;
    TFGrafik f;
    f.show();
    // BIGINT and DECIMAL are offered for X although they are numbers; INT, FLOAT, MONEY and
    // SMALLINT go to Y.
    EXPECT_EQ(ogeler(f.cbXFields), (QStringList{QStringLiteral("TARIH"), QStringLiteral("GRUP"), QStringLiteral("BUYUK"),
                                                QStringLiteral("ONAY"), QStringLiteral("ORAN")}));
    EXPECT_EQ(ogeler(f.cbYFields), (QStringList{QStringLiteral("ADET"), QStringLiteral("TUTAR"), QStringLiteral("FIYAT"),
                                                QStringLiteral("KISA")}));
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);

    // Choosing a field redraws the chart at once, without the button.
    f.cbYFields->setCurrentText(QStringLiteral("TUTAR"));
    EXPECT_TRUE(f.Series1->isVisible());
    EXPECT_FALSE(f.Series2->isVisible());
    EXPECT_FALSE(f.GChart->chart()->legend()->isVisible());
    // The query returns the amounts as 25.5, 300, 200, 70, 50, so this order can come only from
    // sorting by date.
    EXPECT_EQ(kategoriler(f), (QStringList{QStringLiteral("02 Oca"), QStringLiteral("10 Oca"), QStringLiteral("01 Şub"),
                                           QStringLiteral("20 Şub"), QStringLiteral("05 Mar")}));
    EXPECT_EQ(cubuklar(f), (QList<qreal>{25.5, 50, 70, 200, 300}));
    EXPECT_EQ(f.Series1Degerleri->color(), QColor(0, 128, 255));

    // Two rows of one day are two bars.
    o.p.db().Execute(QStringLiteral("INSERT INTO SATIS (TARIH, GRUP, TUTAR) VALUES ('2024-01-10 18:00:00', 'Bar', 5)"));
    // The open data set still holds the five old rows, so the query runs again before the button
    // redraws.
    o.sorgula(QString::fromLatin1(kSatislar));
    f.BtnPost->click();
    EXPECT_EQ(kategoriler(f).count(QStringLiteral("10 Oca")), 2);
    EXPECT_EQ(f.Series1Degerleri->count(), 6);
    EXPECT_TRUE(f.isVisible()) << "drawing does not close the dialog";
}

TEST(Chart, ATextXDrawsAPieAndTheSummarySumsYPerX)
{
    GrafikOrtami o;
    TFGrafik f;
    f.show();
    f.cbYFields->setCurrentText(QStringLiteral("TUTAR"));
    f.cbXFields->setCurrentText(QStringLiteral("GRUP"));
    EXPECT_FALSE(f.Series1->isVisible());
    EXPECT_TRUE(f.Series2->isVisible());
    EXPECT_EQ(dilimler(f.Series2), (QStringList{QStringLiteral("Bar=25.5"), QStringLiteral("Yemek=50"),
                                                QStringLiteral("Yemek=70"), QStringLiteral("Oda=200"),
                                                QStringLiteral("Oda=300")}))
        << "one slice per row, smallest first";
    EXPECT_TRUE(f.GChart->chart()->legend()->isVisible());
    EXPECT_EQ(f.GChart->chart()->legend()->alignment(), Qt::AlignRight);
    // The five amounts add up to 645.5, and 300 / 645.5 is 46.48 percent.
    EXPECT_EQ(f.Series2->slices().last()->label(), QStringLiteral("Oda 46,48 %"));

    f.tcDetayOzet->setCurrentIndex(1);
    EXPECT_EQ(FSDM->dsGrafik->dataSet(), f.qOzet);
    // SQL Server refuses ORDER BY in a subquery without TOP, so the inner query ends where the
    // ORDER BY began, with the blank before it kept.
    EXPECT_EQ(f.qOzet->CommandText(),
              QStringLiteral("SELECT [GRUP], SUM([TUTAR]) AS [TUTAR] FROM (SELECT TARIH, GRUP, ADET, TUTAR, FIYAT, "
                             "BUYUK, ONAY, ORAN, KISA FROM SATIS ) AS TBL1 GROUP BY [GRUP]"));
    // Yemek is 50 + 70 and Oda 200 + 300, again smallest first.
    EXPECT_EQ(dilimler(f.Series2), (QStringList{QStringLiteral("Bar=25.5"), QStringLiteral("Yemek=120"),
                                                QStringLiteral("Oda=500")}));

    // On the summary another field sums again.
    f.cbYFields->setCurrentText(QStringLiteral("ADET"));
    // The sums are row counts here. A new Y field needs a new query, because qOzet holds just the
    // one summed column.
    EXPECT_EQ(dilimler(f.Series2), (QStringList{QStringLiteral("Bar=1"), QStringLiteral("Oda=2"), QStringLiteral("Yemek=2")}));

    f.tcDetayOzet->setCurrentIndex(0);
    EXPECT_EQ(FSDM->dsGrafik->dataSet(), FSDM->q);
    EXPECT_EQ(f.Series2->count(), 5);
    // No message was shown on the way to the summary and back.
    EXPECT_TRUE(o.p.sink().entries().isEmpty());
}

TEST(Chart, TheSummaryCutsTheOrderAndQuotesTheNames)
{
    struct Row {
        const char *fault;
        QString sql;
        QString x;
        QString y;
        QString expected;
    };
    // The cut ignores case but leaves the rest of the text as written. In a bracketed name a
    // closing bracket must be doubled, or "Oda]Tip" would end the name after "Oda".
    const Row rows[] = {
        {"order_by_cut", QStringLiteral("SELECT A, B FROM T WHERE C=1 ORDER BY A"), QStringLiteral("A"),
         QStringLiteral("B"), QStringLiteral("SELECT [A], SUM([B]) AS [B] FROM (SELECT A, B FROM T WHERE C=1 ) AS TBL1 GROUP BY [A]")},
        {"lower_case_order_by_cut", QStringLiteral("select a, b from t order by b desc"), QStringLiteral("a"),
         QStringLiteral("b"), QStringLiteral("SELECT [a], SUM([b]) AS [b] FROM (select a, b from t ) AS TBL1 GROUP BY [a]")},
        {"no_order_by_whole_text", QStringLiteral("SELECT A, B FROM T"), QStringLiteral("A"), QStringLiteral("B"),
         QStringLiteral("SELECT [A], SUM([B]) AS [B] FROM (SELECT A, B FROM T) AS TBL1 GROUP BY [A]")},
        {"closing_bracket_in_a_name_doubled", QStringLiteral("SELECT * FROM T ORDER BY 1"), QStringLiteral("Oda]Tip"),
         QStringLiteral("Tutar TL"),
         QStringLiteral("SELECT [Oda]]Tip], SUM([Tutar TL]) AS [Tutar TL] FROM (SELECT * FROM T ) AS TBL1 GROUP BY [Oda]]Tip]")},
    };
    // OzetSQL is static and builds text alone, so this needs neither a form nor a database.
    for (const Row &row : rows)
        EXPECT_EQ(TFGrafik::OzetSQL(row.sql, row.x, row.y), row.expected) << row.fault;
}

TEST(Chart, ASummaryTheDatabaseRefusesIsShownAndTheDetailStays)
{
    GrafikOrtami o;
    // The semicolon is fine at the end of the query, but inside the summary's brackets it is a
    // syntax error. There is no ORDER BY whose cut would take it away.
    o.sorgula(QStringLiteral("SELECT GRUP, TUTAR FROM SATIS;"));
    TFGrafik f;
    f.show();
    f.tcDetayOzet->setCurrentIndex(1);
    // Stops here if no message came, since the next line reads the first one.
    ASSERT_EQ(o.p.sink().messages().size(), 1);
    EXPECT_FALSE(o.p.sink().messages()[0].isEmpty());
    // The tab goes back as well, so that it agrees with the rows being drawn.
    EXPECT_EQ(f.tcDetayOzet->currentIndex(), 0);
    EXPECT_EQ(FSDM->dsGrafik->dataSet(), FSDM->q);
    EXPECT_EQ(f.Series2->count(), 5) << "the detail rows are charted";
}

TEST(Chart, PrintsTheChartOnALandscapePageWithinItsMargins)
{
    GrafikOrtami o;
    TFGrafik f;
    f.show();
    f.cbXFields->setCurrentText(QStringLiteral("GRUP"));

    // The answer has to be waiting before the click, because the question is asked during it. With
    // a No the test needs no real printer.
    o.p.sink().answer(OnayCevabi::Hayir);
    f.Report->click();
    EXPECT_EQ(o.p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")});

    // The question has been checked by now, so a machine without the tool skips just the page
    // check.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QString pdf = o.p.folder() + QStringLiteral("grafik.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Yazdir takes a printer directly, so the PDF is made without the question.
    ASSERT_TRUE(f.Yazdir(printer));

    QProcess render;
    // At 40 dots per inch an A4 page on its side is about 468 by 331 pixels. With -singlefile the
    // output is grafik.png, without a page number in the name.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-singlefile"), pdf,
                  o.p.folder() + QStringLiteral("grafik")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(o.p.folder() + QStringLiteral("grafik.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // White starts at a grey of 250, so faint traces of smoothing do not count as drawing.
    auto beyaz = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(page.pixel(x, y)) < 250)
                    return false;
        return true;
    };
    // Five percent of each side, less one pixel for rounding: a width of 468 gives 23 - 1 = 22.
    const int mx = page.width() * 5 / 100 - 1;
    const int my = page.height() * 5 / 100 - 1;
    EXPECT_TRUE(beyaz(QRect(0, 0, page.width(), my))) << "top margin";
    EXPECT_TRUE(beyaz(QRect(0, page.height() - my, page.width(), my))) << "bottom margin";
    EXPECT_TRUE(beyaz(QRect(0, 0, mx, page.height()))) << "left margin";
    EXPECT_TRUE(beyaz(QRect(page.width() - mx, 0, mx, page.height()))) << "right margin";
    // Without this an empty page would pass the four margin checks.
    EXPECT_FALSE(beyaz(page.rect().adjusted(mx, my, -mx, -my))) << "the chart is on the page";
}

TEST(Chart, TheReportingQueryFormOpensItByClassName)
{
    GrafikOrtami o;
    FormlariHazirla();
    // Sink and hooks are set after FormlariHazirla, so whatever it may have put there does not
    // take part in this test.
    setMessageSink(&o.p.sink());
    formKancalari() = {};
    const FormSinifi *sinif = FormSinifiBul(QStringLiteral("TFGrafik"));
    ASSERT_NE(sinif, nullptr);
    QStringList x;
    // This must be in place before ModalFormAc, which does not return until the dialog closes. The
    // cast is unchecked and holds because the class looked up above is TFGrafik.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &f = static_cast<TFGrafik &>(d);
        x = ogeler(f.cbXFields);
        f.BtnPost->click();
        EXPECT_TRUE(f.isVisible()) << "drawing keeps it open";
        f.BtnVazgec->click();
    });
    QPointer<QWidget> form;
    // The click on BtnVazgec ends the dialog and becomes this result.
    EXPECT_EQ(ModalFormAc(*sinif, form, 0, nullptr), mrCancel);
    // x is filled inside the callback, so the five X fields also show that it ran.
    EXPECT_EQ(x.size(), 5);
}
