/*
 * Lays out a printer box, a progress bar and two buttons, and publishes the form through the
 * global FDosCikti while it is being built. Both buttons end the dialog through done(), so the
 * result code tells OK from cancel while the chosen printer stays readable in PCB. A double click
 * takes its own path: the base class handles the event first, then FormDblClick runs.
 */
#include "output/TFDosCikti.h"

#include "formml/ModalCalistir.h"
#include "output/TPrnComboBox.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/ProgramKlasoru.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFDosCikti> FDosCikti;

TFDosCikti::TFDosCikti(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FDosCikti"));
    setWindowTitle(QStringLiteral("Yazici Seçimi"));
    // The newest form takes over the global; as a QPointer it turns null by itself once that form
    // is destroyed.
    FDosCikti = this;

    Label1 = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    PCB = new TPrnComboBox(this);
    PCB->setObjectName(QStringLiteral("PCB"));
    Label1->setBuddy(PCB);
    BitBtn1 = new QPushButton(QStringLiteral("Ya&zdir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    IptalDugmesi = BitBtn2;
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(PCB);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    resize(340, 150);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFDosCikti::FormDblClick()
{
    // The name "FDosCikti" has nine characters, so left(8) drops the last one and the path becomes
    // "Lng/FDosCikt.Lng".
    NotePadAc(ProgramYolu(QStringLiteral("Lng/") + objectName().left(8) + QStringLiteral(".Lng")));
}

void TFDosCikti::mouseDoubleClickEvent(QMouseEvent *event)
{
    TFormML::mouseDoubleClickEvent(event);
    FormDblClick();
}
