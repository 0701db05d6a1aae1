#include "migration/SqliteMigrateProcedure.h"

#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/SqlDialect.h"
#include "db/SqliteStatement.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "migration/PageXml.h"

#include <QHash>
#include <QVarLengthArray>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstring>

namespace {

// Where the last page read on a connection ended, and the database's state then.
struct PageCursor {
    qint64 page = -1;
    QVariant lastKey;
    qint64 dataVersion = -1;
    qint64 totalChanges = -1;
};

QHash<QString, PageCursor> &cursors()
{
    static QHash<QString, PageCursor> c;
    return c;
}

qint64 wholeNumber(const QVariant &v, const char *parameter)
{
    if (v.isNull())
        throw EDatabaseError(QStringLiteral("Procedure or function 'SP_LUMORIX_MIGRATE' expects parameter '@%1', "
                                            "which was not supplied.")
                                 .arg(QLatin1String(parameter)));
    bool ok = false;
    qint64 n = 0;
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        ok = d == qint64(d);
        n = qint64(d);
    } else {
        n = v.toString().trimmed().toLongLong(&ok);
    }
    if (!ok)
        throw EDatabaseError(QStringLiteral("Error converting data type varchar to int."));
    return n;
}

sqlite3 *handleOf(TCorvanaDB &db)
{
    const QVariant v = db.database().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    throw EDatabaseError(QStringLiteral("SP_LUMORIX_MIGRATE needs a SQLite connection."));
}

// SQLite's texts for a missing table or column, in SQL Server's words.
QString serverText(const QString &sqliteText)
{
    if (sqliteText.startsWith(QLatin1String("no such table: ")))
        return QStringLiteral("Invalid object name '%1'.").arg(sqliteText.mid(15));
    if (sqliteText.startsWith(QLatin1String("no such column: ")))
        return QStringLiteral("Invalid column name '%1'.").arg(sqliteText.mid(16));
    return sqliteText;
}

// A column of the current row where SQLite keeps it, valid until the next step.
PageCell cellOf(const SqliteStatement &rows, int i)
{
    sqlite3_stmt *stmt = rows.handle();
    PageCell c;
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        c.type = PageCell::Type::Integer;
        c.integer = sqlite3_column_int64(stmt, i);
        break;
    case SQLITE_FLOAT:
        c.type = PageCell::Type::Float;
        c.real = sqlite3_column_double(stmt, i);
        break;
    case SQLITE_BLOB:
        c.type = PageCell::Type::Blob;
        c.bytes = QByteArrayView(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
        break;
    case SQLITE_TEXT:
        c.type = PageCell::Type::Text;
        c.bytes = QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
        break;
    default:
        break;
    }
    return c;
}

// The page's statement in SQLite's words. From the second page on it is the same text each
// time: its translation is kept.
QString translated(TCorvanaDB &db, const QString &sql)
{
    thread_local QString lastSql;
    thread_local QString lastTranslation;
    if (sql != lastSql) {
        lastTranslation = db.dialect().translate(sql);
        lastSql = sql;
    }
    return lastTranslation;
}

// A read transaction around one page, so that the state it reads and the rows it reads
// belong to the same snapshot of the database.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3 *db) : m_db(db), m_own(sqlite3_get_autocommit(db) != 0)
    {
        if (m_own)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction()
    {
        if (m_own)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db;
    bool m_own;
};

} // namespace

bool appendSqliteMigratePage(TCorvanaDB &db, const ProcedureArgs &args, QByteArray &out)
{
    const qint64 size = wholeNumber(args.value(0, QStringLiteral("PAGESIZE")), "PAGESIZE");
    const qint64 page = wholeNumber(args.value(1, QStringLiteral("PAGE")), "PAGE");
    const QString table = args.value(2, QStringLiteral("TABLENAME")).toString();
    const QString key = args.value(3, QStringLiteral("PRIMARYKEY")).toString();
    const QString condition = args.value(4, QStringLiteral("WHERECOND")).toString();
    if (size < 0 || page < 0 || size * page < 0)
        throw EDatabaseError(QStringLiteral("A TOP N or FETCH rows count value may not be negative."));
    sqlite3 *handle = handleOf(db);
    bool any = false;
    // SQLite's words for a missing table or column become SQL Server's.
    try {
        const ReadTransaction snapshot(handle);
        // The database's state: other connections' commits and this connection's changes.
        SqliteStatement version(handle, QStringLiteral("PRAGMA data_version"));
        version.next();
        const qint64 dataVersion = version.value(0).toLongLong();
        const qint64 totalChanges = sqlite3_total_changes64(handle);
        const QString cursorKey = db.database().connectionName() + QChar(0x1F) + table.toUpper() + QChar(0x1F) +
                                  key.toUpper() + QChar(0x1F) + condition + QChar(0x1F) + QString::number(size);
        const auto known = cursors().constFind(cursorKey);
        const bool continues = size > 0 && known != cursors().constEnd() && known->page == page - 1 &&
                               known->dataVersion == dataVersion && known->totalChanges == totalChanges;

        const QString t = SqlDialect::quoteIdentifier(table);
        const QString k = SqlDialect::quoteIdentifier(key);
        QString sql =
            QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE (1=1 ") + condition + QStringLiteral("\n)");
        if (continues)
            sql += QStringLiteral(" AND ") + k + QStringLiteral(" > ?");
        sql += QStringLiteral(" ORDER BY ") + k + QStringLiteral(" LIMIT ") + QString::number(size);
        if (!continues && page > 0)
            sql += QStringLiteral(" OFFSET ") + QString::number(size * page);

        SqliteStatement rows(handle, translated(db, sql));
        // A NULL key went in as an empty text, as it always has.
        if (continues)
            rows.bind(1, known->lastKey.isNull() ? QVariant(QString()) : known->lastKey);
        QList<PageColumn> columns;
        int keyColumn = -1;
        for (int i = 0; i < rows.columns(); ++i) {
            columns.append({rows.name(i), rows.declaredType(i)});
            if (columns.last().name.compare(key, Qt::CaseInsensitive) == 0)
                keyColumn = i;
        }
        if (keyColumn < 0)
            throw EDatabaseError(QStringLiteral("Invalid column name '%1'.").arg(key));

        // The rows' digits go straight onto `out`; a page that cannot be written leaves it
        // as it was.
        const qsizetype before = out.size();
        PageHexWriter writer(columns, out);
        QVarLengthArray<PageCell, 32> cells(columns.size());
        // The last row's key, kept past the step that ends the rows.
        PageCell lastKey;
        QByteArray lastKeyBytes;
        try {
            while (rows.next()) {
                for (int i = 0; i < columns.size(); ++i)
                    cells[i] = cellOf(rows, i);
                writer.addRow(cells.constData());
                lastKey = cells[keyColumn];
                lastKeyBytes.resize(lastKey.bytes.size());
                memcpy(lastKeyBytes.data(), lastKey.bytes.data(), size_t(lastKey.bytes.size()));
            }
        } catch (const PageXmlError &e) {
            out.truncate(before);
            throw EDatabaseError(e.text());
        } catch (...) {
            out.truncate(before);
            throw;
        }
        any = writer.rowCount() > 0;
        lastKey.bytes = lastKeyBytes;
        if (!any)
            cursors().remove(cursorKey);
        else
            cursors().insert(cursorKey, PageCursor{page, lastKey.toVariant(), dataVersion, totalChanges});
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(serverText(e.message()));
    }
    return any;
}

namespace {

QSqlQuery migrate(TCorvanaDB &db, const ProcedureArgs &args)
{
    QByteArray hexBin;
    if (!appendSqliteMigratePage(db, args, hexBin))
        return db.selectValues({QStringLiteral("HEXBIN")}, {QVariant()});
    // The digits go back as bytes: a text of megabytes would be converted to and from the
    // database's encoding on its way through.
    return db.selectValues({QStringLiteral("HEXBIN")}, {hexBin});
}

} // namespace

void installSqliteMigrateProcedure()
{
    ProcedureRegistry::add(QString::fromLatin1(kMigrationProcedureName), migrate);
}
