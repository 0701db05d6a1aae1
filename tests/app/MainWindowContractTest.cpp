#include "CorvanaWebeAktar.h"
#include "MigrationFixture.h"
#include "TestProgram.h"

#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/StatementLogging.h"
#include "sdm/TFSDM.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// The data module's status, trace and session services look for a main form of the suite's
// other programs; with the migration form as the main window they change nothing, and its
// show switches both traces off.
TEST(MainWindowContract, StatusAndTraceServicesLeaveTheMigrationFormAlone)
{
    TestProgram program;
    program.start();
    createHotelTables(program.db());
    TFCorvanaWebeAktar form;
    EXPECT_EQ(form.objectName(), QStringLiteral("FCorvanaWebeAktar"));
    for (const char *name : {"SB", "PCMain", "mmoSQL", "mmoSQLError", "MainImage"})
        EXPECT_EQ(form.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;

    TakipAktif = true;
    SqlZamanlamaIzi = true;
    try {
        form.FormShow(nullptr);
    } catch (...) {
        ADD_FAILURE() << program.sink().errors().join('|').toStdString();
    }
    EXPECT_FALSE(TakipAktif);
    EXPECT_FALSE(SqlZamanlamaIzi);
    const qsizetype traced = SureIzListesi().size();
    program.db().Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(SureIzListesi().size(), traced) << "the timing trace stays empty";

    QStringList before;
    for (QLabel *l : form.findChildren<QLabel *>())
        before << l->text();
    DurumCubuguYaz(QStringLiteral("durum"), 0);
    OturumBilgisiniGoster();
    TakipYaz(QStringLiteral("iz"));
    QStringList after;
    for (QLabel *l : form.findChildren<QLabel *>())
        after << l->text();
    EXPECT_EQ(after, before);
}
