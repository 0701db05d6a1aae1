/*
 * Checks the file name and folder helpers for reports. Changing an extension works on the text
 * alone and returns it in capitals, while the folder getters create their folder beside the
 * program and return its path with a closing slash.
 */
#include "TestProgram.h"

#include "sdm/RaporDosyalari.h"
#include "sdm/StartupValues.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(RaporDosyalari, UzantiDegistirReplacesTheLastExtension)
{
    // The change starts at the last dot: Rapor.2024.lst keeps .2024, and a name without a dot
    // gains nothing.
    const struct {
        const char *fault;
        const char *name;
        const char *extension;
        const char *expected;
    } rows[] = {
        {"a list design becomes its report design", "fstok.lst", ".FR3", "FSTOK.FR3"},
        {"only the last of several extensions", "Rapor.2024.lst", ".fr3", "RAPOR.2024.FR3"},
        {"no extension is added where there is none", "Rapor", ".FR3", "RAPOR"},
        {"an empty extension drops it", "Rapor.lst", "", "RAPOR"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(UzantiDegistir(QString::fromUtf8(row.name), QString::fromUtf8(row.extension)), QString::fromUtf8(row.expected))
            << row.fault;
}

TEST(RaporDosyalari, ReportFoldersAreMadeBesideTheProgram)
{
    TestProgram p;
    EXPECT_EQ(FR3KlasoruGetir(), p.path(QStringLiteral("FR3/")));
    EXPECT_EQ(FRFKlasoruGetir(), p.path(QStringLiteral("FRF/")));
    EXPECT_EQ(DBSQLKlasoruGetir(), p.path(QStringLiteral("DBSQL/")));
    // The getters above must run first, as calling them is what makes the folders.
    for (const char *folder : {"FR3", "FRF", "DBSQL"})
        EXPECT_TRUE(QDir(p.path(QString::fromLatin1(folder))).exists()) << folder;
    // The folder name is a global read at each call, so it is put back afterwards for the tests
    // that follow.
    FR3KlasoruAdi = QStringLiteral("FR3_de");
    EXPECT_EQ(FR3KlasoruGetir(), p.path(QStringLiteral("FR3_de/"))) << "a foreign interface's own folder";
    FR3KlasoruAdi = QStringLiteral("FR3");
}
