/*
 * Builds the database and global state that the list-form tests start from, and takes them down
 * again. The constructor creates three small tables, sets the main window and registers the test
 * forms by class name; ac then finds a form by that name and opens it through FormAc, and kapat
 * closes it. Because the main window, the record limit and two mode flags are global, the
 * destructor resets them after releasing the forms.
 */
#include "StdAdoFixture.h"

#include "db/TCorvanaDB.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/StartupValues.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

// TFPaylasilan hands this pointer to its grid while being constructed, so a test has to set it
// before opening that form.
TDataSource *stdadotest::TFPaylasilan::kaynak = nullptr;

StdAdoProgram::StdAdoProgram()
{
    db().Execute(QStringLiteral(
        "CREATE TABLE DENEME (ID INTEGER PRIMARY KEY, KODU VARCHAR(10), ADI VARCHAR(50), ADET INT, TUTAR MONEY, "
        "TARIH DATETIME, AKTIF BIT, GRUP INT, MADI1 VARCHAR(30), MADI2 VARCHAR(30), TURID INT)"));
    // The rows include a quote in a name, the Turkish letters İ and ı, a time at exactly midnight
    // and the same TUTAR in rows 2 and 3.
    db().Execute(QStringLiteral(
        "INSERT INTO DENEME VALUES "
        "(1, 'A01', 'Ahmet', 1, 10.5, '2024-01-05 09:15:00.000', 1, 5, 'Ali', 'Veli:KODU', 1), "
        "(2, 'A02', 'Ahmet Can', 3, 12.5, '2024-01-05 17:40:00.000', 0, 5, 'Ayşe', 'Fatma', 2), "
        "(3, 'B01', 'O''Brien', 5, 12.5, '2024-01-06 00:00:00.000', 1, 7, 'Can', 'Ali', 1), "
        "(4, 'B02', 'İsmail', 7, 100, '2024-02-01 12:00:00.000', 1, 7, 'Zeynep', 'Deniz', 2), "
        "(5, 'C01', 'ırmak', 2, 0, '2024-03-10 08:00:00.000', 0, 9, 'Deniz', 'Ayşe', 1)"));
    db().Execute(QStringLiteral("CREATE TABLE TUR (TURID INT, TURADI VARCHAR(20))"));
    db().Execute(QStringLiteral("INSERT INTO TUR VALUES (1, 'Oda'), (2, 'Suit')"));
    db().Execute(QStringLiteral("CREATE TABLE DENEMED (ID INTEGER PRIMARY KEY, KODU VARCHAR(10), BORC MONEY)"));
    db().Execute(QStringLiteral("INSERT INTO DENEMED VALUES (1, 'A01', 1000), (2, 'A01', 234.5)"));
    main.setObjectName(QStringLiteral("FCorvanaWebeAktar"));
    AnaFormAyarla(&main);
    StandartKayitSayisi = 1000;
    FormSinifiKaydet<stdadotest::TFDeneme>();
    FormSinifiKaydet<stdadotest::TFDenemeDetay>();
    FormSinifiKaydet<stdadotest::TFYalinListe>();
    FormSinifiKaydet<stdadotest::TFPaylasilan>();
    FormSinifiKaydet<stdadotest::TFGeneric>();
}

StdAdoProgram::~StdAdoProgram()
{
    // Guarded pointers, so that a form destroyed together with an earlier one turns null in the
    // list and does not dangle.
    QList<QPointer<QWidget>> forms;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormML *>(w))
            forms << w;
    for (const QPointer<QWidget> &w : forms)
        FormuSerbestBirak(w.data());
    // Carries out pending deleteLater calls now, while the main window and the database still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AnaFormAyarla(nullptr);
    MDISistemAktif = true;
    FormAdiKaydetModu = false;
    StandartKayitSayisi = 1000;
}

QString StdAdoProgram::tanim(const QString &name) const
{
    return folder() + QStringLiteral("Tnm/") + name + QStringLiteral(".Tnm");
}

int StdAdoProgram::ac(const QString &className, QPointer<QWidget> &form, int mode, const QString &filter, bool modal)
{
    const FormSinifi *sinif = FormSinifiBul(className);
    // -1 means the class name was never registered; otherwise the result is whatever FormAc
    // returns.
    if (!sinif)
        return -1;
    return FormAc(*sinif, form, mode, filter, modal, nullptr);
}

void StdAdoProgram::kapat(QPointer<QWidget> &form)
{
    if (form)
        form->close();
    // Runs deferred deletions at once, so a form that deletes itself on closing is gone, and the
    // caller's pointer null, on return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void StdAdoProgram::ilkAcilis(const QString &className)
{
    QPointer<QWidget> form;
    ac(className, form);
    kapat(form);
}

void sifreGir(const QString &entry, QString *title)
{
    SonrakiModaliCevapla([entry, title](QDialog &d) {
        auto &f = static_cast<TFSifreGir &>(d);
        if (title)
            *title = f.windowTitle();
        f.ESifre->setText(entry);
        f.BtnPost->click();
    });
}
