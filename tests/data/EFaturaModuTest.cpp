/*
 * Checks how EFaturaCalismaYontemiOku sets the global working mode from an older and a newer row
 * of CONFIG. Each table row starts its own program, clears what start-up stored, puts in its own
 * values and then compares the mode, both stored rows and the number of messages.
 */
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "sdm/EFaturaModu.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const QString kYeni = QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");
const QString kEski = QStringLiteral("Entegratör Kullanılıyor");

void store(const QString &section, const QString &key, const QString &value)
{
    FSDM->DB->Execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('HOTEL',?,?,?)"),
                      {section, key, value});
}

QString stored(const QString &section, const QString &key)
{
    QSqlQuery q = FSDM->DB->Execute(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR=? AND KEYNAME=?"),
                                    {section, key});
    // The marker keeps a missing row apart from a row holding an empty value.
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

TEST(EFaturaModu, WorkingModeFollowsTheStoredKeys)
{
    struct Row {
        const char *fault;
        const char *older;   // nullptr: no row
        const char *newer;   // nullptr: no row
        int mode;
        // Reading leaves an existing value as it is, even where the mode differs: "256" gives 256
        // & 255 = 0 and stays "256".
        const char *newerAfter;
        bool reported;
    };
    const Row rows[] = {
        {"empty_config_writes_both_rows_with_0", nullptr, nullptr, 0, "0", false},
        {"older_key_is_the_default_of_the_newer", "1", nullptr, 1, "1", false},
        {"newer_key_decides_over_the_older", "1", "2", 2, "2", false},
        {"only_the_low_eight_bits_are_kept", nullptr, "256", 0, "256", false},
        {"text_counts_as_0_and_is_reported", nullptr, "abc", 0, "abc", true},
    };
    for (const Row &row : rows) {
        TestProgram program;
        program.start();
        // The start-up read the mode already; each row starts from its own settings.
        FSDM->DB->Execute(QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR IN ('EFatura','EFaturaEnt')"));
        // Has to follow the DELETE: settings still held in memory from start-up would hide the
        // rows changed here by plain SQL.
        ParamHafizasiniTemizle();
        if (row.older)
            store(QStringLiteral("EFaturaEnt"), kEski, QString::fromUtf8(row.older));
        if (row.newer)
            store(QStringLiteral("EFatura"), kYeni, QString::fromUtf8(row.newer));
        // No row expects 7, so a read that leaves the global alone fails even where the expected
        // mode is 0.
        EFaturaCalismaYontemi = 7;
        EFaturaCalismaYontemiOku();
        EXPECT_EQ(EFaturaCalismaYontemi, row.mode) << row.fault;
        EXPECT_EQ(stored(QStringLiteral("EFaturaEnt"), kEski), QString::fromUtf8(row.older ? row.older : "0")) << row.fault;
        EXPECT_EQ(stored(QStringLiteral("EFatura"), kYeni), QString::fromUtf8(row.newerAfter)) << row.fault;
        EXPECT_EQ(program.sink().messages().size(), row.reported ? 1 : 0) << row.fault;
    }
    // The mode is a global that outlives each TestProgram, so it is put back for tests that run
    // later in the same process.
    EFaturaCalismaYontemi = 0;
}
