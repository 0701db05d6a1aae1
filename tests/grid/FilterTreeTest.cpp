/*
 * Checks filter trees without going through SQL: which rows the grid shows for a tree, how text
 * typed in the filter row becomes a condition, and how a tree is stored as text and read back. The
 * fixture tests set or type a filter on the grid and mostly read the outcome as the KODU values
 * still shown. The two FilterText tests need no grid and work on trees and conditions in memory.
 * Typed conditions build on the filter already in place, so the order of calls inside those tests
 * matters.
 */
#include "FilterTrees.h"
#include "GridFixture.h"

#include "grid/FilterValues.h"
#include "grid/GridHeader.h"

#include <QDateTime>

namespace {

using Op = FilterOperator;
using G = FilterGroupOperator;

// A filter and the accounts the grid should still show under it, listed in the order shown.
struct EvalCase {
    const char *name;
    GridFilter filter;
    QStringList codes;
};

// Several rows explain each other. TUTAR between 10 and 75.25 gives K2, K3, K5 and K6, and not
// between 10 and 100 gives K1, K7 and K8; K4 is in neither, because an empty value passes neither
// test. NotAnd negates the joined result: only K1 and K3 are both in ANKARA and active, so the
// other six remain.
std::vector<EvalCase> evalCases()
{
    const QString ism = QStringLiteral("ismail%");
    return {
        {"lower i finds dotted capital", tree(group(G::And, {cond("ADI", Op::Like, {ism})})), {"K1"}},
        {"begins with folds all four i", tree(group(G::And, {cond("ADI", Op::BeginsWith, {QStringLiteral("IS")})})),
         {"K1", "K2"}},
        {"equality folds case", tree(group(G::And, {cond("SEHIR", Op::Equal, {QStringLiteral("izmir")})})),
         {"K2", "K5"}},
        {"or group", tree(group(G::Or, {cond("SEHIR", Op::Equal, {QStringLiteral("BURSA")}), cond("TUTAR", Op::Greater, {100})})),
         {"K1", "K4", "K6", "K8"}},
        {"not and group",
         tree(group(G::NotAnd, {cond("SEHIR", Op::Equal, {QStringLiteral("ANKARA")}), cond("AKTIF", Op::Equal, {true})})),
         {"K2", "K4", "K5", "K6", "K7", "K8"}},
        {"not or nested under and",
         tree(group(G::And, {cond("AKTIF", Op::Equal, {true}),
                             group(G::NotOr, {cond("SEHIR", Op::Equal, {QStringLiteral("ANKARA")}),
                                              cond("SEHIR", Op::Equal, {QStringLiteral("BURSA")})})})),
         {"K8"}},
        {"between includes both ends", tree(group(G::And, {cond("TUTAR", Op::Between, {10, 75.25})})),
         {"K2", "K3", "K5", "K6"}},
        {"not between leaves nulls out", tree(group(G::And, {cond("TUTAR", Op::NotBetween, {10, 100})})),
         {"K1", "K7", "K8"}},
        {"in list", tree(group(G::And, {cond("DURUM", Op::InList, {0, 2})})), {"K2", "K4", "K6"}},
        {"not in list leaves nulls out", tree(group(G::And, {cond("DURUM", Op::NotInList, {1})})), {"K2", "K4", "K6"}},
        {"blank", tree(group(G::And, {cond("TARIH", Op::Blank)})), {"K4"}},
        {"non blank", tree(group(G::And, {cond("ADET", Op::NonBlank)})), {"K1", "K2", "K3", "K4", "K5", "K7", "K8"}},
        {"date equals midnight only", tree(group(G::And, {cond("TARIH", Op::Equal, {QDate(2024, 3, 1)})})), {"K1"}},
        {"date before", tree(group(G::And, {cond("TARIH", Op::Less, {QDate(2024, 1, 1)})})), {"K6"}},
        {"contains with Turkish letters", tree(group(G::And, {cond("ADI", Op::Contains, {QStringLiteral("ış")})})),
         {"K5"}},
        {"ends with", tree(group(G::And, {cond("ADI", Op::EndsWith, {QStringLiteral("KAYA")})})), {"K2"}},
        {"not like", tree(group(G::And, {cond("SEHIR", Op::NotLike, {QStringLiteral("AN%")})})),
         {"K2", "K4", "K5", "K6", "K8"}},
        {"equal to a list of values",
         tree(group(G::And, {listCond("SEHIR", Op::Equal, {QStringLiteral("BURSA"), QStringLiteral("ÇORUM")})})),
         {"K4", "K6", "K8"}},
        {"single character wildcard", tree(group(G::And, {cond("KODU", Op::Like, {QStringLiteral("K_")})})),
         {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}},
        {"inactive filter shows every row", tree(group(G::And, {cond("SEHIR", Op::Equal, {QStringLiteral("BURSA")})}), false),
         {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}},
        {"a field the data lacks takes no part",
         tree(group(G::And, {cond("YOKALAN", Op::Equal, {1}), cond("SEHIR", Op::Equal, {QStringLiteral("BURSA")})})),
         {"K4", "K6"}},
        {"a number typed as text compares as a number", tree(group(G::And, {cond("TUTAR", Op::GreaterEqual, {QStringLiteral("75,25")})})),
         {"K1", "K5", "K8"}},
    };
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FilterTree : public GridFixture {};

} // namespace

TEST_F(FilterTree, NestedTreesPickTheRowsTheDatasetFilterWouldPick)
{
    // Each filter replaces the one before with no clearing between, so a condition left over from
    // an earlier case would show up as missing rows.
    for (const EvalCase &c : evalCases()) {
        grid->setFilter(c.filter);
        EXPECT_EQ(shown(QStringLiteral("KODU")), c.codes) << c.name;
    }
    grid->clearFilter();
    EXPECT_EQ(grid->rows().count(), 8);
}

TEST_F(FilterTree, FilterRowTypingBuildsTheConditionOfTheColumnsKind)
{
    // A status column shown through fixed items.
    GridColumn durum = grid->column(col(QStringLiteral("DURUM")));
    // The column is edited as a copy and reaches the grid only through setColumn(), which has to
    // come before the loop reads the columns.
    durum.editor.kind = GridEditorKind::PictureCombo;
    // Each item pairs the stored value with its text, so typing kapalı must give the condition the
    // number 2, whatever the case of the letters.
    durum.editor.items = {{0, QStringLiteral("Pasif")}, {1, QStringLiteral("Açık")}, {2, QStringLiteral("Kapalı")}};
    grid->setColumn(col(QStringLiteral("DURUM")), durum);

    // Value and rejected together tell three outcomes apart: a condition, text that was refused,
    // and blank text, which gives no condition but is no mistake either.
    struct Case {
        const char *name;
        const char *field;
        QString typed;
        FilterOperator op;
        QVariant value;     // invalid: no condition
        bool rejected;
    };
    const QVariant none;
    // Numbers and dates follow the Turkish notation: 12,5 is read as 12.5 while 12.5 is refused,
    // and 01.03.2024 is 1 March, turned into a date and time at midnight because the column is a
    // date-time one.
    const Case cases[] = {
        {"text tests the beginning", "ADI", QStringLiteral("ism"), Op::Like, QStringLiteral("ism%"), false},
        {"a typed wildcard is not doubled", "ADI", QStringLiteral("%kaya%"), Op::Like, QStringLiteral("%kaya%"), false},
        {"number with the program's comma", "TUTAR", QStringLiteral("12,5"), Op::Equal, 12.5, false},
        {"a point is not the decimal separator", "TUTAR", QStringLiteral("12.5"), Op::Equal, none, true},
        {"letters in a number column", "ADET", QStringLiteral("5x"), Op::Equal, none, true},
        {"date in a date-time column", "TARIH", QStringLiteral("01.03.2024"), Op::Equal,
         QDateTime(QDate(2024, 3, 1), QTime(0, 0)), false},
        {"date and time", "TARIH", QStringLiteral("01.03.2024 14:35"), Op::Equal,
         QDateTime(QDate(2024, 3, 1), QTime(14, 35)), false},
        {"a day that does not exist", "TARIH", QStringLiteral("32.01.2024"), Op::Equal, none, true},
        {"check box by its text", "AKTIF", QStringLiteral("evet"), Op::Equal, true, false},
        {"check box unchecked text", "AKTIF", QStringLiteral("HAYIR"), Op::Equal, false, false},
        {"check box other text", "AKTIF", QStringLiteral("belki"), Op::Equal, none, true},
        {"picture item by its text", "DURUM", QStringLiteral("kapalı"), Op::Equal, 2, false},
        {"picture text not among the items", "DURUM", QStringLiteral("Yok"), Op::Equal, none, true},
        {"empty text is no condition", "ADI", QStringLiteral("  "), Op::Equal, none, false},
    };
    for (const Case &c : cases) {
        const int column = col(QString::fromLatin1(c.field));
        // Asks for the condition without applying it, so the grid's filter stays as it was. The
        // last argument is the wildcard: ism becomes ism%, while %kaya% already has it and is left
        // alone.
        const FilterRowResult r =
            filterRowCondition(grid->column(column), grid->model()->fieldOf(column), c.typed, QLatin1Char('%'));
        EXPECT_EQ(!r.rejected.isEmpty(), c.rejected) << c.name;
        // An assertion that ends the test, because the lines below read the condition and must not
        // do so when there is none.
        ASSERT_EQ(r.condition.has_value(), c.value.isValid()) << c.name;
        if (!r.condition)
            continue;
        EXPECT_EQ(r.condition->fieldName, QString::fromLatin1(c.field)) << c.name;
        EXPECT_EQ(r.condition->op, c.op) << c.name;
        EXPECT_EQ(r.condition->value(), c.value) << c.name;
        // QVariant calls an int and a double of the same number equal, so the type is compared
        // separately.
        EXPECT_EQ(r.condition->value().typeId(), c.value.typeId()) << c.name;
        // The text kept for display is what the user typed, trimmed, not the value made from it:
        // kapalı rather than 2.
        EXPECT_EQ(r.condition->displayTexts, QStringList{c.typed.trimmed()}) << c.name;
    }
}

TEST_F(FilterTree, ARejectedFilterRowValueIsMarkedAndNeverWidensTheFilter)
{
    // The rest of the test builds on this condition, so it stops here if the condition is not
    // applied.
    ASSERT_TRUE(grid->applyFilterRowText(col(QStringLiteral("ADET")), QStringLiteral("2")));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K3", "K5"}));
    const GridFilter before = grid->filter();

    // A refused text must leave the whole filter as it was. Dropping the old condition instead
    // would bring back all the rows, as if the user had asked for them.
    EXPECT_FALSE(grid->applyFilterRowText(col(QStringLiteral("ADET")), QStringLiteral("2x")));
    EXPECT_TRUE(grid->filter() == before) << "the earlier condition stays";
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K3", "K5"}));
    EXPECT_EQ(grid->header()->rejectedFilterText(col(QStringLiteral("ADET"))), QStringLiteral("2x"));

    // A second column is joined with AND: of K3 and K5, only K5 is in İZMİR.
    EXPECT_TRUE(grid->applyFilterRowText(col(QStringLiteral("SEHIR")), QStringLiteral("izm")));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K5"}));
    EXPECT_TRUE(grid->header()->rejectedFilterText(col(QStringLiteral("ADET"))).isEmpty())
        << "an applied change shows the filter as it is";
    // The caption shows izm as it was typed, without the wildcard that was added for the search.
    EXPECT_EQ(grid->filterText(), QStringLiteral("ADET = 2 VE SEHIR benzer izm"));

    // Empty text removes this column's condition only; the one on SEHIR remains and brings K2
    // back.
    EXPECT_TRUE(grid->applyFilterRowText(col(QStringLiteral("ADET")), QString()));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K2", "K5"}));
}

TEST_F(FilterTree, TypingIntoARootThatDoesNotJoinWithAndKeepsItsMeaning)
{
    grid->setFilter(tree(group(G::Or, {cond("SEHIR", Op::Equal, {QStringLiteral("BURSA")}),
                                       cond("SEHIR", Op::Equal, {QStringLiteral("ÇORUM")})})));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K4", "K6", "K8"}));
    // K4, K6 and K8 are all active, so the list must not change. Had the condition been added to
    // the OR group, the active K1 and K3 would appear as well.
    grid->applyFilterRowText(col(QStringLiteral("AKTIF")), QStringLiteral("Evet"));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K4", "K6", "K8"}));
    grid->applyFilterRowText(col(QStringLiteral("ADET")), QStringLiteral("5"));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K4"})) << "the OR group is ANDed with the new cell";
    // The root is now an And, with the former Or group kept whole as its first item.
    EXPECT_EQ(grid->filter().root.op, G::And);
    EXPECT_TRUE(grid->filter().root.items.front().isGroup());
}

TEST(FilterText, TheTreeSurvivesItsStoredTextWithItsValueKinds)
{
    // The values cover text with a quote, whole and decimal numbers, a date, a time with seconds,
    // a condition without a value, and a list mixing a boolean, an empty value and a 64-bit
    // number.
    GridFilter f = tree(group(
        G::NotOr,
        {cond("A", Op::Equal, {QStringLiteral("x'y")}), cond("B", Op::Between, {1, 2.5}),
         group(G::And, {cond("C", Op::Equal, {QDate(2024, 2, 29)}), cond("D", Op::Less, {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))}),
                        cond("E", Op::Blank), listCond("F", Op::InList, {true, QVariant(), qlonglong(7)})})}));
    // These settings are given values of their own so that one lost in storing makes the
    // comparison below fail.
    f.root.items.front().condition().likeAsExpression = true;
    f.root.items.front().condition().displayTexts = {QStringLiteral("gösterilen")};
    f.wildcard = QLatin1Char('*');
    f.active = false;

    GridFilter back;
    ASSERT_TRUE(filterFromText(filterToText(f), &back));
    EXPECT_TRUE(back == f);
    // The third item of the root is the inner group and its second condition is D, which must come
    // back as a date and time, not as text.
    const auto &d = back.root.items[2].group().items[1].condition();
    EXPECT_EQ(d.value().typeId(), QMetaType::QDateTime);

    // Each of these must be refused: empty text, an object cut short, an array in place of the
    // object, a group operator xor, a value marked q, and a wildcard of two characters.
    for (const char *bad : {"", "{", "[]", R"({"w":"%","r":{"o":"xor","i":[]}})",
                            R"({"w":"%","r":{"o":"and","i":[{"f":"A","p":"eq","m":1,"v":[["q","1"]]}]}})",
                            R"({"w":"%%","r":{"o":"and","i":[]}})"}) {
        GridFilter out;
        EXPECT_FALSE(filterFromText(QString::fromLatin1(bad), &out)) << bad;
    }
}

TEST(FilterText, ConditionsTellTheSqlTranslatorsWhatTheyNeed)
{
    struct Case {
        FilterCondition c;
        const char *sql;
        bool expression;
    };
    // The same Like condition as the unmarked one in the table; only this flag turns it into an
    // expression.
    FilterCondition marked = cond("A", Op::Like, {QStringLiteral("x")});
    marked.likeAsExpression = true;
    // The SQL word alone does not settle the meaning. Blank gives = and NonBlank gives <>, just as
    // comparisons do, and Equal with a list gives = too; the expression flag is what tells them
    // from a plain comparison with one value.
    const Case cases[] = {
        {cond("A", Op::Equal, {1}), "=", false},
        {listCond("A", Op::Equal, {1, 2}), "=", true},
        {listCond("A", Op::NotEqual, {1, 2}), "<>", true},
        {cond("A", Op::Like, {QStringLiteral("x")}), "LIKE", false},
        {marked, "LIKE", true},
        {cond("A", Op::NotLike, {QStringLiteral("x")}), "NOT LIKE", false},
        {cond("A", Op::Blank), "=", true},
        {cond("A", Op::NonBlank), "<>", true},
        {cond("A", Op::Contains, {QStringLiteral("x")}), "LIKE", true},
        {cond("A", Op::BeginsWith, {QStringLiteral("x")}), "LIKE", true},
        {cond("A", Op::EndsWith, {QStringLiteral("x")}), "LIKE", true},
        {cond("A", Op::NotBetween, {1, 2}), "NOT BETWEEN", false},
        {cond("A", Op::NotInList, {1, 2}), "NOT IN", false},
        {cond("A", Op::LessEqual, {1}), "<=", false},
    };
    for (const Case &c : cases) {
        // The conditions carry no case name, so the operator's caption labels a failure.
        EXPECT_EQ(c.c.sqlText(), QString::fromLatin1(c.sql)) << filterOperatorCaption(c.c.op).toStdString();
        EXPECT_EQ(c.c.isExpressionOperator(), c.expression) << filterOperatorCaption(c.c.op).toStdString();
    }
}
