/*
 * Adds a company choice to the login: the box is filled from SIRKETLER of the setup database, and
 * the main connection is reopened on the chosen company before the base class checks the user.
 * With SQLServerModu on, showing the form brings the tables up to date and fills the box, leaving
 * the user code box decides whether it is visible, and dropping it down reads the list again for
 * the typed code. Leaving the company box and pressing OK both go through sirketeBaglan, so the
 * right to the company is tested each time. The free functions build their SQL for SQL Server or
 * for SQLite, depending on the setup connection.
 */
#include "login/TFLogin2.h"

#include "db/DbError.h"
#include "db/SqlRewriter.h"
#include "db/TCorvanaDB.h"
#include "login/LoginRules.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "sdm/Connections.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "sirket/TFSIRKETLER.h"

#include <QAction>
#include <QComboBox>
#include <QScopeGuard>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

// QComboBox has no signal that comes before its list opens, so showPopup is overridden. The
// callback runs first and may clear and refill the items; the base call then lays the list out
// from the new ones.
class SirketKutusu : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> acilmadan;
    void showPopup() override
    {
        if (acilmadan)
            acilmadan();
        QComboBox::showPopup();
    }
};

namespace {

// The filter of the first fill, when no user code has been typed yet. A row whose KPZVERSION is
// NULL counts as 1, while a row with 2 stays out. Later fills take their filter from
// SirketFiltresi.
const QString kIlkFiltre = QStringLiteral("ISNULL(KPZVERSION,1)=1");

bool isOne(const QString &v)
{
    return v == QLatin1String("1");
}

// Creates a table on the setup connection from its T-SQL definition.
QString createTable(const TCorvanaDB &db, const QString &table, const QString &body)
{
    // The body brings the closing parenthesis of the column list itself, so only the opening one
    // is added here.
    if (db.engine() == DbEngine::SqlServer)
        return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + body;
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + rewriteCreateTableBodyForSqlite(body);
}

// Adds a column to SIRKETLER when missing. On SQL Server the test looks for a column of
// that name in any table of the setup database, as every program of the suite does.
void addColumnWhenMissing(TCorvanaDB &db, const QString &column, const QString &type)
{
    // T-SQL can test and alter in one batch. The other engine has no IF statement, so there the
    // dialect's query is run first and its result is tested here.
    if (db.engine() == DbEngine::SqlServer) {
        db.Execute(QStringLiteral("IF NOT EXISTS (SELECT name FROM syscolumns WHERE name = ") + TirnakEkle(column) +
                   QStringLiteral(" ) ") + QStringLiteral(" ALTER TABLE SIRKETLER ADD ") + column + QLatin1Char(' ') +
                   type);
        return;
    }
    if (!db.Execute(db.dialect().columnExistsSql(QStringLiteral("SIRKETLER"), column)).next())
        db.Execute(QStringLiteral("ALTER TABLE SIRKETLER ADD ") + column + QLatin1Char(' ') + type);
}

// Gives rows without a KPZVERSION the value 1. The column must exist by then, so this follows its
// addColumnWhenMissing call. Only NULL is replaced, so running it at every login leaves values
// already set alone.
void fillOldRows(TCorvanaDB &db)
{
    const QString update = QStringLiteral(" UPDATE SIRKETLER SET KPZVERSION=1 WHERE KPZVERSION IS NULL");
    if (db.engine() == DbEngine::SqlServer)
        db.Execute(QStringLiteral(" IF  EXISTS (SELECT name FROM sysobjects WHERE name = ") +
                   TirnakEkle(QStringLiteral("SIRKETLER")) + QStringLiteral(" ) ") + update);
    else if (db.Execute(db.dialect().tableExistsSql(QStringLiteral("SIRKETLER"))).next())
        db.Execute(update);
}

const QString kYetkiTablosu = QStringLiteral("SIRKETYETKIID int identity(1,1) not null, SIRKETID int not null, "
                                             "[DATABASE] nvarchar(50) not null, KULLANICILAR nvarchar(500))");

} // namespace

int SirketliGirisiAc(QWidget *sender)
{
    // A local pointer is enough because the opening is modal: FormAc returns only after the form
    // has been closed.
    QPointer<TFLogin2> form;
    return FormAc(form, 0, {}, true, sender);
}

void SirketTablolariniHazirla()
{
    TCorvanaDB &db = *FSDM->DBSetup;
    // A database error in these three steps is passed on to the caller; FormShow takes it as the
    // sign that SIRKETLER has to be created first.
    addColumnWhenMissing(db, QStringLiteral("KPZVERSION"), QStringLiteral("TINYINT"));
    fillOldRows(db);
    addColumnWhenMissing(db, QStringLiteral("MODUL"), QStringLiteral("SMALLINT"));
    // A failure with the rights table is only shown, so it neither stops the login nor makes
    // FormShow create SIRKETLER.
    try {
        if (db.engine() == DbEngine::SqlServer)
            db.Execute(QStringLiteral("IF  NOT EXISTS (SELECT name FROM sysobjects WHERE name = ") +
                       TirnakEkle(QStringLiteral("SIRKETLER_YETKI")) + QStringLiteral(" ) ") +
                       createTable(db, QStringLiteral("SIRKETLER_YETKI"), kYetkiTablosu));
        else if (!db.Execute(db.dialect().tableExistsSql(QStringLiteral("SIRKETLER_YETKI"))).next())
            db.Execute(createTable(db, QStringLiteral("SIRKETLER_YETKI"), kYetkiTablosu));
    } catch (const EDatabaseError &e) {
        messageSink().showMessage(e.message());
    }
}

void SirketTablosunuYarat()
{
    TCorvanaDB &db = *FSDM->DBSetup;
    try {
        db.Execute(createTable(db, QStringLiteral("SIRKETLER"),
                               QStringLiteral("SIRKETID int identity(1,1) not null, SIRKETADI nvarchar(50), "
                                              "SIRKETCS nvarchar(500), KPZVERSION smallint, MODUL smallint)")));
        // The connection string may hold a password: it goes as a parameter, so that no
        // statement text that a trace or log keeps carries it.
        const QString name = SeciliVeritabaniAdi.isEmpty() ? VeritabaniAdi : SeciliVeritabaniAdi;
        // KPZVERSION is left NULL in this first row; the SirketTablolariniHazirla call that
        // follows in FormShow sets it to 1.
        db.Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES (?,?)"),
                   {name, FSDM->DB->ConnectionString()});
    } catch (const EDatabaseError &e) {
        messageSink().showMessage(e.message());
    }
}

TFLogin2::TFLogin2(QWidget *parent) : TFLogin(parent)
{
    setObjectName(QStringLiteral("FLogin2"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lblSIRKET = new QLabel(this);
    lblSIRKET->setObjectName(QStringLiteral("lblSIRKET"));
    auto *box = new SirketKutusu(this);
    // The list depends on the user code typed at that moment, so it is read at each drop down and
    // not once.
    box->acilmadan = [this] { DBLSIRKETPropertiesInitPopup(); };
    DBLSIRKET = box;
    DBLSIRKET->setObjectName(QStringLiteral("DBLSIRKET"));
    Izgara->addWidget(lblSIRKET, 3, 0);
    Izgara->addWidget(DBLSIRKET, 3, 1);
    // Hidden until EUserKoduExit has looked up whether the typed user works with several
    // companies.
    sirketKutusunuGoster(false);
    // Lets eventFilter see the box lose the focus, which is what runs DBLSIRKETExit.
    DBLSIRKET->installEventFilter(this);
    mnuSirketTanimlari = new QAction(QStringLiteral("Şirket Tanımları"), DBLSIRKET);
    mnuSirketTanimlari->setObjectName(QStringLiteral("mnuSirketTanimlari"));
    DBLSIRKET->addAction(mnuSirketTanimlari);
    DBLSIRKET->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(mnuSirketTanimlari, &QAction::triggered, this, &TFLogin2::SirketTanimlariClick);
}

void TFLogin2::SirketTanimlariClick()
{
    if (!SistemSifresiSor())
        return;
    // Nobody is logged in yet: the system password alone lets the list open.
    const bool rights = YetkiKontroluAktif;
    YetkiKontroluAktif = false;
    {
        // The guard puts the rights check back even when opening the list throws. The inner block
        // ends before the box is read again, so the check is off only while the list is open.
        const auto restore = qScopeGuard([rights] { YetkiKontroluAktif = rights; });
        QPointer<TFSIRKETLER> form;
        FormAc(form, 0, {}, true, this);
    }
    tSIRKETLERAc(SirketFiltresi(EUserKodu->text()));
}

void TFLogin2::sirketKutusunuGoster(bool visible)
{
    lblSIRKET->setVisible(visible);
    DBLSIRKET->setVisible(visible);
}

void TFLogin2::FormCreate()
{
    // The base captions its own controls by the same rule.
    TFLogin::FormCreate();
    // Replaces the caption texts of the constructor once the system language can be asked.
    lblSIRKET->setText(SistemDiliTurkceMi() ? QStringLiteral("Şirket") : QStringLiteral("Product"));
    mnuSirketTanimlari->setText(SistemDiliTurkceMi() ? QStringLiteral("Şirket Tanımları")
                                                     : QStringLiteral("Company Definitions"));
}

void TFLogin2::FormShow()
{
    // The hotel program names its companies hotels, in the language of the other captions.
    if (ProgramTuru == ProgramTuruOtel)
        lblSIRKET->setText(SistemDiliTurkceMi() ? QStringLiteral("Otel") : QStringLiteral("Hotel"));
    if (SQLServerModu) {
        // The tables are used first and created only on a database error, after which both steps
        // are repeated. An error in the second round is not caught here.
        try {
            SirketTablolariniHazirla();
            tSIRKETLERAc(kIlkFiltre);
        } catch (const EDatabaseError &) {
            SirketTablosunuYarat();
            SirketTablolariniHazirla();
            tSIRKETLERAc(kIlkFiltre);
        }
    } else {
        sirketKutusunuGoster(false);
    }
    TFLogin::FormShow();
}

void TFLogin2::tSIRKETLERAc(const QString &filter)
{
    // The choice is kept by company id, not by position, because the new list may hold other rows.
    // If company 7 was chosen and the new filter leaves it out, findData gives -1 and nothing is
    // chosen afterwards.
    const QVariant current = DBLSIRKET->currentData();
    QSqlQuery q = FSDM->DBSetup->Execute(QStringLiteral("SELECT SIRKETID, SIRKETADI FROM SIRKETLER WHERE ") + filter +
                                         QStringLiteral(" ORDER BY SIRKETADI"));
    // Clearing and adding items would otherwise emit index changes for choices that nobody made.
    const QSignalBlocker block(DBLSIRKET);
    DBLSIRKET->clear();
    while (q.next())
        DBLSIRKET->addItem(q.value(1).toString(), q.value(0));
    DBLSIRKET->setCurrentIndex(current.isValid() ? DBLSIRKET->findData(current) : -1);
}

QString TFLogin2::SeciliSirketId() const
{
    return DBLSIRKET->currentIndex() < 0 ? QString() : DBLSIRKET->currentData().toString();
}

void TFLogin2::DBLSIRKETPropertiesInitPopup()
{
    tSIRKETLERAc(SirketFiltresi(EUserKodu->text()));
}

void TFLogin2::EUserKoduExit()
{
    TFLogin::EUserKoduExit();
    if (!SQLServerModu)
        return;
    // A NULL in COKLUCALISMA counts as 1, so a known user gets the company box unless another
    // value is stored.
    auto row = SQLAc(QStringLiteral("SELECT ISNULL(COKLUCALISMA,1) SIRKETSEC FROM [USER] WHERE ((YGRUBU IS NULL) OR "
                                    "(YGRUBU=0)) AND KODU=") +
                     TirnakEkle(EUserKodu->text()));
    if (!row->IsEmpty()) {
        // For a known code the user's own row decides. For an unknown one either of the two
        // settings is enough to show the box; with neither at 1 it stays as it was.
        sirketKutusunuGoster(row->FieldByName(QStringLiteral("SIRKETSEC")).AsInteger() == 1);
    } else if (isOne(PCParamGetir(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"),
                                  QStringLiteral("0"))) ||
               isOne(DBIniOku(QStringLiteral("Database"), QStringLiteral("Sirket Secim Listesi Aktif"),
                              QStringLiteral("0")))) {
        sirketKutusunuGoster(true);
    }
}

bool TFLogin2::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes to the base filter afterwards, so the box gets its normal focus
    // handling.
    if (watched == DBLSIRKET && event->type() == QEvent::FocusOut)
        DBLSIRKETExit();
    return TFLogin::eventFilter(watched, event);
}

void TFLogin2::sirketeBaglan()
{
    const QString id = SeciliSirketId();
    // The right to the company is checked for the code in the box now, whatever code the
    // list was prepared for.
    if (!id.isEmpty() && !SirketSecilebilir(id, EUserKodu->text())) {
        // The focus is moved first because HataVer ends the action and nothing after it runs.
        DBLSIRKET->setFocus();
        HataVer(QStringLiteral("Seçilen şirkete giriş yetkiniz yok !"));
    }
    SirketeBaglan(id, EUserKodu->text(), -1);
}

void TFLogin2::DBLSIRKETExit()
{
    sirketeBaglan();
    // The switch is read after the company connection is made, and the upper case rule of the
    // boxes depends on the switch, so the three steps keep this order.
    WebServisGirisAktif = isOne(
        ParamGetir(QStringLiteral("Login"), QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"), QStringLiteral("0")));
    UserKoduSifreCharCaseAyarla();
}

void TFLogin2::BtnOkClick()
{
    // The user code may have changed since the company was chosen, so the right is tested again
    // here. A refusal ends the action before the base class checks the password.
    sirketeBaglan();
    TFLogin::BtnOkClick();
}
