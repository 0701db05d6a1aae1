/*
 * Checks two separate helpers: userConditionProblem, which gives an empty text for a filter
 * condition that may be used and a reason for one that may not, and caseInsensitivePath, which
 * fits a relative path to the names found on disk.
 */
#include "db/UserCondition.h"
#include "files/CaseInsensitivePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Semicolons and comment marks are allowed inside quotes or square brackets and refused outside
// them. "1=1) OR (1=1" has equal numbers of both parentheses but closes one before any is open, so
// comparing totals would not be enough.
TEST(UserCondition, OnlyAConditionThatCanNarrowTheListIsAccepted)
{
    const struct {
        const char *condition;
        bool accepted;
    } cases[] = {
        {"ADET > 2", true},
        {"ADI LIKE '%;%' AND NOTU = 'a--b /* c */'", true},
        {"(A = 1 OR B = 2) AND [X;Y] = 'it''s'", true},
        {"ADET > 2; DELETE FROM DENEME", false},
        {"ADET > 2 -- and the rest", false},
        {"ADET > 2 /* comment", false},
        {"1=1) OR (1=1", false},
        {"(A = 1", false},
        {"ADI = 'open", false},
        {"[ADI = 1", false},
        {"\"ADI = 1", false},
        // SQLite reads these quotes apart from SQL Server, so a statement could hide behind them.
        {"`'` = 1; DELETE FROM DENEME;-- '", false},
        {"[x]];DELETE FROM DENEME;--] = 1", false},
        {"ADET > 2 */", false},
    };
    // Kept out of the table because a NUL ends a const char * early: fromUtf8 would see only "ADET
    // > 2", which is accepted.
    EXPECT_FALSE(userConditionProblem(QStringLiteral("ADET > 2") + QChar(0) + QStringLiteral(" AND B = 1")).isEmpty());
    for (const auto &c : cases)
        EXPECT_EQ(userConditionProblem(QString::fromUtf8(c.condition)).isEmpty(), c.accepted) << c.condition;
}

TEST(CaseInsensitivePath, EachPartIsTakenAsTheFolderHoldsIt)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("TNM"));
    QFile(dir.filePath(QStringLiteral("TNM/FStok.TNM"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkpath(QStringLiteral("Lng"));
    // The two names differ only in case, so this needs a file system that tells them apart.
    QFile(dir.filePath(QStringLiteral("Lng/a.lng"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("Lng/A.lng"))).open(QIODevice::WriteOnly);
    const QString base = dir.path() + QLatin1Char('/');
    EXPECT_EQ(caseInsensitivePath(base, QStringLiteral("Tnm/FSTOK.Tnm")), base + QStringLiteral("TNM/FStok.TNM"));
    EXPECT_EQ(caseInsensitivePath(base, QStringLiteral("Tnm/FYENI.Tnm")), base + QStringLiteral("TNM/FYENI.Tnm"))
        << "a missing file keeps its name in the folder found";
    EXPECT_EQ(caseInsensitivePath(base, QStringLiteral("Lng/A.lng")), base + QStringLiteral("Lng/A.lng"))
        << "an exact match wins";
    // A part with no match is kept as given.
    EXPECT_EQ(caseInsensitivePath(base, QStringLiteral("Yok/x")), base + QStringLiteral("Yok/x"));
}
