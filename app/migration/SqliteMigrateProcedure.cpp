#include "migration/SqliteMigrateProcedure.h"

#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "migration/PageXml.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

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

qint64 scalar(TCorvanaDB &db, const QString &sql)
{
    QSqlQuery q = db.Execute(sql);
    return q.next() ? q.value(0).toLongLong() : -1;
}

QList<PageColumn> tableColumns(TCorvanaDB &db, const QString &table)
{
    QList<PageColumn> columns;
    QSqlQuery q = db.Execute(QStringLiteral("PRAGMA table_xinfo(") + SqlDialect::quoteIdentifier(table) +
                             QLatin1Char(')'));
    const int name = q.record().indexOf(QStringLiteral("name"));
    const int type = q.record().indexOf(QStringLiteral("type"));
    const int hidden = q.record().indexOf(QStringLiteral("hidden"));
    while (q.next()) {
        if (q.value(hidden).toInt() == 1)  // hidden columns of virtual tables are not in SELECT *
            continue;
        columns.append({q.value(name).toString(), q.value(type).toString()});
    }
    if (columns.isEmpty())
        throw EDatabaseError(QStringLiteral("Invalid object name '%1'.").arg(table));
    return columns;
}

QSqlQuery migrate(TCorvanaDB &db, const ProcedureArgs &args)
{
    const qint64 size = wholeNumber(args.value(0, QStringLiteral("PAGESIZE")), "PAGESIZE");
    const qint64 page = wholeNumber(args.value(1, QStringLiteral("PAGE")), "PAGE");
    const QString table = args.value(2, QStringLiteral("TABLENAME")).toString();
    const QString key = args.value(3, QStringLiteral("PRIMARYKEY")).toString();
    const QString condition = args.value(4, QStringLiteral("WHERECOND")).toString();
    if (size < 0 || page < 0 || size * page < 0)
        throw EDatabaseError(QStringLiteral("A TOP N or FETCH rows count value may not be negative."));

    const QList<PageColumn> columns = tableColumns(db, table);
    qsizetype keyColumn = -1;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(key, Qt::CaseInsensitive) == 0)
            keyColumn = i;
    if (keyColumn < 0)
        throw EDatabaseError(QStringLiteral("Invalid column name '%1'.").arg(key));
    if (size == 0)
        return db.selectValues({QStringLiteral("HEXBIN")}, {QVariant()});

    const QString cursorKey = db.database().connectionName() + QChar(0x1F) + table.toUpper() + QChar(0x1F) +
                              key.toUpper() + QChar(0x1F) + condition + QChar(0x1F) + QString::number(size);
    const qint64 dataVersion = scalar(db, QStringLiteral("PRAGMA data_version"));
    const qint64 totalChanges = scalar(db, QStringLiteral("SELECT total_changes()"));
    const auto known = cursors().constFind(cursorKey);
    const bool continues = known != cursors().constEnd() && known->page == page - 1 &&
                           known->dataVersion == dataVersion && known->totalChanges == totalChanges;

    const QString t = SqlDialect::quoteIdentifier(table);
    const QString k = SqlDialect::quoteIdentifier(key);
    QString sql = QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE (1=1 ") + condition +
                  QStringLiteral("\n)");
    QVariantList params;
    if (continues) {
        sql += QStringLiteral(" AND ") + k + QStringLiteral(" > ?");
        params << known->lastKey;
    }
    sql += QStringLiteral(" ORDER BY ") + k + QStringLiteral(" LIMIT ") + QString::number(size);
    if (!continues && page > 0)
        sql += QStringLiteral(" OFFSET ") + QString::number(size * page);

    PageXmlWriter writer(columns);
    QVariant lastKey;
    {
        QSqlQuery q = db.Execute(sql, params);
        QVariantList values;
        values.reserve(columns.size());
        while (q.next()) {
            values.clear();
            for (qsizetype i = 0; i < columns.size(); ++i)
                values << q.value(int(i));
            try {
                writer.addRow(values);
            } catch (const PageXmlError &e) {
                throw EDatabaseError(e.text());
            }
            lastKey = values[keyColumn];
        }
    }
    if (writer.rowCount() == 0) {
        cursors().remove(cursorKey);
        return db.selectValues({QStringLiteral("HEXBIN")}, {QVariant()});
    }
    cursors().insert(cursorKey, PageCursor{page, lastKey, dataVersion, totalChanges});
    return db.selectValues({QStringLiteral("HEXBIN")}, {toHexBin(writer.xml())});
}

} // namespace

void installSqliteMigrateProcedure()
{
    ProcedureRegistry::add(QString::fromLatin1(kMigrationProcedureName), migrate);
}
