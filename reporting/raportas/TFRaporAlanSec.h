#pragma once

#include "dialogs/TFAlanSec.h"

// The report designer's field chooser: shows the fields of the table named in the
// designer (FRaporTas) and, on "&Aktar", writes the SELECT of the chosen fields, with the
// sort field when one is picked, into line 1 of the designer's text.
class TFRaporAlanSec : public TFAlanSec {
    Q_OBJECT
public:
    explicit TFRaporAlanSec(QWidget *parent = nullptr);

    // "SELECT " + the chosen fields (or "*") + " FROM " + table + " WHERE 1=1 " and
    // " ORDER BY " + the sort field when there is one.
    QString SecilenSQL(const QString &table) const;

    void OKBtnClick() override;

protected:
    void FormShow() override;
};
