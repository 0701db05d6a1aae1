/*
 * Pins down the SELECT text a dataset builds from its properties and when that text is built, kept
 * or dropped. A table of cases compares the text character by character, blanks included, and then
 * runs it on SQLite, so that a clause that is spelled correctly but selects the wrong rows is
 * caught as well. The remaining tests cover behaviour around the open dataset: finding the table
 * name, client filters inside a batch, suppressed scroll events and re-reading rows. They share a
 * fixture with three users, two of them with PASIF 0, and most expected row counts follow from
 * that.
 */
#include "DatasetFixture.h"

#include "dataset/TDDSet.h"
#include "dataset/TDDTransaction.h"
#include "sdm/TFSDM.h"

#include <QSignalSpy>

#include <functional>

namespace {

// Exactly 30 characters, the longest name that is still put in brackets; k31 is one longer and
// sits just past the limit. Each has a real table with one row, so both forms are also executed.
const QString k30 = QStringLiteral("T23456789012345678901234567890");
const QString k31 = k30 + QLatin1Char('1');

struct SelectCase {
    const char *name;  // the fault the row catches
    // Sets properties on a fresh dataset before it is opened, so a case states just what differs
    // from the defaults.
    std::function<void(TDDSet &)> configure;
    QString expected;
    int rows;          // what the same SELECT returns on the SQLite fixture
};

// The list is built on the first call and then shared. The blanks in the expected texts are
// significant: a part that is left out, such as DISTINCT or TOP, can leave its separator behind,
// which gives the two blanks in "SELECT  *".
const QList<SelectCase> &selectCases()
{
    static const QList<SelectCase> cases{
        {"filter_only_keeps_the_double_blanks",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("LOG");
             d.eFilter = QStringLiteral("1=0");
         },
         QStringLiteral("SELECT  * FROM [LOG] WITH(NOLOCK )  WHERE ( (1=0) )"), 0},
        {"distinct_top_columns_and_order",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eTop = QStringLiteral("10");
             d.eColumns = QStringLiteral("KODU,ADI");
             d.eDistinct = true;
             d.eOrder = QStringLiteral("KODU");
         },
         QStringLiteral("SELECT DISTINCT TOP 10 KODU,ADI FROM [USER] WITH(NOLOCK )  ORDER BY KODU "), 3},
        {"top_limits_rows",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eTop = QStringLiteral("2");
             d.eOrder = QStringLiteral("USERID");
         },
         QStringLiteral("SELECT TOP 2  * FROM [USER] WITH(NOLOCK )  ORDER BY USERID "), 2},
        {"forced_index_without_nolock",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eNotUseWithNoLock = true;
             // The blanks around the name are there to be trimmed; the expected hint has none.
             d.eForceIndexName = QStringLiteral(" IX1 ");
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(INDEX=IX1) "), 3},
        {"forced_index_with_nolock",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eForceIndexName = QStringLiteral("IX1");
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(NOLOCK , INDEX=IX1) "), 3},
        {"no_hint_at_all",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eNotUseWithNoLock = true;
         },
         QStringLiteral("SELECT  * FROM [USER]"), 3},
        {"name_of_30_characters_is_bracketed", [](TDDSet &d) { d.eTableName = k30; },
         QStringLiteral("SELECT  * FROM [") + k30 + QStringLiteral("] WITH(NOLOCK ) "), 1},
        {"name_of_31_characters_is_not", [](TDDSet &d) { d.eTableName = k31; },
         QStringLiteral("SELECT  * FROM ") + k31 + QStringLiteral(" WITH(NOLOCK ) "), 1},
        {"master_detail_term_comes_first_and_both_stay",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eMasterDetayFilter = QStringLiteral("USERID = :USERID");
             d.eFilter = QStringLiteral("PASIF=0");
             // Supplies the value that a master would otherwise provide. User 2 also has PASIF 0,
             // so both terms hold for one row.
             d.Parameters.insert(QStringLiteral("USERID"), 2);
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(NOLOCK )  WHERE ( (USERID = :USERID)  AND  (PASIF=0) )"), 1},
        {"option_leaves_the_filter_out",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             // User A has PASIF 0, so if this term were not left out, the query would return no
             // row instead of one.
             d.eFilter = QStringLiteral("PASIF=1");
             d.eFilterUser = QStringLiteral("KODU='A'");
             d.eFilterOptions = foNotUseFilter;
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(NOLOCK )  WHERE ( (KODU='A') )"), 1},
        {"blank_condition_adds_no_term_and_no_and",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eFilter = QStringLiteral("   ");
             d.eFilterUser = QStringLiteral("KODU='A'");
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(NOLOCK )  WHERE ( (KODU='A') )"), 1},
        {"terms_keep_their_own_blanks",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             // The blank belongs to the condition and is kept inside its parentheses. Trimming
             // applies to the index name but not to filter terms.
             d.eFilter = QStringLiteral(" PASIF=0");
             d.eFilterUser = QStringLiteral("KODU<>'C' ");
             d.eFilterSube = QStringLiteral("USERID>0");
             d.eOrder = QStringLiteral("KODU DESC");
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(NOLOCK )  WHERE ( ( PASIF=0)  AND  (KODU<>'C' )  AND  (USERID>0) )"
                        " ORDER BY KODU DESC "),
         2},
        {"user_and_branch_options",
         [](TDDSet &d) {
             d.eTableName = QStringLiteral("USER");
             d.eFilter = QStringLiteral("PASIF=0");
             // Matches nothing, as does the branch term below, so if either slipped through, the
             // count would drop from 2 to 0.
             d.eFilterUser = QStringLiteral("1=0");
             d.eFilterSube = QStringLiteral("1=0");
             d.eFilterOptions = TeFilterOption(foNotUseUserFilter | foNotUseSubeFilter);
         },
         QStringLiteral("SELECT  * FROM [USER] WITH(NOLOCK )  WHERE ( (PASIF=0) )"), 2},
    };
    return cases;
}

class SelectBuilder : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE [USER] (USERID INT PRIMARY KEY, KODU VARCHAR(10) COLLATE TURKISH_CI_AS, "
                            "ADI VARCHAR(30) COLLATE TURKISH_CI_AS, PASIF INT)"));
        // The forced-index cases name this index, and their SELECT is executed too.
        exec(QStringLiteral("CREATE INDEX IX1 ON [USER] (KODU)"));
        exec(QStringLiteral("INSERT INTO [USER] VALUES (1, 'A', 'AHMET', 0), (2, 'B', 'BERK', 0), (3, 'C', 'CAN', 1)"));
        exec(QStringLiteral("CREATE TABLE ") + k30 + QStringLiteral(" (X INT)"));
        exec(QStringLiteral("INSERT INTO ") + k30 + QStringLiteral(" VALUES (1)"));
        exec(QStringLiteral("CREATE TABLE ") + k31 + QStringLiteral(" (X INT)"));
        exec(QStringLiteral("INSERT INTO ") + k31 + QStringLiteral(" VALUES (1)"));
    }
};

} // namespace

// The text is checked twice, before opening and as the open dataset's command text, since the
// translation for SQLite must not leak back into what callers see.
TEST_F(SelectBuilder, GoldenSqlServerTextAndTheSameSelectRunsOnSqlite)
{
    for (const SelectCase &c : selectCases()) {
        SCOPED_TRACE(c.name);
        TDDSet ds;
        c.configure(ds);
        EXPECT_EQ(ds.selectText(), c.expected);
        ds.Open();  // the data module's DB is the default connection
        EXPECT_EQ(ds.Connection(), program.fsdm().DB);
        EXPECT_EQ(ds.CommandText(), c.expected) << "the command text is the SQL Server text; the connection translates";
        EXPECT_EQ(ds.RecordCount(), c.rows);
        ds.Close();
        EXPECT_TRUE(ds.CommandText().isEmpty()) << "closing forgets the built SELECT";
    }
}

// Three datasets show who owns the command text. By default it lasts until Close, even if the
// caller set it; eNotClrCT makes it permanent; CloseOpen follows the same rule as a separate Close
// and Open.
TEST_F(SelectBuilder, CommandTextLifecycle)
{
    TDDSet ds;
    ds.eTableName = QStringLiteral("USER");
    ds.setCommandText(QStringLiteral("SELECT * FROM [USER] WHERE USERID = 1"));
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 1) << "an explicit command text is used unchanged";
    ds.Close();
    EXPECT_TRUE(ds.CommandText().isEmpty());
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 3) << "the next open builds the SELECT from eTableName";
    ds.Close();

    TDDSet kept;
    kept.eTableName = QStringLiteral("USER");
    kept.eNotClrCT = true;
    kept.eFilter = QStringLiteral("USERID = 1");
    kept.Open();
    kept.Close();
    // A rebuilt SELECT would now return users 2 and 3. The single row shows that the old text was
    // run again.
    kept.eFilter = QStringLiteral("USERID > 1");
    kept.Open();
    EXPECT_EQ(kept.RecordCount(), 1) << "eNotClrCT keeps the first SELECT whatever the properties say later";
    EXPECT_TRUE(kept.CloseOpen());
    EXPECT_EQ(kept.RecordCount(), 1) << "CloseOpen does not clear a kept command text";

    TDDSet reopened;
    reopened.eTableName = QStringLiteral("USER");
    reopened.eFilter = QStringLiteral("USERID = 1");
    reopened.Open();
    reopened.eFilter = QStringLiteral("USERID > 1");
    EXPECT_TRUE(reopened.CloseOpen());
    EXPECT_EQ(reopened.RecordCount(), 2) << "CloseOpen rebuilds from the filter as it now stands";
}

// The property is taken first; otherwise the word after FROM is cut out of the command text, in
// whatever case FROM is written. Nothing is opened, so the tables named here need not exist.
TEST_F(SelectBuilder, TableNameFind)
{
    struct Case {
        const char *name;
        QString table;
        QString command;
        QString expected;
    };
    const QList<Case> cases{
        {"property_wins", QStringLiteral("USER"), QStringLiteral("SELECT * FROM X"), QStringLiteral("USER")},
        {"word_after_from_case_kept", {}, QStringLiteral("select * from SUBELER where SUBEID=1"), QStringLiteral("SUBELER")},
        {"no_from", {}, QStringLiteral("SELECT 1"), QString()},
        {"brackets_kept", {}, QStringLiteral("SELECT  * FROM [USER] ORDER BY ADI "), QStringLiteral("[USER]")},
        {"name_at_the_end", {}, QStringLiteral("SELECT * FROM Cari"), QStringLiteral("Cari")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDDSet ds;
        ds.eTableName = c.table;
        ds.setCommandText(c.command);
        EXPECT_EQ(ds.TableNameFind(), c.expected);
    }
}

// Once the dataset belongs to a batch, its client filter is frozen as it was. A refused call
// reports a message and returns normally, so the caller gets no exception to react to.
TEST_F(SelectBuilder, ClientFilterIsRefusedWhileTheDatasetBelongsToABatch)
{
    TDDSet ds;
    ds.eTableName = QStringLiteral("USER");
    ds.Open();
    ds.setFilter(QStringLiteral("KODU = 'A'"));
    ds.setFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 1) << "without a batch the filter works";

    TDDTransaction batch;
    ds.seteTransaction(&batch);
    ds.setFilter(QStringLiteral("KODU = 'B'"));
    // Switching the filter off is refused as well, which accounts for the second, identical
    // message.
    ds.setFiltered(false);
    EXPECT_EQ(program.sink().messages(),
              QStringList({QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"),
                           QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!")}));
    EXPECT_EQ(ds.Filter(), QStringLiteral("KODU = 'A'")) << "the previous filter stays in force";
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("KODU")).AsString(), QStringLiteral("A"));
}

// Suppression is counted rather than switched, so nested callers can each disable and enable
// without knowing of one another. The counter goes 1, 2, 1, 0 and must stay at 0 on a surplus
// enable.
TEST_F(SelectBuilder, ScrollEventsAreSuppressedNestably)
{
    TDDSet ds;
    ds.eTableName = QStringLiteral("USER");
    ds.eOrder = QStringLiteral("USERID");
    int before = 0, after = 0;
    ds.BeforeScroll = [&](DataSet &) { ++before; };
    ds.AfterScroll = [&](DataSet &) { ++after; };
    ds.Open();
    // The handlers were in place before Open, so a count of 1 here also shows that opening raises
    // no AfterScroll.
    ds.Next();
    EXPECT_EQ(after, 1);
    ds.DisableScrollEvents();
    ds.DisableScrollEvents();
    ds.Next();
    ds.EnableScrollEvents();
    // One disable is still open, so this move from the third row back to the second goes
    // uncounted.
    ds.Prior();
    EXPECT_EQ(after, 1) << "two disables need two enables";
    ds.EnableScrollEvents();
    ds.EnableScrollEvents();  // an extra call leaves the counter at 0
    // Moves to the third row again, so it is a real move and raises both events.
    ds.Next();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
}

// Contrasts re-reading one row in place with re-reading the whole set. Both must leave the user on
// the same record even when others have changed the table in the meantime.
TEST_F(SelectBuilder, RefreshRecordAndRefreshWithoutBlink)
{
    TDDSet ds;
    ds.eTableName = QStringLiteral("USER");
    ds.eOrder = QStringLiteral("USERID");
    ds.Open();
    ds.setRecNo(2);
    exec(QStringLiteral("UPDATE [USER] SET ADI = 'BARIŞ' WHERE USERID = 2"));
    ds.RefreshRecord();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("BARIŞ"));
    EXPECT_EQ(ds.RecNo(), 2);

    // Key 0 sorts ahead of the rest and shifts every row down by one. Returning to record number 2
    // would land on user 1, so the position has to be found through the row itself.
    exec(QStringLiteral("INSERT INTO [USER] VALUES (0, 'Z', 'ZEKİ', 0)"));
    // Created after RefreshRecord so that it counts the full refresh alone.
    QSignalSpy resets(&ds, &DataSet::dataReset);
    ds.RefreshWithoutBlink();
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("USERID")).AsInteger(), 2) << "back on the same row, now the third";
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(resets.count(), 1) << "attached controls see one change, not the closed state";

    // The dataset still shows the deleted row from its own buffer. Re-reading it finds nothing and
    // has to fail loudly rather than leave stale values looking fresh.
    exec(QStringLiteral("DELETE FROM [USER] WHERE USERID = 2"));
    EXPECT_THROW(ds.RefreshRecord(), EDatabaseError) << "a row that is gone cannot be re-read";
}
