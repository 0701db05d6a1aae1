/*
 * Builds the environment for the login tests and drives the login dialog as a user would.
 * LoginProgram resets the session globals, creates the tables of two company databases and the
 * setup database, lists the companies and only then starts the program; its destructor puts the
 * shared state back. LoginDialog wraps one shown form and turns typing, choosing a company and
 * pressing buttons into short calls.
 */
#include "LoginFixture.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/Globals.h"
#include "sdm/SessionValues.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "sdm/Termination.h"
#include "sdm/WebServisGiris.h"
#include "setup/TableDefinitions.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// The database name goes into Initial Catalog; the same text is stored for each company in
// SIRKETLER, so seeding and login open the same databases.
QString connectionOf(const QString &database)
{
    return QStringLiteral("Provider=SQLite;Initial Catalog=%1;Data Source=DB").arg(database);
}

// Runs work on a connection that lives only for this call. The reference and any query made from
// it must not be kept; results have to be copied out, as deger() does.
void withDatabase(const QString &database, const std::function<void(TCorvanaDB &)> &work)
{
    TCorvanaDB db(QStringLiteral("login-seed"));
    db.setConnectionString(connectionOf(database));
    work(db);
}

// These globals outlive a test, so they are reset both before and after each LoginProgram.
void resetSession()
{
    SonKullaniciKodu.clear();
    WebServisGirisAktif = false;
    WebServisGirisYapildi = false;
    KullaniciSubeKodlari.clear();
    KullaniciSubeKodu.clear();
    KullaniciSubeID.clear();
    KullaniciSeviyesi = 0;
    AktifKullaniciID = 0;
    KullaniciSifreleriSifreli = false;
    ProgramSonlandirmaIsaretiniTemizle();
}

} // namespace

LoginProgram::LoginProgram()
{
    resetSession();
    createCompanyDatabase(QStringLiteral("SIRKET2"));
    // SIRKET2 has just been created; the tables can be built only once the database is there.
    for (const char *database : {"HOTEL", "SIRKET2"})
        withDatabase(QString::fromLatin1(database), [](TCorvanaDB &db) { TablolariTanimdanYarat(db, StandartTablolar()); });
    withDatabase(QStringLiteral("VESNOSETUP"), [](TCorvanaDB &db) {
        TablolariTanimdanYarat(db, KurulumTablolari());
        // Four companies with module values 1, 1, 8 and NULL. The placeholders are bound in order,
        // so the first company points to HOTEL and the other three to SIRKET2.
        db.Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS, KPZVERSION, MODUL) VALUES "
                                  "('Merkez Otel', ?, 1, 1), ('Sahil Otel', ?, 1, 1), ('Kasa', ?, 1, 8), "
                                  "('Eski Kayit', ?, 1, NULL)"),
                   {connectionOf(QStringLiteral("HOTEL")), connectionOf(QStringLiteral("SIRKET2")),
                    connectionOf(QStringLiteral("SIRKET2")), connectionOf(QStringLiteral("SIRKET2"))});
    });
    SistemDiliAdiniAyarla(QStringLiteral("Turkish"));
    // Starts after the seeding so that the program finds the companies. The sink is emptied
    // afterwards, leaving only messages a test causes itself.
    start();
    sink().clear();
}

LoginProgram::~LoginProgram()
{
    // An answer left unused would be given to the first dialog of the next test.
    BekleyenModalCevaplariniTemizle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SistemDiliAdiniAyarla({});
    if (FSDM) {
        FSDM->User.clear();
        FSDM->UserG.clear();
        FSDM->isSifreDegissin = false;
    }
    resetSession();
    DilKodu = QStringLiteral("tr");
    YabanciArayuz = false;
}

TCorvanaDB &LoginProgram::setup()
{
    return *fsdm().DBSetup;
}

// Adds a user by assembling SQL text. Code ALI gives 'ALI' and the name 'Ad ALI'. A null password
// is stored as NULL but an empty one as '', while an empty group becomes NULL. The extra values
// are inserted as written, so strings need their own quotes, and there must be one for each extra
// column.
void LoginProgram::kullaniciEkle(const QString &database, const QString &code, const QString &password,
                                 const QString &group, const QStringList &extraColumns, const QStringList &extraValues)
{
    QStringList columns = {QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("SIFRESI"), QStringLiteral("GRUBU"),
                           QStringLiteral("YGRUBU"), QStringLiteral("YETKISI"), QStringLiteral("ONBURO")};
    QStringList values = {QLatin1Char('\'') + code + QLatin1Char('\''), QStringLiteral("'Ad ") + code + QLatin1Char('\''),
                          password.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + password + QLatin1Char('\''),
                          group.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + group + QLatin1Char('\''),
                          QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("1")};
    columns << extraColumns;
    values << extraValues;
    // Both lists go into one arg() call, so a %1 inside a value is not taken for a placeholder.
    sql(database, QStringLiteral("INSERT INTO [USER] (%1) VALUES (%2)").arg(columns.join(','), values.join(',')));
}

void LoginProgram::sql(const QString &database, const QString &statement)
{
    withDatabase(database, [&](TCorvanaDB &db) { db.Execute(statement); });
}

QString LoginProgram::deger(const QString &database, const QString &query)
{
    QString out;
    withDatabase(database, [&](TCorvanaDB &db) {
        QSqlQuery q = db.Execute(query);
        out = q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    });
    return out;
}

LoginDialog::LoginDialog() : d(new TFLogin2)
{
    d->Hazirla();
    d->show();
    QApplication::setActiveWindow(d);
}

LoginDialog::~LoginDialog()
{
    if (d)
        FormuSerbestBirak(d);
    // Carries out any deferred deletion now, so that the form does not live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LoginDialog::yaz(const QString &code, const QString &password)
{
    d->EUserKodu->setText(code);
    // setText() moves no focus, so the handler for leaving the field is called by hand, before the
    // password is entered.
    d->EUserKoduExit();
    d->ESifre->setText(password);
}

QStringList LoginDialog::sirketler()
{
    // Opens and closes the list first, so the items read are those a user sees after dropping it
    // down.
    d->DBLSIRKET->showPopup();
    d->DBLSIRKET->hidePopup();
    QStringList out;
    for (int i = 0; i < d->DBLSIRKET->count(); ++i)
        out << d->DBLSIRKET->itemText(i);
    return out;
}

void LoginDialog::sirketSec(const QString &name)
{
    // Called for its effect of opening the list, not for its result. A name that is not found
    // gives index -1, which clears the selection.
    sirketler();
    d->DBLSIRKET->setCurrentIndex(d->DBLSIRKET->findText(name));
    d->DBLSIRKETExit();
}

void LoginDialog::tamam()
{
    // A real click, so a disabled button does nothing. It returns only after the handler has
    // finished, so answers for modal dialogs must be queued beforehand.
    QTest::mouseClick(d->BtnOk, Qt::LeftButton);
}

void LoginDialog::vazgec()
{
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
}
