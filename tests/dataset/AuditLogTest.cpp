/*
 * The tests change rows through a TDDSet and compare what lands in the LOG table with exact
 * expected text. SetUp fills a one-row [USER] table and sets the user code, open() gives an opened
 * dataset on a table, and logRows() reads the audit rows back. A changed edit leaves a YENILE row
 * whose DEGISIKLIK holds a short summary and whose ICERIK1 holds a dump of the row, while a delete
 * leaves a SIL row. Failures are checked both ways: a refused write must leave no audit row, and a
 * missing LOG table must not stop the write.
 */
#include "DatasetFixture.h"
#include "TestDay.h"

#include "dataset/TDDSet.h"
#include "text/Formats.h"

#include <functional>

namespace {

// logRows() fills this by position, so the members must keep the order of the columns in its
// SELECT.
struct LogRow {
    QString user, islem, table, kayitNo, degisiklik, icerik1, saat;
    QDateTime tarih;
};

class AuditLog : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE [USER] (USERID INT PRIMARY KEY, KODU VARCHAR(10) COLLATE TURKISH_CI_AS, "
                            "ADI VARCHAR(200) COLLATE TURKISH_CI_AS, SIFRESI VARCHAR(20) COLLATE TURKISH_CI_AS, "
                            "TUTAR FLOAT)"));
        // The password is filled in so that a dump that leaked it would show up in the exact
        // comparisons below.
        exec(QStringLiteral("INSERT INTO [USER] VALUES (1, 'A', 'AHMET', 'gizli', 5)"));
        // This has to follow the base SetUp, which starts the program that owns the connection.
        db().eUserCode = QStringLiteral("ADMIN (PC1)");
    }

    std::unique_ptr<TDDSet> open(const QString &table, const QString &filter = {})
    {
        auto ds = std::make_unique<TDDSet>();
        ds->eTableName = table;
        ds->eFilter = filter;
        ds->Open();
        return ds;
    }

    // Sorting by LOGID gives the rows in the order they were written, and the ISLEM condition
    // drops the rows the program logs for other reasons. A TARIH text without milliseconds would
    // not fit the format and would come back as an invalid QDateTime.
    QList<LogRow> logRows()
    {
        QList<LogRow> out;
        QSqlQuery q = db().Execute(QStringLiteral(
            "SELECT [USER], ISLEM, [TABLE], KAYITNO, DEGISIKLIK, ICERIK1, SAAT, TARIH FROM LOG "
            "WHERE ISLEM IN ('YENILE', 'SIL') ORDER BY LOGID"));
        while (q.next())
            out << LogRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                          QDateTime::fromString(q.value(7).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))};
        return out;
    }
};

} // namespace

TEST_F(AuditLog, ChangedEditWritesTheExactYenileRow)
{
    const TestDay day;
    auto ds = open(QStringLiteral("USER"));
    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    ds->Post();

    const QList<LogRow> rows = logRows();
    // Fatal on purpose: first() on an empty list is undefined.
    ASSERT_EQ(rows.size(), 1);
    const LogRow &r = rows.first();
    EXPECT_EQ(r.islem, QStringLiteral("YENILE"));
    EXPECT_EQ(r.user, QStringLiteral("ADMIN (PC1)"));
    EXPECT_EQ(r.table, QStringLiteral("USER"));
    EXPECT_EQ(r.kayitNo, QStringLiteral("1"));
    // Each changed field adds "name:old->new / " after the "BP : " prefix, so a single change
    // still ends with the separator.
    EXPECT_EQ(r.degisiklik, QStringLiteral("BP : ADI:AHMET->MEHMET / "));
    // Names are padded to 12 characters before the colon, and each line ends with a bare carriage
    // return. Only the changed text field carries a tab, an arrow and the new value; unchanged
    // fields are listed too.
    EXPECT_EQ(r.icerik1, QStringLiteral("USERID      : 1\rKODU        : A\rADI         : AHMET\t--> MEHMET\r"
                                        "TUTAR       : 5\r"))
        << "no SIFRESI line";
    EXPECT_EQ(r.tarih, QDateTime(day.expected(r.tarih.date()), QTime(0, 0))) << "the date part only";
    // The time of day that TARIH leaves out is kept in SAAT. The clock cannot be known in advance,
    // so the test only asks that the text parses in the uzunSaat format.
    EXPECT_EQ(QTime::fromString(r.saat, Formatlar().uzunSaat).isValid(), true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM [USER] WHERE USERID = 1")).toString(), QStringLiteral("MEHMET"));
}

TEST_F(AuditLog, InsertsAndUnchangedEditsWriteNothing)
{
    auto ds = open(QStringLiteral("USER"));
    ds->Append();
    ds->FieldByName(QStringLiteral("USERID")).setValue(2);
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("AYŞE"));
    ds->Post();
    EXPECT_EQ(auditRows(), 0) << "posting a new row writes no audit row";
    // The cursor stays on the row just posted, so this and the following edits work on USERID 2.
    // Setting a field to the value it already holds must not count as a change.
    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("AYŞE"));
    ds->Post();
    EXPECT_EQ(auditRows(), 0) << "an edit that changes nothing writes nothing";
    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("AYŞEGÜL"));
    ds->Post();
    ASSERT_EQ(auditRows(), 1);
    EXPECT_EQ(logRows().first().degisiklik, QStringLiteral("BP : ADI:AYŞE->AYŞEGÜL / "));

    // The count stays at the 1 left by the edit above, which shows that neither the post nor the
    // delete added a row.
    db().eUserCode.clear();
    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("X"));
    ds->Post();
    ds->Delete();
    EXPECT_EQ(auditRows(), 1) << "without a user code no audit rows are written";
}

// Each case makes one change to a freshly reset row and gives the summary it must produce, plus an
// optional check of the dump. The table covers the rules that shape the logged text: the hidden
// password, quotes, the length limit, and types whose change is missing from the summary.
TEST_F(AuditLog, EditCases)
{
    exec(QStringLiteral("CREATE TABLE KASA (KASAID INT PRIMARY KEY, ADET TINYINT, ORAN DECIMAL(18,2), ACIKLAMA "
                        "VARCHAR(300) COLLATE TURKISH_CI_AS)"));
    exec(QStringLiteral("INSERT INTO KASA VALUES (1, 3, 1.25, 'X')"));
    struct Case {
        const char *name;  // the fault the row catches
        QString table;
        std::function<void(TDDSet &)> change;
        QString summary;
        std::function<void(const QString &dump)> checkDump;
    };
    // The prefix "BP : ADI:AHMET->" takes 16 characters, so a cut at 100 keeps 84 of the 120
    // letters and loses the closing separator.
    const QString longText(120, QLatin1Char('Z'));
    const QList<Case> cases{
        {"password_change_is_logged_without_its_value", QStringLiteral("USER"),
         [](TDDSet &d) { d.FieldByName(QStringLiteral("SIFRESI")).setValue(QStringLiteral("yeni")); },
         QStringLiteral("BP : "), [](const QString &dump) {
             EXPECT_FALSE(dump.contains(QLatin1String("SIFRESI")));
             EXPECT_FALSE(dump.contains(QLatin1String("yeni")));
         }},
        {"quotes_become_blanks", QStringLiteral("USER"),
         [](TDDSet &d) { d.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("O'NEIL \"JR\"")); },
         QStringLiteral("BP : ADI:AHMET->O NEIL  JR  / "),
         [](const QString &dump) { EXPECT_TRUE(dump.contains(QLatin1String("--> O NEIL  JR \r"))); }},
        {"summary_is_cut_at_100", QStringLiteral("USER"),
         [&](TDDSet &d) { d.FieldByName(QStringLiteral("ADI")).setValue(longText); },
         (QStringLiteral("BP : ADI:AHMET->") + longText).left(100), nullptr},
        {"tinyint_change_only_in_the_dump", QStringLiteral("KASA"),
         [](TDDSet &d) { d.FieldByName(QStringLiteral("ADET")).setValue(4); }, QStringLiteral("BP : "),
         [](const QString &dump) { EXPECT_TRUE(dump.contains(QLatin1String("ADET        : 4\r"))); }},
        {"decimal_change_only_in_the_dump", QStringLiteral("KASA"),
         [](TDDSet &d) { d.FieldByName(QStringLiteral("ORAN")).setValue(2.5); }, QStringLiteral("BP : "),
         [](const QString &dump) { EXPECT_TRUE(dump.contains(QLatin1String("ORAN        : 2.5\r"))); }},
        {"null_to_value_is_a_change", QStringLiteral("KASA"),
         [](TDDSet &d) {
             d.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Y"));
         },
         QStringLiteral("BP : ACIKLAMA:X->Y / "), nullptr},
    };
    // The log is emptied and both tables are put back with plain SQL before each case, so exactly
    // one audit row can be expected whatever the earlier cases did. A wrong row count ends the
    // whole test, not just the case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM LOG"));
        exec(QStringLiteral("UPDATE [USER] SET ADI = 'AHMET', SIFRESI = 'gizli'"));
        exec(QStringLiteral("UPDATE KASA SET ADET = 3, ORAN = 1.25, ACIKLAMA = 'X'"));
        auto ds = open(c.table);
        ds->Edit();
        c.change(*ds);
        ds->Post();
        const QList<LogRow> rows = logRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().degisiklik, c.summary);
        // Cases with nullptr have no dump check, and calling an empty std::function would throw.
        if (c.checkDump)
            c.checkDump(rows.first().icerik1);
    }
}

TEST_F(AuditLog, DeleteWritesASilRowWithTheWholeRow)
{
    exec(QStringLiteral("CREATE TABLE QFO4_REZKREDIKARTI (KARTID INT PRIMARY KEY, KARTNO VARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO QFO4_REZKREDIKARTI VALUES (9, '4111111111111111')"));
    // The doubled quote is SQL escaping for a single one; the dump below shows it as a blank, the
    // same rule as for edits.
    exec(QStringLiteral("UPDATE [USER] SET ADI = 'O''NEIL'"));
    auto ds = open(QStringLiteral("USER"));
    ds->Delete();
    auto cards = open(QStringLiteral("QFO4_REZKREDIKARTI"));
    cards->Delete();

    const QList<LogRow> rows = logRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].islem, QStringLiteral("SIL"));
    EXPECT_EQ(rows[0].table, QStringLiteral("USER"));
    EXPECT_EQ(rows[0].kayitNo, QStringLiteral("1"));
    EXPECT_EQ(rows[0].degisiklik, QStringLiteral("BD"));
    EXPECT_EQ(rows[0].icerik1, QStringLiteral("USERID      : 1\rKODU        : A\rADI         : O NEIL\rTUTAR       : 5\r"));
    EXPECT_EQ(rows[1].table, QStringLiteral("QFO4_REZKREDIKARTI"));
    EXPECT_TRUE(rows[1].icerik1.isEmpty()) << "the card table's values never reach the log";
    EXPECT_EQ(count(QStringLiteral("[USER]")), 0);
}

TEST_F(AuditLog, AFailedPostOrDeleteLeavesNoAuditRow)
{
    // The triggers make the database itself refuse the write. The first one fires only for the
    // exact name MEHMET, so the longer name used at the end still gets through.
    exec(QStringLiteral("CREATE TRIGGER NO_MEHMET BEFORE UPDATE ON [USER] WHEN NEW.ADI = 'MEHMET' "
                        "BEGIN SELECT RAISE(ABORT, 'MEHMET olamaz'); END"));
    exec(QStringLiteral("CREATE TRIGGER NO_DELETE BEFORE DELETE ON [USER] BEGIN SELECT RAISE(ABORT, 'silinemez'); END"));
    auto ds = open(QStringLiteral("USER"));
    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    EXPECT_THROW(ds->Post(), EDatabaseError);
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit) << "the edit stays open for the user to correct";
    EXPECT_EQ(auditRows(), 0) << "no record of a change that did not happen";
    // The refused edit has to be dropped first, so that the delete is tried on an unchanged row.
    ds->Cancel();
    EXPECT_THROW(ds->Delete(), EDatabaseError);
    EXPECT_EQ(auditRows(), 0);
    EXPECT_EQ(ds->RecordCount(), 1);

    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET ALİ"));
    ds->Post();
    EXPECT_EQ(auditRows(), 1) << "the next successful post is logged";
}

// With the LOG table gone the audit insert cannot succeed. The user gets one message about it, and
// the change to the row itself must still be stored.
TEST_F(AuditLog, AFailingLogInsertIsShownAndThePostGoesOn)
{
    exec(QStringLiteral("DROP TABLE LOG"));
    auto ds = open(QStringLiteral("USER"));
    ds->Edit();
    ds->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    ds->Post();
    ASSERT_EQ(program.sink().messages().size(), 1);
    EXPECT_TRUE(program.sink().messages().first().startsWith(QLatin1String("Log Kaydedilemedi; ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM [USER]")).toString(), QStringLiteral("MEHMET"));
}
