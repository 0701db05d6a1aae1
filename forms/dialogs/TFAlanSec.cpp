/*
 * Builds a two-list chooser in code and moves the QListWidgetItem objects themselves from one list
 * to the other, so nothing is copied. The click handlers work on the selected rows or on the whole
 * list, and those that change a list's length end in SetButtons, which derives the enabled states
 * from the item counts. The lists are the only record of the choice: what stands in DstList, in
 * its row order, is the result. OkBtn runs OKBtnClick before done(mrOk), so a descendant's version
 * works while the dialog is still open.
 */
#include "dialogs/TFAlanSec.h"

#include "formml/ModalCalistir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Qt makes push buttons in a dialog auto-default, so a focused one would take Enter. Switching
// that off leaves Enter to the one button marked as default, here OkBtn.
QPushButton *dugme(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Gives the lowest selected row, whatever order the rows were clicked in, or -1 when nothing is
// selected. Callers must handle the -1.
int firstSelected(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return i;
    return -1;
}

// Collapses a multiple selection to one row and makes it current too, so keyboard movement goes on
// from there. A row without an item leaves the selection empty, because item() then returns null.
void selectOnly(QListWidget *list, int row)
{
    list->clearSelection();
    list->setCurrentRow(row);
    if (QListWidgetItem *item = list->item(row))
        item->setSelected(true);
}

} // namespace

TFAlanSec::TFAlanSec(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *srcLabel = new QLabel(QStringLiteral("Alan Seçenekleri"), this);
    auto *dstLabel = new QLabel(QStringLiteral("Seçilenler"), this);
    SrcList = new QListWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    DstList = new QListWidget(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    for (QListWidget *list : {SrcList, DstList}) {
        // Several rows can be selected with Ctrl and Shift, so the handlers look at the selection
        // and not just at the current row.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(180, 260);
    }
    IncludeBtn = dugme(this, "IncludeBtn", QStringLiteral(">"));
    IncAllBtn = dugme(this, "IncAllBtn", QStringLiteral(">>"));
    ExcludeBtn = dugme(this, "ExcludeBtn", QStringLiteral("<"));
    ExAllBtn = dugme(this, "ExAllBtn", QStringLiteral("<<"));
    auto *orderLabel = new QLabel(QStringLiteral("Sıra"), this);
    UpBtn = dugme(this, "UpBtn", QStringLiteral("^"));
    DownBtn = dugme(this, "DownBtn", QStringLiteral("v"));
    Label1 = new QLabel(QStringLiteral("Sıralama"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbSiralama = new QComboBox(this);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    Hepsi = new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this);
    Hepsi->setObjectName(QStringLiteral("Hepsi"));
    OkBtn = dugme(this, "OkBtn", QStringLiteral("&Aktar"));
    OkBtn->setDefault(true);
    BtnVazgec = dugme(this, "BtnVazgec", QStringLiteral("&Vazgeç"));
    IptalDugmesi = BtnVazgec;

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(b);
    moves->addStretch();
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(orderLabel);
    order->addWidget(UpBtn);
    order->addWidget(DownBtn);
    order->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(srcLabel, 0, 0);
    lists->addWidget(dstLabel, 0, 2);
    lists->addWidget(SrcList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(DstList, 1, 2);
    lists->addLayout(order, 1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(cbSiralama, 1);
    bottom->addWidget(Hepsi);
    bottom->addStretch();
    bottom->addWidget(OkBtn);
    bottom->addWidget(BtnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(IncludeBtn, &QPushButton::clicked, this, &TFAlanSec::IncludeBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TFAlanSec::ExcludeBtnClick);
    connect(IncAllBtn, &QPushButton::clicked, this, &TFAlanSec::IncAllBtnClick);
    connect(ExAllBtn, &QPushButton::clicked, this, &TFAlanSec::ExcAllBtnClick);
    connect(UpBtn, &QPushButton::clicked, this, &TFAlanSec::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TFAlanSec::DownBtnClick);
    // The slots ignore the item the signal carries: a double click moves whatever is selected at
    // that moment, just as the button does.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &TFAlanSec::IncludeBtnClick);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &TFAlanSec::ExcludeBtnClick);
    // The lambda makes a virtual call when the button is clicked, so a descendant's OKBtnClick is
    // reached although the connection is made in this constructor.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        done(mrOk);
    });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(mrCancel); });
    SetButtons();
}

void TFAlanSec::showEvent(QShowEvent *event)
{
    // Lists filled by the opener before showing get their buttons.
    SetButtons();
    TFormML::showEvent(event);
}

// Moves the selected items to the end of the other list in row order, then selects the row that
// took the place of the first one moved. With rows 1 and 3 of five moved, first is 1 and the old
// row 2 is now selected. With nothing selected, first is -1, no item moves, and the clamp selects
// row 0.
void TFAlanSec::MoveSelected(QListWidget *from, QListWidget *to)
{
    const int first = firstSelected(from);
    // The items are gathered before any is removed, because each takeItem shifts the rows below
    // it. The pointers stay good, and the row is looked up afresh for each.
    QList<QListWidgetItem *> moving;
    for (int i = 0; i < from->count(); ++i)
        if (from->item(i)->isSelected())
            moving << from->item(i);
    for (QListWidgetItem *item : moving) {
        // takeItem hands ownership to the caller and addItem passes it on, so an item taken here
        // must reach the other list or it would leak.
        from->takeItem(from->row(item));
        item->setSelected(false);
        to->addItem(item);
    }
    from->setFocus();
    // An emptied list is skipped, since the bounds would be 0 and -1. Moving the last of three
    // rows gives first 2 and count 2, so the clamp selects row 1.
    if (from->count() > 0)
        selectOnly(from, qBound(0, first, from->count() - 1));
}

// Taking row 0 each time keeps the order and appends behind what is already there: A, B moved onto
// C gives C, A, B.
void TFAlanSec::MoveAll(QListWidget *from, QListWidget *to)
{
    while (from->count() > 0) {
        QListWidgetItem *item = from->takeItem(0);
        item->setSelected(false);
        to->addItem(item);
    }
    from->setFocus();
}

void TFAlanSec::IncludeBtnClick()
{
    MoveSelected(SrcList, DstList);
    SetButtons();
}

void TFAlanSec::ExcludeBtnClick()
{
    MoveSelected(DstList, SrcList);
    SetButtons();
}

void TFAlanSec::IncAllBtnClick()
{
    MoveAll(SrcList, DstList);
    SetButtons();
}

void TFAlanSec::ExcAllBtnClick()
{
    MoveAll(DstList, SrcList);
    SetButtons();
}

// The single test covers both no selection (-1) and the top row (0). Of several selected rows just
// the first moves, and it alone stays selected, so repeated clicks carry the same item upwards.
void TFAlanSec::UpBtnClick()
{
    const int i = firstSelected(DstList);
    if (i <= 0)
        return;
    DstList->insertItem(i - 1, DstList->takeItem(i));
    selectOnly(DstList, i - 1);
}

// Removing row i first moves the next item up into its place, so inserting at i + 1 lands just
// behind it: with A, B, C and i = 0, taking A leaves B, C and the result is B, A, C.
void TFAlanSec::DownBtnClick()
{
    const int i = firstSelected(DstList);
    if (i < 0 || i >= DstList->count() - 1)
        return;
    DstList->insertItem(i + 1, DstList->takeItem(i));
    selectOnly(DstList, i + 1);
}

// Counts decide here, not the selection, so the move handlers must cope with an empty selection.
// UpBtn and DownBtn stay enabled because their handlers check the range themselves.
void TFAlanSec::SetButtons()
{
    const bool source = SrcList->count() > 0;
    const bool chosen = DstList->count() > 0;
    IncludeBtn->setEnabled(source);
    IncAllBtn->setEnabled(source);
    ExcludeBtn->setEnabled(chosen);
    ExAllBtn->setEnabled(chosen);
}
