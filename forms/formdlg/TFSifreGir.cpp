/*
 * Asks for a password with a masked edit and leaves the outcome in SifreGirildi and Sifre for the
 * caller to read after the dialog has closed.
 */
#include "formdlg/TFSifreGir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreGir::TFSifreGir(QWidget *parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    NoShowInWındowList = true;

    Label1 = new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    ESifre = new QLineEdit(Panel3);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    auto *layout = new QVBoxLayout(Panel3);
    layout->addWidget(Label1);
    layout->addWidget(ESifre);

    BtnPost->setText(QStringLiteral("&Tamam"));
    BtnPost->setDefault(true);
}

void TFSifreGir::BtnPostClick()
{
    TFSimple::BtnPostClick();
    // Tells an empty password that was confirmed from a cancelled prompt: both leave Sifre empty,
    // but only the first sets this flag.
    SifreGirildi = true;
    Sifre = ESifre->text();
}

void TFSifreGir::BtnVazgecClick()
{
    TFSimple::BtnVazgecClick();
    SifreGirildi = false;
    Sifre.clear();
}
