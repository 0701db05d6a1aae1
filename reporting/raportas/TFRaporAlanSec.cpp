#include "raportas/TFRaporAlanSec.h"

#include "dataset/TDDSet.h"
#include "raportas/TFRaporTas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

namespace {

// Closes the dataset when the show is over, whatever happened.
struct Kapatici {
    DataSet *d;
    ~Kapatici()
    {
        if (d)
            d->Close();
    }
};

} // namespace

TFRaporAlanSec::TFRaporAlanSec(QWidget *parent) : TFAlanSec(parent) {}

void TFRaporAlanSec::FormShow()
{
    TFAlanSec::FormShow();
    if (!FRaporTas)
        return;
    TDDSet *q = FRaporTas->q;
    const Kapatici kapat{q};
    q->Close();
    // No row meets 1=0, so the open serves for the field definitions alone.
    q->eFilter = QStringLiteral("1=0");
    q->setCommandText(QString());
    q->eTableName = FRaporTas->TabloAdi();
    q->Open();
    SrcList->clear();
    cbSiralama->clear();
    for (const FieldDef &f : q->fieldDefs()) {
        SrcList->addItem(f.name);
        cbSiralama->addItem(f.name);
    }
    // Adding to an empty combo box selects its first entry; -1 undoes that, so there is no ORDER
    // BY until the user picks a field.
    cbSiralama->setCurrentIndex(-1);
    SetButtons();
}

QString TFRaporAlanSec::SecilenSQL(const QString &table) const
{
    QString fields;
    if (Hepsi->isChecked()) {
        fields = QStringLiteral("*");
    } else {
        for (int i = 0; i < DstList->count(); ++i)
            fields += DstList->item(i)->text() + QLatin1Char(',');
        // The last comma becomes a blank: fields A and B give "A,B," and then "A,B ", so the
        // statement reads "SELECT A,B  FROM T WHERE 1=1 ".
        if (!fields.isEmpty())
            fields.back() = QLatin1Char(' ');
    }
    QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 1=1 ");
    if (!cbSiralama->currentText().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + cbSiralama->currentText();
    return sql;
}

void TFRaporAlanSec::OKBtnClick()
{
    if (FRaporTas)
        FRaporTas->IlkSatiriYaz(SecilenSQL(FRaporTas->TabloAdi()));
}
