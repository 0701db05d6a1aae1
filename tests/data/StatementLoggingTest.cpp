/*
 * Checks three records the database layer keeps of its statements: the transaction log tables, the
 * log of slow statements and the timing trace held in memory. The transaction tests do their work
 * on sdm->DB and read the log rows back through sdm->DBSetup. The slow-statement test goes the
 * other way: it runs statements on DBSetup and reads the entries through DB. The switches and
 * limits for slow statements and for the trace are globals that outlive a test, so the tests that
 * change them also set them back.
 */
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/StatementLogging.h"
#include "sdm/TFSDM.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Creates the two log tables by hand for each test. CREATE TABLE has no IF NOT EXISTS here, so the
// fixture counts on a setup database that lacks them.
class TransactionLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        sdm->DBSetup->Execute(QStringLiteral(
            "CREATE TABLE TRANSACTION_LOG (UUID VARCHAR(38), PROGRAM VARCHAR(50), KULLANICI VARCHAR(50), "
            "BILGISAYAR VARCHAR(50), BASLANGIC DATETIME, BITIS DATETIME, SONUC VARCHAR(10), SONUC_LOG TEXT)"));
        sdm->DBSetup->Execute(QStringLiteral("CREATE TABLE TRANSACTION_SQLS (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                             "UUID VARCHAR(38), SQL TEXT, SAAT DATETIME)"));
        sdm->User = QStringLiteral("AYSE");
    }

    // Runs the query on the setup connection and collects the first column as text. No rows give
    // an empty list, and a NULL becomes an empty string.
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = sdm->DBSetup->Execute(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    TestProgram program;
    TFSDM *sdm = nullptr;
};

} // namespace

TEST_F(TransactionLogTest, OffByDefaultNothingIsRecorded)
{
    sdm->DB->BeginTrans();
    sdm->DB->Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-01')"));
    sdm->DB->CommitTrans();
    EXPECT_FALSE(sdm->StartedTramsLog);
    EXPECT_TRUE(column(QStringLiteral("SELECT UUID FROM TRANSACTION_LOG")).isEmpty());
    EXPECT_TRUE(column(QStringLiteral("SELECT SQL FROM TRANSACTION_SQLS")).isEmpty());
}

TEST_F(TransactionLogTest, EntriesFollowTransactionsAndStatementsBetweenThemStayWithThePreviousOne)
{
    // Must be written before BeginTrans, because the id read right after that call exists only
    // when the log is on.
    ParamYaz(QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("1"));
    const QString insert = QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-01')");

    sdm->DB->BeginTrans();
    const QString first = sdm->TransLogId;
    ASSERT_FALSE(first.isEmpty());
    // TransLogId and TRANSACTION_LOG hold the id without braces, TRANSACTION_SQLS holds it with
    // them. That is why the statement queries below wrap the id in { and } and the others do not.
    EXPECT_FALSE(first.startsWith(QLatin1Char('{')));
    sdm->DB->Execute(insert);
    sdm->DB->CommitTrans();

    QSqlQuery row = sdm->DBSetup->Execute(
        QStringLiteral("SELECT KULLANICI, BILGISAYAR, SONUC, SONUC_LOG, BITIS FROM TRANSACTION_LOG WHERE UUID = ?"), {first});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("AYSE"));
    EXPECT_FALSE(row.value(1).toString().isEmpty());
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("Commit"));
    // QString() compares equal to an empty string too, so both NULL and '' pass.
    EXPECT_EQ(row.value(3).toString(), QString());
    EXPECT_FALSE(row.value(4).isNull()) << "the end time is written";

    const QString between = QStringLiteral("SELECT COUNT(*) FROM PTARIH");
    // No transaction is open at this point, so CommitTrans must leave the last id in place for
    // this statement to be filed under.
    sdm->DB->Execute(between);
    EXPECT_TRUE(column(QStringLiteral("SELECT SQL FROM TRANSACTION_SQLS WHERE UUID = '{%1}'").arg(first)).contains(between))
        << "a statement after the commit goes on under the previous id";

    sdm->DB->BeginTrans();
    const QString second = sdm->TransLogId;
    EXPECT_NE(second, first);
    sdm->DB->Execute(insert);
    sdm->DB->RollbackTrans();
    EXPECT_EQ(column(QStringLiteral("SELECT SONUC FROM TRANSACTION_LOG WHERE UUID = '%1'").arg(second)),
              QStringList{QStringLiteral("Rollback")});
    // The same insert text also ran in the first transaction, so the count of 1 shows that each
    // run was filed under its own id.
    QSqlQuery inSecond = sdm->DBSetup->Execute(
        QStringLiteral("SELECT COUNT(*) FROM TRANSACTION_SQLS WHERE UUID = ? AND SQL = ?"),
        {QStringLiteral("{") + second + QStringLiteral("}"), insert});
    ASSERT_TRUE(inSecond.next());
    EXPECT_EQ(inSecond.value(0).toInt(), 1);
}

namespace {

// PAUSE_MS(n) holds the statement that calls it for n milliseconds: a statement that is
// slow whatever the machine's speed.
void pauseMs(sqlite3_context *context, int, sqlite3_value **args)
{
    // The function is registered with exactly one argument, so args[0] exists without a check of
    // the count.
    QThread::msleep(sqlite3_value_int(args[0]));
    sqlite3_result_int(context, 1);
}

} // namespace

TEST(SlowStatementLog, SlowSetupStatementsAreWrittenToTheChangeLogButNeverTheLogInsertItself)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    sdm.DB->eUserCode = QStringLiteral("AYSE@BILGISAYAR-UZUN-ADI");
    // Run before the handle is fetched, since a Qt driver has a usable native handle only while
    // its connection is open.
    sdm.DBSetup->Execute(QStringLiteral("SELECT 1"));
    const QVariant handle = sdm.DBSetup->database().driver()->handle();
    // Guards the cast below, which would read a variant of another type as a sqlite3 pointer.
    ASSERT_STREQ(handle.typeName(), "sqlite3*");
    // constData() points at the stored pointer, hence the pointer to a pointer. SQLite keeps
    // functions per connection, so PAUSE_MS is known on the connection behind DBSetup.
    ASSERT_EQ(sqlite3_create_function(*static_cast<sqlite3 *const *>(handle.constData()), "PAUSE_MS", 1, SQLITE_UTF8,
                                      nullptr, pauseMs, nullptr, nullptr),
              SQLITE_OK);
    const bool savedOn = UzunSqlLogAktif;
    const double savedLimit = UzunSqlAltLimiti;
    UzunSqlLogAktif = true;

    const QString slow = QStringLiteral("SELECT PAUSE_MS(100), 'it''s'");
    // The 100 ms pause is over this limit and within the 3600 set next, so the same text runs once
    // on each side and must be logged once.
    UzunSqlAltLimiti = 0.05;
    sdm.DBSetup->Execute(slow);
    UzunSqlAltLimiti = 3600;
    sdm.DBSetup->Execute(slow);
    // Created while the limit is high, so this statement adds no entry of its own.
    sdm.DBSetup->Execute(QStringLiteral("CREATE TABLE LOG (X INT)"));
    UzunSqlAltLimiti = 0.05;
    // As slow as the logged SELECT, so only its target table can keep it out. Logging it would
    // mean that a slow log insert calls for another log insert.
    sdm.DBSetup->Execute(QStringLiteral("INSERT INTO LOG (X) SELECT PAUSE_MS(100)"));

    QSqlQuery q = sdm.DB->Execute(QStringLiteral("SELECT [USER], ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1 FROM LOG WHERE ISLEM <> 'SETPROGDATE'"));
    ASSERT_TRUE(q.next()) << "the slow statement is logged";
    // Only the first 15 of the 24 characters in eUserCode arrive.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("AYSE@BILGISAYAR"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("SQLTEST"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("UZUNZAMAN"));
    EXPECT_EQ(q.value(3).toInt(), 0);
    const QString took = q.value(4).toString();
    ASSERT_TRUE(took.startsWith(QStringLiteral("Sure (sn): "))) << took.toStdString();
    // The prefix is 11 characters long, so mid(11) starts at the number. Text that is no number
    // converts to 0 and fails here.
    EXPECT_GE(took.mid(11).toDouble(), 0.1) << took.toStdString();
    // Each single quote is stored as a double quote: 'it''s' becomes "it""s".
    EXPECT_EQ(q.value(5).toString(), QString(slow).replace(QLatin1Char('\''), QLatin1Char('"')));
    EXPECT_FALSE(q.next()) << "statements within the limit and inserts into LOG are not logged";
    EXPECT_TRUE(program.sink().messages().isEmpty());

    UzunSqlLogAktif = savedOn;
    UzunSqlAltLimiti = savedLimit;
}

TEST(SqlTimingTrace, LinesPadShortTextsAndKeepLongOnes)
{
    const QDateTime first(QDate(2024, 3, 5), QTime(10, 0, 0, 0));
    const QDateTime previous(QDate(2024, 3, 5), QTime(10, 0, 1, 250));
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0, 2, 500));
    // The duration runs from first to now, 0.000 to 2.500, while the lost time runs from previous
    // to now, 1.250 to 2.500. The two clock times shown are previous and now.
    EXPECT_EQ(SureIzSatiriOlustur(QStringLiteral("SELECT 1;;"), first, previous, now),
              QStringLiteral("SELECT 1;;                    ~10:00:01.250/10:00:02.500 ~ Süre: 2 sn 500 sl   "
                             "Kayıp Süre : 00:00:01.250"));
    const QString forty = QString(40, QLatin1Char('x'));
    EXPECT_TRUE(SureIzSatiriOlustur(forty, first, previous, now).startsWith(forty + QLatin1Char('~')));
}

TEST(SqlTimingTrace, StaysEmptyWhileTheSwitchIsOff)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    // The list is shared by the whole process, so the test compares sizes with this one instead of
    // expecting zero.
    const qsizetype before = SureIzListesi().size();
    sdm.DB->Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(SureIzListesi().size(), before);

    SqlZamanlamaIzi = true;
    sdm.DB->Execute(QStringLiteral("SELECT 2"));
    SqlZamanlamaIzi = false;
    // Has to be an ASSERT, because last() below needs a list that is not empty.
    ASSERT_GE(SureIzListesi().size(), before + 2) << "before and after the statement";
    EXPECT_TRUE(SureIzListesi().last().text.startsWith(QStringLiteral("SELECT 2")));
    EXPECT_EQ(SureIzListesi().last().kind, 1);
}
