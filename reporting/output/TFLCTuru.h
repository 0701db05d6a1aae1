#pragma once

#include "formml/FormMLU.h"

class QPushButton;
class RadyoGrubu;

// The output type chooser of the list outputs: shows CiktiTuru on show; "&Raporla" stores
// the chosen type and closes with OK, "&Kapat" closes with Cancel.
class TFLCTuru : public TFormML {
    Q_OBJECT
public:
    explicit TFLCTuru(QWidget *parent = nullptr);

    RadyoGrubu *RGCiktiTuru;
    QPushButton *Raporla;
    QPushButton *Kapat;

    void RaporlaClick();
    void VazgecClick();

protected:
    void FormShow() override;
};
