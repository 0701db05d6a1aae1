/*
 * Runs list designs, the text templates of a printed report, through the header filler and the
 * detail expander and compares the lines they give character for character. Each test starts its
 * own program, creates a small table, opens it as a data set and passes that as header, as detail,
 * or passes none. The fixture's line walk fills the header placeholders of a line first and then
 * expands it if it is a detail template in braces. Conditions, page headings and the trial balance
 * switch are globals shared with the code under test, so the fixture resets them around each test.
 * Widths matter throughout: a value takes exactly the columns of its placeholder, brackets
 * included.
 */
#include "TestDay.h"
#include "TestProgram.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/AmountInWords.h"
#include "sdm/BusinessDate.h"
#include "sdm/EConvertError.h"
#include "sdm/Globals.h"
#include "sdm/ListeYorumlayici.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString bosluk(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Google Test builds a new fixture for each test, so tables and settings start from a new
// TestProgram, while the report globals outlive it and have to be reset by hand.
class ListeTasarimi : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        // With this setting on, a .LST design gets a count line under its block, which would break
        // the exact comparisons. The height test switches it on for single rows.
        PCParamYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
        RaporKosullari.clear();
        DokumBaslik1.clear();
        DokumBaslik2.clear();
    }
    void TearDown() override
    {
        // A condition text left behind would be inserted above the headings of the next .LST
        // design that is produced.
        RaporKosullari.clear();
        MizanFarkAlarakHesapla = false;
    }

    // Runs on the program's own connection, the one sorgu() reads from. An empty insert leaves the
    // table without rows.
    void tablo(const QString &create, const QString &insert)
    {
        sdm->DB->Execute(create);
        if (!insert.isEmpty())
            sdm->DB->Execute(insert);
    }
    // Opens the query and keeps the data set until the fixture goes. The reference stays valid
    // when a later call grows the vector, because the vector moves only the pointers and not the
    // data sets.
    DataSet &sorgu(const QString &sql)
    {
        auto ds = std::make_unique<DataSet>();
        ds->setObjectName(QStringLiteral("qDetay"));
        ds->setConnection(sdm->DB);
        ds->setCommandText(sql);
        ds->Open();
        sets.push_back(std::move(ds));
        return *sets.back();
    }
    // The line walk of the list output: header lines filled, the detail line expanded.
    static QStringList uret(QStringList lines, const QString &design, DataSet *header, DataSet *detail)
    {
        // The size is read again on every pass because a detail template is replaced by its whole
        // block in the same list. The header filler may run on every line, since it leaves a line
        // in braces as it is.
        for (int i = 0; i < lines.size(); ++i) {
            BaslikAlanlariniDoldur(lines[i], design, header);
            DetayBlokunuUret(lines, i, design, header, detail);
        }
        return lines;
    }
    // The lines a detail template produces, without the block's closing blank.
    QStringList blok(const QString &detailLine, DataSet &detail, const QString &design = QStringLiteral("TEST.LST"))
    {
        // The template is the only line of the design, so there are no headings above it and the
        // result is the block alone.
        QStringList out = uret({detailLine}, design, nullptr, &detail);
        EXPECT_EQ(out.last(), QStringLiteral(" ")) << "the block ends with a single blank";
        out.removeLast();
        return out;
    }

    // Members are destroyed in reverse order: the data sets go first and the program last, so no
    // data set outlives the connection it was opened on. Keep sets below program.
    TestProgram program;
    TFSDM *sdm = nullptr;
    std::vector<std::unique_ptr<DataSet>> sets;
};

} // namespace

TEST_F(ListeTasarimi, HeaderPlaceholdersByMarkerAndReservedName)
{
    // The brackets in 'Ali [x]' are deliberate: a value put into the line must not look like
    // another placeholder, so they come out as blanks.
    tablo(QStringLiteral("CREATE TABLE HDR (TUTAR FLOAT, ADI VARCHAR(20), GIRISSAAT DATETIME, SAYI INT, PARA FLOAT)"),
          QStringLiteral("INSERT INTO HDR VALUES (1234.5, 'Ali [x]', '2024-03-05 14:30:00', 42, 99.5)"));
    // PTARIH is left with one row, which is the business date. 2024 is a leap year, so one day
    // after 28.02.2024 is 29.02.2024 and not the first of March.
    sdm->DB->Execute(QStringLiteral("DELETE FROM PTARIH"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-02-28 00:00:00.000')"));
    sdm->DB->Execute(QStringLiteral("DELETE FROM OTEL"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('GRAND OTEL')"));
    // The title is stored under the database's name, and that name is also the placeholder which
    // fetches it.
    ParamYaz(QStringLiteral("Rapor Baslik"), sdm->DB->DefaultDatabase(), QStringLiteral("AYLIK RAPOR"));
    sdm->User = QStringLiteral("ADMIN");
    RaporStandartUnvan2 = QStringLiteral("IKINCI UNVAN");
    DataSet &hdr = sorgu(QStringLiteral("SELECT * FROM HDR"));
    // PARA and TUTAR are both FLOAT. Only the currency mark makes 99.5 show as 99,50, while the
    // unmarked 1234.5 is rounded to 1.235.
    hdr.setFieldCurrency(hdr.fieldIndex(QStringLiteral("PARA")), true);

    struct Row {
        const char *fault;
        const char *line;
        QString expected;
    };
    // Without a marker a value stands left; $, €, ~ and > push it right, and : centres it. Field
    // numbers count from 0, so .1 is ADI. Centring 'Ali [x]', seven characters, in twelve columns
    // leaves five blanks: three go left and two right, and the blanked bracket looks like a third.
    // For *M, 1234.5 times a million gives 1.234.500.000.
    const Row rows[] = {
        {"dollar_gives_two_decimals_and_thousands_right_aligned", "[$TUTAR    ]", QStringLiteral("    1.234,50")},
        {"euro_is_the_same_as_dollar", "[€TUTAR    ]", QStringLiteral("    1.234,50")},
        {"tilde_digit_gives_that_many_decimals", "[~3TUTAR    ]", QStringLiteral("    1.234,500")},
        {"tilde_letter_gives_two_decimals_and_is_dropped", "[~xTUTAR    ]", QStringLiteral("     1.234,50")},
        {"a_float_field_without_marker_is_a_whole_number", "[TUTAR   ]", QStringLiteral("1.235     ")},
        {"a_currency_field_gets_two_decimals", "[PARA    ]", QStringLiteral("99,50     ")},
        {"million_multiplies_before_formatting", "[>*MTUTAR        ]", bosluk(5) + QStringLiteral("1.234.500.000")},
        {"an_integer_field_is_text_only_aligned", "[>SAYI  ]", bosluk(7) + QStringLiteral("42")},
        {"business_date_plus_one_in_ten", "[BUGUN+1 ]", QStringLiteral("29.02.2024")},
        {"business_date", "[BUGUN   ]", QStringLiteral("28.02.2024")},
        {"user_code", "[PYETKILI]", QStringLiteral("ADMIN     ")},
        {"filter_is_blanks", "[FILITRE ]", bosluk(10)},
        {"hotel_name_any_case", "[unvan1      ]", QStringLiteral("GRAND OTEL    ")},
        {"second_title", "[UNVAN2      ]", QStringLiteral("IKINCI UNVAN  ")},
        {"report_title_by_database_name", "[Corvana     ]", QStringLiteral("AYLIK RAPOR   ")},
        {"missing_field", "[YOKALAN  ]", QStringLiteral("UNDEFINED  ")},
        {"time_field_as_hours_and_minutes", "[GIRISSAAT]", QStringLiteral("14:30      ")},
        {"field_number_with_brackets_blanked", "[.1      ]", QStringLiteral("Ali  x    ")},
        {"field_number_out_of_range_is_missing", "[.9      ]", QStringLiteral("UNDEFINED ")},
        {"centred_value_rounds_the_left_blanks_up", "[:ADI      ]", bosluk(3) + QStringLiteral("Ali  x") + bosluk(3)},
        {"colon_and_its_next_character_dropped_from_the_name", "[AD:XI     ]", QStringLiteral("Ali  x") + bosluk(6)},
        {"too_long_a_value_is_cut", "[ADI ]", QStringLiteral("Ali  x")},
        {"two_placeholders_on_one_line", "A[>SAYI] B[SAYI ]", QStringLiteral("A     42 B42     ")},
    };
    for (const Row &row : rows) {
        // The euro sign is several bytes in UTF-8 but one QChar, so the text has to be decoded
        // before its width can be compared with the filled line.
        QString line = QString::fromUtf8(row.line);
        BaslikAlanlariniDoldur(line, QStringLiteral("TEST.LST"), &hdr);
        EXPECT_EQ(line, row.expected) << row.fault;
        EXPECT_EQ(line.size(), QString::fromUtf8(row.line).size()) << row.fault << ": the layout stays";
    }
    EXPECT_EQ(hdr.FieldByName(QStringLiteral("GIRISSAAT")).def().displayFormat, QStringLiteral("HH:MM"))
        << "a header field shown as a time keeps its format";

    // The amount in words is long and a value wider than its placeholder is cut, so seventy extra
    // blanks make room for it.
    QString words = QStringLiteral("[%TUTAR") + bosluk(70) + QLatin1Char(']');
    BaslikAlanlariniDoldur(words, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_EQ(words.trimmed(), TutariYaziyaCevir(1234.5));

    const TestDay day;
    QString today = QStringLiteral("[GTARIH  ]");
    BaslikAlanlariniDoldur(today, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_EQ(today, day.expected(today, [](QDate d) { return KisaTarihMetni(d); }));
    // The clock cannot be predicted, so only the shape is checked: the placeholder is ten wide,
    // and hh:mm:ss set to the right leaves two blanks.
    QString now = QStringLiteral("[>BUSAAT ]");
    BaslikAlanlariniDoldur(now, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^  \\d\\d:\\d\\d:\\d\\d$")).match(now).hasMatch()) << now.toStdString();

    // The fixture's line walk depends on this: it sends every line through the header filler
    // before the detail expander sees it.
    QString detailLine = QStringLiteral("{[SAYI]}");
    BaslikAlanlariniDoldur(detailLine, QStringLiteral("TEST.LST"), &hdr);
    EXPECT_EQ(detailLine, QStringLiteral("{[SAYI]}")) << "a detail line is left alone";
}

TEST_F(ListeTasarimi, HeaderTextsThatAreNoNumberRaiseTheConversionError)
{
    tablo(QStringLiteral("CREATE TABLE HDR (ADI VARCHAR(20), TUTAR FLOAT)"), QStringLiteral("INSERT INTO HDR VALUES ('A', 1)"));
    DataSet &hdr = sorgu(QStringLiteral("SELECT * FROM HDR"));
    // The $ marker works on the field's displayed text. With TL in the format that text no longer
    // reads as a number, though the stored value 1 is one.
    hdr.setFieldDisplayFormat(hdr.fieldIndex(QStringLiteral("TUTAR")), QStringLiteral("#,##0.00 TL"));
    // A day offset or a field number that is not numeric throws. That differs from a numeric field
    // number out of range, such as .9, which gives UNDEFINED.
    for (const char *text : {"[BUGUN+X  ]", "[BUGUN+   ]", "[.A  ]", "[$TUTAR     ]"}) {
        QString line = QString::fromUtf8(text);
        EXPECT_THROW(BaslikAlanlariniDoldur(line, QStringLiteral("TEST.LST"), &hdr), EConvertError) << text;
    }
}

namespace {

// In the template ^ marks the group column and + a totalled one. The two lines directly above it
// become the page headings, and the line below must come through unchanged.
const QStringList kGrupOrnegi = {
    QStringLiteral("GRUP     ADI     TUTAR"),
    QStringLiteral("-------- ------- ----------"),
    QStringLiteral("{[^GRUP ] [ADI  ] [+TUTAR  ]}"),
    QStringLiteral("SON"),
};

} // namespace

// X has three rows, 1 + 2 + 3 = 6, and Y two, 10 + 20 = 30, which makes 36 in all. The
// placeholders with the blanks between them are 27 wide, hence 27 underscores under a group and
// one more equals sign above the grand total. The two braces turn into the blanks at the ends of a
// row.
TEST_F(ListeTasarimi, GroupTotalsOfThreeAndTwoRowsLineByLine)
{
    tablo(QStringLiteral("CREATE TABLE D (GRUP VARCHAR(5), ADI VARCHAR(5), TUTAR FLOAT)"),
          QStringLiteral("INSERT INTO D VALUES ('X','a',1),('X','b',2),('X','c',3),('Y','d',10),('Y','e',20)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    const QStringList out = uret(kGrupOrnegi, QStringLiteral("TEST.LST"), nullptr, &d);
    const QStringList expected = {
        QStringLiteral("GRUP     ADI     TUTAR"),
        QStringLiteral("-------- ------- ----------"),
        QStringLiteral(" Grup : X"),
        QStringLiteral(" ........"),
        QStringLiteral(" X        a                1 "),
        QStringLiteral(" X        b                2 "),
        QStringLiteral(" X        c                3 "),
        QLatin1Char(' ') + QString(27, QLatin1Char('_')),
        QStringLiteral(" Adet :    3               6 "),
        QString(),
        QStringLiteral(" Grup : Y"),
        QStringLiteral(" ........"),
        QStringLiteral(" Y        d               10 "),
        QStringLiteral(" Y        e               20 "),
        QLatin1Char(' ') + QString(27, QLatin1Char('_')),
        QStringLiteral(" Adet :    2              30 "),
        QString(),
        QLatin1Char(' ') + QString(28, QLatin1Char('=')),
        bosluk(18) + QStringLiteral("        36 "),
        QStringLiteral(" "),
        QStringLiteral("SON"),
    };
    EXPECT_EQ(out, expected);
    EXPECT_EQ(DokumBaslik1, kGrupOrnegi[0]);
    EXPECT_EQ(DokumBaslik2, kGrupOrnegi[1]);
    EXPECT_EQ(d.RecNo(), 1) << "the detail data set ends on its first record";
}

// The change from X to Y is the case to watch: sub group b closes with 4, then group X with 3 + 4
// = 7, and only then do Y and its sub group c open. The last row closes both levels in the same
// order before the grand total, 7 + 8 = 15.
TEST_F(ListeTasarimi, SubGroupsCloseBeforeTheirGroup)
{
    tablo(QStringLiteral("CREATE TABLE D (G VARCHAR(5), S VARCHAR(5), N FLOAT)"),
          QStringLiteral("INSERT INTO D VALUES ('X','a',1),('X','a',2),('X','b',4),('Y','c',8)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    const QString dots = QStringLiteral("   ") + QString(16, QLatin1Char('.'));
    const QString under = QLatin1Char(' ') + QString(18, QLatin1Char('_'));
    const QStringList expected = {
        QStringLiteral(" Grup : X"),
        QStringLiteral(" ........"),
        QStringLiteral("   Alt Grup : a...."),
        QStringLiteral(" X     a          1 "),
        QStringLiteral(" X     a          2 "),
        dots,
        QStringLiteral("   Adet:   2      3 "),
        QString(),
        QStringLiteral("   Alt Grup : b...."),
        QStringLiteral(" X     b          4 "),
        dots,
        QStringLiteral("   Adet:   1      4 "),
        QString(),
        under,
        QStringLiteral(" Adet :    3      7 "),
        QString(),
        QStringLiteral(" Grup : Y"),
        QStringLiteral(" ........"),
        QStringLiteral("   Alt Grup : c...."),
        QStringLiteral(" Y     c          8 "),
        dots,
        QStringLiteral("   Adet:   1      8 "),
        QString(),
        under,
        QStringLiteral(" Adet :    1      8 "),
        QString(),
        QLatin1Char(' ') + QString(19, QLatin1Char('=')),
        bosluk(13) + QStringLiteral("    15 "),
    };
    EXPECT_EQ(blok(QStringLiteral("{[^G ] [_S ] [+N  ]}"), d), expected);
}

TEST_F(ListeTasarimi, DecimalsOfRowsAndOfTheGrandTotal)
{
    tablo(QStringLiteral("CREATE TABLE D (A FLOAT, P FLOAT)"), QStringLiteral("INSERT INTO D VALUES (1.5, 10), (2.25, 20)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    d.setFieldCurrency(d.fieldIndex(QStringLiteral("P")), true);
    const QStringList out = blok(QStringLiteral("{[~3A     ] [~A   ] [|2A   ] [+A   ] [$A   ] [+P    ]}"), d);
    // Two rows, the rule and the grand total, so the total is at index 3.
    ASSERT_EQ(out.size(), 4);
    struct Row {
        const char *fault;
        int line;
        QString expected;
    };
    // The sum 1.5 + 2.25 = 3.75 shows how rows and total differ: the ~A column is rounded to 2 in
    // the rows but reads 3,75 in the total. The $ and ~ columns are totalled without a +, while
    // the | column stays blank.
    const Row rows[] = {
        {"tilde_digit_in_rows_and_a_letter_after_tilde_gives_none",
         0, QStringLiteral("      1,500       2     1,50       2    1,50    10,00 ")},
        {"second_row", 1, QStringLiteral("      2,250       2     2,25       2    2,25    20,00 ")},
        {"tilde_digit_kept_and_tilde_letter_gives_two_in_the_total_bar_column_not_totalled",
         3, QStringLiteral("      3,750    3,75                4    3,75    30,00 ")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(out[row.line], row.expected) << row.fault;
}

TEST_F(ListeTasarimi, ComputedAndCumulativeColumns)
{
    tablo(QStringLiteral("CREATE TABLE D (B FLOAT, C FLOAT)"), QStringLiteral("INSERT INTO D VALUES (10, 0), (0, 4), (5, 20)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    // The two-digit numbers in a computed column are positions in the template. & works on the
    // current row, and && carries its result on from row to row: 10 - 0 = 10, then 10 + 0 - 4 = 6,
    // then 6 + 5 - 20 = -9. BA adds (B) to a positive and (A) to a negative balance, and the sign
    // stays.
    const QStringList out = blok(QStringLiteral("{[+B  ] [+C  ] [+&01/02] [+&&01-02BA   ]}"), d);
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(out[0], QStringLiteral("     10      0      0,00       10,00 (B) ")) << "division by zero gives 0";
    EXPECT_EQ(out[1], QStringLiteral("      0      4      0,00        6,00 (B) ")) << "the running difference";
    EXPECT_EQ(out[2], QStringLiteral("      5     20      0,25       -9,00 (A) ")) << "a credit balance";
    // The quotient column totals the row results, 0 + 0 + 0.25, which rounds to 0. Dividing the
    // totals, 15 / 24 = 0.625, would have shown 1.
    EXPECT_EQ(out[4], QStringLiteral("     15     24         0       -9,00 (A) "))
        << "the grand total: a computed column without BA has no decimals";
}

TEST_F(ListeTasarimi, MinimumHeightAndTheCountLine)
{
    tablo(QStringLiteral("CREATE TABLE D (A FLOAT)"), QStringLiteral("INSERT INTO D VALUES (1), (2)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    const QStringList body = {QStringLiteral("     1 "), QStringLiteral("     2 "), QStringLiteral(" ======"),
                              QStringLiteral("     3 ")};
    // The height counts records and not printed lines: 05 with two records adds three empty lines,
    // although rule and total already make the body four lines long. The padding comes after the
    // total.
    const QStringList padding = {QString(), QString(), QString()};
    const QStringList count = {QString(), QStringLiteral(" _______________"), QStringLiteral(" Listelenen    2")};
    struct Row {
        const char *fault;
        const char *line;
        const char *design;
        const char *countSetting;
        QStringList expected;
    };
    // Two digits right after the closing brace are the height, and a single digit is ignored. The
    // count line depends on the design's extension in any case and with any folder before it:
    // Tsr/TEST.Lst gets one, FFATURA.RPF does not.
    const Row rows[] = {
        {"height_followed_by_a_blank", "{[+A ]}05 ", "TEST.LST", "0", body + padding},
        {"height_at_the_end_of_the_line", "{[+A ]}05", "TEST.LST", "0", body + padding},
        {"no_height_when_not_two_digits", "{[+A ]}5", "TEST.LST", "0", body},
        {"a_height_below_the_rows_adds_nothing", "{[+A ]}01", "TEST.LST", "0", body},
        {"a_list_ends_with_the_count_line", "{[+A ]}", "TEST.LST", "1", body + count},
        {"a_record_design_never_does", "{[+A ]}", "FFATURA.RPF", "1", body},
        {"the_count_line_follows_the_padding", "{[+A ]}03", "Tsr/TEST.Lst", "1", body + QStringList{QString()} + count},
    };
    for (const Row &row : rows) {
        // Written for every row, also when it is 0, so that no row depends on what the one before
        // it left set.
        PCParamYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                   QString::fromLatin1(row.countSetting));
        EXPECT_EQ(blok(QString::fromUtf8(row.line), d, QString::fromUtf8(row.design)), row.expected) << row.fault;
    }
}

TEST_F(ListeTasarimi, AccountingAndTrialBalanceTotals)
{
    // 100.01 is a sub account whose amounts would count twice beside account 100. All rows give 50
    // + 7 + 10 = 67 for BORC, the three-character codes alone 50 + 10 = 60.
    tablo(QStringLiteral("CREATE TABLE D (KODU VARCHAR(10), BORC FLOAT, ALACAK FLOAT, BB FLOAT, AB FLOAT)"),
          QStringLiteral("INSERT INTO D VALUES ('100', 50, 20, 30, 0), ('100.01', 7, 0, 7, 0), ('320', 10, 60, 0, 50)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    const QString line = QStringLiteral("{[KODU  ] [ #] [+BORC ] [+ALACAK] [+BB   ] [+AB   ]}");
    // Rebuilds the total line from the placeholder widths: 15 columns for the leading blank, the
    // code and the row number with their gaps, then 8, 9, 8 and 8.
    const auto total = [](int borc, int alacak, int bb, int ab) {
        const auto r = [](int x, int w) { return QString::number(x).rightJustified(w); };
        return bosluk(15) + r(borc, 8) + QLatin1Char(' ') + r(alacak, 9) + QLatin1Char(' ') + r(bb, 8) +
               QLatin1Char(' ') + r(ab, 8) + QLatin1Char(' ');
    };
    struct Row {
        const char *fault;
        const char *design;
        bool difference;
        QString total;
    };
    // With the difference switch on, the trial balance nets its last two columns: 30 against 50
    // leaves 0 and 20, the remainder on the larger side. FMUHFISI.RPF also skips the sub account,
    // but keeps 30 and 50 with the switch on.
    const Row rows[] = {
        {"other_designs_total_every_row", "LISTE.LST", false, total(67, 80, 37, 50)},
        {"a_trial_balance_totals_only_three_character_codes", "fmizan.lst", false, total(60, 80, 30, 50)},
        {"the_balance_columns_as_differences", "FMIZAN.LST", true, total(60, 80, 0, 20)},
        {"an_accounting_design_that_is_no_trial_balance_keeps_its_sums", "FMUHFISI.RPF", true, total(60, 80, 30, 50)},
    };
    for (const Row &row : rows) {
        MizanFarkAlarakHesapla = row.difference;
        const QStringList out = blok(line, d, QString::fromUtf8(row.design));
        EXPECT_EQ(out.last(), row.total) << row.fault;
    }
    // The row number column names no field of the table, yet it must not be asked about as a
    // missing one.
    EXPECT_TRUE(program.sink().texts(ScriptedMessageSink::Kind::Question).isEmpty());
}

TEST_F(ListeTasarimi, BoldRowsByTheFontField)
{
    tablo(QStringLiteral("CREATE TABLE D (A VARCHAR(3), Font INT)"), QStringLiteral("INSERT INTO D VALUES ('x', 1), ('y', 0)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    const QString esc(QChar(0x1B));
    // The bold codes go around the finished line, so the columns of the row keep their width.
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
    QStringList out = blok(QStringLiteral("{[A]}"), d);
    EXPECT_EQ(out[0], esc + QStringLiteral("G x   ") + esc + QStringLiteral("H"));
    EXPECT_EQ(out[1], QStringLiteral(" y   "));
    // The settings hold the character after the escape as a decimal code: 69 is E and 70 is F, in
    // place of the G and H used before they were set.
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("69"));
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"), QStringLiteral("70"));
    out = blok(QStringLiteral("{[A]}"), d);
    EXPECT_EQ(out[0], esc + QStringLiteral("E x   ") + esc + QStringLiteral("F")) << "the codes are settings";
    // The first line is now the group heading, which in this design is the bare value without the
    // word Grup.
    out = blok(QStringLiteral("{[^A] [Font]}"), d, QStringLiteral("YEVDEF.RPR"));
    EXPECT_EQ(out[0], esc + QStringLiteral("E x") + esc + QStringLiteral("F")) << "journal group headings are bold too";
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("0"));
    out = blok(QStringLiteral("{[A]}"), d);
    EXPECT_EQ(out[0], QStringLiteral(" x   ")) << "switched off";
}

TEST_F(ListeTasarimi, AnEAccentSplitsRowsAndTotals)
{
    tablo(QStringLiteral("CREATE TABLE D (A FLOAT, B FLOAT)"), QStringLiteral("INSERT INTO D VALUES (1, 2), (3, 4)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    // The é itself is not printed; it breaks the line, in the rows and in the total alike. The
    // rule is not split and is only as wide as the part before the é: five columns and one more.
    const QStringList expected = {
        QStringLiteral("     1"), QStringLiteral("    2 "), QStringLiteral("     3"), QStringLiteral("    4 "),
        QStringLiteral(" ======"), QStringLiteral("     4"), QStringLiteral("    6 "),
    };
    EXPECT_EQ(blok(QStringLiteral("{[+A ]é[+B ]}"), d), expected);
}

TEST_F(ListeTasarimi, MissingFieldsAreAskedAboutOnTheFirstRecordOnly)
{
    tablo(QStringLiteral("CREATE TABLE D (A VARCHAR(3))"), QStringLiteral("INSERT INTO D VALUES ('x'), ('y'), ('z')"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    // Four of the five columns match no field: an unknown name, a number out of range, a name
    // starting with 3 and a number that is no number. In a detail line .A is asked about, whereas
    // in a header line it throws.
    const QString line = QStringLiteral("{[A ] [YOK1] [.9 ] [3XX ] [.A ]}");
    const QStringList out = blok(line, d);
    const QString suffix = QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?");
    EXPECT_EQ(program.sink().texts(ScriptedMessageSink::Kind::Question),
              (QStringList{QStringLiteral("YOK1") + suffix, QStringLiteral("9") + suffix, QStringLiteral("A") + suffix}))
        << "every failing field once, none starting with 3, none on later records";
    // The y stands in the second column, and the other 30 blanks bring the line to the 32
    // characters of the template.
    EXPECT_EQ(out[1], QStringLiteral(" y") + bosluk(30)) << "failing fields show blanks";

    // Questions of the first run are dropped, and the refusal queued below meets the first missing
    // field, YOK1, whose error then ends the walk.
    program.sink().clear();
    int moves = 0;
    QObject::connect(&d, &DataSet::currentRowChanged, [&moves] { ++moves; });
    program.sink().answer(OnayCevabi::Hayir);
    QStringList lines{line};
    int i = 0;
    try {
        DetayBlokunuUret(lines, i, QStringLiteral("TEST.LST"), nullptr, &d);
        ADD_FAILURE() << "a refusal stops the output";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Field 'YOK1' not found"))) << e.message().toStdString();
    }
    EXPECT_EQ(d.RecNo(), 1) << "back on the first record";
    // Signals counted up to here do not matter. Exactly one for a single Next() shows that the
    // data set reports its moves again, even though the walk was left by an exception.
    moves = 0;
    d.Next();
    EXPECT_EQ(moves, 1) << "the controls are on again";
}

TEST_F(ListeTasarimi, MoreThanTwoHundredColumnsAreTotalled)
{
    tablo(QStringLiteral("CREATE TABLE D (N FLOAT)"), QStringLiteral("INSERT INTO D VALUES (1), (2)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    QString line = QStringLiteral("{");
    // 250 is well past two hundred, so a table of totals with a fixed size near that number would
    // fail here. Each [+N] is four wide and totals 1 + 2 = 3.
    for (int c = 0; c < 250; ++c)
        line += QStringLiteral("[+N]");
    line += QLatin1Char('}');
    const QStringList out = blok(line, d);
    ASSERT_EQ(out.size(), 4);
    QString total = QStringLiteral(" ");
    for (int c = 0; c < 250; ++c)
        total += QStringLiteral("   3");
    EXPECT_EQ(out[3], total + QLatin1Char(' '));
}

TEST_F(ListeTasarimi, PageHeadingsConditionTextAndNoDetailData)
{
    const QStringList design = {QStringLiteral("BASLIK"), QStringLiteral("KOLON"), QStringLiteral("-----"),
                                QStringLiteral("{[A       ]}"), QStringLiteral("SON")};
    RaporKosullari = QStringLiteral("   TARIH > 01.01.2024 AND TUTAR > 0   ");
    // Without a detail data set the template becomes one blank line. The template is 12 characters
    // long, so the trimmed condition is cut to 11, a leading blank and ten characters. It goes in
    // above the two heading lines, followed by an empty line, and the headings are still the two
    // lines next to the template.
    QStringList out = uret(design, QStringLiteral("TEST.LST"), nullptr, nullptr);
    EXPECT_EQ(out, (QStringList{QStringLiteral("BASLIK"), QStringLiteral(" TARIH > 01"), QString(), QStringLiteral("KOLON"),
                                QStringLiteral("-----"), QStringLiteral(" "), QStringLiteral("SON")}))
        << "the condition cut to the detail line's width less one, above the headings";
    // The global itself is overwritten with the cut text, so the calls below start from the short
    // form.
    EXPECT_EQ(RaporKosullari, QStringLiteral(" TARIH > 01"));
    EXPECT_EQ(DokumBaslik1, QStringLiteral("KOLON"));
    EXPECT_EQ(DokumBaslik2, QStringLiteral("-----"));

    out = uret(design, QStringLiteral("FATURA.RPF"), nullptr, nullptr);
    EXPECT_EQ(out, (QStringList{QStringLiteral("BASLIK"), QStringLiteral("KOLON"), QStringLiteral("-----"),
                                QStringLiteral(" "), QStringLiteral("SON")}))
        << "record designs get no condition text";

    // The headings still hold KOLON and its dashes from the runs before. A template on the first
    // line has to empty them, or they would be printed over a list they do not belong to.
    out = uret({QStringLiteral("{[A]}")}, QStringLiteral("TEST.LST"), nullptr, nullptr);
    EXPECT_TRUE(DokumBaslik1.isEmpty() && DokumBaslik2.isEmpty()) << "no lines above";
}

TEST_F(ListeTasarimi, RowNumbersTimesAndMillions)
{
    tablo(QStringLiteral("CREATE TABLE D (GIRISSAAT DATETIME, NOTTIME VARCHAR(8), N FLOAT)"),
          QStringLiteral("INSERT INTO D VALUES ('2024-03-05 14:30:00', 'yok', 2500), ('2024-03-05 00:00:00', '09:05:00', 1)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    // NOTTIME is a VARCHAR, so the short time form does not depend on a date column: 09:05:00
    // loses its seconds and yok stays. 2500 divided by a million rounds to 0, and the total adds
    // 2500 + 1 without the factor.
    const QStringList out = blok(QStringLiteral("{[>#] [GIRISSAAT] [NOTTIME] [>/MN  ] [+*MN         ]}"), d);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0], QStringLiteral("    1 14:30       yok              0   2.500.000.000 "))
        << "a time field as hh:mm, text that is no time unchanged, a million divided and multiplied";
    EXPECT_EQ(out[1], QStringLiteral("    2 00:00       09:05            0       1.000.000 "));
    EXPECT_EQ(out[3], bosluk(37) + QStringLiteral("          2.501 ")) << "totals are of the values as read, before the million";
}

TEST_F(ListeTasarimi, AZeroGroupBalanceIsMarkedAsNeither)
{
    tablo(QStringLiteral("CREATE TABLE D (G VARCHAR(1), B FLOAT, C FLOAT)"),
          QStringLiteral("INSERT INTO D VALUES ('X', 5, 5), ('Y', 7, 2)"));
    DataSet &d = sorgu(QStringLiteral("SELECT * FROM D"));
    // The group column counts as position 01, so B and C are 02 and 03 here. X gives 5 - 5 = 0 and
    // the mark (-), Y gives 7 - 2 = 5 and (B).
    const QStringList out = blok(QStringLiteral("{[^G] [+B] [+C] [+&02-03BA     ]}"), d);
    const QStringList totals = out.filter(QStringLiteral("Adet"));
    ASSERT_EQ(totals.size(), 2);
    EXPECT_TRUE(totals[0].endsWith(QStringLiteral("0,00 (-) "))) << totals[0].toStdString();
    EXPECT_TRUE(totals[1].endsWith(QStringLiteral("5,00 (B) "))) << totals[1].toStdString();
}

// The MONEY type sets the currency mark by itself, where a FLOAT needs setFieldCurrency. ORAN is
// the counterexample: 10.25 without the mark shows as 10, in header and detail alike.
TEST_F(ListeTasarimi, MoneyColumnsShowTwoDecimalsWithoutBeingMarked)
{
    tablo(QStringLiteral("CREATE TABLE M (TUTAR MONEY, ORAN FLOAT)"), QStringLiteral("INSERT INTO M VALUES (10.5, 10.25)"));
    DataSet &m = sorgu(QStringLiteral("SELECT * FROM M"));
    ASSERT_TRUE(m.fieldDefs()[0].currency) << "a money column is money until told otherwise";
    ASSERT_FALSE(m.fieldDefs()[1].currency);

    QString header = QStringLiteral("[>TUTAR ] [>ORAN  ]");
    BaslikAlanlariniDoldur(header, QStringLiteral("TEST.LST"), &m);
    EXPECT_EQ(header, QStringLiteral("    10,50        10"));

    const QStringList rows = blok(QStringLiteral("{[>TUTAR ] [>ORAN  ]}"), m);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), QStringLiteral("     10,50        10 "));
}
