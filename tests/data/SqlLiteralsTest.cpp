/*
 * Checks how dates, times, numbers and texts become SQL literals, and the date and balance helpers
 * around them. The SQL Server forms are compared as plain text, without a running program. The
 * SQLite forms are tried on a real table after TestProgram::start(), because there a date is
 * compared as text and only works if the literal has the shape of the stored value. The remaining
 * tests go over format letters, the business date, month and year bounds, parsing and balance
 * texts.
 */
#include "TestProgram.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/DateHelpers.h"
#include "sdm/DelphiDateFormat.h"
#include "sdm/EConvertError.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Day, month, hour, minute and second all differ, so swapped parts show. The afternoon hour needs
// a 24-hour clock, and the single digits need padding.
const QDateTime kAfternoon(QDate(2024, 3, 5), QTime(14, 7, 9));

int count(TCorvanaDB &db, const QString &where)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT COUNT(*) FROM STAMPS WHERE ") + where);
    // The result of next() needs no check, since COUNT(*) without grouping gives one row even when
    // nothing matches.
    q.next();
    return q.value(0).toInt();
}

} // namespace

TEST(SqlLiterals, SqlServerTextsAreTheSuites)
{
    const SqlDialect &sqlServer = SqlDialect::forEngine(DbEngine::SqlServer);
    EXPECT_EQ(sqlServer.dateLiteral(kAfternoon.date()), QStringLiteral("'2024-03-05'"));
    // The month comes first here: 5 March is written 03.05.2024.
    EXPECT_EQ(sqlServer.dateTimeLiteral(kAfternoon), QStringLiteral("'03.05.2024 14:07:09'"));
    EXPECT_EQ(sqlServer.insertWhenEmptySql(QStringLiteral("PTARIH"), QStringLiteral("TARIH"), QStringLiteral("'2024-03-05'")),
              QStringLiteral("IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES('2024-03-05')"));
    // Without a data module the SQL Server forms are used.
    EXPECT_EQ(SQLTarih(kAfternoon), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(SQLTarihSaat(kAfternoon), QStringLiteral("'03.05.2024 14:07:09'"));
}

TEST(SqlLiterals, SqliteLiteralsCompareWithStoredDateTimes)
{
    TestProgram program;
    // From here on the program has its data module and database, so SQLTarih and SQLTarihSaat give
    // the SQLite forms instead of the SQL Server ones.
    program.start();
    TCorvanaDB &db = program.db();
    db.Execute(QStringLiteral("CREATE TABLE STAMPS (D DATETIME)"));
    // What the SQLite side stores: ISO text with milliseconds.
    for (const char *v : {"2024-03-04 23:59:59.997", "2024-03-05 00:00:00.000", "2024-03-05 14:07:09.000",
                          "2024-03-05 23:59:59.997", "2024-03-06 00:00:00.000"})
        db.Execute(QStringLiteral("INSERT INTO STAMPS (D) VALUES (?)"), {QString::fromLatin1(v)});

    const QString day = SQLTarih(kAfternoon);
    const QString next = SQLTarih(kAfternoon.addDays(1));
    // Counted are midnight, 14:07:09 and 23:59:59.997 of the 5th; the upper bound is exclusive, so
    // midnight of the 6th stays out.
    EXPECT_EQ(count(db, QStringLiteral("D >= %1 AND D < %2").arg(day, next)), 3) << "the whole day";
    EXPECT_EQ(count(db, QStringLiteral("D = %1").arg(day)), 1) << "midnight of the day";
    // The stored value ends in .000, so a literal without milliseconds would not be equal to it as
    // text.
    EXPECT_EQ(count(db, QStringLiteral("D = %1").arg(SQLTarihSaat(kAfternoon))), 1);
    EXPECT_EQ(count(db, QStringLiteral("D > %1").arg(SQLTarihSaat(kAfternoon))), 2);

    // A literal inserted and read back is the same moment.
    db.Execute(QStringLiteral("DELETE FROM STAMPS"));
    db.Execute(QStringLiteral("INSERT INTO STAMPS (D) VALUES (%1)").arg(SQLTarihSaat(kAfternoon)));
    auto q = SQLAc(QStringLiteral("SELECT D FROM STAMPS"));
    EXPECT_EQ(q->Fields(0).AsDateTime(), kAfternoon);
}

TEST(SqlLiterals, NumbersAndTimes)
{
    // The decimal mark is a dot and there is no thousands mark, unlike the texts shown to the
    // user, such as 1.234,50.
    EXPECT_EQ(SQLSayi(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(SQLSayi(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(SQLSayi(3), QStringLiteral("3"));
    EXPECT_EQ(SQLSaat(QStringLiteral("HH:MM:SS"), kAfternoon), QStringLiteral("'14:07:09'"))
        << "MM after an hour means minutes";
    EXPECT_EQ(TirnakEkle(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    // A null string becomes an empty literal, not the word NULL.
    EXPECT_EQ(TirnakEkle(QString()), QStringLiteral("''"));
}

TEST(SqlLiterals, DelphiFormatLetters)
{
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 4, 7, 25));
    EXPECT_EQ(formatDelphiDateTime(QStringLiteral("dd/mm/yyyy"), dt), QStringLiteral("05.03.2024"))
        << "'/' is the program's date separator";
    // Here mm means the month, as no hour letter stands before it; the minutes would give 04.
    EXPECT_EQ(formatDelphiDateTime(QStringLiteral("yyyy_mm_dd"), dt), QStringLiteral("2024_03_05"));
    EXPECT_EQ(formatDelphiDateTime(QStringLiteral("hh:nn:ss.zzz"), dt), QStringLiteral("09:04:07.025"));
    // Single letters are not padded, and quoted text is copied, so the letters of 'saat' are not
    // taken for format letters.
    EXPECT_EQ(formatDelphiDateTime(QStringLiteral("d.m.yy 'saat' h"), dt), QStringLiteral("5.3.24 saat 9"));
}

TEST(SqlLiterals, ProgramTarihiSQLIsTheBusinessDate)
{
    TestProgram program;
    program.start();
    program.db().Execute(QStringLiteral("DELETE FROM PTARIH"));  // the start-up stored today's date
    program.db().Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2023-12-31 00:00:00.000')"));
    // The stored row is returned in full, and it differs from today's date, so the clock cannot be
    // the source.
    EXPECT_EQ(ProgramTarihiSQL(), QStringLiteral("'2023-12-31 00:00:00.000'"));
}

TEST(DateHelpers, MonthAndYearBounds)
{
    EXPECT_EQ(AyinSonGunu(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(AyinSonGunu(QDate(2023, 2, 1)), QDate(2023, 2, 28));
    EXPECT_EQ(AyinIlkGunu(QDate(2023, 11, 30)), QDate(2023, 11, 1));
    EXPECT_EQ(YilinIlkGunu(QDate(2023, 11, 30)), QDate(2023, 1, 1));
    EXPECT_EQ(YilinSonGunu(QDate(2023, 1, 30)), QDate(2023, 12, 31));
}

TEST(DateHelpers, MetniTariheCevir)
{
    EXPECT_EQ(MetniTariheCevir(QStringLiteral("07/11/2023")), QDate(2023, 11, 7));
    // The day comes first, several separators are accepted, and a time after the date is ignored.
    EXPECT_EQ(MetniTariheCevir(QStringLiteral("29-02-2024 10:00")), QDate(2024, 2, 29));
    // An impossible day is an error and does not roll over into March; a text that begins with the
    // year is refused as well.
    EXPECT_THROW(MetniTariheCevir(QStringLiteral("31.02.2023")), EConvertError);
    EXPECT_THROW(MetniTariheCevir(QStringLiteral("2023-11-07")), EConvertError);
}

TEST(DateHelpers, BakiyeMetni)
{
    // The sign moves into the letter: a negative amount is shown without its minus and with (A), a
    // positive one with (B), and zero with (-). The first argument is the number of decimals.
    EXPECT_EQ(BakiyeMetni(2, -1234.5), QStringLiteral("1.234,50 (A)"));
    EXPECT_EQ(BakiyeMetni(2, 1234567.891), QStringLiteral("1.234.567,89 (B)"));
    EXPECT_EQ(BakiyeMetni(2, 0), QStringLiteral("0,00 (-)"));
    EXPECT_EQ(BakiyeMetni(0, 5), QStringLiteral("5 (B)"));
}
