/*
 * Lets the user change paper, orientation and margins of a report's printed pages in one dialog.
 * edit loads the first such page, runs the dialog and applies the result to all of them; accept
 * stands between and refuses margins that leave no printable area. The paper fields hold upright
 * sizes throughout, so load, accept and apply each swap width and height for landscape.
 */
#include "preview/PageSetupDialog.h"

#include "engine/Report.h"
#include "engine/ReportPage.h"
#include "formml/ModalCalistir.h"
#include "sdm/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace report {
namespace {

// One row of the paper list: the code is what a page stores as its paper size, the name is the
// caption, and the sizes are upright.
struct Paper {
    int code;
    const char *name;
    double width;
    double height;
};

// Upright sizes in millimetres; the last one is the page's own size.
const Paper kPapers[] = {{9, "A4", 210, 297}, {11, "A5", 148, 210}, {1, "Letter", 215.9, 279.4},
                         {ReportPage::kCustomPaper, "Özel", 0, 0}};

// The box rounds to one decimal and clamps to its range, so what apply reads back is the value as
// shown: a margin of 12.34 returns as 12.3.
QDoubleSpinBox *millimetres(QWidget *parent, double minimum, double maximum)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Data pages carry no paper of their own to set up here, so they are left out of both loading and
// applying.
QList<ReportPage *> printedPages(const Report &report)
{
    QList<ReportPage *> out;
    for (ReportPage *page : report.pages())
        if (!page->isDataPage())
            out << page;
    return out;
}

} // namespace

PageSetupDialog::PageSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetup"));
    setWindowTitle(QStringLiteral("Sayfa Ayarları"));

    auto *paperBox = new QGroupBox(QStringLiteral("Kağıt"), this);
    paper = new QComboBox(paperBox);
    // Items are added in table order, which lets paperChosen use the combo index directly as an
    // index into kPapers.
    for (const Paper &p : kPapers)
        paper->addItem(QString::fromUtf8(p.name), p.code);
    paperWidth = millimetres(paperBox, 10, 2000);
    paperHeight = millimetres(paperBox, 10, 2000);
    auto *paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("Boyut"), paper);
    paperForm->addRow(QStringLiteral("Genişlik"), paperWidth);
    paperForm->addRow(QStringLiteral("Yükseklik"), paperHeight);

    auto *turnBox = new QGroupBox(QStringLiteral("Yön"), this);
    portrait = new QRadioButton(QStringLiteral("Dikey"), turnBox);
    landscape = new QRadioButton(QStringLiteral("Yatay"), turnBox);
    auto *turnLayout = new QHBoxLayout(turnBox);
    turnLayout->addWidget(portrait);
    turnLayout->addWidget(landscape);

    auto *marginBox = new QGroupBox(QStringLiteral("Kenar Boşlukları"), this);
    leftMargin = millimetres(marginBox, 0, 500);
    topMargin = millimetres(marginBox, 0, 500);
    rightMargin = millimetres(marginBox, 0, 500);
    bottomMargin = millimetres(marginBox, 0, 500);
    auto *marginForm = new QFormLayout(marginBox);
    marginForm->addRow(QStringLiteral("Sol"), leftMargin);
    marginForm->addRow(QStringLiteral("Üst"), topMargin);
    marginForm->addRow(QStringLiteral("Sağ"), rightMargin);
    marginForm->addRow(QStringLiteral("Alt"), bottomMargin);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageSetupDialog::reject);
    // Connected after the list is filled and the size fields exist, because adding the first item
    // already changes the current index.
    connect(paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(turnBox);
    layout->addWidget(marginBox);
    layout->addWidget(buttons);
}

void PageSetupDialog::paperChosen()
{
    // An index of -1, meaning no selection, is treated as the first paper.
    const Paper &p = kPapers[std::max(0, paper->currentIndex())];
    const bool own = p.code == ReportPage::kCustomPaper;
    paperWidth->setEnabled(own);
    paperHeight->setEnabled(own);
    // A listed paper overwrites both sizes; the custom entry leaves the numbers in place as a
    // starting point, so going from A5 to custom begins at 148 x 210.
    if (!own) {
        paperWidth->setValue(p.width);
        paperHeight->setValue(p.height);
    }
}

void PageSetupDialog::load(const ReportPage &page)
{
    const bool turned = page.orientation() == Orientation::Landscape;
    const int index = paper->findData(page.paperSize());
    // A paper code missing from the table selects the last entry, the custom one, so the page's
    // own measures are kept.
    paper->setCurrentIndex(index >= 0 ? index : paper->count() - 1);
    // A landscape A4 page measures 297 x 210; swapping puts 210 and 297 into the fields, matching
    // the upright sizes in kPapers.
    paperWidth->setValue(turned ? page.paperHeight() : page.paperWidth());
    paperHeight->setValue(turned ? page.paperWidth() : page.paperHeight());
    // Called directly because setCurrentIndex sends no signal when the index stays the same, and
    // the size fields would then keep their former enabled state.
    paperChosen();
    (turned ? landscape : portrait)->setChecked(true);
    leftMargin->setValue(page.leftMargin());
    topMargin->setValue(page.topMargin());
    rightMargin->setValue(page.rightMargin());
    bottomMargin->setValue(page.bottomMargin());
}

void PageSetupDialog::apply(ReportPage &page) const
{
    const bool turned = landscape->isChecked();
    page.setOrientation(turned ? Orientation::Landscape : Orientation::Portrait);
    page.setPaperSize(paper->currentData().toInt());
    const double w = paperWidth->value();
    const double h = paperHeight->value();
    // Reverses the swap made in load: 210 x 297 in the fields becomes 297 x 210 on a landscape
    // page.
    page.setPaperDimensions(turned ? h : w, turned ? w : h);
    page.setMargins(leftMargin->value(), topMargin->value(), rightMargin->value(), bottomMargin->value());
}

void PageSetupDialog::accept()
{
    const bool turned = landscape->isChecked();
    // Margins belong to the page as it is turned, so they are compared with the turned measures.
    // On landscape A4, left 150 and right 147 make 297, which equals the width and is refused,
    // since nothing would remain to print on.
    const double across = turned ? paperHeight->value() : paperWidth->value();
    const double down = turned ? paperWidth->value() : paperHeight->value();
    if (leftMargin->value() + rightMargin->value() >= across || topMargin->value() + bottomMargin->value() >= down) {
        MesajVer(QStringLiteral("Kenar boşlukları kağıttan büyük; yazdırılacak alan kalmıyor."));
        // Returning without the base call keeps the dialog open with the entries intact.
        return;
    }
    QDialog::accept();
}

bool PageSetupDialog::edit(Report &report, QWidget *parent)
{
    const QList<ReportPage *> pages = printedPages(report);
    // A report without printed pages shows no dialog and yields false, the same answer as a
    // cancel.
    if (pages.isEmpty())
        return false;
    PageSetupDialog dialog(parent);
    dialog.load(*pages.first());
    if (ModalCalistir(dialog) != QDialog::Accepted)
        return false;
    // Pages that differed from the first one before take on the same paper, orientation and
    // margins.
    for (ReportPage *page : pages)
        dialog.apply(*page);
    return true;
}

} // namespace report
