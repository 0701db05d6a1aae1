/*
 * Shows a list of checkable items with a search box and hands the ticks back by position. Doldur
 * fills the list before showing, the user or CBTumuClick changes the ticks, and Isaretler reads
 * them afterwards. The ticks live only in the list items and are not undone on cancel, so the
 * opener has to look at the dialog result before using them. Searching moves the current row and
 * leaves the ticks alone.
 */
#include "dialogs/TFLCSecim.h"

#include "formml/ModalCalistir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TFLCSecim::TFLCSecim(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    resize(460, 520);

    GroupBox1 = new QGroupBox(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CLB = new QListWidget(GroupBox1);
    CLB->setObjectName(QStringLiteral("CLB"));
    auto *list = new QVBoxLayout(GroupBox1);
    list->addWidget(CLB);

    GBArama = new QGroupBox(QStringLiteral("Arama"), this);
    GBArama->setObjectName(QStringLiteral("GBArama"));
    beArama = new QLineEdit(GBArama);
    beArama->setObjectName(QStringLiteral("beArama"));
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), GBArama);
    btnTemizle->setObjectName(QStringLiteral("btnTemizle"));
    btnAra = new QPushButton(QStringLiteral("      Ara      "), GBArama);
    btnAra->setObjectName(QStringLiteral("btnAra"));
    auto *search = new QHBoxLayout(GBArama);
    search->addWidget(beArama, 1);
    search->addWidget(btnTemizle);
    search->addWidget(btnAra);

    SB1 = new QPushButton(QStringLiteral("Seçili Olanları &Aktar"), this);
    SB1->setObjectName(QStringLiteral("SB1"));
    BtnPost = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    CBTumu = new QCheckBox(QStringLiteral("&Tümünü Seç"), this);
    CBTumu->setObjectName(QStringLiteral("CBTumu"));
    // With no default and no auto-default button, Enter in beArama does nothing but run AraClick
    // through returnPressed. Otherwise the dialog would also press a button, and that could close
    // it.
    for (QPushButton *b : {btnTemizle, btnAra, SB1, BtnPost})
        b->setAutoDefault(false);
    IptalDugmesi = BtnPost;

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CBTumu);
    bottom->addStretch();
    bottom->addWidget(SB1);
    bottom->addWidget(BtnPost);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GBArama);
    layout->addLayout(bottom);

    connect(btnAra, &QPushButton::clicked, this, &TFLCSecim::AraClick);
    connect(beArama, &QLineEdit::returnPressed, this, &TFLCSecim::AraClick);
    connect(btnTemizle, &QPushButton::clicked, beArama, &QLineEdit::clear);
    // clicked fires for the user's own clicks and not for setChecked, so setting the box from code
    // leaves the items as they are.
    connect(CBTumu, &QCheckBox::clicked, this, &TFLCSecim::CBTumuClick);
    connect(SB1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Replaces the whole list; clear() deletes the earlier items. `checked` may be shorter than
// `items`, because value(i) gives false past its end: three items with one true tick just the
// first.
void TFLCSecim::Doldur(const QStringList &items, const QList<bool> &checked)
{
    CLB->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QListWidgetItem(items[i], CLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state is set for unticked items as well, since Qt draws no check box for an item
        // that has no check state.
        item->setCheckState(checked.value(i) ? Qt::Checked : Qt::Unchecked);
    }
}

// Entry i belongs to items[i] as given to Doldur, because nothing here sorts, adds or removes rows
// in between.
QList<bool> TFLCSecim::Isaretler() const
{
    QList<bool> out;
    for (int i = 0; i < CLB->count(); ++i)
        out << (CLB->item(i)->checkState() == Qt::Checked);
    return out;
}

// Turkish rules matter for the letter i: "ali" becomes "ALİ", where plain upper-casing gives "ALI"
// and would miss it. The search starts at row 0 every time, so repeating it finds the same item.
// An empty search text is contained in every string and so selects the first row.
void TFLCSecim::AraClick()
{
    const QString text = QLocale(QLocale::Turkish).toUpper(beArama->text());
    // The old selection goes first, so a search without a match leaves no row selected.
    CLB->clearSelection();
    CLB->setCurrentRow(-1);
    for (int i = 0; i < CLB->count(); ++i) {
        if (CLB->item(i)->text().contains(text)) {
            CLB->setCurrentRow(i);
            return;
        }
    }
}

void TFLCSecim::CBTumuClick()
{
    const Qt::CheckState state = CBTumu->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CLB->count(); ++i)
        CLB->item(i)->setCheckState(state);
}
