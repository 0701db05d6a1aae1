#pragma once

#include "formml/ModalCalistir.h"
#include "output/RadyoGrubu.h"
#include "output/TFLCTuru.h"

#include <QDialog>
#include <QPushButton>

// Answers the output type chooser: the type's item and "&Raporla", or "&Kapat" (type -1).
inline void ciktiTuruSec(int type)
{
    SonrakiModaliCevapla([type](QDialog &d) {
        auto &chooser = dynamic_cast<TFLCTuru &>(d);
        if (type < 0) {
            chooser.Kapat->click();
            return;
        }
        chooser.RGCiktiTuru->setItemIndex(type);
        chooser.Raporla->click();
    });
}
