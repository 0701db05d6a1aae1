/*
 * Checks the small query helpers: what lookups return when there is no row, how each helper passes
 * on a failed statement, and how a list of server instances is split. The lookups run against the
 * started program's own database, and its message sink shows which failures reached the user. The
 * instance test needs no database but works on two global variables.
 */
#include "TestProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"

#include <gtest/gtest.h>

TEST(QueryHelpers, LookupsOfQueriesWithoutRows)
{
    TestProgram program;
    program.start();
    program.db().Execute(QStringLiteral("DELETE FROM PTARIH"));  // the start-up stored today's date
    EXPECT_EQ(SQLLookup(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE 1 = 0")), QString());
    // An empty result gives 0, the same value as a stored zero, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(SQLLookupInt(QStringLiteral("SELECT CONFIGID FROM CONFIG WHERE 1 = 0")), 0);
    EXPECT_FALSE(SQLLookupTarih(QStringLiteral("SELECT TARIH FROM PTARIH")).isValid());
    EXPECT_TRUE(program.sink().entries().isEmpty());

    program.db().Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-03-05 00:00:00.000')"));
    EXPECT_EQ(SQLLookupTarih(QStringLiteral("SELECT TARIH FROM PTARIH")).date(), QDate(2024, 3, 5));
    EXPECT_EQ(SQLLookup(QStringLiteral("SELECT COUNT(*) FROM PTARIH")), QStringLiteral("1"));
}

TEST(QueryHelpers, LookupFailuresNameTheDatabaseAndTheStatement)
{
    TestProgram program;
    program.start();
    EXPECT_THROW(SQLLookup(QStringLiteral("SELECT X FROM NOSUCH")), SilentAbort);
    EXPECT_EQ(program.sink().errors(),
              QStringList{QStringLiteral("DB : HOTEL SQLLookup: SELECT X FROM NOSUCH no such table: NOSUCH")});
    // Unlike SQLLookup, the integer lookup shows a plain message and goes on with 0 instead of
    // aborting.
    EXPECT_EQ(SQLLookupInt(QStringLiteral("SELECT X FROM NOSUCH")), 0);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("no such table: NOSUCH")});
    // These two show nothing themselves and leave the database error to the caller.
    EXPECT_THROW(SQLAc(QStringLiteral("SELECT X FROM NOSUCH")), EDatabaseError);
    EXPECT_THROW(SQLCalistir(QStringLiteral("DELETE FROM NOSUCH")), EDatabaseError);
}

TEST(QueryHelpers, SunucuOrnekleriniAyir)
{
    // Both globals are cleared before and after, since values left by other tests would decide
    // which instance counts as the first.
    IlkSunucuOrnegi.clear();
    SunucuOrnegiVar = false;
    QStringList list{QStringLiteral("eski")};
    SunucuOrnekleriniAyir({QStringLiteral("MSSQLSERVER"), QStringLiteral("VESNOSQL"), QString(), QStringLiteral("SONRA")},
                          list);
    // The old content is replaced and reading stops at the empty name, so SONRA is not taken.
    EXPECT_EQ(list, (QStringList{QStringLiteral("MSSQLSERVER"), QStringLiteral("VESNOSQL")}));
    EXPECT_EQ(IlkSunucuOrnegi, QStringLiteral("MSSQLSERVER"));
    EXPECT_TRUE(SunucuOrnegiVar);
    SunucuOrnekleriniAyir({QStringLiteral("BASKA")}, list);
    EXPECT_EQ(IlkSunucuOrnegi, QStringLiteral("MSSQLSERVER")) << "the first instance is kept";
    IlkSunucuOrnegi.clear();
    SunucuOrnegiVar = false;
}
