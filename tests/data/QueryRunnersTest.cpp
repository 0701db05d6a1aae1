/*
 * Checks the family of functions that run a statement on a shared dataset component of FSDM or on
 * a connection. Tables drive most of it: one lists which texts each runner opens as a query,
 * another how each runner passes on a failure. The remaining tests follow the chosen connection,
 * the time-out, lost connections and transactions. Each test starts its own program, because the
 * runners work on the global FSDM and on stored parameters.
 */
#include "TestProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/EConvertError.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum class Runner { Q, QSessiz, QL, Q2, Q3, Q5, Q6 };

DataSet *componentOf(Runner r)
{
    switch (r) {
    case Runner::Q:
    case Runner::QSessiz:
        // The silent runner shares its component with QCalistir; they differ in how a failure is
        // handled.
        return FSDM->q;
    case Runner::QL:
        return FSDM->qL;
    case Runner::Q2:
        return FSDM->q2;
    case Runner::Q3:
        return FSDM->q3;
    case Runner::Q5:
        return FSDM->q5;
    case Runner::Q6:
        return FSDM->q6;
    }
    // Not reached for the listed runners, as each has a case above; it gives the function a value
    // on every path.
    return nullptr;
}

void run(Runner r, const QString &sql)
{
    // The boolean results are dropped, since the select test judges a runner by the state of its
    // component.
    switch (r) {
    case Runner::Q:
        QCalistir(sql);
        break;
    case Runner::QSessiz:
        QSessizCalistir(sql);
        break;
    case Runner::QL:
        QLCalistir(sql);
        break;
    case Runner::Q2:
        Q2Calistir(sql);
        break;
    case Runner::Q3:
        Q3Calistir(sql);
        break;
    case Runner::Q5:
        Q5Calistir(sql);
        break;
    case Runner::Q6:
        Q6Calistir(sql);
        break;
    }
}

struct SelectTestCase {
    const char *fault;
    Runner runner;
    const char *sql;
    // Whether the component is open afterwards. A statement that was executed as a command leaves
    // it closed, even when its text is a select.
    bool opened;
};

// The runners differ in how they look for SELECT. QCalistir accepts lower case and up to at least
// two characters before the word, but not five, and a select inside an UPDATE does not count.
// QLCalistir trims first, so six leading blanks do no harm. Q2, Q3 and Q6 compare the text as
// written, so a lower-case select is executed and nothing is opened.
const SelectTestCase kSelectTest[] = {
    {"one_blank_before_select_not_opened", Runner::Q, " SELECT 1 AS X", true},
    {"two_characters_before_select_not_opened", Runner::Q, "\r\nSELECT 1 AS X", true},
    {"five_characters_before_select_opened", Runner::Q, " \r\n  SELECT 1 AS X", false},
    {"lower_case_select_not_upper_cased", Runner::Q, "select 1 AS X", true},
    {"select_later_in_a_command_opened", Runner::Q, "UPDATE CONFIG SET VALUESTR = (SELECT 'x') WHERE 1 = 0", false},
    {"silent_runner_not_upper_casing", Runner::QSessiz, "select 1 AS X", true},
    {"qL_not_trimming_before_the_test", Runner::QL, "      select 1 AS X", true},
    {"q2_upper_casing_the_text", Runner::Q2, "select 1 AS X", false},
    {"q2_not_opening_a_select", Runner::Q2, "SELECT 1 AS X", true},
    {"q3_upper_casing_the_text", Runner::Q3, "select 1 AS X", false},
    {"q5_not_opening_a_select", Runner::Q5, " SELECT 1 AS X", true},
    {"q6_upper_casing_the_text", Runner::Q6, "select 1 AS X", false},
};

void PrintTo(const SelectTestCase &c, std::ostream *os)
{
    *os << c.fault;
}

class SelectTest : public ::testing::TestWithParam<SelectTestCase> {};

int configCount(TCorvanaDB &db, const QString &key)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME = ?"), {key});
    // The query stands before its first row until next is called; COUNT yields one row even when
    // nothing matches.
    q.next();
    return q.value(0).toInt();
}

} // namespace

TEST_P(SelectTest, QueriesAreOpenedAndEverythingElseExecuted)
{
    TestProgram program;
    program.start();
    DataSet *component = componentOf(GetParam().runner);
    // Closed first, so that an open component afterwards can come from the runner alone.
    component->Close();
    run(GetParam().runner, QString::fromLatin1(GetParam().sql));
    EXPECT_EQ(component->Active(), GetParam().opened);
    if (GetParam().opened) {
        // Read only when the component was opened, as a closed one has no field X to find.
        EXPECT_EQ(component->FieldByName(QStringLiteral("X")).AsInteger(), 1);
    }
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Runners, SelectTest, ::testing::ValuesIn(kSelectTest),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(QueryRunners, CommandsRunOnTheGivenConnection)
{
    TestProgram program;
    // Made before the start, beside the program's own database, so that a statement sent to the
    // wrong one would still succeed and be noticed by the counts.
    program.createCompanyDatabase(QStringLiteral("OTHER"));
    program.start();
    TCorvanaDB other;
    // The connection is given its string but not opened here; the first statement has to connect
    // it.
    other.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=OTHER;Data Source=DB"));
    EXPECT_TRUE(QCalistir(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('P','S','K','V')"),
                          &other));
    EXPECT_TRUE(QSessizCalistir(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('P','S','K','W')"),
                                &other));
    // Both inserts use the key K, so two rows here and none in the main database show that neither
    // runner fell back to the default connection.
    EXPECT_EQ(configCount(other, QStringLiteral("K")), 2);
    EXPECT_EQ(configCount(program.db(), QStringLiteral("K")), 0);
}

namespace {

struct FailureCase {
    const char *fault;
    std::function<void()> call;
    const char *shownError;    // empty: no error box
    const char *shownMessage;  // empty: no message box
    // SilentAbort reached the caller, which is how a shown error ends the action under way.
    bool aborts;
    // The database error itself reached the caller, with no box shown by the runner.
    bool throwsToCaller;
};

// Three ways to fail are covered. The normal runners show an error box and abort; a failed open is
// introduced by "Query Calismadi", while a failed command has its statement appended. The silent
// ones show nothing and return. Q2Calistir shows a plain message when an open fails and does not
// abort, but lets the error of a failed command through to the caller, as Q6Calistir does.
const FailureCase kFailures[] = {
    {"QCalistir_open_failure_not_reported", [] { QCalistir(QStringLiteral("SELECT * FROM NOSUCH")); },
     "Query Calismadi : no such table: NOSUCH", "", true, false},
    {"QCalistir_command_failure_without_its_statement", [] { QCalistir(QStringLiteral("DELETE FROM NOSUCH")); },
     "no such table: NOSUCH DELETE FROM NOSUCH", "", true, false},
    {"QSessizCalistir_open_failure_shown", [] { QSessizCalistir(QStringLiteral("SELECT * FROM NOSUCH")); }, "", "",
     false, false},
    {"QSessizCalistir_command_failure_shown", [] { QSessizCalistir(QStringLiteral("DELETE FROM NOSUCH")); }, "", "",
     false, false},
    {"QLCalistir_open_failure_not_reported", [] { QLCalistir(QStringLiteral(" SELECT * FROM NOSUCH")); },
     "Query Calismadi : no such table: NOSUCH", "", true, false},
    {"Q2Calistir_open_failure_aborting", [] { Q2Calistir(QStringLiteral("SELECT * FROM NOSUCH")); }, "",
     "Query Calismadi : no such table: NOSUCH", false, false},
    {"Q2Calistir_command_failure_swallowed", [] { Q2Calistir(QStringLiteral("DELETE FROM NOSUCH")); }, "", "", false,
     true},
    {"Q6Calistir_command_failure_swallowed", [] { Q6Calistir(QStringLiteral("DELETE FROM NOSUCH")); }, "", "", false,
     true},
    {"QRaporAc_failure_not_reported", [] { QRaporAc(QStringLiteral("SELECT * FROM NOSUCH")); },
     "Query Calismadi : no such table: NOSUCH", "", true, false},
    {"QRaporSessizAc_failure_shown", [] { EXPECT_FALSE(QRaporSessizAc(QStringLiteral("SELECT * FROM NOSUCH"))); }, "",
     "", false, false},
    {"QRaporTarihAc_failure_not_reported", [] { QRaporTarihAc(QStringLiteral("SELECT * FROM NOSUCH")); },
     "Query Calismadi : no such table: NOSUCH", "", true, false},
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.fault;
}

class RunnerFailure : public ::testing::TestWithParam<FailureCase> {};

} // namespace

TEST_P(RunnerFailure, IsReportedThroughItsOwnChannel)
{
    TestProgram program;
    program.start();
    bool aborted = false;
    bool thrown = false;
    try {
        GetParam().call();
    } catch (const SilentAbort &) {
        aborted = true;
    } catch (const EDatabaseError &) {
        thrown = true;
    }
    // The flags are checked apart, so a runner that swaps an abort for a database error fails both
    // lines.
    EXPECT_EQ(aborted, GetParam().aborts);
    EXPECT_EQ(thrown, GetParam().throwsToCaller);
    const QString error = QString::fromUtf8(GetParam().shownError);
    const QString message = QString::fromUtf8(GetParam().shownMessage);
    // An empty expectation stands for an empty list, not for a box with an empty text, so an
    // unwanted box is caught too.
    EXPECT_EQ(program.sink().errors(), error.isEmpty() ? QStringList() : QStringList{error});
    EXPECT_EQ(program.sink().messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

INSTANTIATE_TEST_SUITE_P(Runners, RunnerFailure, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(QueryRunners, InFileModeAFailedStatementReportsFalseAndGoesOn)
{
    TestProgram program;
    program.start();
    // With the error box switched off the failure goes to the log and nothing is thrown, so the
    // return value is the caller's sign that the statement failed.
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    EXPECT_FALSE(QCalistir(QStringLiteral("DELETE FROM NOSUCH")));
    EXPECT_FALSE(QRaporAc(QStringLiteral("SELECT * FROM NOSUCH")));
    EXPECT_TRUE(program.sink().entries().isEmpty());
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("Errors/ErrorLog.Txt"))));
}

TEST(QueryRunners, ALostConnectionIsClosedInsteadOfReported)
{
    TestProgram program;
    program.start();
    // The engine's error text names the value, so it carries the marker word.
    QCalistir(QStringLiteral("SELECT CONVERT(INT, 'Bağlantı koptu')"));
    // An error text with the marker word is taken for a lost connection: the runner closes it and
    // shows nothing, and the next statement can connect anew.
    EXPECT_FALSE(program.db().Connected());
    EXPECT_TRUE(program.sink().entries().isEmpty());
    EXPECT_FALSE(QRaporAc(QStringLiteral("SELECT CONVERT(INT, 'Bağlantı koptu')")));
    EXPECT_TRUE(program.sink().entries().isEmpty());
    // The next statement connects again.
    EXPECT_TRUE(QRaporAc(QStringLiteral("SELECT 1 AS X")));
}

TEST(QueryRunners, TheReportTimeOutReachesTheComponentAndTheConnection)
{
    TestProgram program;
    program.start();
    ParamYaz(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("45"));
    QCalistir(QStringLiteral("SELECT 1 AS X"));
    // The open path puts the time-out on the component, the command path below on the connection,
    // so both are looked at.
    EXPECT_EQ(FSDM->q->CommandTimeout, 45);
    QCalistir(QStringLiteral("DELETE FROM PTARIH WHERE 1 = 0"));
    EXPECT_EQ(program.db().CommandTimeout, 45) << "the command path leaves the connection's time-out set";

    ParamYaz(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("beş dakika"));
    // The setting is converted on each run, and text that is no number stops the call with a
    // conversion error that the runner does not report.
    EXPECT_THROW(QCalistir(QStringLiteral("DELETE FROM PTARIH")), EConvertError);
    EXPECT_THROW(Q2Calistir(QStringLiteral("SELECT 1 AS X")), EConvertError);
    DataSet *ds = nullptr;
    EXPECT_THROW(DataSetAc(ds, QStringLiteral("SELECT 1 AS X")), SilentAbort) << "handled like an open failure";
    // One entry means that the two conversion errors above were left to the caller and just
    // DataSetAc showed its own.
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("'beş dakika' is not a valid integer value")});
    delete ds;
}

TEST(QueryRunners, DataSetAcOpensADatasetTheCallerKeeps)
{
    TestProgram program;
    program.start();
    program.db().Execute(QStringLiteral("DELETE FROM PTARIH"));  // the start-up stored today's date
    DataSet *ds = nullptr;
    // False means that no row was found, not that the open failed: the dataset is still created
    // and handed back through the reference.
    EXPECT_FALSE(DataSetAc(ds, QStringLiteral("SELECT TARIH FROM PTARIH")));
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->parent(), FSDM);
    DataSet *same = ds;
    EXPECT_TRUE(DataSetAc(ds, QStringLiteral("SELECT 'a' AS X UNION ALL SELECT 'b'")));
    EXPECT_EQ(ds, same) << "a given dataset is reused";
    EXPECT_EQ(ds->RecordCount(), 2);
    QCalistir(QStringLiteral("SELECT 'other' AS X"));
    // A runner call in between refills q, so data that must survive such calls belongs in a
    // dataset of its own.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("X")).AsString(), QStringLiteral("a")) << "its rows outlive the shared q";
    delete ds;
}

TEST(QueryRunners, DataSetAcKeepsAConnectionThatHoldsATransaction)
{
    TestProgram program;
    program.start();
    // Switched to the log, so that the failures below return false instead of ending the test with
    // SilentAbort.
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    TCorvanaDB &db = program.db();
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-01 00:00:00.000')"));
    DataSet *ds = nullptr;
    EXPECT_FALSE(DataSetAc(ds, QStringLiteral("SELECT * FROM NOSUCH")));
    // Closing the connection here would roll back the caller's open work, so a failure inside a
    // transaction leaves it connected.
    EXPECT_TRUE(db.InTransaction());
    db.CommitTrans();
    EXPECT_TRUE(db.Execute(QStringLiteral("SELECT 1 FROM PTARIH")).next()) << "the caller's insert survived";

    EXPECT_FALSE(DataSetAc(ds, QStringLiteral("SELECT * FROM NOSUCH")));
    EXPECT_FALSE(db.Connected()) << "outside a transaction the failed connection is closed";
    delete ds;
}
