/*
 * Builds a one-line text prompt that ends with mrOk or mrCancel and leaves the typed text in TEdit
 * for the opener to read. BtnOnaylaClick is the only way to mrOk, so the check for empty text sits
 * there.
 */
#include "dialogs/TFBilgiSor.h"

#include "formml/ModalCalistir.h"
#include "sdm/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFBilgiSor::TFBilgiSor(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FBilgiSor"));
    setWindowTitle(QStringLiteral("Bilgi Sor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NoShowInWındowList = true;

    GBBaslik = new QGroupBox(QStringLiteral("Adını Giriniz"), this);
    GBBaslik->setObjectName(QStringLiteral("GBBaslik"));
    TEdit = new QLineEdit(GBBaslik);
    TEdit->setObjectName(QStringLiteral("TEdit"));
    TEdit->setMinimumWidth(320);
    auto *inner = new QVBoxLayout(GBBaslik);
    inner->addWidget(TEdit);

    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    // Keeps Enter for BtnOnayla, the default button, even while this one has the focus.
    BtnVazgec->setAutoDefault(false);
    BtnOnayla = new QPushButton(QStringLiteral("&Onayla"), this);
    BtnOnayla->setObjectName(QStringLiteral("BtnOnayla"));
    BtnOnayla->setDefault(true);
    IptalDugmesi = BtnVazgec;

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnVazgec);
    buttons->addWidget(BtnOnayla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GBBaslik);
    layout->addLayout(buttons);

    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnOnayla, &QPushButton::clicked, this, &TFBilgiSor::BtnOnaylaClick);
}

// Only the focus is set; TEdit is not cleared, so a text put in before showing stays as a
// suggestion.
void TFBilgiSor::FormShow()
{
    TEdit->setFocus();
}

void TFBilgiSor::BtnOnaylaClick()
{
    // Only a text of length zero is refused; a single space passes. No return follows HataVer, so
    // the refusal depends on that call not coming back: if it did, done(mrOk) would run.
    if (TEdit->text().isEmpty())
        HataVer(QStringLiteral("Lütfen Veritabanı Adını Giriniz."));
    done(mrOk);
}
