#pragma once

#include "stddev/TFStdDev.h"

class TDBEdit;

// The settings editor: the rows of CONFIG, of which only the value is changed in the list.
// A posted value goes into the settings cache when its key is not cached yet; closing the
// editor empties the cache, so that every changed value is read again afterwards. Secret
// settings (sdm/GizliAyarlar.h) show masked, and what is typed for them is stored in their
// protected form.
class TFConfig : public TFStdDev {
    Q_OBJECT
public:
    explicit TFConfig(QWidget *parent = nullptr);

    QLabel *LDB;   // the database the editor works on
    TDBEdit *DBESECTIONSTR, *DBEKEYNAME, *DBEVALUESTR;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void tDBGAfterOpen(DataSet &d) override;
    void tDBGBeforePost(DataSet &d) override;
    void tDBGAfterPost(DataSet &d) override;
    void tDBGNewRecord(DataSet &d) override;

private:
    void maskele(int row);
    void kayitAlanlariniAyarla();

    // The stored form of a secret typed for the row being posted.
    QString m_gizliDeger;
    bool m_gizliYazildi = false;
};
