/*
 * Creates the tables the program needs in order to start, in a company database or in the setup
 * database. Each public function walks its own list and hands every entry to ensure, which looks
 * the table up by name and runs the statement for the connected engine only when it is missing.
 * Columns are not compared, so a change to a definition here reaches new databases only.
 */
#include "setup/BaseSchema.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"

#include <QSqlQuery>

namespace {

// A base table's statement on each engine; SQLite text columns declare the Turkish
// case-insensitive collation.
struct TableDef {
    // The bare name for the existence check; it has to match the name inside both statements.
    const char *name;
    const char *sqlServer;
    const char *sqlite;
};

// The counters, in both databases.
const TableDef kCounters = {
    "SAYACLAR",
    "CREATE TABLE [SAYACLAR] (TABLENAME NVARCHAR(50) NOT NULL CONSTRAINT PK_SAYACLAR PRIMARY KEY, SIRANO INT NULL)",
    "CREATE TABLE [SAYACLAR] (TABLENAME VARCHAR(50) COLLATE TURKISH_CI_AS NOT NULL PRIMARY KEY, SIRANO INT)"};

// The two statements of an entry have to be changed together, column for column. Numbered keys are
// IDENTITY(1,1) on SQL Server and INTEGER PRIMARY KEY AUTOINCREMENT on SQLite. LOG's USER and
// TABLE are reserved words and need their brackets.
const TableDef kCompanyTables[] = {
    {"CONFIG",
     "CREATE TABLE [CONFIG] (CONFIGID INT IDENTITY(1,1) PRIMARY KEY, PROGNAME VARCHAR(50), SECTIONSTR VARCHAR(200), "
     "KEYNAME VARCHAR(200), VALUESTR VARCHAR(200), TYPES SMALLINT, ALTERNATIVES VARCHAR(255))",
     "CREATE TABLE [CONFIG] (CONFIGID INTEGER PRIMARY KEY AUTOINCREMENT, PROGNAME VARCHAR(50) COLLATE TURKISH_CI_AS, "
     "SECTIONSTR VARCHAR(200) COLLATE TURKISH_CI_AS, KEYNAME VARCHAR(200) COLLATE TURKISH_CI_AS, "
     "VALUESTR VARCHAR(200) COLLATE TURKISH_CI_AS, TYPES SMALLINT, ALTERNATIVES VARCHAR(255) COLLATE TURKISH_CI_AS)"},
    {"PTARIH", "CREATE TABLE [PTARIH] (TARIH DATETIME)", "CREATE TABLE [PTARIH] (TARIH DATETIME)"},
    {"LOG",
     "CREATE TABLE [LOG] (LOGID INT IDENTITY(1,1) PRIMARY KEY, TARIH DATETIME, SAAT VARCHAR(11), [USER] VARCHAR(50), "
     "ISLEM VARCHAR(50), [TABLE] VARCHAR(50), ICERIK1 VARCHAR(MAX), KAYITNO VARCHAR(50), DEGISIKLIK VARCHAR(100))",
     "CREATE TABLE [LOG] (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, SAAT VARCHAR(11) COLLATE TURKISH_CI_AS, "
     "[USER] VARCHAR(50) COLLATE TURKISH_CI_AS, ISLEM VARCHAR(50) COLLATE TURKISH_CI_AS, "
     "[TABLE] VARCHAR(50) COLLATE TURKISH_CI_AS, ICERIK1 TEXT COLLATE TURKISH_CI_AS, "
     "KAYITNO VARCHAR(50) COLLATE TURKISH_CI_AS, DEGISIKLIK VARCHAR(100) COLLATE TURKISH_CI_AS)"},
    kCounters,
};

// The counters are listed here as well, because each database keeps its own.
const TableDef kSetupTables[] = {
    {"SIRKETLER",
     "CREATE TABLE [SIRKETLER] (SIRKETID INT IDENTITY(1,1) PRIMARY KEY, SIRKETADI NVARCHAR(50), SIRKETCS NVARCHAR(500), "
     "KPZVERSION SMALLINT, MODUL SMALLINT)",
     "CREATE TABLE [SIRKETLER] (SIRKETID INTEGER PRIMARY KEY AUTOINCREMENT, SIRKETADI VARCHAR(50) COLLATE TURKISH_CI_AS, "
     "SIRKETCS VARCHAR(500) COLLATE TURKISH_CI_AS, KPZVERSION SMALLINT, MODUL SMALLINT)"},
    kCounters,
    // Without LANGCODE the data module stops its start-up (the general maintenance creates it).
    {"LANGCODE",
     "CREATE TABLE [LANGCODE] (LANGCODE NVARCHAR(3) NOT NULL CONSTRAINT PK_LANGCODE PRIMARY KEY, LANGNAME NVARCHAR(20))",
     "CREATE TABLE [LANGCODE] (LANGCODE VARCHAR(3) COLLATE TURKISH_CI_AS NOT NULL PRIMARY KEY, "
     "LANGNAME VARCHAR(20) COLLATE TURKISH_CI_AS)"},
};

void ensure(TCorvanaDB &db, const TableDef &t)
{
    // The query yields a row exactly when the table is there, so next() is the whole test.
    QSqlQuery exists = db.Execute(db.dialect().tableExistsSql(QString::fromLatin1(t.name)));
    if (exists.next())
        return;
    // Any engine other than SQL Server gets the SQLite text.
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
