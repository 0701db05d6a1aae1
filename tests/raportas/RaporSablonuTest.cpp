/*
 * Checks the text template laid out for a report from a list of columns, each with a caption,
 * field name, pixel width and type. The columns are made by hand, so neither a grid nor a database
 * is needed. `RaporSablonu` gives twelve lines, where index 9 holds the captions, 10 the ruler and
 * 11 the detail line in braces; the tests read the layout through these positions. The markers
 * around a field name, which also take up width in the layout, are checked separately through
 * `IsaretliAlanAdi`.
 */
#include "raportas/RaporSablonu.h"

#include <gtest/gtest.h>

namespace {

// Without a caption the field name serves as one, so most rows need to give only name, type and
// width.
SablonKolonu kolon(const QString &name, TFieldType type, int pixels, const QString &caption = {})
{
    return {{caption.isEmpty() ? name : caption, name, pixels}, type};
}

} // namespace

TEST(RaporSablonu, FiveColumnsGiveTheHeadingTitleCaptionsRulerAndDetailLine)
{
    // A cell gets one character per 8 pixels, at most 20, but never less than its marked name with
    // brackets. So 80 gives 10, 200 gives 20 instead of 25, 100 gives 12 and 120 gives 15, while
    // ADET's 40 would give 5 and is widened to 9 to hold "[>ADET:N]".
    const QStringList lines = RaporSablonu({kolon(QStringLiteral("KODU"), TFieldType::ftWideString, 80),
                                            kolon(QStringLiteral("ADI"), TFieldType::ftWideString, 200),
                                            kolon(QStringLiteral("TUTAR"), TFieldType::ftFloat, 100),
                                            kolon(QStringLiteral("ADET"), TFieldType::ftInteger, 40),
                                            kolon(QStringLiteral("TARIH"), TFieldType::ftDateTime, 120)});
    const QString right(78, QLatin1Char(' '));
    const QStringList expected{
        QString(),
        QStringLiteral("Corvana"),
        right + QStringLiteral("Tarih       : [BUGUN   ]"),
        right + QStringLiteral("Saat        :   [BUSAAT]"),
        right + QStringLiteral("Alındığı T. : [GTARIH  ]"),
        QString(),
        QStringLiteral("                         ............      LİSTESİ  "),
        QString(),
        QString(),
        QStringLiteral("  KODU       ADI                  TUTAR        ADET      TARIH          "),
        QStringLiteral("  ---------- -------------------- ------------ --------- ---------------"),
        QStringLiteral("{ [KODU    ] [ADI               ] [$TUTAR:N  ] [>ADET:N] [TARIH:D      ]}"),
    };
    EXPECT_EQ(lines, expected);
    // 78 blanks plus the 24 characters of the date text; a change in the padding shows up here as
    // a number.
    EXPECT_EQ(lines[2].size(), 102);
    EXPECT_EQ(lines[6].size(), 52);
}

TEST(RaporSablonu, ColumnWidthRules)
{
    // The first text of each row names the fault that a failure would mean, not the behaviour
    // expected.
    const struct {
        const char *fault;
        SablonKolonu column;
        QString ruler;
        QString field;
    } rows[] = {
        {"a 7-pixel column is printed", kolon(QStringLiteral("GIZLI"), TFieldType::ftWideString, 7), QStringLiteral(" "),
         QString()},
        {"an 8-pixel column is left out", kolon(QStringLiteral("A"), TFieldType::ftWideString, 8),
         QStringLiteral("  ---"), QStringLiteral(" [A]")},
        {"a 200-pixel column is not held to 20", kolon(QStringLiteral("ADI"), TFieldType::ftWideString, 200),
         QStringLiteral("  ") + QString(20, QLatin1Char('-')), QStringLiteral(" [ADI               ]")},
        {"a wide column's long marked name is cut",
         kolon(QStringLiteral("UZUN_BIR_ALAN_ADI_OLAN"), TFieldType::ftLargeint, 400),
         QStringLiteral("  ") + QString(27, QLatin1Char('-')), QStringLiteral(" [>UZUN_BIR_ALAN_ADI_OLAN:N]")},
    };
    // Each column is laid out alone, so the ruler and detail line depend on nothing else. At 400
    // pixels the limit of 20 gives way to the marked name: 25 characters and two brackets make 27.
    for (const auto &r : rows) {
        const QStringList lines = RaporSablonu({r.column});
        EXPECT_EQ(lines[10], r.ruler) << r.fault;
        EXPECT_EQ(lines[11], QLatin1Char('{') + r.field + QLatin1Char('}')) << r.fault;
    }
}

TEST(RaporSablonu, ALongerCaptionShiftsTheCaptionsAfterIt)
{
    // Both cells are 5 wide, but the 15-character caption is neither cut nor wrapped. It pushes B
    // to the right in the caption line, while the detail line keeps its 5-character cells.
    const QStringList lines = RaporSablonu({kolon(QStringLiteral("A"), TFieldType::ftWideString, 40,
                                                  QStringLiteral("Çok Uzun Başlık")),
                                            kolon(QStringLiteral("B"), TFieldType::ftWideString, 40)});
    EXPECT_EQ(lines[9], QStringLiteral("  Çok Uzun Başlık B    "));
    EXPECT_EQ(lines[11], QStringLiteral("{ [A  ] [B  ]}"));
}

TEST(RaporSablonu, MarkersByFieldKind)
{
    // Whole numbers and booleans take ">" and ":N", fractional kinds "$" and ":N", dates and times
    // ":D", and text none. ftFMTBcd goes unmarked, unlike ftBCD.
    const struct {
        TFieldType type;
        const char *marked;
    } rows[] = {
        {TFieldType::ftSmallint, ">F:N"}, {TFieldType::ftInteger, ">F:N"},  {TFieldType::ftWord, ">F:N"},
        {TFieldType::ftBoolean, ">F:N"},  {TFieldType::ftAutoInc, ">F:N"},  {TFieldType::ftLargeint, ">F:N"},
        {TFieldType::ftFloat, "$F:N"},    {TFieldType::ftCurrency, "$F:N"}, {TFieldType::ftBCD, "$F:N"},
        {TFieldType::ftDate, "F:D"},      {TFieldType::ftTime, "F:D"},      {TFieldType::ftDateTime, "F:D"},
        {TFieldType::ftWideString, "F"},  {TFieldType::ftMemo, "F"},        {TFieldType::ftFMTBcd, "F"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(IsaretliAlanAdi(QStringLiteral("F"), r.type), QString::fromLatin1(r.marked)) << fieldTypeName(r.type).toStdString();
}
