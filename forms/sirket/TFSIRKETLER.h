#pragma once

#include "stddev/TFStdDev.h"

class QPushButton;
class SqlDialect;

// The company list of the setup database (SIRKETLER): the companies the login with
// company choice offers, each with its connection string, and on the record page the
// company's rights rows (SIRKETLER_YETKI): a database of the server and the users who may
// choose the company (a company without rights rows is offered to every user).
class TFSIRKETLER : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSIRKETLER(QWidget *parent = nullptr);

    DataSet *qDatabase;             // the server's databases, for the rights rows
    QPushButton *RDBDKULLANICILAR;  // the users of the current rights row
    QAction *BalantSzdizesiTanmla1, *SeiliirketiEkle1;

    void RDBDKULLANICILARPropertiesButtonClick();
    void BalantSzdizesiTanmla1Click();
    void SeiliirketiEkle1Click();

    // The list of the server's databases on SQL Server.
    static QString VeritabaniListesiSQL();
    // The same on SQLite: the database files beside the setup database's.
    static QString SqliteVeritabaniListesiSQL(const QString &folder);
    // The users of a company database as the picker lists them ("KODU ADI").
    static QString KullanicilarSQL(const QString &database, const SqlDialect &dialect);

protected:
    void FormCreate() override;
    void FormShow() override;
    void tDBGAfterScroll(DataSet &d) override;

private:
    // The users button is enabled while the current rights row names a database.
    void kullanicilarDugmesiniGuncelle();
    void qDatabaseBeforeOpen(DataSet &d);
    void TDBDNewRecord(DataSet &d);
};
