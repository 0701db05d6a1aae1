#include "formdlg/TFSifreGir.h"

#include "formml/ModalCalistir.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreGir::TFSifreGir(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NoShowInWındowList = true;

    Label1 = new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ESifre = new QLineEdit(this);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    BtnPost = new QPushButton(QStringLiteral("&Tamam"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnPost->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    IptalDugmesi = BtnVazgec;

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ESifre);
    layout->addLayout(buttons);

    connect(BtnPost, &QPushButton::clicked, this, &TFSifreGir::BtnPostClick);
    connect(BtnVazgec, &QPushButton::clicked, this, &TFSifreGir::BtnVazgecClick);
}

void TFSifreGir::BtnPostClick()
{
    SifreGirildi = true;
    Sifre = ESifre->text();
    done(mrOk);
}

void TFSifreGir::BtnVazgecClick()
{
    SifreGirildi = false;
    Sifre.clear();
    done(mrCancel);
}
