/*
 * Runs a table of titles through sheetNameOf and compares each result with the exact name its rule
 * should give. Each row pairs a title with a rule and a fallback, and one loop checks both the
 * name and its length. In three rows the title has nothing usable in it, and the fallback becomes
 * the name.
 */
#include "export/SheetName.h"

#include <gtest/gtest.h>

// The three sheet-naming rules side by side: each keeps out what a sheet name cannot hold and
// stays within the sheet's 31 characters, and each has its own treatment of the rest.
TEST(SheetName, EachRuleKeepsOutWhatASheetCannotHoldAndStaysWithinItsLength)
{
    // The two leading blanks make the order of the steps visible. Replaced cuts at 31 and then
    // trims, which leaves 28 characters; Dropped trims first and keeps 31, ending in "De";
    // FileTitle cuts at 30 and keeps the blanks.
    const QString longTitle = QStringLiteral("  Konaklama Listesi Şubeler ve Departmanlar 2024");
    const struct {
        const char *fault;
        QString title;
        SheetNaming naming;
        QString fallback;
        QString name;
    } rows[] = {
        {"grid export kept a character a sheet cannot hold", QStringLiteral("Cari/Hesap [Liste]: Şubat*"),
         SheetNaming::Replaced, QStringLiteral("Sayfa1"), QStringLiteral("Cari_Hesap _Liste__ Şubat_")},
        {"grid export longer than a sheet name", longTitle, SheetNaming::Replaced, QStringLiteral("Sayfa1"),
         QStringLiteral("Konaklama Listesi Şubeler ve")},
        {"grid export without a title has no name", QStringLiteral(" "), SheetNaming::Replaced,
         QStringLiteral("Sayfa1"), QStringLiteral("Sayfa1")},
        {"report workbook kept a character a sheet cannot hold", QStringLiteral("Gelir:Gider/2024?"),
         SheetNaming::Dropped, QStringLiteral("Rapor"), QStringLiteral("GelirGider2024")},
        {"report workbook cut before trimming", longTitle, SheetNaming::Dropped, QStringLiteral("Rapor"),
         QStringLiteral("Konaklama Listesi Şubeler ve De")},
        {"report workbook of nothing usable has no name", QStringLiteral("[]:*"), SheetNaming::Dropped,
         QStringLiteral("Rapor"), QStringLiteral("Rapor")},
        {"file title kept a character its file name cannot hold", QStringLiteral("Öğrenci: (İkinci) 'Dönem', \"A\""),
         SheetNaming::FileTitle, QStringLiteral("Corvana"), QStringLiteral("Öğrenci İkinci Dönem A")},
        {"file title lost its blanks or its thirtieth character", longTitle, SheetNaming::FileTitle,
         QStringLiteral("Corvana"), QStringLiteral("  Konaklama Listesi Şubeler ve")},
        {"file title of nothing usable has no name", QStringLiteral("(),'"), SheetNaming::FileTitle,
         QStringLiteral("Corvana"), QStringLiteral("Corvana")},
    };
    for (const auto &r : rows) {
        const QString name = sheetNameOf(r.title, r.naming, r.fallback);
        EXPECT_EQ(name, r.name) << r.fault;
        // QString::size counts UTF-16 units, so a Turkish letter such as Ş counts as one.
        EXPECT_LE(name.size(), kLongestSheetName) << r.fault;
    }
    // The title loses its one character, and without a fallback the result is empty, so a caller
    // that gives none has to expect an empty name.
    EXPECT_TRUE(sheetNameOf(QStringLiteral("*"), SheetNaming::Dropped).isEmpty()) << "a fallback nobody gave";
}
