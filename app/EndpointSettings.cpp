// The endpoint and page-size settings of the main form and the copy of the older (Kibo)
// database's tables.
#include "CorvanaWebeAktar.h"

#include "CloseUpComboBox.h"
#include "db/SqlDialect.h"
#include "migration/TableCopy.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "webedition/Endpoints.h"

#include <QLineEdit>
#include <QSpinBox>

void TFCorvanaWebeAktar::cbProgramPropertiesCloseUp(QObject *)
{
    // An index outside 0 to 2, such as -1 when nothing is selected, leaves the typed URL as it is.
    // Only the edit changes here; requests use EndPointURL, which btnURLKaydetClick sets.
    switch (cbProgram->currentIndex()) {
    case 0: txtURL->setText(corvanaEndpoint()); break;
    case 1: txtURL->setText(spaEndpoint()); break;
    case 2: txtURL->setText(kpzEndpoint()); break;
    default: break;
    }
}

void TFCorvanaWebeAktar::btnURLKaydetClick(QObject *)
{
    if (m_busy)
        return;
    ParamYaz(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), txtURL->text());
    EndPointURL = ParamGetir(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), corvanaEndpoint());
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Her Adimda Aktarilacak Kayit Sayisix"),
             QString::number(spnKayitSayisi->value()));
    KayitSayisi = ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Her Adimda Aktarilacak Kayit Sayisix"),
                             QStringLiteral("300"));
}

void TFCorvanaWebeAktar::spnKayitSayisiPropertiesValidate(QObject *, QVariant &DisplayValue, QString &, bool &)
{
    bool whole = false;
    const qlonglong value = DisplayValue.toString().trimmed().toLongLong(&whole);
    // toLongLong leaves whole false for an empty or non-numeric text, so "" and "12a" are refused
    // just as 301 is. 0 passes here and is turned away later by requirePagesOfRows.
    if (!whole || value > 300 || value < 0)
        HataVer(QStringLiteral("Lütfen 0 - 300 arasında bir değer giriniz."));
}

void TFCorvanaWebeAktar::pageSizeEdited()
{
    QVariant shown = spnKayitSayisi->value();
    QString errorText;
    bool error = false;
    // The validator reports a bad value by throwing. The box then goes back to the last accepted
    // number, for example from 500 to 200, and the exception travels on so that its message is not
    // lost.
    try {
        spnKayitSayisiPropertiesValidate(spnKayitSayisi, shown, errorText, error);
    } catch (...) {
        spnKayitSayisi->setValue(m_acceptedPageSize);
        throw;
    }
    m_acceptedPageSize = spnKayitSayisi->value();
}

void TFCorvanaWebeAktar::btnKiboTabloAlClick(QObject *)
{
    if (m_busy)
        return;
    if (txtKiboDb->text().isEmpty())
        HataVer(QStringLiteral("Aktarım Yapılacak KIBO Veritabanı Adını Yazınız!"));
    Busy busy(*this);
    // The flag column is added after the copy, so the copied rows start with WEBAKTARILDI NULL,
    // the state in which checkTransfer looks at a row.
    for (const QString &t : KiboTablolari) {
        copyTableInto(*FSDM->DB, txtKiboDb->text(), t, t);
        SQLCalistir(QStringLiteral("ALTER TABLE ") + SqlDialect::quoteIdentifier(t) +
                    QStringLiteral(" ADD [WEBAKTARILDI] BIT"));
    }
}
