/*
 * Brings the database schema up to what the program needs, on SQL Server or SQLite. The once-only
 * routines follow one path: build a key, stop if the settings hold it, run or check the statement,
 * and write the key when that succeeded. The engine of the connection decides whether the SQL
 * Server texts or the SQLite catalog queries are used. Since the outcome of a statement decides
 * whether its key is written, a runner's result must not be dropped on that path. The table and
 * column-comparison routines keep no record and look at the database itself.
 */
#include "sdm/SchemaHelpers.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/SqlDialect.h"
#include "db/SqlRewriter.h"
#include "db/TCorvanaDB.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaStatements.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

namespace {

const QString kGuncelleme = QStringLiteral("Guncelleme");

QString ident(const QString &name)
{
    return SqlDialect::quoteIdentifier(name);
}

bool onSqlite(const TCorvanaDB &db)
{
    return db.engine() == DbEngine::Sqlite;
}

bool technicalErrorsShown()
{
    return PCParamGetir(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                        QStringLiteral("0")) == QLatin1String("1");
}

// A setting that is absent reads as "0", meaning not applied; a stored value other than "0" counts
// as applied.
bool alreadyApplied(const QString &section, const QString &key)
{
    return ParamGetir(section, key, QStringLiteral("0")) != QLatin1String("0");
}

// The CONFIG key under "Guncelleme" that records an object created at a version.
QString creationKey(const QString &name, const QString &version)
{
    return name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
}

// Whether the update recorded under `key` was applied before; the trace says so.
bool appliedBefore(const QString &key)
{
    if (!alreadyApplied(kGuncelleme, key))
        return false;
    TakipYaz(QStringLiteral("\r\n***********************         UYARI :\r\nGuncelleme -> ") + QLatin1Char('"') + key +
                 QLatin1Char('"') + QStringLiteral(" Parametresi = ") + QStringLiteral("\"1\"") +
                 QStringLiteral(" olduğu için işlem yapılmadı...") + QStringLiteral("\r\n\r\n"),
             true);
    return true;
}

QString versionComment(const QString &version, const QString &createdBy)
{
    const QString user = FSDM ? FSDM->User : QString();
    return QStringLiteral("\r\n\r\n") + QStringLiteral("/* Ver No:") + version + createdBy + user +
           QStringLiteral(" at ") + TarihSaatMetni(QDateTime::currentDateTime()) + QStringLiteral(" */");
}

// The result tells the caller whether to record the update, whichever runner was chosen.
bool runScript(const QString &sql, bool reporting, TCorvanaDB &db)
{
    return reporting ? QCalistir(sql, &db) : QSessizCalistir(sql, &db);
}

// A statement that is not run but checked: its failure is reported as the runner would.
bool reportCheck(bool ok, const QString &error, const QString &sql, bool reporting)
{
    if (ok)
        return true;
    if (reporting)
        HataKaydet(error + QLatin1Char(' ') + sql);
    else
        TakipYaz(QStringLiteral("***********************          Hata : ") + error + QLatin1Char('\r') + sql, true);
    return false;
}

// A query that fails counts as one without rows, so callers go on as if the object they asked
// about were not there.
bool hasRow(TCorvanaDB &db, const QString &sql)
{
    try {
        return db.Execute(sql).next();
    } catch (const EDatabaseError &) {
        return false;
    }
}

void executeIgnoringErrors(TCorvanaDB &db, const QString &sql)
{
    try {
        db.Execute(sql);
    } catch (const EDatabaseError &) {
        // The caller creates what it can; a failure here is not its concern.
    }
}


// SQLite: the catalog answers; DDL in SQLite's syntax.
namespace sqlite {

// Two tests are needed because createTableWhenMissing does not make a real primary key: it makes a
// unique index named PK_<table>. The first query finds a key declared in the table, the second
// finds that index, so a later call does not try to create it again.
bool hasPrimaryKey(TCorvanaDB &db, const QString &table)
{
    return hasRow(db, QStringLiteral("SELECT 1 FROM pragma_table_info(%1) WHERE pk > 0").arg(TirnakEkle(table))) ||
           hasRow(db, QStringLiteral("SELECT 1 FROM pragma_index_list(%1) WHERE name = %2 COLLATE NOCASE")
                          .arg(TirnakEkle(table), TirnakEkle(QStringLiteral("PK_") + table)));
}

void createTableWhenMissing(TCorvanaDB &db, const QString &table, const QString &keyField, const QString &columns)
{
    if (!hasRow(db, db.dialect().tableExistsSql(table)))
        executeIgnoringErrors(db, QStringLiteral("CREATE TABLE ") + ident(table) + QStringLiteral(" ( ") +
                                      rewriteCreateTableBodyForSqlite(columns));
    // Asks again whether the table exists, because an error of the CREATE above was swallowed. The
    // indexes are then attempted just for a table that is there and has no key yet.
    if (!hasRow(db, db.dialect().tableExistsSql(table)) || hasPrimaryKey(db, table))
        return;
    // SQLite cannot add a primary key to an existing table, so unique indexes stand in for both
    // constraints. For table T with key Id this makes PK_T and IX_T, both on Id.
    for (const QString &index : {QStringLiteral("PK_"), QStringLiteral("IX_")})
        executeIgnoringErrors(db, QStringLiteral("CREATE UNIQUE INDEX ") + ident(index + table) + QStringLiteral(" ON ") +
                                      ident(table) + QStringLiteral(" (") + ident(keyField) + QLatin1Char(')'));
}

// The column definition passes through the same rewriting as a table body, so SQL Server type
// names can be given here too. SQLite's ADD COLUMN has no existence clause; the caller tests for
// the column first.
QString addColumn(const QString &table, const QString &column, const QString &typeText)
{
    return QStringLiteral("ALTER TABLE ") + ident(table) + QStringLiteral(" ADD COLUMN ") +
           rewriteCreateTableBodyForSqlite(ident(column) + QLatin1Char(' ') + typeText);
}

// Looks for the function by name, without regard to letter case, among those registered on this
// very connection. A function registered on another connection is not found.
bool functionRegistered(TCorvanaDB &db, const QString &name)
{
    return hasRow(db, QStringLiteral("SELECT 1 FROM pragma_function_list WHERE name = %1 COLLATE NOCASE")
                          .arg(TirnakEkle(name)));
}

QString notDefinedText(const QString &kind, const QString &name)
{
    return kind + QStringLiteral(" bu veritabanında tanımlı değil: ") + name;
}

} // namespace sqlite

} // namespace

bool TabloVarmi(const QString &table)
{
    TCorvanaDB &db = mainConnection();
    const QString sql = onSqlite(db) ? db.dialect().tableExistsSql(table) : sqlserver::userTableTest(table);
    return !SQLAc(sql)->IsEmpty();
}

// The dataset is opened into a local pointer that belongs to this function, hence the delete
// before returning.
bool ViewVarmi(const QString &view)
{
    TCorvanaDB &db = mainConnection();
    const QString sql = onSqlite(db) ? db.dialect().viewExistsSql(view) : sqlserver::viewTest(view);
    DataSet *ds = nullptr;
    const bool found = DataSetAc(ds, sql);
    delete ds;
    return found;
}

void TabloYoksaYarat(const QString &table, const QString &keyField, const QString &columns, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    if (onSqlite(db)) {
        sqlite::createTableWhenMissing(db, table, keyField, columns);
        return;
    }
    // Both statements carry their own existence test, so repeated calls leave a finished table
    // alone. The key is attempted even when the first statement failed, which also gives an older
    // table its missing key.
    executeIgnoringErrors(db, sqlserver::createTable(table, columns));
    executeIgnoringErrors(db, sqlserver::addPrimaryKey(table, keyField));
}

// Adds one column and records it under a key such as "T Vade Eklendi". Once that key is written
// the database is not asked again, so a column dropped later by hand is not put back while the
// record stands.
void AlanYoksaEkle(const QString &table, const QString &column, const QString &typeText)
{
    const QString section = QStringLiteral("Guncelleme YeniAlanlar");
    const QString key = table + QLatin1Char(' ') + column + QStringLiteral(" Eklendi");
    if (alreadyApplied(section, key))
        return;
    TCorvanaDB &db = mainConnection();
    const bool reporting = technicalErrorsShown();
    // Starts as true so that a SQLite column already present, which runs no statement, is still
    // recorded. On SQL Server the test is part of the statement itself.
    bool ok = true;
    if (!onSqlite(db))
        ok = runScript(sqlserver::addColumn(table, column, typeText), reporting, db);
    else if (!hasRow(db, db.dialect().columnExistsSql(table, column)))
        ok = runScript(sqlite::addColumn(table, column, typeText), reporting, db);
    if (ok)
        ParamYaz(section, key, QStringLiteral("1"));
}

void EksikAlanlariEkle(TDDSet &dataSet)
{
    const bool sqlite = onSqlite(mainConnection());
    // This is the data module's shared query, not a local one. Its table, filter and command text
    // are overwritten here and not restored, so code that uses it next must set them itself.
    TDDSet &q = *FSDM->q;
    q.Close();
    q.eTableName = dataSet.eTableName;
    // A condition that is never true opens the table without rows; its column list is all the
    // comparison below needs.
    q.eFilter = QStringLiteral("1=0");
    q.setCommandText({});
    q.Open();
    // A table name taken from a command text may carry its brackets already.
    const QString table = q.TableNameFind();
    const QString quotedTable =
        table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')) ? table : ident(table);
    // Without design-time fields the dataset's own field definitions serve as the list of wanted
    // columns.
    const QList<FieldDef> fields = dataSet.hasDesignFields() ? dataSet.designFields() : dataSet.fieldDefs();
    for (const FieldDef &field : fields) {
        // Calculated, lookup and other non-data fields have no column in the table, and columns
        // found in the opened query need no work.
        if (field.fieldKind != TFieldKind::fkData || q.FindField(field.name).isValid())
            continue;
        const std::optional<QString> type = missingColumnType(field.dataType, field.size, SQLServerModu);
        if (!type) {
            // An unknown kind is announced and passed over, so the remaining fields still get
            // their columns.
            MesajVer(MetniCevir(QStringLiteral("Bu Alan Tipi Bulunamadı; FieldName :")) + field.name);
            continue;
        }
        // A wide string field Ad of size 50 gives "[Ad] NVarChar (50)" in SQL Server mode.
        const QString column = ident(field.name) + QLatin1Char(' ') + *type;
        Q3Calistir(QStringLiteral("ALTER TABLE ") + quotedTable + QStringLiteral(" ADD ") +
                   (sqlite ? rewriteCreateTableBodyForSqlite(column) : column));
    }
    // Opened after the columns are added, so that its query can find them.
    dataSet.Open();
}

// Creates a stored procedure once per name and version. The key does not reflect the body, so a
// changed body needs a new version to be applied. On SQLite nothing is created: the procedure must
// already be in the registry, and the built text serves just the error report.
void SQLNesnesiYarat(const QString &version, const QString &name, const QString &body, bool showErrors,
                     bool dropFirst, TCorvanaDB *connection)
{
    QString text = body;
    // No-break spaces become plain ones, as SQL text copied from elsewhere may hold them. The view
    // and function routines take their body unchanged.
    text.replace(QChar(0xA0), QLatin1Char(' '));
    TCorvanaDB &db = connectionOrMain(connection);
    const QString key = creationKey(name, version);
    if (appliedBefore(key))
        return;
    text += versionComment(version, QStringLiteral(" Created by "));
    BekleFormuGoster(name + QStringLiteral(" is being created..."));
    const bool reporting = showErrors || technicalErrorsShown();
    const QString create = sqlserver::createProcedure(name, text);
    bool ok = false;
    if (onSqlite(db)) {
        ok = reportCheck(ProcedureRegistry::contains(name), sqlite::notDefinedText(QStringLiteral("Prosedür"), name),
                         create, reporting);
    } else {
        // The drop has no existence test and fails for a procedure that is not there yet, so it
        // runs silently and its result is ignored. Without dropFirst, creating over an existing
        // procedure fails and leaves no record.
        if (dropFirst)
            QSessizCalistir(sqlserver::dropProcedure(name), &db);
        ok = runScript(create, reporting, db);
    }
    if (ok)
        ParamYaz(kGuncelleme, key, QStringLiteral("1"));
}

// Creates a view once per name and version. The unnamed parameter is the header's dropFirst and
// has no effect: the old view is dropped in any case, since a plain CREATE VIEW fails on an
// existing name. Both engines receive the same create text; just the drop differs.
void SQLViewYarat(const QString &version, const QString &name, const QString &body, bool showErrors, bool,
                  TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    const QString key = creationKey(name, version);
    if (appliedBefore(key))
        return;
    const QString text = body + versionComment(version, QStringLiteral("  Created by "));
    BekleFormuGoster(name + QStringLiteral(" is being created..."));
    QSessizCalistir(onSqlite(db) ? QStringLiteral("DROP VIEW IF EXISTS ") + ident(name) : sqlserver::dropView(name), &db);
    if (runScript(sqlserver::createView(name, text), showErrors || technicalErrorsShown(), db))
        ParamYaz(kGuncelleme, key, QStringLiteral("1"));
}

// Works as SQLNesnesiYarat does, but on SQLite asks the connection's function list instead of the
// procedure registry. It also closes the wait form itself, on the early return as well as at the
// end.
void SQLFonksiyonYarat(const QString &version, const QString &name, const QString &body, bool showErrors,
                       bool dropFirst, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    const QString key = creationKey(name, version);
    if (appliedBefore(key)) {
        BekleFormuKapat();
        return;
    }
    const QString text = body + versionComment(version, QStringLiteral("  Created by "));
    BekleFormuGoster(name + QStringLiteral(" is being created..."));
    const bool reporting = showErrors || technicalErrorsShown();
    const QString create = sqlserver::createFunction(name, text);
    bool ok = false;
    if (onSqlite(db)) {
        ok = reportCheck(sqlite::functionRegistered(db, name),
                         sqlite::notDefinedText(QStringLiteral("Fonksiyon"), name), create, reporting);
    } else {
        if (dropFirst)
            QSessizCalistir(sqlserver::dropFunction(name), &db);
        ok = runScript(create, reporting, db);
    }
    if (ok)
        ParamYaz(kGuncelleme, key, QStringLiteral("1"));
    BekleFormuKapat();
}

// Runs a script on the main connection until it has succeeded once. Name "X" and version "3" are
// recorded as "X 3.Kez Yapildi". A script that fails halfway runs again from its start next time,
// so its steps should bear repeating.
void BirKezCalistir(const QString &version, const QString &name, const QString &sql)
{
    const QString key = name + QLatin1Char(' ') + version + QStringLiteral(".Kez Yapildi");
    if (appliedBefore(key))
        return;
    if (runScript(sql, technicalErrorsShown(), mainConnection()))
        ParamYaz(kGuncelleme, key, QStringLiteral("1"));
}

// Disables the database trigger that blocks dropping views, functions and procedures. The trigger
// stays disabled in the database, beyond this connection, until SilmeKorumasiniAc is called, so
// the two belong around the drops as a pair. SQLite has no such trigger and is skipped.
void SilmeKorumasiniKapat()
{
    TCorvanaDB &db = mainConnection();
    if (!onSqlite(db))
        QSessizCalistir(sqlserver::dropProtection("\tDISABLE"), &db);
}

void SilmeKorumasiniAc()
{
    TCorvanaDB &db = mainConnection();
    if (!onSqlite(db))
        QSessizCalistir(sqlserver::dropProtection("ENABLE"), &db);
}
