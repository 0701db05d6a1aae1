/*
 * Changes a column's declared type in SQLite by editing the stored CREATE TABLE text and
 * rebuilding the table from it. parseAlterColumn takes the statement apart, replaceColumnType
 * edits the text, and sqliteAlterColumn reads the catalog, then creates, copies, drops and
 * renames. Everything needed from the old table is read before the savepoint opens, because
 * dropping the table also removes its indexes and triggers from the catalog. Failures travel as
 * EDatabaseError.
 */
#include "db/SqliteAlterColumn.h"

#include "db/DbError.h"
#include "db/SqlDialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace {

// Index of the parenthesis closing the one at `open` (quotes and brackets skipped), or -1.
qsizetype closingParen(const QString &s, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote needs no special case: in 'it''s' the first run ends at the second
            // quote and a new run starts at the third, so the scan still leaves the text at the
            // right place.
            const qsizetype end = s.indexOf(c, i + 1);
            if (end < 0)
                return -1;
            i = end;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return -1;
            i = end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Top-level comma-separated pieces of a column list.
QStringList splitTopLevel(const QString &body)
{
    QStringList parts;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = body.indexOf(close, i + 1);
            // A quote that never closes takes the rest of the body into the current piece.
            const qsizetype stop = end < 0 ? body.size() - 1 : end;
            current += body.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        // Only commas at depth zero separate columns: A DECIMAL(10,2), B INT gives two pieces, not
        // three.
        if (c == QLatin1Char(',') && depth == 0) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece has no comma after it, so it is added here; an empty body gives one empty
    // piece.
    parts << current;
    return parts;
}

QString unquoted(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
                             (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
                             (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        return name.mid(1, name.size() - 2);
    return name;
}

// Splits a column definition into its name and the rest.
bool splitDefinition(const QString &def, QString *name, QString *rest)
{
    const QString t = def.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype end = 0;
    const QChar first = t[0];
    if (first == QLatin1Char('[') || first == QLatin1Char('"') || first == QLatin1Char('`')) {
        const QChar close = first == QLatin1Char('[') ? QLatin1Char(']') : first;
        end = t.indexOf(close, 1);
        if (end < 0)
            return false;
        ++end;
    } else {
        // A bare name ends at a space or at an opening parenthesis, whichever comes first.
        while (end < t.size() && !t[end].isSpace() && t[end] != QLatin1Char('('))
            ++end;
    }
    *name = t.left(end);
    *rest = t.mid(end);
    return true;
}

const QRegularExpression &constraintStart()
{
    // The first of these words marks where the type ends and the constraints begin. The word
    // boundaries keep a longer word such as NOTES from matching NOT.
    static const QRegularExpression re(
        QStringLiteral("\\b(CONSTRAINT|PRIMARY|NOT|NULL|UNIQUE|CHECK|DEFAULT|COLLATE|REFERENCES|GENERATED|AS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString sqlError(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    // Prefers the engine's own message and falls back to Qt's combined text when the driver gives
    // none.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

void exec(QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw EDatabaseError(sqlError(q));
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw EDatabaseError(sqlError(q));
}

} // namespace

bool parseAlterColumn(const QString &sql, QString *table, QString *column, QString *type)
{
    // The type is matched lazily up to an optional semicolon, so ALTER TABLE [A] ALTER COLUMN [B]
    // NVARCHAR(50); gives A, B and NVARCHAR(50). Without a match the output arguments are left
    // untouched.
    static const QRegularExpression re(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[^\\s]+)\\s+ALTER\\s+COLUMN\\s+"
                       "(\\[[^\\]]+\\]|\"[^\"]+\"|[^\\s]+)\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    *table = unquoted(m.captured(1));
    *column = unquoted(m.captured(2));
    *type = m.captured(3).trimmed();
    return true;
}

QString replaceColumnType(const QString &createSql, const QString &column, const QString &newType)
{
    const qsizetype open = createSql.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : closingParen(createSql, open);
    if (close < 0)
        return {};
    QStringList defs = splitTopLevel(createSql.mid(open + 1, close - open - 1));
    bool found = false;
    for (QString &def : defs) {
        QString name, rest;
        if (!splitDefinition(def, &name, &rest) || unquoted(name).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const auto m = constraintStart().match(rest);
        const QString constraints = m.hasMatch() ? rest.mid(m.capturedStart()) : QString();
        const QString lead = def.left(def.indexOf(name));
        // Everything between the name and the first constraint word is replaced: Price REAL NOT
        // NULL with the new type NUMERIC becomes Price NUMERIC NOT NULL. The lead keeps the line
        // breaks and blanks that stood before the name.
        def = lead + name + QLatin1Char(' ') + newType + (constraints.isEmpty() ? QString() : QLatin1Char(' ') + constraints);
        found = true;
        break;
    }
    if (!found)
        return {};
    // The tail starts at the closing parenthesis itself, so table options after it, such as
    // WITHOUT ROWID, survive.
    return createSql.left(open + 1) + defs.join(QLatin1Char(',')) + createSql.mid(close);
}

void sqliteAlterColumn(QSqlDatabase db, const QString &table, const QString &column, const QString &type)
{
    QString schema = QStringLiteral("main");
    QString name = table;
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        // The first part names the attached database and the last the table: Aux.dbo.Item gives
        // schema Aux and name Item. A name without a dot stays in main.
        schema = unquoted(table.left(dot).section(QLatin1Char('.'), 0, 0));
        name = unquoted(table.mid(dot + 1));
    }
    const QString master = SqlDialect::quoteIdentifier(schema) + QStringLiteral(".sqlite_master");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, sql FROM %1 WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(master));
    q.addBindValue(name);
    if (!q.exec())
        throw EDatabaseError(sqlError(q));
    if (!q.next())
        throw EDatabaseError(QStringLiteral("Cannot find the object \"%1\" because it does not exist or you do not "
                                            "have permissions.").arg(name));
    // The lookup ignores case, so the catalog's own spelling replaces the caller's and the rebuilt
    // table keeps its name exactly.
    name = q.value(0).toString();
    const QString createSql = q.value(1).toString();
    // Ends the read, since SQLite refuses to drop a table while a statement on the connection is
    // still reading.
    q.finish();
    const QString changed = replaceColumnType(createSql, column, type);
    if (changed.isEmpty())
        throw EDatabaseError(QStringLiteral("Invalid column name '%1'.").arg(column));

    QStringList dependents;
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY have no SQL text; they come back
    // with the new table, so only those with text are collected.
    q.prepare(QStringLiteral("SELECT sql FROM %1 WHERE tbl_name = ? COLLATE NOCASE AND type IN ('index', 'trigger') "
                             "AND sql IS NOT NULL").arg(master));
    q.addBindValue(name);
    if (!q.exec())
        throw EDatabaseError(sqlError(q));
    while (q.next())
        dependents << q.value(0).toString();
    QStringList columns;
    // hidden = 0 leaves out generated columns, which cannot be inserted into; the new table
    // computes them again.
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?, ?) WHERE hidden = 0 ORDER BY cid"));
    q.addBindValue(name);
    q.addBindValue(schema);
    if (!q.exec())
        throw EDatabaseError(sqlError(q));
    while (q.next())
        columns << SqlDialect::quoteIdentifier(q.value(0).toString());
    q.finish();

    const QString qualified = SqlDialect::quoteIdentifier(schema) + QLatin1Char('.');
    const QString temp = QStringLiteral("alter_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // The type change happens after the first parenthesis, so the old table name lies wholly
    // before it and can be swapped for the temporary one.
    const qsizetype open = changed.indexOf(QLatin1Char('('));
    const QString createTemp = QStringLiteral("CREATE TABLE ") + qualified + SqlDialect::quoteIdentifier(temp) +
                               QLatin1Char(' ') + changed.mid(open);
    const QString list = columns.join(QLatin1Char(','));

    // With the legacy behaviour on, RENAME does not fail over views or triggers that still refer
    // to the table just dropped.
    exec(db, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    exec(db, QStringLiteral("SAVEPOINT alter_column"));
    try {
        exec(db, createTemp);
        exec(db, QStringLiteral("INSERT INTO %1%2 (%3) SELECT %3 FROM %1%4")
                     .arg(qualified, SqlDialect::quoteIdentifier(temp), list, SqlDialect::quoteIdentifier(name)));
        // The old table must go before the rename, because its name has to be free; this also
        // frees the index names for the statements below.
        exec(db, QStringLiteral("DROP TABLE %1%2").arg(qualified, SqlDialect::quoteIdentifier(name)));
        exec(db, QStringLiteral("ALTER TABLE %1%2 RENAME TO %3")
                     .arg(qualified, SqlDialect::quoteIdentifier(temp), SqlDialect::quoteIdentifier(name)));
        // These texts name the table by its final name, so they can run only after the rename.
        for (const QString &sql : dependents)
            exec(db, sql);
        exec(db, QStringLiteral("RELEASE alter_column"));
    } catch (...) {
        QSqlQuery undo(db);
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow. The
        // results of these calls are not checked, which lets the first error be the one rethrown.
        undo.exec(QStringLiteral("ROLLBACK TO alter_column"));
        undo.exec(QStringLiteral("RELEASE alter_column"));
        undo.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    exec(db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
}
