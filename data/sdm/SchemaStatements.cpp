/*
 * Builds SQL Server statement texts and column type names without touching a database. Callers
 * pass plain names: identifiers are bracketed here and names compared as text are quoted here, so
 * quoting them beforehand would double it. Bodies, column lists and type texts are inserted
 * unchanged and must be valid SQL. Some statements test for existence themselves and can be
 * repeated, while others rely on the caller for that.
 */
#include "sdm/SchemaStatements.h"

#include "db/SqlDialect.h"
#include "sdm/QueryHelpers.h"

namespace {

QString ident(const QString &name)
{
    return SqlDialect::quoteIdentifier(name);
}

// A name inside a string literal of the statement: apostrophes doubled.
QString inLiteral(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1String("''"));
}

} // namespace

namespace sqlserver {

QString userTableTest(const QString &table)
{
    // The name is quoted twice, brackets first and apostrophes second, because object_id parses an
    // identifier out of a string. A table A]'B becomes [A]]'B] and then [A]]''B] inside the
    // literal.
    return QStringLiteral("select * from sysobjects where id = object_id(N'") + inLiteral(QStringLiteral("[dbo].") + ident(table)) +
           QStringLiteral("') and OBJECTPROPERTY(id, N'IsUserTable') = 1");
}

QString viewTest(const QString &view)
{
    return QStringLiteral("SELECT * FROM sysobjects WHERE XTYPE='V' AND [name]=") + TirnakEkle(view);
}

// The text opens a parenthesis that the columns must close: "Id int)" for table T ends as "CREATE
// TABLE [dbo].[T] ( Id int)".
QString createTable(const QString &table, const QString &columns)
{
    return QStringLiteral("if not exists (select * from sysobjects where id = object_id(N'") +
           inLiteral(QStringLiteral("[dbo].") + ident(table)) + QStringLiteral("') ") +
           QStringLiteral("and OBJECTPROPERTY(id, N'IsUserTable') = 1)") + QStringLiteral(" CREATE TABLE [dbo].") +
           ident(table) + QStringLiteral(" ( ") + columns;
}

// Adds the clustered primary key and the unique constraint in one ALTER, so they arrive together
// or not at all. The guard looks just for an index named PK_<table>; a table whose primary key has
// another name passes it, and the ALTER then fails because a table can have one primary key. SQL
// Server also requires the key column to be NOT NULL.
QString addPrimaryKey(const QString &table, const QString &keyField)
{
    return QStringLiteral("IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'") + inLiteral(table) +
           QStringLiteral("') AND name = N'") + inLiteral(QStringLiteral("PK_") + table) + QStringLiteral("')  ") +
           QStringLiteral(" ALTER TABLE [dbo].") + ident(table) + QStringLiteral(" WITH NOCHECK ADD CONSTRAINT ") +
           ident(QStringLiteral("PK_") + table) + QStringLiteral(" PRIMARY KEY  CLUSTERED ") + QStringLiteral("\t( ") +
           ident(keyField) + QStringLiteral(" )  ON [PRIMARY] ,\tCONSTRAINT ") + ident(QStringLiteral("IX_") + table) +
           QStringLiteral(" UNIQUE  NONCLUSTERED \t(\t\t") + ident(keyField) + QStringLiteral(" \t)  ON [PRIMARY] ");
}

// The guard compares bare names as text, so neither name may come with brackets. With the column
// present the statement does nothing and succeeds, which lets AlanYoksaEkle record it.
QString addColumn(const QString &table, const QString &column, const QString &typeText)
{
    return QStringLiteral("IF NOT EXISTS (SELECT * FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = "
                          "SYSCOLUMNS.id  WHERE SYSCOLUMNS.NAME = ") +
           TirnakEkle(column) + QStringLiteral(" AND sysobjects.name = ") + TirnakEkle(table) + QStringLiteral(") ") +
           QStringLiteral(" ALTER TABLE ") + ident(table) + QStringLiteral(" ADD ") + ident(column) +
           QLatin1Char(' ') + typeText;
}

// Carries no existence test, so it fails when the procedure is absent; SQLNesnesiYarat runs it
// through the silent runner.
QString dropProcedure(const QString &name)
{
    return QStringLiteral(" DROP PROCEDURE [dbo].") + ident(name);
}

// The body starts right after the name, so it must bring its parameters, if any, and its own AS.
// SQL Server wants CREATE PROCEDURE first in its batch, so a drop cannot be put in front of it in
// the same text.
QString createProcedure(const QString &name, const QString &body)
{
    return QStringLiteral(" CREATE  PROCEDURE [dbo].") + ident(name) + QStringLiteral("  ") + QStringLiteral("\r\n") +
           body;
}

QString dropView(const QString &name)
{
    return QStringLiteral("IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N") + TirnakEkle(name) +
           QStringLiteral(")) ") + QStringLiteral("\r") + QStringLiteral(" DROP VIEW ") + ident(name);
}

QString createView(const QString &name, const QString &body)
{
    // The AS is supplied here, unlike for procedures and functions, so the body begins with its
    // SELECT.
    return QStringLiteral(" CREATE VIEW ") + ident(name) + QStringLiteral(" AS ") + QStringLiteral("\r\n") + body;
}

// Drops just when exactly one object bears the name. With none, or with the same name in two
// schemas, the statement does nothing.
QString dropFunction(const QString &name)
{
    return QStringLiteral(" IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name=") + TirnakEkle(name) +
           QStringLiteral(")=1 \r") + QStringLiteral(" DROP FUNCTION ") + ident(name);
}

QString createFunction(const QString &name, const QString &body)
{
    return QStringLiteral(" CREATE FUNCTION ") + ident(name) + QStringLiteral(" ") + QStringLiteral("\r\n") + body;
}

// The action is placed directly before TRIGGER, so it has to be a complete keyword. A database
// without the trigger makes the whole statement a no-op.
QString dropProtection(const char *action)
{
    return QStringLiteral("IF EXISTS(\r  SELECT *\r    FROM sys.triggers\r   WHERE name = N'DBTRG_VIEW_FUNC_SP_DONT_DROP'\r"
                          "     AND parent_class_desc = N'DATABASE'\r)\r") +
           QLatin1String(action) + QStringLiteral(" TRIGGER [DBTRG_VIEW_FUNC_SP_DONT_DROP] ON DATABASE");
}

} // namespace sqlserver

std::optional<QString> missingColumnType(TFieldType type, int size, bool sqlServerMode)
{
    // Chooses between the server's and the file database's type name for the kinds whose type
    // needs no size.
    const auto pick = [&](const char *sqlServer, const char *file) {
        return std::optional<QString>(QString::fromLatin1(sqlServerMode ? sqlServer : file));
    };
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftGuid:
        // The field's size goes in as the length, so a string of size 20 gives "NVarChar (20)" or
        // "Text (20)".
        return (sqlServerMode ? QStringLiteral("NVarChar (") : QStringLiteral("Text (")) + QString::number(size) +
               QLatin1Char(')');
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        return pick("NText", "Text");
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftWideMemo:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
        return pick("IMAGE", "Text");
    case TFieldType::ftSmallint:
        return pick("SMALLINT", "SMALLINT");
    case TFieldType::ftAutoInc:
        // An identity column may be added as NOT NULL to a table that has rows, because SQL Server
        // numbers the existing ones itself.
        return pick(" INT IDENTITY(1,1) NOT NULL ", "COUNTER");
    case TFieldType::ftInteger:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
    case TFieldType::ftWord:
        return pick("INTEGER", "INTEGER");
    case TFieldType::ftLargeint:
        return pick("BIGINT", "BIGINT");
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        return pick("FLOAT", "FLOAT");
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return pick("DATETIME", "DATETIME");
    case TFieldType::ftBoolean:
        return pick("BIT", "BIT");
    case TFieldType::ftBCD:
        // Precision and scale are fixed here; the field's own size is not consulted.
        return pick("DECIMAL(18,2)", "DECIMAL(18,2)");
    default:
        // No type tells EksikAlanlariEkle to report the field and go on with the next.
        return std::nullopt;
    }
}
