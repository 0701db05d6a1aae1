/*
 * Converts an amount between two edits bound to the fields KUR1 and KUR2 of one in-memory row.
 * FormShow opens the dataset and inserts that row, BtncevirClick computes one field from the
 * other, and FormClose closes the dataset, so conversions work only between showing and closing.
 * The edit that has the focus decides the direction. The arithmetic is in two free functions that
 * need no form.
 */
#include "dialogs/TFYTLCevir.h"

#include "dataset/MemoryDataSet.h"
#include "db/TDataSource.h"
#include "dbctrls/TDBEdit.h"
#include "formml/ModalCalistir.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// For 1,234,567 the remainder is 4567, so 1,230,000 is divided and the result is 1.23. For
// 1,235,000 the remainder is 5000 and the result is 1.23 + 0.01 = 1.24. A negative amount has a
// negative remainder, which never reaches 5000, so it is cut towards zero: -1,235,000 gives -1.23.
double YeniLiraHesapla(double eskiLira)
{
    // Beyond what a 64-bit whole number holds there is no remainder worth cutting.
    if (!std::isfinite(eskiLira) || std::fabs(eskiLira) >= 9.0e18)
        return eskiLira / 1000000.0;
    // llrint has no defined result for NaN, infinity or values outside 64 bits; the test above
    // keeps those out, so it must stay ahead of this line.
    const qint64 r = std::llrint(eskiLira) % 10000;
    double yeni = std::trunc(eskiLira - double(r)) / 1000000.0;
    if (r >= 5000)
        yeni += 0.01;
    return yeni;
}

// Does not undo the cut made in the other direction: 1,234,567 becomes 1.23, and that comes back
// as 1,230,000.
double EskiLiraHesapla(double yeniLira)
{
    return yeniLira * 1000000.0;
}

TFYTLCevir::TFYTLCevir(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FYTLCevir"));
    setWindowTitle(QStringLiteral("TL-YTL Dönüsüm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NoShowInWındowList = true;

    q = new MemoryDataSet(this);
    q->setObjectName(QStringLiteral("q"));
    q->AddField(QStringLiteral("TARIH"), TFieldType::ftDateTime);
    q->AddField(QStringLiteral("KODU"), TFieldType::ftString, 5);
    for (const char *name : {"KUR1", "KUR2", "KUR3", "KUR4"})
        q->AddField(QString::fromLatin1(name), TFieldType::ftFloat).displayFormat = QStringLiteral("#,###.##");
    DataSource1 = new TDataSource(q, this);

    auto *lblTL = new QLabel(QStringLiteral("TL"), this);
    auto *lblYTL = new QLabel(QStringLiteral("YTL"), this);
    ETL = new TDBEdit(this);
    ETL->setObjectName(QStringLiteral("ETL"));
    EYTL = new TDBEdit(this);
    EYTL->setObjectName(QStringLiteral("EYTL"));
    for (TDBEdit *edit : {ETL, EYTL}) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(200);
        edit->setDataSource(DataSource1);
        // Enter leaves the focus in the edit, so the handler can tell from it which amount was
        // typed.
        connect(edit, &QLineEdit::returnPressed, this, &TFYTLCevir::BtncevirClick);
    }
    ETL->setDataField(QStringLiteral("KUR1"));
    EYTL->setDataField(QStringLiteral("KUR2"));

    Btncevir = new QPushButton(QStringLiteral("Çe&vir"), this);
    Btncevir->setObjectName(QStringLiteral("Btncevir"));
    // The button leaves the focus in the edit, whose amount is the one converted.
    Btncevir->setFocusPolicy(Qt::NoFocus);
    Btncevir->setAutoDefault(false);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    BtnKapat->setFocusPolicy(Qt::NoFocus);
    BtnKapat->setAutoDefault(false);
    IptalDugmesi = BtnKapat;

    auto *fields = new QGridLayout;
    fields->addWidget(lblTL, 0, 0);
    fields->addWidget(ETL, 0, 1);
    fields->addWidget(lblYTL, 1, 0);
    fields->addWidget(EYTL, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btncevir);
    buttons->addWidget(BtnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(Btncevir, &QPushButton::clicked, this, &TFYTLCevir::BtncevirClick);
    connect(BtnKapat, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFYTLCevir::FormShow()
{
    TFormML::FormShow();
    // Runs after the base class, so this position wins. The owner's top-level window is used
    // because its geometry is in screen coordinates, while that of an inner widget is relative to
    // its parent. Without an owner the form stays where it is.
    if (QWidget *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    // Closing first lets a form that is shown again start from a reopened dataset. The inserted
    // row gives the two edits something to write to, so it must be there before the user types.
    q->Close();
    q->Open();
    q->Insert();
    q->FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("XXX"));
    q->FieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    ETL->setFocus();
}

void TFYTLCevir::BtncevirClick()
{
    // Taken before the row is touched. Anything other than ETL, even no focus at all, counts as
    // converting from EYTL.
    const bool eskiLiradan = focusWidget() == ETL;
    // Post completes the row as typed and Edit opens it again, so the amount is read from the row
    // and the result can be written into it.
    q->Post();
    q->Edit();
    if (eskiLiradan)
        q->FieldByName(QStringLiteral("KUR2")).setValue(YeniLiraHesapla(q->FieldByName(QStringLiteral("KUR1")).AsFloat()));
    else
        q->FieldByName(QStringLiteral("KUR1")).setValue(EskiLiraHesapla(q->FieldByName(QStringLiteral("KUR2")).AsFloat()));
    TDBEdit *edit = eskiLiradan ? ETL : EYTL;
    // The source edit keeps the focus with its text selected: the next amount typed replaces the
    // old one, and Enter converts in the same direction again.
    edit->setFocus();
    edit->selectAll();
}

void TFYTLCevir::FormClose(TCloseAction &action)
{
    q->Close();
    TFormML::FormClose(action);
}
