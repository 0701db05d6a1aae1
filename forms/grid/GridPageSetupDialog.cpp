/*
 * Shows a GridPageSettings in controls and builds a new one from them. The constructor keeps a
 * copy in m_settings and fills the controls from it; settings() starts from that copy and
 * overwrites what the controls hold. The title font is the exception: chooseTitleFont() writes it
 * straight into m_settings, and a label only shows its name. OK and Cancel just close the dialog,
 * and settings() reads the controls the same way after either, so only the dialog's result tells
 * whether the user agreed.
 */
#include "grid/GridPageSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range is set before the value because setValue clamps to the range in force. Two decimals
// are enough to show the default 6.35 unrounded. The box has no parent here; the layout it is
// added to gives it one.
QDoubleSpinBox *millimetres(double value)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(0, 100);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

// Text for the font label, for example "Arial, 14".
QString fontName(const QFont &font)
{
    return QStringLiteral("%1, %2").arg(font.family()).arg(font.pointSizeF());
}

} // namespace

GridPageSetupDialog::GridPageSetupDialog(const GridPageSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sayfa Ayarları"));

    // Each entry carries its paper code as item data, and settings() reads that data, so the
    // captions can be changed or reordered freely. The code is stored as a plain int to match the
    // int that findData looks for.
    auto *paperBox = new QGroupBox(QStringLiteral("Kağıt"));
    auto *paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox;
    m_paper->addItem(QStringLiteral("A4"), int(GridPageSettings::A4));
    m_paper->addItem(QStringLiteral("A5"), int(GridPageSettings::A5));
    m_paper->addItem(QStringLiteral("Letter"), int(GridPageSettings::Letter));
    m_paper->addItem(QStringLiteral("Özel"), int(GridPageSettings::Custom));
    // findData gives -1 for a code that is not in the list; max turns this into 0, the A4 entry.
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(settings.paper)));
    m_width = new QSpinBox;
    m_height = new QSpinBox;
    for (QSpinBox *box : {m_width, m_height}) {
        box->setRange(1, 2000);
        box->setSuffix(QStringLiteral(" mm"));
    }
    // Thousandths of a millimetre are cut to whole millimetres, 148500 to 148, and never below 1.
    // settings() repeats this same expression to find out whether the user changed the box, so the
    // two must stay alike.
    m_width->setValue(std::max(1, settings.customWidth / 1000));
    m_height->setValue(std::max(1, settings.customHeight / 1000));
    paperForm->addRow(QStringLiteral("Boyut"), m_paper);
    paperForm->addRow(QStringLiteral("Genişlik"), m_width);
    paperForm->addRow(QStringLiteral("Yükseklik"), m_height);
    // The two buttons exclude each other as children of one group box, so settings() needs to ask
    // only the landscape one.
    m_portrait = new QRadioButton(QStringLiteral("Dikey"));
    m_landscape = new QRadioButton(QStringLiteral("Yatay"));
    (settings.landscape ? m_landscape : m_portrait)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    paperForm->addRow(QStringLiteral("Yön"), orientation);
    // Connected after the current entry was chosen, so that choice does not reach the slot; the
    // call at the end of the constructor sets the first state.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &GridPageSetupDialog::updateCustomSize);

    auto *marginBox = new QGroupBox(QStringLiteral("Kenar Boşlukları"));
    auto *marginGrid = new QGridLayout(marginBox);
    // The order is left, top, right, bottom; settings() reads the boxes back by these indexes.
    m_margins = {millimetres(settings.marginLeft), millimetres(settings.marginTop), millimetres(settings.marginRight),
                 millimetres(settings.marginBottom)};
    m_headerMargin = millimetres(settings.headerMargin);
    m_footerMargin = millimetres(settings.footerMargin);
    const QStringList marginNames = {QStringLiteral("Sol"), QStringLiteral("Üst"), QStringLiteral("Sağ"),
                                     QStringLiteral("Alt"), QStringLiteral("Üst Bilgi"), QStringLiteral("Alt Bilgi")};
    // Must run in the same order as marginNames, since the loop pairs them by index.
    const QList<QDoubleSpinBox *> boxes = {m_margins[0], m_margins[1], m_margins[2],
                                           m_margins[3], m_headerMargin, m_footerMargin};
    // Two label and box pairs to a row: for i = 3 the label goes to row 1, column 2 and its box to
    // row 1, column 3.
    for (int i = 0; i < boxes.size(); ++i) {
        marginGrid->addWidget(new QLabel(marginNames[i]), i / 2, (i % 2) * 2);
        marginGrid->addWidget(boxes[i], i / 2, (i % 2) * 2 + 1);
    }

    auto *printBox = new QGroupBox(QStringLiteral("Baskı"));
    auto *printForm = new QFormLayout(printBox);
    m_fit = new QCheckBox(QStringLiteral("Sayfa genişliğine sığdır"));
    m_fit->setChecked(settings.fitToWidth);
    m_shading = new QCheckBox(QStringLiteral("Gölgelendirme"));
    m_shading->setChecked(settings.shading);
    printForm->addRow(m_fit);
    printForm->addRow(m_shading);
    m_title = new QLineEdit(settings.title);
    auto *titleRow = new QHBoxLayout;
    // Only a display of the font; the font itself stays in m_settings.
    m_titleFontName = new QLabel(fontName(settings.titleFont));
    auto *fontButton = new QPushButton(QStringLiteral("Yazı Tipi..."));
    connect(fontButton, &QPushButton::clicked, this, &GridPageSetupDialog::chooseTitleFont);
    titleRow->addWidget(m_titleFontName, 1);
    titleRow->addWidget(fontButton);
    printForm->addRow(QStringLiteral("Rapor Başlığı"), m_title);
    printForm->addRow(QString(), titleRow);

    auto *textBox = new QGroupBox(QStringLiteral("Üst ve Alt Bilgi"));
    auto *textGrid = new QGridLayout(textBox);
    const QStringList places = {QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")};
    // Row 0 names the places, row 1 holds the header texts and row 2 the footer texts. Column 0 is
    // left for the row names, hence i + 1.
    for (int i = 0; i < 3; ++i) {
        textGrid->addWidget(new QLabel(places[i]), 0, i + 1);
        m_header[size_t(i)] = new QLineEdit(settings.headerTexts[size_t(i)]);
        m_footer[size_t(i)] = new QLineEdit(settings.footerTexts[size_t(i)]);
        textGrid->addWidget(m_header[size_t(i)], 1, i + 1);
        textGrid->addWidget(m_footer[size_t(i)], 2, i + 1);
    }
    textGrid->addWidget(new QLabel(QStringLiteral("Üst Bilgi")), 1, 0);
    textGrid->addWidget(new QLabel(QStringLiteral("Alt Bilgi")), 2, 0);
    // A reminder of the macros that can be typed in the fields above; disabled, so it is drawn
    // greyed.
    auto *macros = new QLabel(QStringLiteral("[Sayfa #]  [Toplam Sayfalar]  [Tarih Yazdırma]  [Saat Yazdırma]"));
    macros->setEnabled(false);
    textGrid->addWidget(macros, 3, 1, 1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(paperBox);
    top->addWidget(marginBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(printBox);
    layout->addWidget(textBox);
    layout->addWidget(buttons);
    // Needs m_paper, m_width and m_height to exist, and brings the size boxes in line with the
    // paper chosen at the start.
    updateCustomSize();
}

// The size boxes can be edited only for a paper of its own size. Disabling them keeps their
// numbers, so switching to A4 and back loses nothing typed.
void GridPageSetupDialog::updateCustomSize()
{
    const bool custom = m_paper->currentData().toInt() == GridPageSettings::Custom;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
}

// The font dialog starts from the font in m_settings, so a second opening continues from the last
// choice. Cancelling it leaves both the font and the label as they were.
void GridPageSetupDialog::chooseTitleFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_settings.titleFont, this, QStringLiteral("Rapor Başlığı"));
    if (!ok)
        return;
    m_settings.titleFont = font;
    m_titleFontName->setText(fontName(font));
}

// Can be called at any time, as it changes nothing in the dialog. The texts are returned as typed,
// with their macros unresolved.
GridPageSettings GridPageSetupDialog::settings() const
{
    // The copy brings along what has no control to read: the chosen title font and the exact
    // custom size.
    GridPageSettings s = m_settings;
    s.paper = m_paper->currentData().toInt();
    // For a standard paper the custom size stays as it was given. For a custom one, a width of
    // 148500 shows as 148: left at 148 it stays 148500, while 150 gives 150000.
    if (s.paper == GridPageSettings::Custom) {
        // Sizes are shown in whole millimetres; an untouched one keeps its finer value.
        if (m_width->value() != std::max(1, m_settings.customWidth / 1000))
            s.customWidth = m_width->value() * 1000;
        if (m_height->value() != std::max(1, m_settings.customHeight / 1000))
            s.customHeight = m_height->value() * 1000;
    }
    s.landscape = m_landscape->isChecked();
    s.marginLeft = m_margins[0]->value();
    s.marginTop = m_margins[1]->value();
    s.marginRight = m_margins[2]->value();
    s.marginBottom = m_margins[3]->value();
    s.headerMargin = m_headerMargin->value();
    s.footerMargin = m_footerMargin->value();
    s.fitToWidth = m_fit->isChecked();
    s.shading = m_shading->isChecked();
    s.title = m_title->text();
    for (int i = 0; i < 3; ++i) {
        s.headerTexts[size_t(i)] = m_header[size_t(i)]->text();
        s.footerTexts[size_t(i)] = m_footer[size_t(i)]->text();
    }
    return s;
}
