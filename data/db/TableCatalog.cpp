/*
 * Turns table names as written into database and table parts, reads a table's columns through the
 * connection's dialect, and keeps each result in one static hash shared by the whole program. A
 * cached lookup first takes the program's schema count and the engine's stamp; only when the entry
 * is absent or either mark differs does it run the catalog query again.
 */
#include "db/TableCatalog.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// Splits at dots outside brackets and drops the brackets: "[A.B].C" gives "A.B" and "C", and
// "VESNOSETUP..LANGDICT" gives three parts with an empty middle one. Even empty text yields one
// part, which `TableName::parse` relies on when it calls last().
QStringList splitParts(const QString &text)
{
    QStringList parts;
    QString current;
    bool inBracket = false;
    for (const QChar c : text.trimmed()) {
        if (c == QLatin1Char('[')) {
            inBracket = true;
            continue;
        }
        if (c == QLatin1Char(']')) {
            inBracket = false;
            continue;
        }
        if (c == QLatin1Char('.') && !inBracket) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// A schema as read, with the marks it was read under.
struct CachedSchema {
    TableSchema schema;
    quint64 generation = 0;
    QString stamp;
};

QHash<QString, CachedSchema> &cache()
{
    static QHash<QString, CachedSchema> c;
    return c;
}

// Upper-cased parsed names make "user" and "[dbo].[USER]" share an entry. A database left out and
// the same one written out get separate entries.
QString cacheKey(TCorvanaDB &db, const QString &table)
{
    const TableName n = TableName::parse(table);
    return db.ConnectionString() + QLatin1Char('|') + n.database.toUpper() + QLatin1Char('.') + n.table.toUpper();
}

} // namespace

TableName TableName::parse(const QString &text)
{
    const QStringList parts = splitParts(text);
    TableName n;
    n.table = parts.last().trimmed();
    // Counted from the end, so a leading fourth part is ignored, as is the schema part. Of two
    // parts, "dbo.USER" leaves the database empty, while "VESNOSETUP.LANGDICT" names one.
    if (parts.size() >= 3)
        n.database = parts[parts.size() - 3].trimmed();
    else if (parts.size() == 2 && parts[0].trimmed().compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
        n.database = parts[0].trimmed();
    return n;
}

QString TableName::quoted() const
{
    if (database.isEmpty())
        return SqlDialect::quoteIdentifier(table);
    return SqlDialect::quoteIdentifier(database) + QStringLiteral(".[dbo].") + SqlDialect::quoteIdentifier(table);
}

int TableSchema::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TableSchema::primaryKey() const
{
    QList<const CatalogColumn *> key;
    for (const CatalogColumn &c : columns)
        if (c.pkOrdinal > 0)
            key << &c;
    std::sort(key.begin(), key.end(), [](auto a, auto b) { return a->pkOrdinal < b->pkOrdinal; });
    QStringList names;
    for (const CatalogColumn *c : key)
        names << c->name;
    return names;
}

QString TableSchema::identityColumn() const
{
    for (const CatalogColumn &c : columns)
        if (c.identity)
            return c.name;
    return {};
}

TableSchema TableCatalog::read(TCorvanaDB &db, const QString &table)
{
    TableSchema schema;
    schema.name = TableName::parse(table);
    const SqlDialect &dialect = db.dialect();
    // When the query returns no rows, the columns stay empty and `exists()` is false.
    QSqlQuery q = db.Execute(dialect.columnCatalogSql(schema.name.database, schema.name.table));
    while (q.next()) {
        CatalogColumn c;
        c.name = q.value(0).toString();
        c.typeText = q.value(1).toString();
        c.nullable = q.value(2).toInt() != 0;
        c.defaultText = q.value(3).isNull() ? QString() : dialect.catalogDefaultText(q.value(3).toString());
        c.identity = q.value(4).toInt() != 0;
        c.computed = q.value(5).toInt() != 0;
        c.pkOrdinal = q.value(6).toInt();
        c.type = parseSqlType(c.typeText, c.identity);
        schema.columns << c;
    }
    return schema;
}

TableSchema TableCatalog::cached(TCorvanaDB &db, const QString &table)
{
    // Read again after any schema change of the program's own, and after one the engine
    // reports (another program's included).
    const QString key = cacheKey(db, table);
    const TableName name = TableName::parse(table);
    // Both marks are taken before the read, so a schema change that lands during it leaves the
    // entry with old marks and the next call reads again.
    const quint64 generation = TCorvanaDB::schemaGeneration();
    const QString stamp = db.schemaStamp(name.database, name.table);
    auto it = cache().find(key);
    // If `read` throws, nothing is inserted and any old entry keeps its outdated marks.
    if (it == cache().end() || it->generation != generation || it->stamp != stamp)
        it = cache().insert(key, CachedSchema{read(db, table), generation, stamp});
    return it->schema;
}

void TableCatalog::forget(TCorvanaDB &db, const QString &table)
{
    cache().remove(cacheKey(db, table));
}
