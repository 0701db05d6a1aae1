/*
 * Shows a list in the TFSimple frame and reports the user's decision as a result code of its own.
 * The constructor adds to the base's panels, and the click handlers extend the base's. LB and
 * LDosya are not filled here: whoever shows the form has to do that first.
 */
#include "simple/TFRPFSec.h"

#include "opener/SifreSor.h"
#include "sdm/DesktopHandoff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFRPFSec::TFRPFSec(QWidget *parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FRPFSec"));
    setWindowTitle(QStringLiteral("Formu Seçiniz"));
    resize(420, 380);

    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    Image1->setGeometry(4, 4, 33, 33);
    LDosya = new QLabel(Panel2);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    LDosya->hide();

    LB = new QListWidget(Panel3);
    LB->setObjectName(QStringLiteral("LB"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    LB->setFont(font);
    LB->setStyleSheet(QStringLiteral("QListWidget::item { height: 23px; }"));
    auto *work = new QVBoxLayout(Panel3);
    work->setContentsMargins(0, 0, 0, 0);
    work->addWidget(LB);

    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("+"));
    SpeedButton1->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The cast relies on the base giving Panel1 a QHBoxLayout. Index 0 lies before its stretch, so
    // "+" stands at the left edge, away from the other buttons.
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(0, SpeedButton1);

    BtnPost->setText(QStringLiteral("Seçili Olanı &Hazırla"));
    BtnPost->setDefault(true);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFRPFSec::SpeedButton1Click);
}

void TFRPFSec::FormShow()
{
    TFSimple::FormShow();
    LB->setFocus();
}

void TFRPFSec::BtnPostClick()
{
    // The base sets mrOk first and done() then replaces it with 11. In the reverse order a modal
    // caller would receive mrOk.
    TFSimple::BtnPostClick();
    done(mrSecildi);
}

void TFRPFSec::BtnVazgecClick()
{
    TFSimple::BtnVazgecClick();
    done(mrVazgecildi);
}

void TFRPFSec::SpeedButton1Click()
{
    if (SistemSifresiSor())
        NotePadAc(LDosya->text());
}
