/*
 * Adds the two buttons for adding and deleting files to the shared folder dialog. The work is done
 * by the base class helpers, and nothing is logged. HedefDizin has to be set before the form is
 * shown, because showing it prepares and lists that folder.
 */
#include "documents/TFBelge.h"

#include "sdm/Utilities.h"

#include <QFileDialog>
#include <QFrame>
#include <QPushButton>

TFBelge::TFBelge(QWidget *parent) : DocumentFolderDialog(parent)
{
    setObjectName(QStringLiteral("FBelge"));
    BBEkle = new QPushButton(QStringLiteral("Ekle"), Panel1);
    BBEkle->setObjectName(QStringLiteral("BBEkle"));
    BBSil = new QPushButton(QStringLiteral("Sil"), Panel1);
    BBSil->setObjectName(QStringLiteral("BBSil"));
    for (QPushButton *b : {BBEkle, BBSil}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        AltCubugaEkle(b);
    }
    connect(BBEkle, &QPushButton::clicked, this, [this] { BBEkleClick(); });
    connect(BBSil, &QPushButton::clicked, this, [this] { BBSilClick(); });

    FOD->setLabelText(QFileDialog::Accept, QStringLiteral("Seç ve Ekle"));
    FOD->setNameFilter(DosyaFiltresi(QStringLiteral("*.*|*.*")));
}

void TFBelge::FormShow()
{
    TFSimple::FormShow();
    KlasoruHazirla();
}

void TFBelge::BBEkleClick()
{
    TFSimple::BtnPostClick();
    const QString file = DosyaSec();
    QString target;
    // An empty name means the file dialog was cancelled. The target path goes unused here.
    if (!file.isEmpty())
        HedefeKopyala(file, &target);
}

void TFBelge::BBSilClick()
{
    // The empty callback means no action follows a deletion.
    SecilenleriSil({});
}
