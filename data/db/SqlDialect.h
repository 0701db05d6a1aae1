#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class DbEngine { SqlServer, Sqlite };

// Everything that differs between the two engines lives behind this interface.
// The program writes its SQL in T-SQL (the text SQL Server runs unchanged); the
// SQLite dialect translates what is purely syntactic and answers the questions
// that have meaning (catalog, identity, concatenation, literals) with its own text.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    virtual DbEngine engine() const = 0;

    // Program SQL as the engine runs it: unchanged on SQL Server; on SQLite with lock
    // hints, N'' prefixes, "dbo." and "..", ISNULL, TOP and CONVERT rewritten.
    virtual QString translate(const QString &tsql) const = 0;

    // Statements run on every new connection right after it opens.
    virtual QStringList sessionSetup() const = 0;

    // A query that returns a row when the table (or view) exists in the connection's
    // database. Names are passed as values, never spliced in unquoted.
    virtual QString tableExistsSql(const QString &table) const = 0;
    virtual QString viewExistsSql(const QString &view) const = 0;

    // Text concatenation ('+' on SQL Server, '||' on SQLite, where '+' adds numbers).
    virtual QString concat(const QStringList &parts) const = 0;

    // Literals of a whole day and of a date-time (to the second) that compare correctly
    // with the engine's stored date-time values: on SQL Server '2024-03-05' and
    // '03.05.2024 14:07:09' (month first); on SQLite the ISO text its date columns hold,
    // '2024-03-05 00:00:00.000' and '2024-03-05 14:07:09.000'.
    virtual QString dateLiteral(const QDate &d) const = 0;
    virtual QString dateTimeLiteral(const QDateTime &dt) const = 0;
    // The hours and minutes of a date-time expression as the text "HH:MM":
    // SUBSTRING(CONVERT(NVARCHAR(10),e,8),1,5) on SQL Server, strftime('%H:%M', e) on SQLite.
    virtual QString hoursAndMinutes(const QString &expression) const = 0;

    // A query that returns a row when the table has the column.
    virtual QString columnExistsSql(const QString &table, const QString &column) const = 0;

    // Inserts one row into a table that has none.
    virtual QString insertWhenEmptySql(const QString &table, const QString &columns, const QString &values) const = 0;

    // The head of an INSERT into a table whose unique index ignores duplicate keys
    // (IGNORE_DUP_KEY): "INSERT" on SQL Server, where the index drops a duplicate row, and
    // "INSERT OR IGNORE" on SQLite, which has no such index option.
    virtual QString insertIgnoringDuplicates() const = 0;
    // A query of the first `count` rows of `columns` and `rest` ("FROM ... WHERE ... ORDER
    // BY ..."), in the engine's own words: TOP on SQL Server, LIMIT on SQLite.
    virtual QString firstRowsSql(int count, const QString &columns, const QString &rest) const = 0;
    // A temporary table of the session: its name where statements use it, and the statement
    // that creates it as a copy of every row of `table`.
    virtual QString tempTableName(const QString &name) const = 0;
    virtual QString copyIntoTempTableSql(const QString &table, const QString &name) const = 0;
    // The columns of a table, one row per column in table order, with the result columns
    // COLUMN_NAME, TYPE_TEXT ("nvarchar(50)", "decimal(18,2)", "int"), IS_NULLABLE (1/0),
    // COLUMN_DEFAULT, IS_IDENTITY (1/0), IS_COMPUTED (1/0) and PK_ORDINAL (the column's
    // place in the primary key, 0 outside it). `database` is empty for the connection's
    // own database. Names are passed as quoted values.
    virtual QString columnCatalogSql(const QString &database, const QString &table) const = 0;
    // A one-value query whose value changes whenever the table's columns may have changed,
    // by this program or another: SQLite's schema_version of the database, SQL Server's
    // last modification of the table. `database` is empty for the connection's own.
    virtual QString schemaStampSql(const QString &database, const QString &table) const = 0;
    // A column default as a catalog query returns it, in SQL Server's catalog form:
    // "((1))" for numbers, "(N'A')" for texts, "(getdate())" for expressions.
    virtual QString catalogDefaultText(const QString &raw) const = 0;
    // The defaults of a table's columns, with the result columns COLUMN_NAME,
    // COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, NUMERIC_PRECISION_RADIX,
    // NUMERIC_SCALE and ISCOMPUTED (what a dataset reads to fill its field defaults).
    virtual QString columnDefaultsSql(const QString &table) const = 0;
    // The type name of one column ("nvarchar"), as the result column DATA_TYPE.
    virtual QString columnTypeNameSql(const QString &table, const QString &column) const = 0;
    // The column type to add to an existing table, from its SQL Server form.
    virtual QString addColumnType(const QString &sqlServerType) const = 0;
    // An INSERT turned into one statement whose single row holds the identity value that
    // the insert generated.
    virtual QString insertReturningIdentitySql(const QString &insertSql, const QString &identityColumn) const = 0;
    // A parameter value in the form the engine stores and compares (dates on SQLite are
    // ISO texts with a blank between date and time).
    virtual QVariant parameterValue(const QVariant &value) const = 0;

    // Reading an ordered result a part at a time. `columns`, `from`, `where` (empty: no
    // condition) and `order` (empty: none) are the clauses' texts without their keywords.
    // At most `rows` rows: "SELECT TOP (n) ..." on SQL Server, "... LIMIT n" on SQLite;
    // `distinct` makes it a SELECT DISTINCT.
    virtual QString selectFirstRows(const QString &columns, const QString &from, const QString &where,
                                    const QString &order, int rows, bool distinct = false) const = 0;
    // At most `rows` rows of the ordered result from row `offset` (0 the first) on:
    // "OFFSET x ROWS FETCH NEXT n ROWS ONLY" on SQL Server, "LIMIT n OFFSET x" on SQLite.
    virtual QString selectRowsFrom(const QString &columns, const QString &from, const QString &where,
                                   const QString &order, qint64 offset, int rows) const = 0;
    // Whether several columns compare at once as row values, "(a, b) > (?, ?)".
    virtual bool hasRowValueComparison() const = 0;

    // Bracket quoting, the same on both engines: "]" is doubled.
    static QString quoteIdentifier(const QString &name);
    // A name as a statement can hold it: a plain one (a letter or "_", then letters, digits
    // and "_"; not a reserved word of either engine) as it is, any other bracket-quoted
    // (SqlNames.cpp).
    static QString quoteIdentifierWhenNeeded(const QString &name);
    // Apostrophe quoting of a text value (the one quoting routine of the program).
    static QString quoteText(const QString &text);
    // The same, appended to `out` (a list of many literals is written in one piece).
    static void appendQuotedText(QString &out, QStringView text);

    static const SqlDialect &forEngine(DbEngine engine);

protected:
    // `head` ("SELECT ", "SELECT TOP (5) "), then the columns and the clauses that are given.
    static QString selectStatement(const QString &head, const QString &columns, const QString &from,
                                   const QString &where, const QString &order);
};
