#include "setup/BaseSchema.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"

#include <QSqlQuery>

namespace {

struct TableDef {
    const char *name;
    const char *sqlServer;
    const char *sqlite;
};

// SQLite text columns declare the Turkish case-insensitive collation.
const TableDef kCompanyTables[] = {
    {"CONFIG",
     "CREATE TABLE [CONFIG] (CONFIGID INT IDENTITY(1,1) PRIMARY KEY, PROGNAME VARCHAR(50), SECTIONSTR VARCHAR(200), "
     "KEYNAME VARCHAR(200), VALUESTR VARCHAR(200), TYPES SMALLINT, ALTERNATIVES VARCHAR(255))",
     "CREATE TABLE [CONFIG] (CONFIGID INTEGER PRIMARY KEY AUTOINCREMENT, PROGNAME VARCHAR(50) COLLATE TURKISH_CI_AS, "
     "SECTIONSTR VARCHAR(200) COLLATE TURKISH_CI_AS, KEYNAME VARCHAR(200) COLLATE TURKISH_CI_AS, "
     "VALUESTR VARCHAR(200) COLLATE TURKISH_CI_AS, TYPES SMALLINT, ALTERNATIVES VARCHAR(255) COLLATE TURKISH_CI_AS)"},
    {"PTARIH", "CREATE TABLE [PTARIH] (TARIH DATETIME)", "CREATE TABLE [PTARIH] (TARIH DATETIME)"},
    {"LOG",
     "CREATE TABLE [LOG] (LOGID INT IDENTITY(1,1) PRIMARY KEY, TARIH DATETIME, SAAT VARCHAR(10), [USER] VARCHAR(30), "
     "ISLEM VARCHAR(20), [TABLE] VARCHAR(50), KAYITNO INT, DEGISIKLIK VARCHAR(4000), ICERIK1 VARCHAR(MAX), "
     "ICERIK2 VARCHAR(MAX))",
     "CREATE TABLE [LOG] (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, SAAT VARCHAR(10) COLLATE TURKISH_CI_AS, "
     "[USER] VARCHAR(30) COLLATE TURKISH_CI_AS, ISLEM VARCHAR(20) COLLATE TURKISH_CI_AS, "
     "[TABLE] VARCHAR(50) COLLATE TURKISH_CI_AS, KAYITNO INT, DEGISIKLIK VARCHAR(4000) COLLATE TURKISH_CI_AS, "
     "ICERIK1 TEXT COLLATE TURKISH_CI_AS, ICERIK2 TEXT COLLATE TURKISH_CI_AS)"},
};

const TableDef kSetupTables[] = {
    {"SIRKETLER",
     "CREATE TABLE [SIRKETLER] (SIRKETID INT IDENTITY(1,1) PRIMARY KEY, SIRKETADI VARCHAR(50), SIRKETCS VARCHAR(250))",
     "CREATE TABLE [SIRKETLER] (SIRKETID INTEGER PRIMARY KEY AUTOINCREMENT, SIRKETADI VARCHAR(50) COLLATE TURKISH_CI_AS, "
     "SIRKETCS VARCHAR(250) COLLATE TURKISH_CI_AS)"},
};

void ensure(TCorvanaDB &db, const TableDef &t)
{
    QSqlQuery exists = db.Execute(db.dialect().tableExistsSql(QString::fromLatin1(t.name)));
    if (exists.next())
        return;
    db.Execute(QString::fromLatin1(db.engine() == DbEngine::SqlServer ? t.sqlServer : t.sqlite));
}

} // namespace

void SirketTemelTablolariniHazirla(TCorvanaDB &db)
{
    for (const TableDef &t : kCompanyTables)
        ensure(db, t);
}

void KurulumTemelTablolariniHazirla(TCorvanaDB &setup)
{
    for (const TableDef &t : kSetupTables)
        ensure(setup, t);
}
