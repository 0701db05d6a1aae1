/*
 * Checks the running numbers that SiradakiNoAl draws from SAYACLAR and the business date that
 * ProgramTarihiGetir takes from PTARIH or from today. The counter tests compare each number with
 * the row left behind, then cover a failed read and several connections drawing at once. The date
 * tests switch the globals ProgramTuru and ProgramTarihiGeceDegissin and set them back, since
 * these outlive a single test. Where a result depends on today, a TestDay is created before the
 * call under test and supplies the expected value.
 */
#include "TestProgram.h"
#include "TestDay.h"

#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/BusinessDate.h"
#include "sdm/Counters.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QVariant stored(TCorvanaDB &db, const QString &table)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = ?"), {table});
    return q.next() ? q.value(0) : QVariant(QStringLiteral("<none>"));
}

} // namespace

TEST(Counters, NumbersStartAtOneAndFollowTheStoredCounter)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    // The row holds the next number to give, not the last one given: the first call returns 1 and
    // leaves 2.
    EXPECT_EQ(SiradakiNoAl(QStringLiteral("DOKUMAN")), 1);
    EXPECT_EQ(stored(db, QStringLiteral("DOKUMAN")).toInt(), 2);
    EXPECT_EQ(SiradakiNoAl(QStringLiteral("DOKUMAN")), 2);
    EXPECT_EQ(stored(db, QStringLiteral("DOKUMAN")).toInt(), 3);

    db.Execute(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('BOS', NULL)"));
    EXPECT_EQ(SiradakiNoAl(QStringLiteral("BOS")), 1) << "a NULL counter starts again";
    EXPECT_EQ(stored(db, QStringLiteral("BOS")).toInt(), 2);

    // The quote is doubled in the SQL but passed plainly to the function. Getting 500 shows that
    // this row was found and no new counter was started at 1.
    db.Execute(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('O''NEIL', 500)"));
    EXPECT_EQ(SiradakiNoAl(QStringLiteral("O'NEIL")), 500);
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST(Counters, AFailureIsReportedAndGivesTheDayNumber)
{
    TestProgram program;
    program.start();
    // With the setting at 0 a failure yields a substitute number and no exception; with 1, further
    // down, it is shown and ends in SilentAbort.
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    // The setup database beside the company one has a counter table too.
    program.db().Execute(QStringLiteral("DROP TABLE main.SAYACLAR"));
    program.db().Execute(QStringLiteral("DROP TABLE VESNOSETUP.SAYACLAR"));
    const TestDay day;
    const qint64 dayNumber = SiradakiNoAl(QStringLiteral("DOKUMAN"));
    // The substitute counts days from 30 December 1899, so 1 January 2024 would give 45292.
    EXPECT_EQ(dayNumber, day.expected(dayNumber, [](QDate today) { return QDate(1899, 12, 30).daysTo(today); }));
    // The failed call must not leave its transaction open, or later work on this connection would
    // fall into it.
    EXPECT_FALSE(program.db().InTransaction());

    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1"));
    EXPECT_THROW(SiradakiNoAl(QStringLiteral("DOKUMAN")), SilentAbort);
    ASSERT_EQ(program.sink().errors().size(), 1);
    EXPECT_TRUE(program.sink().errors()[0].startsWith(
        QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(no such table")));
}

TEST(Counters, ClientsTakingNumbersAtOnceNeverShareOne)
{
    TestProgram program;
    program.start();
    const QString cs = program.db().ConnectionString();
    constexpr int kClients = 4;
    constexpr int kEach = 40;
    // Sized before the threads start, so each thread appends to its own inner vector and no lock
    // is needed.
    std::vector<std::vector<qint64>> taken(kClients);
    std::vector<QThread *> threads;
    for (int c = 0; c < kClients; ++c) {
        // The loop index is captured by value because it moves on while the thread runs. A Qt
        // database connection may be used only in the thread that created it, hence one TCorvanaDB
        // per thread.
        threads.push_back(QThread::create([&, c] {
            TCorvanaDB db;
            db.setConnectionString(cs);
            for (int i = 0; i < kEach; ++i)
                taken[c].push_back(SiradakiNoAl(QStringLiteral("BELGE"), &db));
        }));
        threads.back()->start();
    }
    // The threads hold references to locals of this test, so all must have ended before the
    // results are read.
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    std::vector<qint64> all;
    for (const auto &v : taken)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    // Four clients with 40 draws each must yield exactly 1 to 160 once sorted; a repeated or
    // skipped number breaks the comparison.
    std::vector<qint64> expected(kClients * kEach);
    for (int i = 0; i < kClients * kEach; ++i)
        expected[i] = i + 1;
    EXPECT_EQ(all, expected);
}

TEST(BusinessDate, AnEmptyPtarihGetsTodayOnce)
{
    const TestDay day;
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    const QDate stored = ProgramTarihiGetir();
    EXPECT_EQ(stored, day.expected(stored));
    EXPECT_EQ(ProgramTarihiGetir(), stored) << "read back, not today again";
    EXPECT_EQ(SQLAc(QStringLiteral("SELECT COUNT(*) FROM PTARIH"))->Fields(0).AsInteger(), 1);
    QSqlQuery log = db.Execute(QStringLiteral("SELECT [TABLE], KAYITNO, DEGISIKLIK FROM LOG WHERE ISLEM = 'SETPROGDATE'"));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), QStringLiteral("PTARIH"));
    EXPECT_TRUE(log.value(2).toString().endsWith(QStringLiteral(" ONBURO")));
    EXPECT_FALSE(log.next()) << "one LOG row";
}

TEST(BusinessDate, StoredDateOrTodayByProgramKindAndSwitch)
{
    TestProgram program;
    program.start();
    program.db().Execute(QStringLiteral("DELETE FROM PTARIH"));  // the start-up stored today's date
    // A date in the past makes the stored value distinguishable from today.
    program.db().Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2023-12-31 00:00:00.000')"));
    EXPECT_EQ(ProgramTarihiGetir(), QDate(2023, 12, 31));
    const TestDay day;
    // For this program kind the stored row is passed over and today is returned. The same holds
    // below for the hotel kind once the switch is off.
    ProgramTuru = ProgramTuruKpz;
    const QDate kpz = ProgramTarihiGetir();
    EXPECT_EQ(kpz, day.expected(kpz));
    ProgramTuru = ProgramTuruOtel;
    ProgramTarihiGeceDegissin = false;
    const QDate unchanging = ProgramTarihiGetir();
    EXPECT_EQ(unchanging, day.expected(unchanging));
    ProgramTarihiGeceDegissin = true;
}
