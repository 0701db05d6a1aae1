#pragma once

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "sdm/Skins.h"
#include "sdm/TranPrn.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QString>
#include <functional>
#include <memory>

class SmtpClient;
struct OutgoingMail;

// The shared data module: one instance, FSDM, created first at start-up. It owns every
// connection of the program and the session fields of the logged-in user. Its services
// are the plain routines declared in the other headers of this folder.
class TFSDM : public QObject {
    Q_OBJECT
public:
    // Creates the module and connects the main connection (its before-connect event
    // builds the connection string from the company, the INI file or the database-choice
    // dialog), then runs the create event.
    explicit TFSDM(QObject *parent = nullptr);
    ~TFSDM() override;

    TCorvanaDB *DB;          // the company database
    TCorvanaDB *DBSetup;     // the setup database VESNOSETUP
    TCorvanaDB *DBEnt;       // another program's database, chosen per branch
    TCorvanaDB *DBAutoLog;   // AUTOLOG on the same server; never opened here
    TCorvanaDB *DBExcel;     // defined, never opened
    TCorvanaDB *dbCORVANA;   // the maker's central server
    TCorvanaDB *ADOdb;       // short connections to a server's master database

    // Shared query components of the query runners (QueryRunners.h). q, q2, q3, q5, q6 and
    // qRapor start on DB; qL and qRaporTarih get their connection from each routine. Every
    // routine closes the component it uses first, so its rows last until the next call.
    TDDSet *q;
    TDDSet *q2;
    TDDSet *q3;
    TDDSet *q5;
    TDDSet *q6;
    TDDSet *qRapor;
    TDDSet *qL;
    TDDSet *qRaporTarih;
    // The rows the chart dialog draws: q, or the dialog's own summary.
    TDataSource *dsGrafik;

    // Session fields, filled by the login.
    QString TransLogId;
    bool StartedTramsLog = false;
    bool GridEnterIleYenile = false;
    QString User;
    QString UserID;
    int UserMuhOnay = 0;
    QString UserG;
    QString UserName;
    QString UserSifre;
    QString SecilenDonemID;
    bool DeletingItems = false;
    bool LogAktif = false;
    QString RaporuMaileEmailAt;
    bool DatabaseGenelBakimYapilmali = false;
    double HafizadakiGirilenRakam = 0;
    bool isSifreDegissin = false;

    // The module's datasets (DataModuleDatasets.cpp): users and their rights, messages,
    // currencies and rates, branches, companies (setup) and the place hierarchy (setup).
    TDDSet *tUser;
    TDDSet *tUserD;        // detail of tUser by KODU
    TDDSet *tMesaj;
    TDDSet *tKurGir;
    TDDSet *tDoviz;
    TDDSet *tDovizD;       // detail of tDoviz by KODU
    TDDSet *tSube;
    TDDSet *tSIRKETLER;
    TDDSet *TULKE;         // countries (Tag 1)
    TDDSet *TSEHIRLER;     // cities of a country (Tag 2)
    TDDSet *TILCE;         // districts of a city (Tag 3)
    TDDSet *TMAHALLE;      // neighbourhoods of a district (Tag 4)
    TDDSet *TSEMT;         // quarters of a district (Tag 5)
    TDDSet *TDESIGNES;     // Tag 0

    // The branch picker's items, filled when tSube opens.
    struct SubeOgesi {
        QString aciklama;     // SUBEADI
        QString kisaAciklama; // SUBEKODU
        QVariant tag;         // SUBEID
    };
    QList<SubeOgesi> repSubeSec;

    // Handlers of the datasets.
    void tDovizAfterOpen(DataSet &d);
    void tDovizDNewRecord(DataSet &d);
    void tKurGirNewRecord(DataSet &d);
    void tMesajNewRecord(DataSet &d);
    void tSIRKETLERBeforeOpen(DataSet &d);
    void tSubeAfterOpen(DataSet &d);
    void tUserBeforeDelete(DataSet &d);
    void tUserNewRecord(DataSet &d);
    void LocationOnNewRecord(DataSet &d);
    void ForeignCheck(DataSet &d);

    // A number typed on the numeric keypad, read in the program's number format; 0 when
    // the keypad was cancelled or the text is no number. The argument is not used.
    double GirilenRakamiGetir(const QString &msg = {});

    // Detail rows of the master row of a detail dataset.
    bool DetailVar(DataSet &dTable);
    void DeleteDetails(DataSet &dTable);
    void DeleteDetailsSQL(DataSet &dTable, const QString &aStr);

    // The skin controller and the look-and-feel controller that follows it.
    TemaDenetleyicisi dxSkinC;
    TemaDenetleyicisi LCF;
    // Chooses the skin: the user's stored skin, the default skin, or the day's skin.
    void GorunumuAyarla();

    // Connection events.
    void DBBeforeConnect(TCorvanaDB &sender);
    void DBAfterConnect(TCorvanaDB &sender);
    void DBSetupBeforeConnect(TCorvanaDB &sender);
    void DBAutoLogBeforeConnect(TCorvanaDB &sender);
    void dbCORVANABeforeConnect(TCorvanaDB &sender);
    void DBEntBeforeConnect(TCorvanaDB &sender);
    void DBEntAfterConnect(TCorvanaDB &sender);

    // Statement logging (StatementLogging.cpp): the step trace, the SQL timing trace, the
    // transaction log of the main connection and the slow statements of the setup one.
    void DBWillExecute(TCorvanaDB &sender, const QString &sql);
    void DBExecuteComplete(TCorvanaDB &sender, const QString &sql, int rowsAffected, const QString &error);
    void DBBeginTransComplete(TCorvanaDB &sender);
    void DBCommitTransComplete(TCorvanaDB &sender, const QString &error);
    void DBRollbackTransComplete(TCorvanaDB &sender, const QString &error);
    void DBSetupWillExecute(TCorvanaDB &sender, const QString &sql);
    void DBSetupExecuteComplete(TCorvanaDB &sender, const QString &sql, int rowsAffected, const QString &error);
    // Closes the open transaction-log entry with "Commit" or "Rollback" and the error, if any.
    void IslemKaydiniKapat(const QString &result, const QString &error, const QString &source);

    // The create event (DataModuleCreate.cpp), run by the constructor once the main
    // connection is up: settings, system tables and views, the business date, languages,
    // skins and formats. An abort inside it ends it at that point; the module stays usable
    // with the values set so far. The destroy event disconnects the main connection.
    void DataModuleCreate();
    void VeriKumeleriniOlustur();
    void DataModuleDestroy();

    // Creates a company database (on SQLite a new file beside the others) with the tables of
    // the definition modules, registers it in SIRKETLER of the setup database (created when
    // missing) and offers it as the database of the next start (CompanyDatabase.cpp).
    bool DMDatabaseYarat(const QString &sk, const QString &vers, const QString &modul);

    // The component localizer: the platform texts of the controls in Turkish, from the
    // file DB/Turkce.ini beside the program.
    struct Localizer {
        bool Active = false;
        QString FileName;
        int Locale = 0;
    };
    Localizer cxLocalizer1;

    // Writes the report design FRName of the FR3 folder as the file FlName of the Export
    // folder without asking anything: HTML when ExportType is exactly "HTML", else PDF.
    // tFR, tFR2 and tFR3 are its "frDB" to "frDB3" (RaporServisleri.h).
    void FRExport(const QString &FRName, const QString &FlName, const QString &ExportType, DataSet *tFR,
                  DataSet *tFR2, DataSet *tFR3);

    // Sends the DOS print files (DosOutput.h); failures are reported by its callers.
    TTranPrn *TranPrn1;

    // The mail service's SMTP client and message (MailService.h). The client's connection
    // stays open between the mails of a batch; every mail reuses the message.
    std::unique_ptr<SmtpClient> SMTP;
    std::unique_ptr<OutgoingMail> MailMessage;

private:
    // The database-choice dialog of the main connection: open now, or cancelled this run.
    bool m_databaseChoiceOpen = false;
    bool m_databaseChoiceDeclined = false;
};

extern TFSDM *FSDM;

// The data module; EDatabaseError when it has not been created.
TFSDM &dataModule();
// The data module's main connection.
TCorvanaDB &mainConnection();
// The given connection, or else the data module's main one.
TCorvanaDB &connectionOrMain(TCorvanaDB *connection);

// Hook for the database-choice dialog, installed by the forms layer; the main
// connection's before-connect opens it when the INI file gives no usable string.
void VeritabaniSecimDiyaloguAyarla(std::function<void()> openDialog);
