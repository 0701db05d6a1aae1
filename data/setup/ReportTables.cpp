/*
 * Builds and runs the statements for the report tables RT_USERRIGHTS and RT_REPORTS. The two
 * Govdesi functions hold the definitions once, in SQL Server's form; createStatement has them
 * rewritten when the engine is SQLite. RaporTablolariniYarat creates both tables without looking
 * for existing ones, while RaporTablolariniHazirla adds what is missing and gives an older
 * RT_REPORTS its REPORTID column.
 */
#include "setup/ReportTables.h"

#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/SqlRewriter.h"
#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"

#include <QPair>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Starts with the parenthesis that closes a constraint's column list, so the text before it must
// leave that list open.
const QString kIndexOptions = QStringLiteral(
    ")WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, "
    "ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]");

// An empty database name gives the table alone, "[RT_REPORTS]"; with a name it is
// "[X].[dbo].[RT_REPORTS]".
QString tableName(const QString &database, const QString &table)
{
    const QString own = SqlDialect::quoteIdentifier(table);
    return database.isEmpty() ? own : SqlDialect::quoteIdentifier(database) + QStringLiteral(".[dbo].") + own;
}

// The body brings its own closing parenthesis and what follows it, so only the opening one is
// added here.
QString createStatement(TCorvanaDB &db, const QString &name, const QString &body)
{
    if (db.engine() == DbEngine::Sqlite)
        return QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") + rewriteCreateTableBodyForSqlite(body);
    return QStringLiteral("CREATE TABLE ") + name + QLatin1Char('(') + body;
}

bool exists(TCorvanaDB &db, const QString &table)
{
    return db.Execute(db.dialect().tableExistsSql(table)).next();
}

// A table's columns with their declared types (SQLite).
QList<QPair<QString, QString>> columnsOf(TCorvanaDB &db, const QString &table)
{
    QList<QPair<QString, QString>> columns;
    QSqlQuery q = db.Execute(QStringLiteral("SELECT name, type FROM pragma_table_info(%1)").arg(SqlDialect::quoteText(table)));
    while (q.next())
        columns.append({q.value(0).toString(), q.value(1).toString()});
    return columns;
}

// SQLite adds no identity column to a table: the table is made again whole and its rows
// copied over, numbered in their order. Columns of its own that the definition lacks are
// kept.
void rebuildWithReportIds(TCorvanaDB &setup)
{
    const QString old = QStringLiteral("RT_REPORTS");
    const QString fresh = QStringLiteral("RT_REPORTS_YENI");
    // Create, copy, drop and rename belong together: stopping between the drop and the rename
    // would leave no RT_REPORTS, so the commit comes after the last of them.
    TransactionScope transaction(setup);
    setup.Execute(createStatement(setup, SqlDialect::quoteIdentifier(fresh), RaporlarTablosuGovdesi()));
    QStringList wanted;
    // Read back from the new table rather than kept as a second list, so it follows the definition
    // by itself.
    for (const auto &c : columnsOf(setup, fresh))
        wanted << c.first;
    QStringList copied;
    for (const auto &[name, type] : columnsOf(setup, old)) {
        // SQLite column names ignore case, so "Title" and "TITLE" are one column and adding it
        // again would fail.
        if (!wanted.contains(name, Qt::CaseInsensitive))
            setup.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(SqlDialect::quoteIdentifier(fresh), SqlDialect::quoteIdentifier(name), type));
        // Only columns of the old table get here. REPORTID is not among them, as this runs only
        // when it is missing, and so the insert leaves it to be numbered.
        copied << SqlDialect::quoteIdentifier(name);
    }
    const QString list = copied.join(QStringLiteral(", "));
    // The same list names target and source columns, which keeps each value in its own column
    // whatever order the two tables have. Rows with rowids 2, 5 and 9 go in in that order.
    setup.Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM [%3] ORDER BY rowid").arg(fresh, list, old));
    // The old table has to go first, as its name must be free for the rename.
    setup.Execute(QStringLiteral("DROP TABLE [%1]").arg(old));
    setup.Execute(QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(fresh, old));
    transaction.commit();
}

} // namespace

// The text between the opening parenthesis of CREATE TABLE and the end of the statement, the
// closing parenthesis included. RaporlarTablosuGovdesi has the same shape.
QString RaporHaklariTablosuGovdesi()
{
    return QStringLiteral("\r\n"
                          "\t[RT_USERRIGHTSID] [int] IDENTITY(1,1) NOT NULL,\r\n"
                          "\t[USERCODE] [varchar](15) NOT NULL,\r\n"
                          "\t[RIGHTS] [smallint] NOT NULL,\r\n"
                          "\t[REPORTID] [int] NULL,\r\n"
                          " CONSTRAINT [PK_RT_USERRIGHTS] PRIMARY KEY CLUSTERED \r\n"
                          "(\r\n"
                          "\t[RT_USERRIGHTSID] ASC\r\n") +
           kIndexOptions + QStringLiteral("\r\n) ON [PRIMARY]\r\n");
}

QString RaporlarTablosuGovdesi()
{
    QString body = QStringLiteral("\r\n");
    const auto column = [&body](const QString &name, const QString &type, bool nullable = true) {
        // Gives lines such as "[SOL] [int] NULL,". The comma always follows, which is right only
        // because the constraints come after the last column.
        body += QStringLiteral("\t[%1] %2 %3,\r\n").arg(name, type, nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL"));
    };
    const QString integer = QStringLiteral("[int]");
    const QString ntext = QStringLiteral("[ntext]");
    for (const char *c : {"KULLANICI_ID", "SOL", "UST", "GENISLIK", "YUKSEKLIK"})
        column(QLatin1String(c), integer);
    column(QStringLiteral("BASLIK"), QStringLiteral("[nvarchar](50)"));
    column(QStringLiteral("MESAJ"), ntext);
    column(QStringLiteral("SILINDI"), QStringLiteral("[bit]"));
    for (const char *c : {"RENK", "GORUNURLUK", "YENI_MI"})
        column(QLatin1String(c), integer);
    column(QStringLiteral("TARIH"), QStringLiteral("[datetime]"));
    for (const char *c : {"FIRMAID", "STAKIPID"})
        column(QLatin1String(c), integer);
    // A running number beside the key, which is GUID; an identity column may not be NULL.
    column(QStringLiteral("REPORTID"), QStringLiteral("[int] IDENTITY(1,1)"), false);
    for (const char *c : {"REPORTTYPE", "MODULEID"})
        column(QLatin1String(c), integer);
    column(QStringLiteral("TITLE"), QStringLiteral("[nvarchar](100)"));
    for (const char *c : {"SQL", "GRIDDESIGN", "FRDESIGN", "PAGEDESIGN"})
        column(QLatin1String(c), ntext);
    column(QStringLiteral("STYLESNAME"), QStringLiteral("[nvarchar](50)"));
    for (const char *c : {"DEFAULTFORMAT", "PARENTID"})
        column(QLatin1String(c), integer);
    // Makes VIEW1 to VIEW5; the titles and pivot views below are numbered the same way.
    for (int i = 1; i <= 5; ++i)
        column(QStringLiteral("VIEW%1").arg(i), ntext);
    column(QStringLiteral("ORDERNO"), integer);
    for (int i = 1; i <= 5; ++i)
        column(QStringLiteral("VIEW%1_TITLE").arg(i), QStringLiteral("[nvarchar](50)"));
    column(QStringLiteral("PIVOTDESIGN"), ntext);
    for (int i = 1; i <= 5; ++i)
        column(QStringLiteral("PIVOT_VIEW%1").arg(i), ntext);
    column(QStringLiteral("GUID"), QStringLiteral("[nvarchar](50)"), false);
    for (const char *c : {"MASTERGUID", "KEYFIELDS"})
        column(QLatin1String(c), QStringLiteral("[nvarchar](50)"));
    column(QStringLiteral("RPRNAME"), QStringLiteral("[nvarchar](255)"));
    // Each constraint opens its column list and kIndexOptions closes it. The last piece closes the
    // table itself.
    body += QStringLiteral(" CONSTRAINT [PK_RT_REPORTS] PRIMARY KEY CLUSTERED \r\n(\r\n\t[GUID] ASC\r\n") + kIndexOptions +
            QStringLiteral(",\r\n CONSTRAINT [IX_RT_REPORTS] UNIQUE NONCLUSTERED \r\n(\r\n\t[GUID] ASC\r\n") + kIndexOptions +
            QStringLiteral("\r\n) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\r\n");
    return body;
}

// Both statements in one SQL Server text, which needs no semicolon between them.
QString RaporTablolariCumlesi(const QString &database)
{
    return QStringLiteral("CREATE TABLE ") + tableName(database, QStringLiteral("RT_USERRIGHTS")) + QLatin1Char('(') +
           RaporHaklariTablosuGovdesi() + QStringLiteral("CREATE TABLE ") + tableName(database, QStringLiteral("RT_REPORTS")) +
           QLatin1Char('(') + RaporlarTablosuGovdesi();
}

void RaporTablolariniYarat(TCorvanaDB &db, const QString &database)
{
    // One transaction for both tables, committed only after both have been created.
    TransactionScope transaction(db);
    if (db.engine() == DbEngine::SqlServer) {
        db.Execute(RaporTablolariCumlesi(database));
    } else {
        // SQLite does need the semicolon between the statements.
        db.Execute(createStatement(db, tableName(database, QStringLiteral("RT_USERRIGHTS")), RaporHaklariTablosuGovdesi()) +
                   QStringLiteral(";\r\n") +
                   createStatement(db, tableName(database, QStringLiteral("RT_REPORTS")), RaporlarTablosuGovdesi()));
    }
    transaction.commit();
}

// Can be run at every start: each step looks first and does nothing when its part is there.
void RaporTablolariniHazirla(TCorvanaDB &setup)
{
    if (!exists(setup, QStringLiteral("RT_USERRIGHTS")))
        setup.Execute(createStatement(setup, QStringLiteral("[RT_USERRIGHTS]"), RaporHaklariTablosuGovdesi()));
    if (!exists(setup, QStringLiteral("RT_REPORTS"))) {
        // A new table has REPORTID from its definition, so the check for older tables is skipped.
        setup.Execute(createStatement(setup, QStringLiteral("[RT_REPORTS]"), RaporlarTablosuGovdesi()));
        return;
    }
    if (setup.Execute(setup.dialect().columnExistsSql(QStringLiteral("RT_REPORTS"), QStringLiteral("REPORTID"))).next())
        return;
    // SQL Server numbers the existing rows itself when an identity column is added; SQLite cannot
    // add one, so the table is rebuilt.
    if (setup.engine() == DbEngine::SqlServer)
        setup.Execute(QStringLiteral("ALTER TABLE [RT_REPORTS] ADD [REPORTID] [int] IDENTITY(1,1) NOT NULL"));
    else
        rebuildWithReportIds(setup);
}
