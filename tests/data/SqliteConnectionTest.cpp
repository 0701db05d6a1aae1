/*
 * Runs the connection class against a real SQLite file and checks that it answers as SQL Server
 * would: T-SQL functions, Turkish comparison, scripts, registered procedures, long and unusual
 * texts, time-outs and prepared statements. The fixture opens a new file for each test and lets
 * the connection create it; scalar() returns the first value of a query, or an invalid QVariant
 * when there is no row. Statements go through Execute, where T-SQL is accepted, or through prepare
 * for repeated runs. The last test uses no fixture, because it needs a connection that may not
 * create its file.
 */
#include "SqliteConnectionFixture.h"
#include "TestDay.h"

#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/TCorvanaDB.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST_F(SqliteConnection, TsqlFunctionsAnswerLikeSqlServer)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEN('abc  ')")).toInt(), 3) << "LEN ignores trailing blanks";
    // Positions count from 1, which leaves 0 free for a text that is not found.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHARINDEX('b', 'ABC')")).toInt(), 2) << "case-insensitive search";
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHARINDEX('x', 'ABC')")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ISNULL(NULL, 5)")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEFT('Corvana', 3) + '' ")).toString(), QStringLiteral("0"))
        << "'+' on texts is numeric on SQLite; the program concatenates through the dialect";
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEFT('Corvana', 3) || RIGHT('Corvana', 2)")).toString(), QStringLiteral("Corna"));
    // Turkish capitals: i becomes İ and ı becomes I, which the built-in UPPER of SQLite does not
    // do, as it only knows ASCII.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPPER('istanbul ılık')")).toString(), QStringLiteral("İSTANBUL ILIK"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEWID()")).toString().size(), 36);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(INT, '42')")).toInt(), 42);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(VARCHAR(10), '2024-03-05 14:07:09', 104)")).toString(),
              QStringLiteral("05.03.2024"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATEADD(day, 1, '2024-02-28')")).toString(),
              QStringLiteral("2024-02-29 00:00:00.000"));
    // DATEDIFF counts the month borders crossed, not full months: one day apart, but over a year's
    // end, gives 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATEDIFF(month, '2023-12-31', '2024-01-01')")).toInt(), 1);
    const TestDay day;
    const int year = scalar(QStringLiteral("SELECT YEAR(GETDATE())")).toInt();
    EXPECT_EQ(year, day.expected(year, [](QDate today) { return today.year(); }));
    // A text that is no number must be an error, whereas SQLite's own CAST would quietly give 0.
    EXPECT_THROW(scalar(QStringLiteral("SELECT CONVERT(INT, 'abc')")), EDatabaseError);
}

TEST_F(SqliteConnection, TurkishCaseInsensitiveCollationAndLike)
{
    // The collation is set on the column, so the plain '=' comparisons below use it without naming
    // it.
    db.Execute(QStringLiteral("CREATE TABLE U (KODU VARCHAR(20) COLLATE TURKISH_CI_AS)"));
    for (const char *v : {"ADMIN", "İSMAİL", "ŞÜKRÜ", "IŞIK"})
        db.Execute(QStringLiteral("INSERT INTO U VALUES (?)"), {QString::fromUtf8(v)});
    const auto count = [&](const QString &where) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM U WHERE ") + where).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("KODU = 'admin'")), 1);
    EXPECT_EQ(count(QStringLiteral("KODU = 'ismail'")), 1) << "i pairs with İ";
    EXPECT_EQ(count(QStringLiteral("KODU = 'ışık'")), 1) << "ı pairs with I";
    EXPECT_EQ(count(QStringLiteral("KODU = 'şükrü'")), 1);
    EXPECT_EQ(count(QStringLiteral("KODU = 'sukru'")), 0) << "accents count";
    EXPECT_EQ(count(QStringLiteral("KODU = 'admin  '")), 1) << "trailing blanks do not count";
    EXPECT_EQ(count(QStringLiteral("KODU LIKE 'ş%'")), 1);
    // Sets in brackets belong to T-SQL's LIKE; SQLite's own LIKE would take the brackets as
    // ordinary characters.
    EXPECT_EQ(count(QStringLiteral("KODU LIKE '[AI]%'")), 3) << "ADMIN, İSMAİL and IŞIK";
    // The underscore stands for exactly one character, so only ADMIN, with D as its second letter,
    // matches.
    EXPECT_EQ(count(QStringLiteral("KODU LIKE '_d%'")), 1);
    // A plain beginning is matched on the stored bytes while both sides are ASCII, and by
    // the folding otherwise: the answers are the same.
    EXPECT_EQ(count(QStringLiteral("KODU LIKE 'adm%'")), 1);
    EXPECT_EQ(count(QStringLiteral("KODU LIKE 'is%'")), 1) << "İSMAİL, not IŞIK";
    // LIKE takes the dotted and the dotless i as one letter, so ı also finds İSMAİL. The pattern
    // 'is%' above still leaves out IŞIK, because s and ş stay different.
    EXPECT_EQ(count(QStringLiteral("KODU LIKE 'ı%'")), 2) << "İSMAİL and IŞIK";
    EXPECT_EQ(count(QStringLiteral("KODU LIKE 'admin%'")), 1);
    EXPECT_EQ(count(QStringLiteral("KODU LIKE 'admins%'")), 0);
    // Here the pattern is a parameter and does not appear in the SQL text, so the matching cannot
    // depend on reading it there.
    QSqlQuery bound = db.Execute(QStringLiteral("SELECT COUNT(*) FROM U WHERE KODU LIKE ?"), {QStringLiteral("şü%")});
    ASSERT_TRUE(bound.next());
    EXPECT_EQ(bound.value(0).toInt(), 1);
}

TEST_F(SqliteConnection, ScriptsRunEveryStatementAndParametersNeedOne)
{
    db.Execute(QStringLiteral("CREATE TABLE A (X INT); INSERT INTO A VALUES (1); INSERT INTO A VALUES (2)"));
    // The sum 1 + 2 shows that both inserts after the CREATE ran, not just the first statement.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(X) FROM A")).toInt(), 3);
    // With two statements it would be open which of them each value belongs to, so the call is
    // refused.
    EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO A VALUES (?); INSERT INTO A VALUES (?)"), {1, 2}), EDatabaseError);
    // Two changed rows also show that the refused script stored nothing; otherwise there would be
    // more than two rows.
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("UPDATE A SET X = X + 1")), 2);
}

TEST_F(SqliteConnection, ExecRunsARegisteredProcedure)
{
    // Each argument is fetched by position and name together, so the procedure works however the
    // caller passes them.
    ProcedureRegistry::add(QStringLiteral("SP_TEST_ECHO"), [](TCorvanaDB &c, const ProcedureArgs &args) {
        return c.selectValues({QStringLiteral("A"), QStringLiteral("B")},
                              {args.value(0, QStringLiteral("A")), args.value(1, QStringLiteral("B"))});
    });
    // The arguments come in reverse order and by name, yet A still gets 7. The schema prefix and
    // the N are dropped, and the doubled quote is read as one.
    QSqlQuery q = db.Execute(QStringLiteral("EXEC dbo.SP_TEST_ECHO @B = N'O''Neil', @A = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("O'Neil"));
    EXPECT_THROW(db.Execute(QStringLiteral("EXEC SP_DOES_NOT_EXIST 1")), EDatabaseError);
}

TEST_F(SqliteConnection, LongTextSurvivesTheConnectionLayer)
{
    // About 6.3 million characters, passed as a parameter and compared by length, so a cut
    // anywhere on the way in or out would show.
    const QString big(6 * 1024 * 1024, QLatin1Char('A'));
    db.Execute(QStringLiteral("CREATE TABLE B (T TEXT)"));
    db.Execute(QStringLiteral("INSERT INTO B VALUES (?)"), {big});
    EXPECT_EQ(scalar(QStringLiteral("SELECT T FROM B")).toString().size(), big.size());
}

TEST_F(SqliteConnection, ATextIsStoredAndReadAsItIsWhateverCharacterItBeginsWith)
{
    const QChar feff(0xFEFF);
    const struct {
        const char *fault;
        QString text;
    } cases[] = {
        {"a leading U+FEFF was dropped as a byte-order mark", feff + QStringLiteral("Ayşe")},
        {"of two leading U+FEFF one was dropped", QString(2, feff) + QStringLiteral("Ayşe")},
        {"a U+FEFF alone", QString(feff)},
        {"one in the middle", QStringLiteral("Ay") + feff + QStringLiteral("şe")},
    };
    db.Execute(QStringLiteral("CREATE TABLE M (ID INTEGER PRIMARY KEY, AD NVARCHAR(20) COLLATE TURKISH_CI_AS)"));
    // HEX shows the bytes in the file, so this check does not depend on how a text is turned into
    // a QString when it is read.
    const auto storedBytes = [&](int id) {
        return QByteArray::fromHex(scalar(QStringLiteral("SELECT HEX(AD) FROM M WHERE ID = %1").arg(id)).toByteArray());
    };
    // Prepared once, while the table is still empty, and run again for each case; it must see the
    // rows added since.
    TCorvanaDB::Prepared byName = db.prepare(QStringLiteral("SELECT ID, AD FROM M WHERE AD = ?"));
    int id = 0;
    for (const auto &c : cases) {
        db.Execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {++id, c.text});
        EXPECT_EQ(scalar(QStringLiteral("SELECT AD FROM M WHERE ID = %1").arg(id)).toString(), c.text) << c.fault;
        EXPECT_EQ(storedBytes(id), c.text.toUtf8()) << c.fault;
        byName.exec({c.text});
        ASSERT_TRUE(byName.next()) << c.fault << ": found by its own value";
        EXPECT_EQ(byName.value(0).toInt(), id) << c.fault;
        EXPECT_EQ(byName.value(1).toString(), c.text) << c.fault << ": read through SQLite's own interface";
        // Ends the read before the next INSERT and before the same statement is run with another
        // value.
        byName.finish();
        EXPECT_EQ(scalar(QStringLiteral("SELECT ISNULL(AD, '') FROM M WHERE ID = %1").arg(id)).toString(), c.text)
            << c.fault << ": through a T-SQL function";
    }
    // SQLite reads a U+FFFE (no character) back as U+FFFD, but it stores the rest as it is.
    const QString nonCharacter = QChar(0xFFFE) + QStringLiteral("Ayşe");
    // Only the bytes are compared for this row, as the character does not come back unchanged when
    // it is read as text.
    db.Execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {++id, nonCharacter});
    EXPECT_EQ(storedBytes(id), nonCharacter.toUtf8()) << "a leading U+FFFE turned the rest big-endian";
    db.Execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {++id, QStringLiteral("Ayşe")});
    // The table also holds the same text behind a U+FEFF from the first case, so a collation that
    // skipped that character would count 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM M WHERE AD = 'ayşe'")).toInt(), 1)
        << "the collation tells a text from the same text behind a U+FEFF";
}

TEST_F(SqliteConnection, AStatementPastItsTimeOutIsStopped)
{
    // A recursive query that would run for minutes.
    const QString slow = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) SELECT COUNT(*) FROM c");
    // The last argument is the time-out. The query has to be interrupted while it works, as it
    // gives no row before the counting is done.
    EXPECT_THROW(db.Execute(slow, {}, 1), EDatabaseError);
}

TEST_F(SqliteConnection, APreparedStatementRunsAgainWithNewValues)
{
    db.Execute(QStringLiteral("CREATE TABLE P (ID INTEGER PRIMARY KEY, AD TEXT, TARIH DATETIME, F BIT)"));
    for (int i = 1; i <= 5; ++i)
        db.Execute(QStringLiteral("INSERT INTO P VALUES (?, ?, ?, NULL)"),
                   {i, QStringLiteral("ad %1").arg(i), QDateTime(QDate(2024, 1, i), QTime(10, 0))});
    QStringList ran;
    // Set after the table has been filled, so the list holds only the statements run from here on.
    db.OnWillExecute = [&](TCorvanaDB &, const QString &sql) { ran << sql; };

    TCorvanaDB::Prepared read = db.prepare(QStringLiteral("SELECT ID FROM P WHERE ID > ? AND TARIH < ? ORDER BY ID"));
    const auto ids = [&](const QVariantList &params) {
        QList<qlonglong> out;
        read.exec(params);
        while (read.next())
            out << read.value(0).toLongLong();
        // Ends the read, so that the same prepared statement can be run again with other values.
        read.finish();
        return out;
    };
    // A date goes in as the engine stores it.
    EXPECT_EQ(ids({1, QDateTime(QDate(2024, 1, 4), QTime(0, 0))}), (QList<qlonglong>{2, 3}));
    EXPECT_EQ(ids({3, QDateTime(QDate(2025, 1, 1), QTime(0, 0))}), (QList<qlonglong>{4, 5}));
    EXPECT_EQ(ids({5, QDateTime(QDate(2025, 1, 1), QTime(0, 0))}), QList<qlonglong>());

    TCorvanaDB::Prepared flag = db.prepare(QStringLiteral("UPDATE P SET F = 1 WHERE F IS NULL AND AD IN (?, ?)"));
    EXPECT_EQ(flag.execCommand({QStringLiteral("ad 1"), QStringLiteral("ad 2")}), 2);
    EXPECT_EQ(flag.execCommand({QStringLiteral("ad 2"), QStringLiteral("yok")}), 0) << "already flagged";
    // The count is 1 because of 'ad 5' alone; the invalid QVariant goes in as NULL.
    EXPECT_EQ(flag.execCommand({QStringLiteral("ad 5"), QVariant()}), 1) << "a NULL matches nothing";
    // Three reads and three updates. Preparing a statement does not count as running it.
    EXPECT_EQ(ran.size(), 6) << "every run is a statement of the connection";
    EXPECT_EQ(ran.last(), QStringLiteral("UPDATE P SET F = 1 WHERE F IS NULL AND AD IN (?, ?)"));

    // Row 1 already exists, so the statement prepares well and fails only when it runs; the
    // engine's own reason has to reach the message.
    TCorvanaDB::Prepared bad = db.prepare(QStringLiteral("INSERT INTO P (ID) VALUES (?)"));
    try {
        bad.exec({1});
        FAIL() << "a duplicate key was stored";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("UNIQUE"))) << e.message().toStdString();
    }
    // An unknown table is reported by prepare itself, before any run.
    EXPECT_THROW(db.prepare(QStringLiteral("SELECT * FROM YOK")), EDatabaseError);
}

TEST(SqliteConnectionOpen, AMissingFileIsAnErrorNotANewDatabase)
{
    QTemporaryDir dir;
    TCorvanaDB db(QStringLiteral("m"));
    // CreateIfMissing keeps its default here, unlike in the fixture, which turns it on.
    db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("none.sqlite")));
    EXPECT_THROW(db.Open(), EDatabaseError);
    // The error alone is not enough: SQLite can create a missing file when it opens it, so this
    // makes sure that no empty database stays behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.sqlite"))));
}
