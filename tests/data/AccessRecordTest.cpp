/*
 * Checks that table definitions turn into real tables and that repeated accesses by a user leave a
 * single row in ERISIM. Each test starts its own TestProgram, builds the tables through
 * TabloyuTanimdanYarat and reads the outcome back with plain SQL. ErisimKaydet is given just a
 * status; the user and branch come from sdm.User and KullaniciSubeID, so these have to be set
 * before the call.
 */
#include "TestProgram.h"
#include "TestDay.h"

#include "db/TCorvanaDB.h"
#include "sdm/AccessRecord.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(TableDefinitions, EveryDefinitionCreatesItsTableWithAllColumnsAndItsKey)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    for (const auto &[db, tables] : {std::pair{sdm.DBSetup, &KurulumTablolari()}, std::pair{sdm.DB, &StandartTablolar()}}) {
        for (const TabloTanimi &t : *tables) {
            TabloyuTanimdanYarat(*db, t);
            QSqlQuery cols = db->Execute(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?)"), {t.ad});
            ASSERT_TRUE(cols.next());
            EXPECT_EQ(cols.value(0).toInt(), t.alanlar.size()) << t.ad.toStdString();
        }
    }
    // An auto-increment key numbers its rows.
    sdm.DB->Execute(QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('A'), ('B')"));
    QSqlQuery ids = sdm.DB->Execute(QStringLiteral("SELECT USERID FROM [USER] ORDER BY KODU"));
    ASSERT_TRUE(ids.next());
    EXPECT_EQ(ids.value(0).toInt(), 1);
    ASSERT_TRUE(ids.next());
    EXPECT_EQ(ids.value(0).toInt(), 2);
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST(AccessRecord, OneRowPerUserUpdatedOnEachAccess)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    for (const TabloTanimi &t : StandartTablolar())
        TabloyuTanimdanYarat(*sdm.DB, t);
    // X takes USERID 1 and AYSE 2, so the 2 expected below shows that the row belongs to the user
    // in sdm.User and not just to the first one.
    sdm.DB->Execute(QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('X'), ('AYSE')"));
    sdm.User = QStringLiteral("AYSE");
    KullaniciSubeID = QStringLiteral("3");

    const TestDay day;
    ErisimKaydet(QStringLiteral("P"));
    ErisimKaydet(QStringLiteral("A"));
    QSqlQuery q = sdm.DB->Execute(QStringLiteral("SELECT USERID, SUBEID, STATU, TARIH FROM ERISIM"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("A"));
    const QDate accessed = q.value(3).toDateTime().date();
    EXPECT_EQ(accessed, day.expected(accessed));
    EXPECT_FALSE(q.next()) << "the second access updates the row";

    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("0"));
    // X has no row yet, so a recorded access would raise the count to 2.
    sdm.User = QStringLiteral("X");
    ErisimKaydet(QStringLiteral("P"));
    QSqlQuery n = sdm.DB->Execute(QStringLiteral("SELECT COUNT(*) FROM ERISIM"));
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.value(0).toInt(), 1) << "switched off, nothing is recorded";
    EXPECT_TRUE(program.sink().entries().isEmpty());
    // KullaniciSubeID is a global and would carry its value into later tests.
    KullaniciSubeID.clear();
    sdm.User.clear();
}
