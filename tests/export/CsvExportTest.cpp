/*
 * Switches the CSV setting on with PCParamYaz, runs ExceleAktar and compares the written file byte
 * for byte. The settings have to be stored before the export call, because they decide the format
 * and whether the file is opened. The fixture supplies the dataset, the folder and the record of
 * opened files, and program.sink() holds the messages the export leaves.
 */
#include "ExportFixture.h"

#include "sdm/ExcelExport.h"
#include "sdm/Settings.h"

#include <QFile>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

TEST_F(ExportTest, OnAComputerSetForCsvTheListIsWrittenAsSemicolonSeparatedWindows1254)
{
    PCParamYaz(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("1"));
    auto ds = dataSet({{QStringLiteral("KODU")},
                       {QStringLiteral("ADI"), TFieldType::ftWideString, false},
                       {QStringLiteral("TUTAR"), TFieldType::ftFloat}},
                      {{QStringLiteral("1"), QStringLiteral("Şeker \"Hanım\"; Çay"), 12.5},
                       {QStringLiteral("2"), QStringLiteral("İğde ığdır"), 3.0},
                       {QStringLiteral("3"), QStringLiteral("Tokyo 東京"), {}}});
    // Puts the cursor on row 3 of 3, so an export that began at the cursor would lose two rows.
    ds->Last();

    const QString path = ExceleAktar(*ds, QStringLiteral("müşteri listesi.rpr"));
    // Only the file name is upper-cased; the folder keeps its name.
    EXPECT_EQ(path, exportFolder() + QStringLiteral("MÜŞTERI LISTESI.csv"));
    // The hidden ADI column is written too, inner quotes are doubled, 12.5 becomes 12,5 and a null
    // becomes "". The literals are split after escapes such as \xDE because a following a, d or e
    // would be read as one more hex digit.
    const QByteArray expected = QByteArray("\"KODU\";\"ADI\";\"TUTAR\";\r\n") +
                                "\"1\";\"\xDE" "eker \"\"Han\xFDm\"\"; \xC7" "ay\";\"12,5\";\r\n" +
                                "\"2\";\"\xDD\xF0" "de \xFD\xF0" "d\xFDr\";\"3\";\r\n" +
                                "\"3\";\"Tokyo ??\";\"\";\r\n";
    EXPECT_EQ(bytesOf(path), expected);
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions())
        << "the export holds guest data";
    // Every row, whatever the cursor; the cursor stays where it was.
    EXPECT_EQ(ds->RecNo(), 3);
    // The two characters after Tokyo have no Windows-1254 form: each becomes ? and a single
    // message counts both.
    ASSERT_EQ(program.sink().messages().size(), 1);
    EXPECT_TRUE(program.sink().messages().first().startsWith(QStringLiteral("2 karakter Windows-1254"))) << 
        program.sink().messages().first().toStdString();
    EXPECT_FALSE(QFile::exists(openedList()));
}

TEST_F(ExportTest, ACsvFileIsOpenedOnTheDesktopWhenTheSettingAsks)
{
    PCParamYaz(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("1"));
    PCParamYaz(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"), QStringLiteral("1"));
    auto ds = dataSet({{QStringLiteral("KODU")}}, {{QStringLiteral("A")}});
    const QString path = ExceleAktar(*ds, QStringLiteral("Rapor.xls"));
    EXPECT_EQ(path, exportFolder() + QStringLiteral("RAPOR.csv"));
    EXPECT_EQ(bytesOf(path), QByteArray("\"KODU\";\r\n\"A\";\r\n"));
    EXPECT_EQ(ArgumentRecorderOku(openedList()), QStringList{path});
    EXPECT_TRUE(program.sink().messages().isEmpty());
}
