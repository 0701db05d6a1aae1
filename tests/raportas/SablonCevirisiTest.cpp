/*
 * Checks that a report template can be translated without moving its columns or touching the SQL
 * statement on its first line. CeviriyiSigdir cuts or pads one translation to a given room, and
 * SablonuCevir finds the texts by their place relative to the dashed ruler under the captions.
 * Sozluk gives SablonuCevir its translator and records the questions. The tests therefore compare
 * the resulting lines and, in two cases, also which texts were asked and in what order.
 */
#include "raportas/RaporSablonu.h"
#include "raportas/SablonCevirisi.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Translates from a table (a text it does not hold is its own translation) and keeps what
// it was asked, in order.
struct Sozluk {
    // Keys are stored without surrounding blanks, because the lookup trims the text it is asked.
    QHash<QString, QString> table;
    QStringList asked;
    // The returned function holds `this`, so the Sozluk has to outlive it. `asked` keeps the text
    // untrimmed: "KODU" with its padding is recorded as it came, yet finds the key "KODU".
    SablonCevirmeni cevirmen()
    {
        return [this](const QString &text) {
            asked << text;
            return table.value(text.trimmed(), text);
        };
    }
};

} // namespace

TEST(SablonCevirisi, TranslationsAreFittedToTheTextsRoom)
{
    EXPECT_EQ(CeviriyiSigdir(QStringLiteral("Date"), 5), QStringLiteral("Date "));
    EXPECT_EQ(CeviriyiSigdir(QStringLiteral("Company"), 5), QStringLiteral("Compa"));
    // A room of 30 would need 28 blanks after "AB", but the padding stops at 18, which gives 20
    // characters.
    EXPECT_EQ(CeviriyiSigdir(QStringLiteral("AB"), 30), QStringLiteral("AB") + QString(18, QLatin1Char(' ')))
        << "at most 18 blanks are added";
}

TEST(SablonCevirisi, AGeneratedTemplateKeepsItsColumnsAndItsStatement)
{
    QStringList lines{QStringLiteral("SELECT KODU, ADI FROM CARI WHERE Tarih=BUGUN")};
    lines << RaporSablonu({{{QStringLiteral("KODU"), QStringLiteral("KODU"), 80}, TFieldType::ftWideString},
                           {{QStringLiteral("ADI"), QStringLiteral("ADI"), 120}, TFieldType::ftWideString}});
    Sozluk s;
    s.table = {{QStringLiteral("KODU"), QStringLiteral("CODE")},     {QStringLiteral("ADI"), QStringLiteral("NAME")},
               {QStringLiteral("LİSTESİ"), QStringLiteral("LIST")},  {QStringLiteral("Tarih"), QStringLiteral("Date")},
               {QStringLiteral("Saat"), QStringLiteral("Time")},     {QStringLiteral("Alındığı"), QStringLiteral("Printed")}};
    const QStringList out = SablonuCevir(lines, s.cevirmen());

    // Starting from a copy and replacing only the translated rows also asserts that the other
    // rows, the statement among them, come back unchanged.
    QStringList expected = lines;
    const QString right(78, QLatin1Char(' '));
    // "Tarih" has 5 characters, so "Date" gets one blank and the colon and the bracketed field
    // keep their columns.
    expected[3] = right + QStringLiteral("Date        : [BUGUN   ]");
    expected[4] = right + QStringLiteral("Time        :   [BUSAAT]");
    expected[5] = right + QStringLiteral("Printed  T. : [GTARIH  ]");
    expected[7] = QStringLiteral("                         ............      LIST     ");
    // The captions had 10 and 15 characters, so "CODE" gets 6 blanks and "NAME" 11, and NAME still
    // starts where ADI did.
    expected[10] = QStringLiteral("  CODE       NAME           ");
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out[10].size(), lines[10].size());
    // The captions are asked first, then the rows above them from the bottom up: the title,
    // Alındığı, Saat, Tarih. Fields in brackets are not asked, while a lone ":" is.
    EXPECT_EQ(s.asked, (QStringList{QStringLiteral("KODU      "), QStringLiteral("ADI            "),
                                    QStringLiteral("............"), QStringLiteral("LİSTESİ"), QStringLiteral("Alındığı"),
                                    QStringLiteral("T."), QStringLiteral(":"), QStringLiteral("Saat"), QStringLiteral(":"),
                                    QStringLiteral("Tarih"), QStringLiteral(":"), QStringLiteral("Corvana")}));
}

TEST(SablonCevirisi, TheLineThreeAboveTheRulerIsTranslatedWholeAndIndented)
{
    // The ruler has index 5, so the title is index 2. It is asked as one text, where the other
    // lines are taken word by word.
    const QStringList lines{QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("Firma"),
                            QStringLiteral("MUSTERI LISTESI"), QString(), QStringLiteral("  KODU"),
                            QStringLiteral("  ----"), QStringLiteral("{ [KODU]}")};
    Sozluk s;
    s.table = {{QStringLiteral("MUSTERI LISTESI"), QStringLiteral("CUSTOMER LIST")},
               {QStringLiteral("Firma"), QStringLiteral("Company")}, {QStringLiteral("KODU"), QStringLiteral("CODE")}};
    const QStringList out = SablonuCevir(lines, s.cevirmen());
    // Seven blanks of indent come first, then the 13 characters of "CUSTOMER LIST" padded to the
    // 15 of "MUSTERI LISTESI".
    EXPECT_EQ(out[2], QStringLiteral("       CUSTOMER LIST  "));
    EXPECT_EQ(out[1], QStringLiteral("Compa"));
    EXPECT_EQ(out[4], QStringLiteral("  CODE"));
    EXPECT_EQ(out[0], lines[0]);
}

TEST(SablonCevirisi, OnlyLinesBelowTheStatementAreTouched)
{
    const struct {
        // Names what would be going wrong if the row fails, and is printed with the failed check.
        const char *fault;
        QStringList lines;
        QStringList expected;
        QStringList asked;
    } rows[] = {
        {"a text without a ruler is changed",
         {QStringLiteral("SELECT 1"), QStringLiteral("Tarih : [BUGUN]")},
         {QStringLiteral("SELECT 1"), QStringLiteral("Tarih : [BUGUN]")},
         {}},
        {"a ruler on line 2 translates the statement as its captions",
         {QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("  ----"), QStringLiteral("{ [KODU]}")},
         {QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("  ----"), QStringLiteral("{ [KODU]}")},
         {}},
        {"a ruler on line 3 reaches before the text's start",
         {QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("  KODU"), QStringLiteral("  ----")},
         {QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("  CODE"), QStringLiteral("  ----")},
         {QStringLiteral("KODU")}},
        {"a ruler on line 4 translates the statement as the title",
         {QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("Tarih"), QStringLiteral("  KODU"), QStringLiteral("  ----")},
         {QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("Tarih"), QStringLiteral("  CODE"), QStringLiteral("  ----")},
         {QStringLiteral("KODU")}},
    };
    // With the ruler at index 1, 2 or 3, the captions (one above) or the title (three above) would
    // fall on the statement or before the text. Those steps have to be left out while captions
    // below the statement are still translated.
    for (const auto &r : rows) {
        Sozluk s;
        // SELECT and KODU both have translations, so a statement that is touched cannot pass
        // unnoticed.
        s.table = {{QStringLiteral("KODU"), QStringLiteral("CODE")}, {QStringLiteral("Tarih"), QStringLiteral("Date")},
                   {QStringLiteral("SELECT"), QStringLiteral("CHOOSE")}};
        EXPECT_EQ(SablonuCevir(r.lines, s.cevirmen()), r.expected) << r.fault;
        // A text asked and then thrown away would not show in the lines, only here.
        EXPECT_EQ(s.asked, r.asked) << r.fault;
    }
}
