/*
 * Drives one prepared statement through SQLite's C interface. A run binds values, steps with next
 * until it returns false, and needs reset before values are bound again, because SQLite refuses a
 * bind on a statement that has been stepped and not reset. An unexpected result code ends in fail,
 * which throws.
 */
#include "db/SqliteStatement.h"

#include "db/DbError.h"
#include "text/Karakter.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy; the local array is gone before the
            // statement is stepped.
            rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void SqliteStatement::reset()
{
    // The return code is left unread: it repeats the error of the last step, which next has
    // already thrown.
    sqlite3_reset(m_stmt);
}

bool SqliteStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

int SqliteStatement::columns() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::name(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqliteStatement::declaredType(int column) const
{
    // A column computed by an expression, such as COUNT(*), has no declared type: SQLite gives
    // null, which becomes a null string.
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

QVariant SqliteStatement::value(int column) const
{
    // The type is that of the value stored in this row, so one column can give different types
    // from row to row.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    case SQLITE_NULL:
        return {};
    default:
        return utf8Metni(QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                        sqlite3_column_bytes(m_stmt, column)));
    }
}

int SqliteStatement::changes() const
{
    // SQLite keeps this count per connection, and a SELECT leaves it as it was, so it has meaning
    // only right after this statement's own INSERT, UPDATE or DELETE.
    return sqlite3_changes(m_db);
}

void SqliteStatement::fail() const
{
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}
