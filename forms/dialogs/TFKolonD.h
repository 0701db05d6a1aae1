#pragma once

#include "dialogs/TFAlanSec.h"

// The column chooser of the older list form: the field chooser's lists, filled and read by
// its opener, without the sort field and the all-fields switch. Showing it and "&Aktar" do
// nothing of their own; "&Aktar" closes with OK.
class TFKolonD : public TFAlanSec {
    Q_OBJECT
public:
    explicit TFKolonD(QWidget *parent = nullptr);

    void OKBtnClick() override {}

protected:
    void FormShow() override {}
};
