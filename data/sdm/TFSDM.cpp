/*
 * Builds the program's shared connections and query components, wires the connection events to
 * their handlers and opens the main connection, all inside one constructor. Opening DB runs
 * DBBeforeConnect, which prepares the connection string or falls back to the choice dialog, and
 * after a successful connect DBAfterConnect, which sets the isolation level. The create event runs
 * only when that open succeeds. The global FSDM pointer is set early in the constructor, so the
 * free functions here reach the module while it is still being built.
 */
#include "sdm/TFSDM.h"

#include "db/DbError.h"
#include "mail/SmtpClient.h"
#include "messages/MessageSink.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/UygulamaBileseni.h"

#include <QRegularExpression>

TFSDM *FSDM = nullptr;

namespace {

// The function-local static is built on first use, so the hook can be installed before the module
// exists.
std::function<void()> &databaseChoiceDialog()
{
    static std::function<void()> f;
    return f;
}

} // namespace

TFSDM &dataModule()
{
    if (!FSDM)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmamış."));
    return *FSDM;
}

TCorvanaDB &mainConnection()
{
    return *dataModule().DB;
}

// A given connection works without a module; only the null case goes through dataModule() and can
// throw.
TCorvanaDB &connectionOrMain(TCorvanaDB *connection)
{
    return connection ? *connection : mainConnection();
}

// Has to be called before the module is created: the constructor opens DB, and without a hook an
// empty connection string brings up no dialog.
void VeritabaniSecimDiyaloguAyarla(std::function<void()> openDialog)
{
    databaseChoiceDialog() = std::move(openDialog);
}

TFSDM::TFSDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FSDM"));
    // Set before anything connects, because code that runs during DB->Open below may call
    // dataModule(), which throws while FSDM is null.
    FSDM = this;

    DB = new TCorvanaDB(QStringLiteral("DB"), this);
    // Datasets without a connection of their own open on the main one.
    TDDSet::setDefaultConnection(DB);
    DB->CommandTimeout = 300;
    DB->ConnectionTimeout = 45;
    DBSetup = new TCorvanaDB(QStringLiteral("DBSetup"), this);
    DBSetup->ConnectionTimeout = 45;
    DBEnt = new TCorvanaDB(QStringLiteral("DBEnt"), this);
    DBAutoLog = new TCorvanaDB(QStringLiteral("DBAutoLog"), this);
    DBAutoLog->ConnectionTimeout = 45;
    DBExcel = new TCorvanaDB(QStringLiteral("DBExcel"), this);
    DBExcel->ConnectionTimeout = 45;
    dbCORVANA = new TCorvanaDB(QStringLiteral("dbCORVANA"), this);
    dbCORVANA->ConnectionTimeout = 100;
    ADOdb = new TCorvanaDB(QStringLiteral("ADOdb"), this);

    auto sharedQuery = [this](const char *name, TCorvanaDB *connection) {
        auto *ds = new TDDSet(this);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setConnection(connection);
        return ds;
    };
    q = sharedQuery("q", DB);
    q2 = sharedQuery("q2", DB);
    q3 = sharedQuery("q3", DB);
    q5 = sharedQuery("q5", DB);
    q6 = sharedQuery("q6", DB);
    qRapor = sharedQuery("qRapor", DB);
    qL = sharedQuery("qL", nullptr);
    qRaporTarih = sharedQuery("qRaporTarih", nullptr);
    dsGrafik = new TDataSource(q, this);
    dsGrafik->setObjectName(QStringLiteral("dsGrafik"));
    VeriKumeleriniOlustur();
    TranPrn1 = new TTranPrn(this);
    TranPrn1->setObjectName(QStringLiteral("TranPrn1"));
    // With the default message off and no error event set, a failed Print shows nothing; its
    // caller has to look at the result and LastError.
    TranPrn1->DefaultMessage = false;
    SMTP = std::make_unique<SmtpClient>();
    MailMessage = std::make_unique<OutgoingMail>();

    // The handlers are attached before DB->Open further down, which relies on them: without
    // DBBeforeConnect the main connection would get no prepared string and no choice dialog.
    DB->OnBeforeConnect = [this](TCorvanaDB &s) { DBBeforeConnect(s); };
    DB->OnAfterConnect = [this](TCorvanaDB &s) { DBAfterConnect(s); };
    DBExcel->OnBeforeConnect = [this](TCorvanaDB &s) { DBBeforeConnect(s); };
    DBSetup->OnBeforeConnect = [this](TCorvanaDB &s) { DBSetupBeforeConnect(s); };
    DBAutoLog->OnBeforeConnect = [this](TCorvanaDB &s) { DBAutoLogBeforeConnect(s); };
    dbCORVANA->OnBeforeConnect = [this](TCorvanaDB &s) { dbCORVANABeforeConnect(s); };
    DBEnt->OnBeforeConnect = [this](TCorvanaDB &s) { DBEntBeforeConnect(s); };
    DBEnt->OnAfterConnect = [this](TCorvanaDB &s) { DBEntAfterConnect(s); };

    DB->OnWillExecute = [this](TCorvanaDB &s, const QString &sql) { DBWillExecute(s, sql); };
    DB->OnExecuteComplete = [this](TCorvanaDB &s, const QString &sql, int rows, const QString &error) {
        DBExecuteComplete(s, sql, rows, error);
    };
    DB->OnBeginTransComplete = [this](TCorvanaDB &s) { DBBeginTransComplete(s); };
    DB->OnCommitTransComplete = [this](TCorvanaDB &s, const QString &error) { DBCommitTransComplete(s, error); };
    DB->OnRollbackTransComplete = [this](TCorvanaDB &s, const QString &error) { DBRollbackTransComplete(s, error); };
    DBSetup->OnWillExecute = [this](TCorvanaDB &s, const QString &sql) { DBSetupWillExecute(s, sql); };
    DBSetup->OnExecuteComplete = [this](TCorvanaDB &s, const QString &sql, int rows, const QString &error) {
        DBSetupExecuteComplete(s, sql, rows, error);
    };

    // The main connection connects while the module loads, before its create event.
    try {
        DB->Open();
    } catch (const EDatabaseError &e) {
        // The declined flag tells a cancelled dialog from a real connection failure. After the
        // return the module exists and FSDM stays set, but the create event has not run and DB is
        // not open.
        MesajVer(m_databaseChoiceDeclined ? QStringLiteral("Veritabanı seçilmediği için program kapanıyor.") : e.message());
        return;
    }
    // Errors of the create event are caught here because an exception leaving the constructor
    // would skip the destructor body, and FSDM would go on pointing at a destroyed object.
    // SilentAbort ends the event without a message.
    try {
        DataModuleCreate();
    } catch (const SilentAbort &) {
    } catch (const EDatabaseError &e) {
        messageSink().showError(e.message());
    } catch (const std::exception &e) {
        messageSink().showError(QString::fromUtf8(e.what()));
    }
}

TFSDM::~TFSDM()
{
    DataModuleDestroy();
    // A module created later takes over FSDM, so destroying an earlier one must not clear the
    // pointer or the default connection.
    if (FSDM == this) {
        FSDM = nullptr;
        TDDSet::setDefaultConnection(nullptr);
    }
}

void TFSDM::DBBeforeConnect(TCorvanaDB &)
{
    AnaBaglantiyiHazirla();
    // The dialog opens once. While it is open, what it reads of the database finds no
    // connection instead of opening it again; once cancelled, the run has no database, and
    // the windows that say so (they read their settings through this connection) do not
    // bring it back.
    if (DB->ConnectionString().isEmpty() && databaseChoiceDialog() && !m_databaseChoiceOpen &&
        !m_databaseChoiceDeclined) {
        m_databaseChoiceOpen = true;
        try {
            databaseChoiceDialog()();
        } catch (...) {
            // Reset on the exception path too; if the flag stayed set, no later connect could open
            // the dialog.
            m_databaseChoiceOpen = false;
            throw;
        }
        m_databaseChoiceOpen = false;
        // The outcome is judged by the connection and not by a dialog result: if DB is not
        // connected when the dialog returns, the choice counts as declined for the rest of the
        // run.
        m_databaseChoiceDeclined = !DB->Connected();
    }
}

void TFSDM::DBAfterConnect(TCorvanaDB &sender)
{
    // On SQL Server this lets reads go ahead without waiting for other sessions' writes, at the
    // price of seeing uncommitted rows. The level belongs to the session, so it is set again after
    // each connect.
    SQLCalistir(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), &sender);
}

void TFSDM::DBSetupBeforeConnect(TCorvanaDB &)
{
    // Without SQLServerModu the connection string already on DBSetup is left untouched.
    if (SQLServerModu)
        BaglantiyiHazirla(*DBSetup, QStringLiteral("VESNOSETUP"));
}

void TFSDM::DBAutoLogBeforeConnect(TCorvanaDB &)
{
    // Copies the main connection's string first, so DB must have its string before DBAutoLog
    // connects.
    DBAutoLog->setConnectionString(DB->ConnectionString());
    BaglantiyiHazirla(*DBAutoLog, QStringLiteral("AUTOLOG"));
}

void TFSDM::dbCORVANABeforeConnect(TCorvanaDB &)
{
    dbCORVANA->setConnectionString(KurulumAyari(QStringLiteral("Merkez Sunucu"), QStringLiteral("Baglanti Cumlesi")));
}

void TFSDM::DBEntBeforeConnect(TCorvanaDB &)
{
    if (KullaniciSubeID.isEmpty())
        HataVer(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    // The branch id goes after a literal 0; only digits may reach the statement.
    QString branch = KullaniciSubeID;
    // With "12" the condition becomes SUBEID=012, which reads as 12. If no digit is left it
    // becomes SUBEID=0, so the statement stays valid.
    branch.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QString column = UygulamaBileseni(QStringLiteral("FPersonelEnt")) ? QStringLiteral("PERSONELCONNSTR")
                                                                             : QStringLiteral("HOTELCONNSTR");
    QString cs = SQLLookup(QStringLiteral("SELECT %1 FROM SUBELER WHERE SUBEID=0").arg(column) + branch);
    // FMuhFisAktarim takes precedence over FPersonelEnt: its KPZCONNSTR replaces the string looked
    // up above.
    if (UygulamaBileseni(QStringLiteral("FMuhFisAktarim")))
        cs = SQLLookup(QStringLiteral("SELECT KPZCONNSTR FROM SUBELER WHERE SUBEID=0") + branch);
    DBEnt->setConnectionString(cs);
}

void TFSDM::DBEntAfterConnect(TCorvanaDB &sender)
{
    for (const char *sql : {"ALTER TABLE DEPGGMUH ADD FHESAPID INT", "ALTER TABLE FATISL ADD MASMERID INT",
                            "ALTER TABLE PANDEPTGG ADD FHESAPID INT"}) {
        // Each statement has its own try, so a column already present in one table does not keep
        // the next table from being altered, and the connect goes on.
        try {
            sender.Execute(QString::fromLatin1(sql));
        } catch (const EDatabaseError &) {
            // The column exists already.
        }
    }
}
