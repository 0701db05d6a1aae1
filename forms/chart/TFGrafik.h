#pragma once

#include "db/FieldType.h"
#include "simple/TFSimple.h"

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChartView;
class QComboBox;
class QPieSeries;
class QPrinter;
class QTabBar;
class QValueAxis;
class TDDSet;

// "Grafik": a chart of the rows a query has just produced, read through the data module's
// dsGrafik. A date-time X field gives bars in date order, any other X a pie; "DETAY" charts
// the rows themselves (the data module's q), "ÖZET" the sum of Y per X over q's command.
// "&Grafiği Hazırla" draws again, "&Yazdır" prints the chart in landscape.
class TFGrafik : public TFSimple {
    Q_OBJECT
public:
    explicit TFGrafik(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *cbXFields;
    QTabBar *tcDetayOzet;
    QPushButton *Report;
    QChartView *GChart;
    QLabel *Label2;
    QComboBox *cbYFields;
    QBarSeries *Series1;
    QBarSet *Series1Degerleri;
    QPieSeries *Series2;
    QBarCategoryAxis *XEkseni;
    QValueAxis *YEkseni;
    TDDSet *qOzet;

    // Draws the chart again; closes nothing.
    void BtnPostClick() override;
    void Ciz();
    void tcDetayOzetChange();
    // Asks, then prints on the default printer.
    void ReportClick();
    // Prints the chart on one landscape page with margins of 5 per cent of the paper on
    // every side. False with the reason shown when the printer cannot be drawn on.
    bool Yazdir(QPrinter &printer);

    // Fields of these kinds are values (Y); all others are categories (X).
    static bool DegerAlani(TFieldType type);
    // The summary over a query: its text cut before its first ORDER BY, grouped by X with
    // the sum of Y under Y's name; both names bracket-quoted.
    static QString OzetSQL(const QString &sql, const QString &x, const QString &y);

protected:
    void FormShow() override;

private:
    void alanlariDoldur();
};
