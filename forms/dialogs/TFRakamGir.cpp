/*
 * Builds a keypad whose amount is simply the text of the label edtTutar. Each key appends its own
 * caption, and keyPressEvent turns matching keyboard input into clicks on the same buttons, so
 * both ways share one handler. FormShow starts with an empty amount, and after mrOk the opener
 * reads the text from the label. Nothing here parses it, so it can be empty or hold more than one
 * comma.
 */
#include "dialogs/TFRakamGir.h"

#include "formml/ModalCalistir.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFRakamGir::TFRakamGir(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRakamGir"));
    setWindowTitle(QStringLiteral("Sayı Girişi"));
    // CustomizeWindowHint drops the usual title bar buttons, so there is no close box and the user
    // leaves by the form's own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    NoShowInWındowList = true;

    edtTutar = new QLabel(this);
    edtTutar->setObjectName(QStringLiteral("edtTutar"));
    edtTutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtTutar->setFrameShape(QFrame::Panel);
    edtTutar->setFrameShadow(QFrame::Sunken);
    edtTutar->setMinimumHeight(40);
    QFont big = edtTutar->font();
    big.setPixelSize(24);
    big.setBold(true);
    edtTutar->setFont(big);

    auto *keys = new QGridLayout;
    const QStringList captions = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("0"), QStringLiteral(",")};
    // Three keys to a row: "0" has index 9 and lands in row 3, column 0, and "," with index 10 in
    // column 1. That leaves column 2 of the row for BtnCE, so a further caption would collide with
    // it.
    for (int i = 0; i < captions.size(); ++i) {
        auto *key = new QPushButton(captions[i], this);
        // The comma is spelled out in the object name, giving BtnVirgul beside Btn0 to Btn9.
        key->setObjectName(QStringLiteral("Btn") + (captions[i] == QLatin1String(",") ? QStringLiteral("Virgul") : captions[i]));
        key->setMinimumSize(56, 48);
        key->setFont(big);
        // After a mouse click the key keeps the focus; as an auto-default button it would then
        // take Enter and append its digit again instead of leaving Enter to BtnDevam.
        key->setAutoDefault(false);
        keys->addWidget(key, i / 3, i % 3);
        // The caption is also the value, so a changed caption, such as one with a shortcut mark,
        // would change what is appended.
        connect(key, &QPushButton::clicked, this, [this, key] { edtTutar->setText(edtTutar->text() + key->text()); });
        Tuslar << key;
    }
    BtnCE = new QPushButton(QStringLiteral("CE"), this);
    BtnCE->setObjectName(QStringLiteral("BtnCE"));
    BtnCE->setMinimumSize(56, 48);
    BtnCE->setAutoDefault(false);
    keys->addWidget(BtnCE, 3, 2);
    BtnCik = new QPushButton(QStringLiteral("Çık"), this);
    BtnCik->setObjectName(QStringLiteral("BtnCik"));
    BtnCik->setAutoDefault(false);
    BtnDevam = new QPushButton(QStringLiteral("Devam"), this);
    BtnDevam->setObjectName(QStringLiteral("BtnDevam"));
    BtnDevam->setDefault(true);
    keys->addWidget(BtnCik, 4, 0, 1, 1);
    keys->addWidget(BtnDevam, 4, 1, 1, 2);
    IptalDugmesi = BtnCik;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edtTutar);
    layout->addLayout(keys);

    connect(BtnCE, &QPushButton::clicked, edtTutar, &QLabel::clear);
    connect(BtnCik, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnDevam, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// Clearing at each show lets a reused form start empty; it also means that an amount set before
// showing is lost.
void TFRakamGir::FormShow()
{
    TFormML::FormShow();
    edtTutar->clear();
}

// Compares the character typed and not the key code, so the digits of the main row and of the
// number block both match. Keys without text, such as Shift, match no caption and go on to the
// base class, as Enter and Esc do.
void TFRakamGir::keyPressEvent(QKeyEvent *event)
{
    for (QPushButton *key : Tuslar) {
        if (event->text() == key->text()) {
            key->click();
            return;
        }
    }
    TFormML::keyPressEvent(event);
}
