#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace report {

class Report;
class ReportPage;

// "Sayfa Ayarları": the paper (A4, A5, Letter or a size of its own), the orientation and
// the margins of a report's printed pages, shown as the first of them has them and set on
// every one of them once confirmed.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(QWidget *parent = nullptr);

    // Shows the report's settings and, when confirmed, sets them; true then.
    static bool edit(Report &report, QWidget *parent);

    void load(const ReportPage &page);
    // Sets the dialog's values on the page.
    void apply(ReportPage &page) const;

    QComboBox *paper;
    QDoubleSpinBox *paperWidth;   // the paper standing upright, in millimetres
    QDoubleSpinBox *paperHeight;
    QRadioButton *portrait;
    QRadioButton *landscape;
    QDoubleSpinBox *leftMargin;
    QDoubleSpinBox *topMargin;
    QDoubleSpinBox *rightMargin;
    QDoubleSpinBox *bottomMargin;

    void accept() override;

private:
    void paperChosen();
};

} // namespace report
