#include "CorvanaWebeAktar.h"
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
    // What the form's start-up schema touches.
    for (const char *sql : {"CREATE TABLE ACENTA (ACENTAID INTEGER PRIMARY KEY, KODU VARCHAR(20), UNVANI VARCHAR(60), FACENTASTDID INT)",
             "CREATE TABLE ACENTA_FIYAT (ID INTEGER PRIMARY KEY, ACENTAID INT)",
             "CREATE TABLE MISAFIR (MISAFIRID INTEGER PRIMARY KEY, ADI VARCHAR(50), KUNVAN VARCHAR(20))",
             "CREATE TABLE ODATIP (ODATIP VARCHAR(10) PRIMARY KEY, ODATIPADI VARCHAR(50))",
             "CREATE TABLE PANTIPI (PANTIPI VARCHAR(10) PRIMARY KEY, ACIKLAMA VARCHAR(50))"})
        program.db().Execute(QString::fromLatin1(sql));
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
