/*
 * Draws the rows behind the data module's dsGrafik as bars or as a pie, and prints the picture.
 * Showing the form sorts the fields into the X and Y choosers and then calls Ciz, which reads
 * whichever dataset dsGrafik points to at that moment. The tab switches dsGrafik between the data
 * module's q and the form's own qOzet, opened with the text OzetSQL builds. Since dsGrafik is
 * shared state, it has to be switched before Ciz is called.
 */
#include "chart/TFGrafik.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "sdm/DelphiDateFormat.h"
#include "sdm/Messages.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A name as a bracket-quoted identifier.
QString koseli(const QString &name)
{
    // Doubling a closing bracket keeps it inside the quoted name: a]b becomes [a]]b].
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// A number with at most two decimals, in the program's format.
QString sayiMetni(double v)
{
    // The fixed two decimals guarantee a point in the text, and the trimming of zeros stops there:
    // 12.50 gives 12.5, while 100.00 gives 100 and not 1.
    QString text = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // The separator is exchanged last because the steps above look for a point.
    return text.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
}

// One row to be charted. The raw X value is kept beside its text because dates are sorted by
// value, while the pie shows the text.
struct Nokta {
    QVariant x;
    QString etiket;
    double y;
};

} // namespace

TFGrafik::TFGrafik(QWidget *parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FGrafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    BtnPost->setText(QStringLiteral("&Grafiği Hazırla"));
    BtnPost->setMinimumWidth(130);
    BtnVazgec->setText(QStringLiteral("&Kapat"));
    Report = new QPushButton(QStringLiteral("&Yazdır"), Panel44);
    Report->setObjectName(QStringLiteral("Report"));
    Report->setFocusPolicy(Qt::NoFocus);
    Report->setAutoDefault(false);
    Report->setMinimumWidth(90);
    // The cast relies on the base form having given Panel44 a QHBoxLayout; the same holds for
    // Panel1 below.
    static_cast<QHBoxLayout *>(Panel44->layout())->insertWidget(1, Report);
    connect(Report, &QPushButton::clicked, this, [this] { ReportClick(); });

    Label1 = new QLabel(QStringLiteral("X Ekseni"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbXFields = new QComboBox(Panel1);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    cbXFields->setMinimumWidth(180);
    tcDetayOzet = new QTabBar(Panel1);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->addTab(QStringLiteral("DETAY"));
    tcDetayOzet->addTab(QStringLiteral("ÖZET"));
    tcDetayOzet->setShape(QTabBar::RoundedSouth);
    auto *bar = static_cast<QHBoxLayout *>(Panel1->layout());
    bar->insertWidget(0, Label1);
    bar->insertWidget(1, cbXFields);
    // The spacing counts as a layout item of its own, which is why the tab bar goes to position 3.
    bar->insertSpacing(2, 12);
    bar->insertWidget(3, tcDetayOzet);

    auto *chart = new QChart;
    // Room above the plot for the Y field's chooser.
    chart->setMargins(QMargins(10, 34, 10, 10));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->hide();
    Series1 = new QBarSeries(chart);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1Degerleri = new QBarSet(QStringLiteral("Bar"));
    Series1Degerleri->setColor(QColor(0, 128, 255));
    Series1Degerleri->setLabelColor(Qt::black);
    Series1->append(Series1Degerleri);
    Series1->setLabelsVisible(true);
    Series1->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Series2 = new QPieSeries(chart);
    Series2->setObjectName(QStringLiteral("Series2"));
    // Both series stay in the chart for its whole life. Ciz empties them and shows one, so no
    // series is created or removed when the kind of chart changes.
    chart->addSeries(Series1);
    chart->addSeries(Series2);
    XEkseni = new QBarCategoryAxis(chart);
    YEkseni = new QValueAxis(chart);
    chart->addAxis(XEkseni, Qt::AlignBottom);
    chart->addAxis(YEkseni, Qt::AlignLeft);
    // A series can be attached to an axis only after both have been added to the same chart, so
    // these calls must follow addSeries and addAxis.
    Series1->attachAxis(XEkseni);
    Series1->attachAxis(YEkseni);
    XEkseni->setLabelsAngle(0);
    Series1->setVisible(false);
    Series2->setVisible(false);
    XEkseni->setVisible(false);
    YEkseni->setVisible(false);

    GChart = new QChartView(chart, Panel3);
    GChart->setObjectName(QStringLiteral("GChart"));
    GChart->setRenderHint(QPainter::Antialiasing);
    // This label and the Y chooser are children of the view with fixed positions, so they float
    // over the chart and no layout moves them.
    Label2 = new QLabel(QStringLiteral("Y Ekseni"), GChart);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 10);
    cbYFields = new QComboBox(GChart);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    cbYFields->setMinimumWidth(180);
    cbYFields->move(70, 6);
    auto *work = new QVBoxLayout(Panel3);
    work->setContentsMargins(0, 0, 0, 0);
    work->addWidget(GChart);

    qOzet = new TDDSet(this);
    qOzet->setObjectName(QStringLiteral("qOzet"));
    if (FSDM)
        qOzet->setConnection(FSDM->DB);

    // On the summary a change of a field sums again; on the detail it draws again.
    auto secimDegisti = [this] {
        if (tcDetayOzet->currentIndex() == 1)
            tcDetayOzetChange();
        else
            Ciz();
    };
    connect(cbXFields, &QComboBox::currentIndexChanged, this, secimDegisti);
    connect(cbYFields, &QComboBox::currentIndexChanged, this, secimDegisti);
    connect(tcDetayOzet, &QTabBar::currentChanged, this, [this] { tcDetayOzetChange(); });
    resize(900, 600);
}

// The field's type alone decides, so an integer key is offered as a Y field and not as an X field.
bool TFGrafik::DegerAlani(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftAutoInc:
        return true;
    default:
        return false;
    }
}

// The ORDER BY is cut because SQL Server does not accept a bare one inside a derived table. With X
// = A and Y = B, "SELECT A, B FROM T ORDER BY A" becomes "SELECT [A], SUM([B]) AS [B] FROM (SELECT
// A, B FROM T ) AS TBL1 GROUP BY [A]". The sum keeps the name of Y so that Ciz finds the column by
// the same chooser text in the detail and in the summary.
QString TFGrafik::OzetSQL(const QString &sql, const QString &x, const QString &y)
{
    const qsizetype orderBy = sql.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    const QString kaynak = orderBy < 0 ? sql : sql.left(orderBy);
    return QStringLiteral("SELECT ") + koseli(x) + QStringLiteral(", SUM(") + koseli(y) + QStringLiteral(") AS ") +
           koseli(y) + QStringLiteral(" FROM (") + kaynak + QStringLiteral(") AS TBL1 GROUP BY ") + koseli(x);
}

void TFGrafik::FormShow()
{
    TFSimple::FormShow();
    // The choosers must be filled before the drawing, because Ciz looks up its columns by their
    // current texts.
    alanlariDoldur();
    setWindowState(windowState() | Qt::WindowMaximized);
    Ciz();
}

void TFGrafik::alanlariDoldur()
{
    // Clearing and filling a chooser changes its current index. Without the blockers each such
    // change would draw, or run the summary query, on half-filled lists.
    const QSignalBlocker x(cbXFields);
    const QSignalBlocker y(cbYFields);
    cbXFields->clear();
    cbYFields->clear();
    DataSet *ds = FSDM && FSDM->dsGrafik ? FSDM->dsGrafik->dataSet() : nullptr;
    if (!ds)
        return;
    for (const FieldDef &def : ds->fieldDefs())
        (DegerAlani(def.dataType) ? cbYFields : cbXFields)->addItem(def.name);
    cbXFields->setCurrentIndex(cbXFields->count() ? 0 : -1);
    cbYFields->setCurrentIndex(cbYFields->count() ? 0 : -1);
}

void TFGrafik::BtnPostClick()
{
    Ciz();
}

void TFGrafik::Ciz()
{
    QChart *chart = GChart->chart();
    // Everything is hidden and emptied first, so nothing of the previous chart remains when no row
    // can be read below.
    Series1->setVisible(false);
    Series2->setVisible(false);
    XEkseni->setVisible(false);
    YEkseni->setVisible(false);
    Series1Degerleri->remove(0, Series1Degerleri->count());
    XEkseni->clear();
    Series2->clear();

    // Rows that cannot be read leave the series empty; the dialog stays usable.
    QList<Nokta> noktalar;
    DataSet *ds = FSDM && FSDM->dsGrafik ? FSDM->dsGrafik->dataSet() : nullptr;
    // Without a dataset both columns are -1 and no row is read; the pie branch then runs on an
    // empty list.
    const int xCol = ds ? ds->fieldIndex(cbXFields->currentText()) : -1;
    const int yCol = ds ? ds->fieldIndex(cbYFields->currentText()) : -1;
    // The kind of chart follows from the type of the X field and not from the rows, so a date
    // field without rows still takes the bar branch.
    const bool tarihli = xCol >= 0 && isDateTimeField(ds->fieldDefs()[xCol].dataType);
    if (ds && ds->Active() && xCol >= 0 && yCol >= 0) {
        const FieldDef &xDef = ds->fieldDefs()[xCol];
        for (int row = 0; row < ds->RecordCount(); ++row) {
            const QVariant x = fieldValue(xDef, ds->value(row, xCol));
            noktalar.append({x, fieldValueText(xDef, x), ds->value(row, yCol).toDouble()});
        }
    }

    if (tarihli) {
        // The stable sort leaves rows with the same date and time in the order the query gave
        // them.
        std::stable_sort(noktalar.begin(), noktalar.end(), [](const Nokta &a, const Nokta &b) {
            return a.x.toDateTime() < b.x.toDateTime();
        });
        QStringList categories;
        // Both limits start at 0, so the axis includes the zero line even when all values lie on
        // one side of it.
        double enBuyuk = 0;
        double enKucuk = 0;
        for (const Nokta &n : noktalar) {
            // The label carries no year, so the same day of two different years also needs the
            // marks below.
            QString label = formatDelphiDateTime(QStringLiteral("dd mmm"), n.x.toDateTime());
            // Categories must differ: rows of one day get invisible marks after their label.
            while (categories.contains(label))
                label += QChar(0x200B);
            // Label and value are appended in the same pass, so the category at an index belongs
            // to the bar at that index.
            categories << label;
            *Series1Degerleri << n.y;
            enBuyuk = qMax(enBuyuk, n.y);
            enKucuk = qMin(enKucuk, n.y);
        }
        XEkseni->append(categories);
        // Ten per cent is left above the highest bar: values up to 200 give a range of 0 to 220
        // before rounding to nice numbers. If all values are 0, the upper limit becomes 1, so the
        // range never has zero height.
        YEkseni->setRange(enKucuk, enBuyuk > enKucuk ? enBuyuk * 1.1 : enKucuk + 1);
        YEkseni->applyNiceNumbers();
        Series1->setVisible(true);
        XEkseni->setVisible(true);
        YEkseni->setVisible(true);
        chart->legend()->hide();
    } else {
        std::stable_sort(noktalar.begin(), noktalar.end(), [](const Nokta &a, const Nokta &b) { return a.y < b.y; });
        for (const Nokta &n : noktalar)
            Series2->append(n.etiket, n.y);
        // The labels need a second pass because a slice's share is known only when all slices are
        // in the series. The slices come back in the order they were appended, so index i is also
        // the row: values 30 and 90 give 25 % and 75 %.
        const QList<QPieSlice *> slices = Series2->slices();
        for (int i = 0; i < slices.size(); ++i) {
            QPieSlice *slice = slices[i];
            slice->setLabel(noktalar[i].etiket + QLatin1Char(' ') + sayiMetni(slice->percentage() * 100) +
                            QStringLiteral(" %"));
            slice->setLabelVisible(true);
            slice->setLabelArmLengthFactor(0.1);
        }
        Series2->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->show();
        // A marker takes over its slice's label, so the legend texts are set after the slice
        // labels. The legend then shows the amount, while the slice shows the share.
        const QList<QLegendMarker *> markers = chart->legend()->markers(Series2);
        for (int i = 0; i < markers.size() && i < noktalar.size(); ++i)
            markers[i]->setLabel(noktalar[i].etiket + QStringLiteral("    ") + sayiMetni(noktalar[i].y));
    }
    GChart->update();
}

// Also runs when a chooser changes while the summary tab is current, so the sum always matches the
// chosen fields.
void TFGrafik::tcDetayOzetChange()
{
    if (!FSDM)
        return;
    if (tcDetayOzet->currentIndex() == 0) {
        FSDM->dsGrafik->setDataSet(FSDM->q);
        Ciz();
        return;
    }
    qOzet->Close();
    // The summary wraps the query behind the detail rows: its command text if one is set,
    // otherwise the select text of the dataset.
    const QString sql = FSDM->q->CommandText().isEmpty() ? FSDM->q->selectText() : FSDM->q->CommandText();
    qOzet->setCommandText(OzetSQL(sql, cbXFields->currentText(), cbYFields->currentText()));
    try {
        qOzet->Open();
    } catch (const EDatabaseError &e) {
        // The detail stays as it was.
        {
            // Going back to the first tab would otherwise call this method again through
            // currentChanged and draw the detail twice.
            const QSignalBlocker blocker(tcDetayOzet);
            tcDetayOzet->setCurrentIndex(0);
        }
        FSDM->dsGrafik->setDataSet(FSDM->q);
        Ciz();
        MesajVer(e.message());
        return;
    }
    // The data source moves to the summary only after it has opened, so a failed query never
    // becomes the source of the chart.
    FSDM->dsGrafik->setDataSet(qOzet);
    Ciz();
}

void TFGrafik::ReportClick()
{
    if (!OnayAl(QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")))
        return;
    QPrinter printer(QPrinter::HighResolution);
    Yazdir(printer);
}

bool TFGrafik::Yazdir(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    // Full page with zero margins puts the painter's origin at the paper's corner, which the
    // rectangle computed from fullRectPixels below relies on.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer)) {
        MesajVer(QStringLiteral("Grafik yazdırılamadı: yazıcı hazır değil (") + printer.printerName() +
                 QLatin1Char(')'));
        return false;
    }
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // Multiplying before dividing keeps the integer result exact enough: paper of 10000 by 7000
    // pixels gives margins of 500 and 350 and a target of 9000 by 6300.
    const int mx = paper.width() * 5 / 100;
    const int my = paper.height() * 5 / 100;
    const QRect target = paper.adjusted(mx, my, -mx, -my);
    // The view renders its scene and not its child widgets, so the Y chooser and its label do not
    // appear on paper. The chart keeps its proportions and may leave part of the target empty.
    GChart->render(&painter, target, GChart->viewport()->rect(), Qt::KeepAspectRatio);
    return painter.end();
}
