/*
 * Fills the frame built by TFSimple with the fields of a mail. The base constructor has already
 * made Panel3 and BtnPost, so this one only adds the editors and relabels the button; sending is
 * left to others.
 */
#include "simple/TFMailForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFMailForm::TFMailForm(QWidget *parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FMailForm"));
    setWindowTitle(QStringLiteral("Mail Form"));
    resize(520, 400);

    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(Panel3);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    eKime = edit("eKime");
    eCC = edit("eCC");
    eKonu = edit("eKonu");
    eIcerik = new QPlainTextEdit(Panel3);
    eIcerik->setObjectName(QStringLiteral("eIcerik"));

    // Panel3 comes from the base without a layout, and a widget can hold only one.
    auto *form = new QFormLayout(Panel3);
    form->addRow(QStringLiteral("Kime"), eKime);
    form->addRow(QStringLiteral("CC"), eCC);
    form->addRow(QStringLiteral("Konu"), eKonu);
    form->addRow(QStringLiteral("İçerik"), eIcerik);

    BtnPost->setText(QStringLiteral("&Gönder"));
}
