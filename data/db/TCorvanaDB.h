#pragma once

#include "db/SqlDialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class SqliteStatement;

// The suite's connection. Its stored form is the ADO connection string that the suite's
// programs share; the engine follows from the string's provider (see ConnectionString).
// Every statement of the program runs through `Execute`, which applies the dialect,
// runs SQLite stand-ins for stored procedures, enforces a time-out, and fires the
// connection events that the data module's statement logging listens to.
//
// Errors are thrown as EDatabaseError carrying the engine's text.
class TCorvanaDB : public QObject {
    Q_OBJECT
public:
    explicit TCorvanaDB(const QString &name = {}, QObject *parent = nullptr);
    ~TCorvanaDB() override;

    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString &text);

    int CommandTimeout = 30;     // seconds; 0 means the longest wait we allow (one hour)
    int ConnectionTimeout = 15;  // seconds
    bool LoginPrompt = false;
    // A SQLite connection whose file is missing fails unless this is set (database creation).
    bool CreateIfMissing = false;

    bool Connected() const;
    void Open();
    void Close();
    void setConnected(bool on);

    DbEngine engine() const { return m_engine; }
    const SqlDialect &dialect() const { return SqlDialect::forEngine(engine()); }
    // The connection's default database: Initial Catalog, or the file name of a SQLite file.
    QString DefaultDatabase() const;
    // The SQLite file this connection opens (empty for SQL Server).
    QString databaseFile() const;
    QSqlDatabase database() const;

    // Runs one statement (or, on SQLite, a script of several; the result is the last
    // one's). Positional '?' parameters or named ':NAME' parameters. timeoutSec < 0 takes
    // CommandTimeout.
    QSqlQuery Execute(const QString &sql, const QVariantList &params = {}, int timeoutSec = -1);
    QSqlQuery ExecuteNamed(const QString &sql, const QVariantMap &params, int timeoutSec = -1);
    // Runs a command and returns the number of rows it affected.
    int ExecuteCommand(const QString &sql, const QVariantList &params = {}, int timeoutSec = -1);

    // Counts the statements run by any connection of the program that may have changed a
    // table's columns; a cached schema older than the count is read again.
    static quint64 schemaGeneration();
    // The engine's own mark of the schema of a table (see SqlDialect::schemaStampSql),
    // read outside the statement events; empty when it cannot be read.
    QString schemaStamp(const QString &databaseName, const QString &table);

    // A statement prepared once and run many times with new values, for a loop's reads and
    // writes. Its text is the engine's own: it is not translated, nor taken for a
    // procedure call. Each run fires the statement events and keeps to the time-out. On
    // SQLite it runs through SQLite's own interface, each value bound as it is.
    class Prepared {
    public:
        ~Prepared();
        Prepared(Prepared &&) noexcept;
        Prepared &operator=(Prepared &&) noexcept;

        // Runs with `params` bound in order; its rows are then read with next() and
        // value(). Throws EDatabaseError.
        void exec(const QVariantList &params);
        // The same for a command: the number of rows it changed.
        int execCommand(const QVariantList &params);
        // The next row of the last run; false when there is none.
        bool next();
        // A column of the current row.
        QVariant value(int column) const;
        // Lets go of the rows of the last run.
        void finish();

    private:
        friend class TCorvanaDB;
        Prepared(TCorvanaDB &db, const QString &sql, int timeoutSec);

        TCorvanaDB *m_db;
        QString m_sql;
        int m_timeoutSec;
        std::unique_ptr<SqliteStatement> m_sqlite;  // SQLite
        QSqlQuery m_query;                          // SQL Server
        bool m_rowWaiting = false;  // SQLite: the first row, read by exec, not yet handed out
        bool m_done = true;         // SQLite: the last run has no more rows
        int m_changes = 0;
    };
    // timeoutSec < 0 takes CommandTimeout. Throws EDatabaseError when the text does not
    // prepare.
    Prepared prepare(const QString &engineSql, int timeoutSec = -1);

    // While one lives, the commits of a SQLite connection do not wait for the disk, only its
    // checkpoints do (PRAGMA synchronous = NORMAL in WAL mode): a power failure may undo the
    // last commits, never half of one. For many small transactions whose writes can be
    // made again. Nothing changes on SQL Server.
    class UnsyncedCommits {
    public:
        explicit UnsyncedCommits(TCorvanaDB &db);
        ~UnsyncedCommits();
        UnsyncedCommits(const UnsyncedCommits &) = delete;
        UnsyncedCommits &operator=(const UnsyncedCommits &) = delete;

    private:
        TCorvanaDB &m_db;
        QByteArray m_before;  // the connection's setting, put back at the end
    };

    // The current row of a query on this connection, every column, read in column order.
    // Rows that may hold long text are read so rather than by QSqlQuery::value: on SQL
    // Server, Qt's ODBC driver takes a text whose length the FreeTDS driver cannot tell
    // beforehand (nvarchar(max), varchar(max) and ntext values past a few hundred bytes)
    // for empty. `columns` is the query's record taken before its first row: on a row,
    // QSqlQuery::record reads the row's values itself. Throws EDatabaseError when the
    // driver fails to hand a value over.
    QVariantList rowValues(QSqlQuery &q, const QSqlRecord &columns) const;

    // A one-row result with the given column names and values; how a SQLite stand-in
    // procedure returns its row.
    QSqlQuery selectValues(const QStringList &names, const QVariantList &values);

    bool InTransaction() const { return m_inTransaction; }
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Begins a transaction unless one is open (an open one is joined).
    void StartTrans();

    // The logged-in user, for auditing.
    QString eUserCode;
    QString eUserLang;
    QString eSUBEID;
    int eUserID = 0;

    // Connection events.
    std::function<void(TCorvanaDB &)> OnBeforeConnect;
    std::function<void(TCorvanaDB &)> OnAfterConnect;
    std::function<void(TCorvanaDB &, const QString &sql)> OnWillExecute;
    std::function<void(TCorvanaDB &, const QString &sql, int rowsAffected, const QString &error)> OnExecuteComplete;
    std::function<void(TCorvanaDB &)> OnBeginTransComplete;
    std::function<void(TCorvanaDB &, const QString &error)> OnCommitTransComplete;
    std::function<void(TCorvanaDB &, const QString &error)> OnRollbackTransComplete;

private:
    QSqlQuery run(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool hasParams, int timeoutSec,
                  const QVariantList &positional = {});
    QSqlQuery runOne(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool hasParams, int timeoutSec);
    void configureSqlite();
    void configureSqlServer();

    QString m_qtName;
    QString m_connectionString;
    // Read from the string's provider when the string is set: every statement asks for it.
    DbEngine m_engine = DbEngine::SqlServer;
    bool m_inTransaction = false;
    // A read of every open database's schema table (SQLite), run before a statement whose
    // column list a schema change of another connection can alter.
    QByteArray m_sqliteSchemaProbe;
};
