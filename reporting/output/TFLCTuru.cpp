/*
 * Offers the output types as a radio group and carries the choice in the shared CiktiTuru.
 * FormShow copies that value into the group, and RaporlaClick copies the group back before
 * closing. Leaving through Kapat writes nothing, so the earlier choice stays in force.
 */
#include "output/TFLCTuru.h"

#include "formml/ModalCalistir.h"
#include "output/RadyoGrubu.h"
#include "sdm/StartupValues.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFLCTuru::TFLCTuru(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FLCTuru"));
    setWindowTitle(QStringLiteral("Çıktı Türünü Seçiniz"));
    // The index of the entry is stored in CiktiTuru as it is, without a mapping, so reordering or
    // inserting captions changes what a stored value selects.
    RGCiktiTuru = new RadyoGrubu(QStringLiteral("Çıktı Şekli"),
                                 {QStringLiteral("&1-Ekran I"), QStringLiteral("&2-Ekran II"),
                                  QStringLiteral("&3-Excel Çıktısı"), QStringLiteral("&4-Dosyaya Ekle"),
                                  QStringLiteral("&5-Tasarımı Göster"), QStringLiteral("&6-Fast Report 3")},
                                 1, this);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    Raporla = new QPushButton(QStringLiteral("&Raporla"), this);
    Raporla->setObjectName(QStringLiteral("Raporla"));
    Raporla->setDefault(true);
    Kapat = new QPushButton(QStringLiteral("&Kapat"), this);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    IptalDugmesi = Kapat;

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Raporla);
    buttons->addWidget(Kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RGCiktiTuru);
    layout->addLayout(buttons);
    resize(300, 280);

    connect(Raporla, &QPushButton::clicked, this, &TFLCTuru::RaporlaClick);
    connect(Kapat, &QPushButton::clicked, this, &TFLCTuru::VazgecClick);
}

void TFLCTuru::FormShow()
{
    TFormML::FormShow();
    RGCiktiTuru->setItemIndex(CiktiTuru);
}

void TFLCTuru::RaporlaClick()
{
    // Stored before done() so that the new type is already in place when the caller sees mrOk.
    CiktiTuru = RGCiktiTuru->ItemIndex();
    done(mrOk);
}

void TFLCTuru::VazgecClick()
{
    done(mrCancel);
}
