#include "db/TCorvanaDB.h"

#include "db/ConnectionSettings.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/SqlRewriter.h"
#include "db/SqlTokens.h"
#include "db/SqliteAlterColumn.h"
#include "db/SqliteExtensions.h"
#include "db/SqliteStatement.h"
#include "files/OwnerOnlyFile.h"

#include <QAtomicInt>
#include <QScopeGuard>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {

QAtomicInt connectionCounter;
QAtomicInteger<quint64> schemaChanges;

constexpr int kLongestWaitSeconds = 3600;

// What the FreeTDS driver adds of its own to every failed connection, beside the reason.
bool driverSummary(const QString &message)
{
    return message == QLatin1String("Unable to connect to data source") ||
           message == QLatin1String("Adaptive Server connection failed");
}

QString errorText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    // ODBC prefixes every message with the driver path ("[FreeTDS][SQL Server]..."), and
    // Qt joins the messages of one failure: the user wants the server's sentences.
    static const QRegularExpression driverMessage(QStringLiteral("\\s*(?=\\[FreeTDS\\])"));
    QStringList messages;
    for (QString message : text.split(driverMessage, Qt::SkipEmptyParts)) {
        message = message.trimmed();
        while (message.startsWith(QLatin1Char('['))) {
            const qsizetype close = message.indexOf(QLatin1Char(']'));
            if (close < 0)
                break;
            message = message.mid(close + 1).trimmed();
        }
        if (!message.isEmpty())
            messages << message;
    }
    QStringList reasons = messages;
    reasons.removeIf(driverSummary);
    return (reasons.isEmpty() ? messages : reasons).join(QLatin1Char(' '));
}

// The ODBC handle behind a Qt connection or query handle; null for other engines. Qt's ODBC
// driver hands its handles out as plain pointers ("void*"), SQLite's as "sqlite3*".
SQLHANDLE odbcHandle(const QVariant &h)
{
    if (!h.isValid() || (qstrcmp(h.typeName(), "SQLHANDLE") != 0 && qstrcmp(h.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE *>(h.data());
}

// Whether a column of a SQL Server row is long text: text of no stated size or of a size
// past the longest nvarchar/varchar (the max types, ntext and text).
bool longTextColumn(const QSqlField &field)
{
    return field.metaType().id() == QMetaType::QString && (field.length() <= 0 || field.length() > 8000);
}

// A text column of the current row, read through ODBC in pieces; NULL as a null string.
QVariant odbcText(SQLHANDLE stmt, int column)
{
    constexpr SQLLEN kPieceChars = 32768;
    QVarLengthArray<SQLWCHAR, 1> piece(kPieceChars + 1);
    QString text;
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN r = SQLGetData(stmt, SQLUSMALLINT(column + 1), SQL_C_WCHAR, piece.data(),
                                       SQLLEN(piece.size() * sizeof(SQLWCHAR)), &length);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throw EDatabaseError(TCorvanaDB::tr("Metin sütunu okunamadı (%1).").arg(column + 1));
        if (length == SQL_NULL_DATA)
            return QVariant(QMetaType(QMetaType::QString));
        // A piece cut short by the buffer ends in a zero; the driver may fill less than the
        // buffer (whole characters of its own pieces), so the zero tells how much it holds.
        const bool more = r == SQL_SUCCESS_WITH_INFO &&
                          (length == SQL_NO_TOTAL || length >= SQLLEN(piece.size() * sizeof(SQLWCHAR)));
        qsizetype chars = qsizetype(length / SQLLEN(sizeof(SQLWCHAR)));
        if (more) {
            chars = 0;
            while (chars < kPieceChars && piece[chars] != 0)
                ++chars;
        }
        text += QString::fromUtf16(reinterpret_cast<const char16_t *>(piece.data()), chars);
        if (!more)
            break;
    }
    return text;
}

// Whether the ODBC driver has lost its server (a dropped link, a server gone mid-statement).
bool odbcConnectionDead(const QSqlDatabase &db)
{
    SQLHANDLE dbc = odbcHandle(db.isValid() ? db.driver()->handle() : QVariant());
    SQLUINTEGER dead = SQL_CD_FALSE;
    return dbc && SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr)) &&
           dead == SQL_CD_TRUE;
}

// The error of a statement on a connection. When the connection is lost, the text says so
// in the user's words whatever the driver's wording: the query runners close a lost
// connection, found by these words, so that its next use connects again.
QString serverErrorText(const QSqlError &e, const QSqlDatabase &db)
{
    const QString text = errorText(e);
    if (!odbcConnectionDead(db))
        return text;
    return TCorvanaDB::tr("Bağlantı koptu: %1").arg(text);
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    return nullptr;
}

int deadlineHandler(void *arg)
{
    return static_cast<QDeadlineTimer *>(arg)->hasExpired() ? 1 : 0;
}

// Holds a SQLite progress-handler deadline for the duration of one statement.
class SqliteDeadline {
public:
    SqliteDeadline(sqlite3 *db, int seconds) : m_db(db), m_timer(qint64(seconds) * 1000)
    {
        if (m_db)
            sqlite3_progress_handler(m_db, 10000, deadlineHandler, &m_timer);
    }
    ~SqliteDeadline()
    {
        if (m_db)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    bool expired() const { return m_timer.hasExpired(); }

private:
    sqlite3 *m_db;
    QDeadlineTimer m_timer;
};

void setOdbcTimeout(QSqlQuery &q, int seconds)
{
    SQLHANDLE stmt = odbcHandle(q.result() ? q.result()->handle() : QVariant());
    if (stmt)
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)),
                       SQL_IS_UINTEGER);
}

// The connection-level default that ODBC driver managers apply to statements created
// afterwards; used where the statement handle is not reachable before execution.
void setOdbcConnectionTimeout(const QSqlDatabase &db, int seconds)
{
    SQLHANDLE dbc = odbcHandle(db.driver()->handle());
    if (dbc)
        SQLSetConnectAttr(dbc, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)),
                          SQL_IS_UINTEGER);
}

// Whether Qt's named-placeholder parsing would find a ":name" outside quotes and brackets
// (it does not skip comments).
bool looksLikeNamedPlaceholder(const QString &sql)
{
    QChar closing;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            closing = c;
        else if (c == QLatin1Char('['))
            closing = QLatin1Char(']');
        else if (c == QLatin1Char(':') && (i == 0 || sql[i - 1] != QLatin1Char(':')) && i + 1 < sql.size() &&
                 (sql[i + 1].isLetterOrNumber() || sql[i + 1] == QLatin1Char('_')))
            return true;
    }
    return false;
}

// A value for Qt's driver to bind. Qt's SQLite driver binds a text as UTF-16, and SQLite
// takes a leading U+FEFF or U+FFFE of it for a byte-order mark: it drops a U+FEFF, and reads
// what follows a U+FFFE as big-endian. One more U+FEFF in front is what SQLite drops, and
// the text is stored as it is.
QVariant qtBoundValue(const TCorvanaDB &db, const QVariant &value)
{
    QVariant v = db.dialect().parameterValue(value);
    if (db.engine() != DbEngine::Sqlite || v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    if (s.startsWith(QChar(0xFEFF)) || s.startsWith(QChar(0xFFFE)))
        return QString(QChar(0xFEFF) + s);
    return v;
}

} // namespace

TCorvanaDB::TCorvanaDB(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    m_qtName = QStringLiteral("corvana-%1-%2").arg(name).arg(connectionCounter.fetchAndAddRelaxed(1));
}

TCorvanaDB::~TCorvanaDB()
{
    Close();
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::removeDatabase(m_qtName);
}

void TCorvanaDB::setConnectionString(const QString &text)
{
    if (text == m_connectionString)
        return;
    Close();
    m_connectionString = text;
    m_engine = ::ConnectionString(text).engine();
}

bool TCorvanaDB::Connected() const
{
    return QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

QString TCorvanaDB::DefaultDatabase() const
{
    const ::ConnectionString cs(m_connectionString);
    if (!cs.initialCatalog().isEmpty())
        return cs.initialCatalog();
    if (cs.engine() == DbEngine::Sqlite && !cs.dataSource().isEmpty())
        return QFileInfo(cs.dataSource()).completeBaseName();
    return {};
}

QString TCorvanaDB::databaseFile() const
{
    const ::ConnectionString cs(m_connectionString);
    return cs.engine() == DbEngine::Sqlite ? cs.sqliteFile(connectionLayerProgramFolder()) : QString();
}

QSqlDatabase TCorvanaDB::database() const
{
    return QSqlDatabase::database(m_qtName, false);
}

void TCorvanaDB::Open()
{
    if (Connected())
        return;
    if (OnBeforeConnect)
        OnBeforeConnect(*this);
    if (Connected())  // the event may have opened it (a dialog that reconnects)
        return;
    if (m_connectionString.isEmpty())
        throw EDatabaseError(tr("Bağlantı bilgileri eksik: veritabanı seçilmemiş."));

    const ::ConnectionString cs(m_connectionString);
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::removeDatabase(m_qtName);
    QSqlDatabase db;
    if (cs.engine() == DbEngine::Sqlite) {
        const QString file = cs.sqliteFile(connectionLayerProgramFolder());
        if (!CreateIfMissing && !QFileInfo::exists(file))
            throw EDatabaseError(tr("Veritabanı dosyası bulunamadı : %1").arg(file));
        // A new database holds guest data: only its owner reads it (SQLite gives its
        // journal the database's permissions).
        if (!createOwnerOnlyFile(file))
            throw EDatabaseError(tr("Veritabanı dosyası oluşturulamadı : %1").arg(file));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_qtName);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_qtName);
        db.setDatabaseName(cs.toOdbc(freeTdsDriver()));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                 .arg(ConnectionTimeout));
    }
    if (!db.open()) {
        const QString error = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
        // The error never carries the connection string: it may hold a password.
        throw EDatabaseError(tr("Bağlantı kurulamadı: %1").arg(error));
    }
    m_inTransaction = false;
    if (cs.engine() == DbEngine::Sqlite)
        configureSqlite();
    else
        configureSqlServer();
    if (OnAfterConnect)
        OnAfterConnect(*this);
}

void TCorvanaDB::configureSqlite()
{
    QSqlDatabase db = database();
    registerSqliteExtensions(sqliteHandle(db));
    for (const QString &stmt : dialect().sessionSetup()) {
        QSqlQuery q(db);
        q.exec(stmt);
    }
    // The setup database sits beside the company file; three-part names reach it.
    m_sqliteSchemaProbe = "SELECT 1 FROM main.sqlite_master LIMIT 0";
    const ::ConnectionString cs(m_connectionString);
    if (cs.initialCatalog().compare(QLatin1String("VESNOSETUP"), Qt::CaseInsensitive) != 0) {
        const QString setup = cs.sqliteSiblingFile(connectionLayerProgramFolder(), QStringLiteral("VESNOSETUP"));
        if (QFileInfo::exists(setup) && QFileInfo(setup) != QFileInfo(databaseFile())) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS VESNOSETUP"));
            q.addBindValue(setup);
            if (q.exec())
                m_sqliteSchemaProbe = "SELECT 1 FROM main.sqlite_master, VESNOSETUP.sqlite_master LIMIT 0";
        }
    }
}

void TCorvanaDB::configureSqlServer()
{
    QSqlDatabase db = database();
    for (const QString &stmt : dialect().sessionSetup()) {
        QSqlQuery q(db);
        // Forward-only, as every statement of the program: a scrollable query reaches the
        // server wrapped in a server cursor (sp_cursoropen) rather than as the text itself.
        q.setForwardOnly(true);
        if (!q.exec(stmt))
            throw EDatabaseError(serverErrorText(q.lastError(), db));
    }
}

void TCorvanaDB::Close()
{
    if (!QSqlDatabase::contains(m_qtName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
    m_inTransaction = false;
}

void TCorvanaDB::setConnected(bool on)
{
    if (on)
        Open();
    else
        Close();
}

QSqlQuery TCorvanaDB::Execute(const QString &sql, const QVariantList &params, int timeoutSec)
{
    return run(sql,
               [&](QSqlQuery &q) {
                   for (const QVariant &v : params)
                       q.addBindValue(qtBoundValue(*this, v));
               },
               !params.isEmpty(), timeoutSec, params);
}

QSqlQuery TCorvanaDB::ExecuteNamed(const QString &sql, const QVariantMap &params, int timeoutSec)
{
    return run(sql,
               [&](QSqlQuery &q) {
                   for (auto it = params.constBegin(); it != params.constEnd(); ++it)
                       q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                                   qtBoundValue(*this, it.value()));
               },
               !params.isEmpty(), timeoutSec);
}

int TCorvanaDB::ExecuteCommand(const QString &sql, const QVariantList &params, int timeoutSec)
{
    QSqlQuery q = Execute(sql, params, timeoutSec);
    return q.numRowsAffected();
}

quint64 TCorvanaDB::schemaGeneration()
{
    return schemaChanges.loadAcquire();
}

QString TCorvanaDB::schemaStamp(const QString &databaseName, const QString &table)
{
    Open();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(dialect().schemaStampSql(databaseName, table)) || !q.next())
        return {};
    return q.value(0).toString();
}

QSqlQuery TCorvanaDB::run(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool hasParams,
                          int timeoutSec, const QVariantList &positional)
{
    Open();
    // Counted whether the statement succeeds or not: a script may fail after a change.
    const bool schemaChange = mayChangeSchema(sql);
    const auto countSchemaChange = qScopeGuard([schemaChange] {
        if (schemaChange)
            schemaChanges.fetchAndAddRelease(1);
    });
    if (OnWillExecute)
        OnWillExecute(*this, sql);
    const int timeout = timeoutSec < 0 ? CommandTimeout : timeoutSec;
    QString error;
    int rows = -1;
    try {
        QSqlQuery result;
        QString procName;
        ProcedureArgs procArgs;
        if (engine() == DbEngine::Sqlite && (ProcedureRegistry::parseExec(sql, &procName, &procArgs, positional) ||
                                             ProcedureRegistry::parseOutputBatch(sql, &procName, &procArgs))) {
            const SqliteProcedure *proc = ProcedureRegistry::find(procName);
            if (!proc)
                throw EDatabaseError(tr("Could not find stored procedure '%1'.").arg(procName));
            result = (*proc)(*this, procArgs);
        } else if (engine() == DbEngine::Sqlite) {
            const QStringList statements = splitSqlStatements(sql);
            if (statements.size() > 1 && hasParams)
                throw EDatabaseError(tr("Parametreli komut tek bir SQL cümlesi olmalıdır."));
            if (statements.isEmpty())
                throw EDatabaseError(tr("Boş SQL cümlesi çalıştırılamaz."));
            for (const QString &stmt : statements) {
                const QString translated = dialect().translate(stmt);
                QString table, column, type;
                if (parseAlterColumn(translated, &table, &column, &type)) {
                    sqliteAlterColumn(database(), table, column, type);
                    result = QSqlQuery(database());
                } else {
                    result = runOne(translated, bind, hasParams, timeout);
                }
            }
        } else {
            result = runOne(sql, bind, hasParams, timeout);
        }
        rows = result.isActive() && !result.isSelect() ? result.numRowsAffected() : -1;
        if (OnExecuteComplete)
            OnExecuteComplete(*this, sql, rows, error);
        return result;
    } catch (const EDatabaseError &e) {
        error = e.message();
        if (OnExecuteComplete)
            OnExecuteComplete(*this, sql, rows, error);
        throw;
    }
}

QSqlQuery TCorvanaDB::runOne(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool hasParams,
                             int timeoutSec)
{
    QSqlDatabase db = database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const int seconds = timeoutSec <= 0 ? kLongestWaitSeconds : timeoutSec;
    bool ok = false;
    if (engine() == DbEngine::Sqlite) {
        // Qt's driver sizes the rows by the columns the statement had when prepared, but
        // SQLite prepares on the schema the connection last read and, when another
        // connection has changed it since, prepares again at the first step: a "*" that
        // now stands for more columns overran the row. Reading the schema tables first
        // brings the connection's schema up to date; only a "*" can change a statement's
        // columns.
        if (sql.contains(QLatin1Char('*')))
            sqlite3_exec(sqliteHandle(db), m_sqliteSchemaProbe.constData(), nullptr, nullptr, nullptr);
        // Without parameters the text goes to SQLite as it is: Qt's placeholder parsing
        // would take a ":28" in a comment (a time of day) for a parameter.
        if (hasParams && !q.prepare(sql))
            throw EDatabaseError(errorText(q.lastError()));
        bind(q);
        SqliteDeadline deadline(sqliteHandle(db), seconds);
        ok = hasParams ? q.exec() : q.exec(sql);
        if (!ok && deadline.expired())
            throw EDatabaseError(tr("Sorgu zaman aşımına uğradı (%1 sn).").arg(seconds));
    } else if (!hasParams && looksLikeNamedPlaceholder(sql)) {
        // Qt would turn a ":28" in a comment into a parameter marker on a prepared ODBC
        // statement; such a text is run directly, its time-out set on the connection.
        setOdbcConnectionTimeout(db, seconds);
        ok = q.exec(sql);
    } else {
        if (!q.prepare(sql))
            throw EDatabaseError(serverErrorText(q.lastError(), db));
        bind(q);
        setOdbcTimeout(q, seconds);
        ok = q.exec();
    }
    if (!ok)
        throw EDatabaseError(serverErrorText(q.lastError(), db));
    return q;
}

TCorvanaDB::Prepared TCorvanaDB::prepare(const QString &engineSql, int timeoutSec)
{
    Open();
    return Prepared(*this, engineSql, timeoutSec < 0 ? CommandTimeout : timeoutSec);
}

TCorvanaDB::Prepared::Prepared(TCorvanaDB &db, const QString &sql, int timeoutSec)
    : m_db(&db), m_sql(sql), m_timeoutSec(timeoutSec <= 0 ? kLongestWaitSeconds : timeoutSec)
{
    if (db.engine() == DbEngine::Sqlite) {
        m_sqlite = std::make_unique<SqliteStatement>(sqliteHandle(db.database()), sql);
        return;
    }
    m_query = QSqlQuery(db.database());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw EDatabaseError(serverErrorText(m_query.lastError(), m_db->database()));
}

TCorvanaDB::Prepared::~Prepared() = default;
TCorvanaDB::Prepared::Prepared(Prepared &&) noexcept = default;
TCorvanaDB::Prepared &TCorvanaDB::Prepared::operator=(Prepared &&) noexcept = default;

void TCorvanaDB::Prepared::exec(const QVariantList &params)
{
    if (m_db->OnWillExecute)
        m_db->OnWillExecute(*m_db, m_sql);
    const SqlDialect &dialect = m_db->dialect();
    QString error;
    bool isSelect = false;
    if (m_sqlite) {
        m_sqlite->reset();
        m_rowWaiting = false;
        m_done = true;
        SqliteDeadline deadline(sqliteHandle(m_db->database()), m_timeoutSec);
        try {
            for (qsizetype i = 0; i < params.size(); ++i)
                m_sqlite->bind(int(i) + 1, dialect.parameterValue(params[i]));
            m_rowWaiting = m_sqlite->next();
            m_done = !m_rowWaiting;
            isSelect = m_sqlite->columns() > 0;
            m_changes = isSelect ? -1 : m_sqlite->changes();
        } catch (const EDatabaseError &e) {
            error = deadline.expired() ? TCorvanaDB::tr("Sorgu zaman aşımına uğradı (%1 sn).").arg(m_timeoutSec)
                                       : e.message();
        }
    } else {
        for (qsizetype i = 0; i < params.size(); ++i)
            m_query.bindValue(int(i), dialect.parameterValue(params[i]));
        setOdbcTimeout(m_query, m_timeoutSec);
        if (m_query.exec()) {
            isSelect = m_query.isSelect();
            m_changes = isSelect ? -1 : m_query.numRowsAffected();
        } else {
            error = serverErrorText(m_query.lastError(), m_db->database());
        }
    }
    if (m_db->OnExecuteComplete)
        m_db->OnExecuteComplete(*m_db, m_sql, error.isEmpty() ? m_changes : -1, error);
    if (!error.isEmpty())
        throw EDatabaseError(error);
}

int TCorvanaDB::Prepared::execCommand(const QVariantList &params)
{
    exec(params);
    return m_changes;
}

bool TCorvanaDB::Prepared::next()
{
    if (!m_sqlite)
        return m_query.next();
    if (m_rowWaiting) {
        m_rowWaiting = false;
        return true;
    }
    if (m_done)
        return false;
    m_done = !m_sqlite->next();
    return !m_done;
}

QVariant TCorvanaDB::Prepared::value(int column) const
{
    return m_sqlite ? m_sqlite->value(column) : m_query.value(column);
}

void TCorvanaDB::Prepared::finish()
{
    if (m_sqlite) {
        m_sqlite->reset();
        m_rowWaiting = false;
        m_done = true;
    } else {
        m_query.finish();
    }
}

TCorvanaDB::UnsyncedCommits::UnsyncedCommits(TCorvanaDB &db) : m_db(db)
{
    if (db.engine() != DbEngine::Sqlite)
        return;
    db.Open();
    sqlite3 *handle = sqliteHandle(db.database());
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA synchronous", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        m_before = QByteArray::number(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    if (!m_before.isEmpty())
        sqlite3_exec(handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
}

TCorvanaDB::UnsyncedCommits::~UnsyncedCommits()
{
    if (m_before.isEmpty() || !m_db.Connected())
        return;
    sqlite3_exec(sqliteHandle(m_db.database()), ("PRAGMA synchronous = " + m_before).constData(), nullptr, nullptr,
                 nullptr);
}

QVariantList TCorvanaDB::rowValues(QSqlQuery &q, const QSqlRecord &record) const
{
    QVariantList values;
    values.reserve(record.count());
    SQLHANDLE stmt = engine() == DbEngine::SqlServer ? odbcHandle(q.result() ? q.result()->handle() : QVariant())
                                                     : nullptr;
    for (int i = 0; i < record.count(); ++i)
        values << (stmt && longTextColumn(record.field(i)) ? odbcText(stmt, i) : q.value(i));
    return values;
}

QSqlQuery TCorvanaDB::selectValues(const QStringList &names, const QVariantList &values)
{
    QStringList cols;
    for (const QString &n : names)
        cols << QStringLiteral("? AS ") + SqlDialect::quoteIdentifier(n);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))))
        throw EDatabaseError(errorText(q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw EDatabaseError(errorText(q.lastError()));
    return q;
}

void TCorvanaDB::BeginTrans()
{
    Open();
    if (!database().transaction())
        throw EDatabaseError(serverErrorText(database().lastError(), database()));
    m_inTransaction = true;
    if (OnBeginTransComplete)
        OnBeginTransComplete(*this);
}

void TCorvanaDB::CommitTrans()
{
    const bool ok = database().commit();
    const QString error = ok ? QString() : serverErrorText(database().lastError(), database());
    if (ok)
        m_inTransaction = false;
    if (OnCommitTransComplete)
        OnCommitTransComplete(*this, error);
    if (!ok)
        throw EDatabaseError(error);
}

void TCorvanaDB::RollbackTrans()
{
    const bool ok = database().rollback();
    const QString error = ok ? QString() : serverErrorText(database().lastError(), database());
    m_inTransaction = false;
    if (OnRollbackTransComplete)
        OnRollbackTransComplete(*this, error);
    if (!ok)
        throw EDatabaseError(error);
}

void TCorvanaDB::StartTrans()
{
    if (!m_inTransaction)
        BeginTrans();
}
