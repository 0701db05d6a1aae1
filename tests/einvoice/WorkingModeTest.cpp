/*
 * Checks how the e-invoice working mode is read from two settings, a newer one and an older switch
 * that supplies its default. Each row starts the test program, replaces the settings in CONFIG,
 * calls the reader and then looks at three results: the global mode, the rows now stored and the
 * messages shown.
 */
#include "TestProgram.h"

#include "EFaturaCalismaYontemi.h"

#include "db/TCorvanaDB.h"
#include "sdm/Settings.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const QString OldSection = QStringLiteral("EFaturaEnt");
const QString OldKey = QStringLiteral("Entegratör Kullanılıyor");
const QString NewSection = QStringLiteral("EFatura");
const QString NewKey = QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");

// Returns the values of all matching rows, so a missing row gives an empty list and a doubled one
// gives two entries; both differ from the single value expected.
QStringList stored(TCorvanaDB &db, const QString &section, const QString &key)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = ? AND KEYNAME = ?"), {section, key});
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

}  // namespace

TEST(EFaturaCalismaYontemiOku, ReadsTheModeFromTheNewerOrOlderSetting)
{
    struct Row {
        const char *fault;
        const char *oldValue;  // nullptr: no row
        const char *newValue;
        int mode;
        QStringList newStored;
        bool message;
    };
    // The mode keeps only the low byte of the number: 256 gives 0, and 259 = 256 + 3 gives 3,
    // while the stored text stays as it was. The text abc gives mode 0 with one message and is not
    // overwritten.
    const Row rows[] = {
        {"empty CONFIG not seeded with both rows", nullptr, nullptr, 0, {"0"}, false},
        {"older switch not used as the default", "1", nullptr, 1, {"1"}, false},
        {"older switch preferred to the newer setting", "1", "2", 2, {"2"}, false},
        {"text setting aborts the start", "1", "abc", 0, {"abc"}, true},
        {"mode wider than a byte", nullptr, "256", 0, {"256"}, false},
        {"low byte of the number not kept", nullptr, "259", 3, {"259"}, false},
    };
    for (const Row &row : rows) {
        TestProgram program;
        program.start();
        // The start-up read the mode already; each row starts from its own settings.
        program.db().Execute(QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR IN ('EFatura','EFaturaEnt')"));
        // The rows were deleted with plain SQL, so settings remembered from the start-up have to
        // be dropped too. The second call below does the same after the writes, to make the reader
        // go to the table.
        ParamHafizasiniTemizle();
        if (row.oldValue)
            ParamYaz(OldSection, OldKey, QString::fromUtf8(row.oldValue));
        if (row.newValue)
            ParamYaz(NewSection, NewKey, QString::fromUtf8(row.newValue));
        ParamHafizasiniTemizle();
        // No row expects 7, so a reader that left the mode untouched would fail in every row.
        EFaturaCalismaYontemi = 7;
        // Drops messages from the start-up, so the count below covers only the call under test.
        program.sink().clear();

        EFaturaCalismaYontemiOku();

        EXPECT_EQ(EFaturaCalismaYontemi, row.mode) << row.fault;
        // The older setting is expected as "0" wherever the row gave none, even when a newer value
        // was present.
        EXPECT_EQ(stored(program.db(), OldSection, OldKey), QStringList{QString::fromUtf8(row.oldValue ? row.oldValue : "0")})
            << row.fault;
        EXPECT_EQ(stored(program.db(), NewSection, NewKey), row.newStored) << row.fault;
        EXPECT_EQ(program.sink().messages().size(), row.message ? 1 : 0) << row.fault;
        if (row.message) {
            EXPECT_TRUE(program.sink().messages().front().contains(QLatin1String("\"abc\""))) << row.fault;
        }
    }
}
