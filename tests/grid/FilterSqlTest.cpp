/*
 * Runs one table of filters through the SQL translator and checks the result in two ways. The
 * first table test compares the SQL Server text character by character, and the second runs that
 * text on SQLite and compares the accounts it leaves. Both walk cases() and build the translator's
 * options with options(), so a row added to the table is checked by both. They differ in where the
 * field definitions come from: a hash written out in the test, or the fixture's dataset. A last
 * test types into an integer column's filter cell on the grid itself.
 */
#include "FilterTrees.h"
#include "GridFixture.h"

#include "grid/FilterSql.h"

#include <QDateTime>
#include <QHash>

namespace {

// The And of the root leaves no trace in the text when it joins a single condition, so the
// expected SQL of these cases is the condition's own.
GridFilter one(FilterCondition c)
{
    return tree(group(FilterGroupOperator::And, {std::move(c)}));
}

// Sets name and type alone; options() adds the lookup settings and the display format where a case
// needs them.
FieldDef def(const char *name, TFieldType type)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.dataType = type;
    return f;
}

// A filter of the accounts table (GridFixture), its SQL Server text and the accounts it
// leaves on SQLite.
struct Case {
    // Printed with a failing comparison, as the table's rows have no other label.
    const char *fault;
    GridFilter filter;
    // Compared exactly, so the leading blank and the double blank before LIKE count. The bytes are
    // UTF-8 because some values hold letters such as Ç.
    const char *sql;
    // KODU values in ascending order, as the query returns them. An empty list means that no
    // account may match, not that the check is skipped.
    QStringList codes;
    // The flag changes what the same value means: 1 March 2024 14:35 compares the day and finds K1
    // without it, but compares '14:35' and finds K2 with it.
    bool tarihSaatGibi = false;   // TARIH shown as "HH:MM"
    // Fields searched anywhere in their text: with ADI listed here, ka% is written as %ka% and
    // finds K2.
    QStringList containsFields = {};
};

// k({1, 2}) gives K1 and K2 in the order passed. Pass the numbers ascending, since the lists are
// compared in order with rows sorted by KODU.
QStringList k(std::initializer_list<int> n)
{
    QStringList out;
    for (int i : n)
        out << QStringLiteral("K%1").arg(i);
    return out;
}

const QStringList kAll = k({1, 2, 3, 4, 5, 6, 7, 8});

// The expected rows depend on each other's data. K1 holds 100.5 in TUTAR, so it is found by 100.0,
// which compares the whole part (100), and by 100.5, which compares the value itself. In the
// nested NOT case ANKARA has K1, K3 and K7; K7 falls out as inactive and K3 by its whole part 50,
// which leaves K1.
QList<Case> cases()
{
    using O = FilterOperator;
    using G = FilterGroupOperator;
    // Active, this filter would leave only the ANKARA accounts. Expecting empty text and all eight
    // accounts shows that the flag switches it off, not a lack of conditions.
    GridFilter inactive = one(cond("SEHIR", O::Like, {QStringLiteral("ANKARA%")}));
    inactive.active = false;
    return {
        {"TypedTextIsAPrefixSearchWithItsBlank", one(cond("ADI", O::Like, {QStringLiteral("ism%")})),
         " (ADI  LIKE N'ism%')", k({1, 2})},
        {"EqualOnTextIsAPrefixSearch", one(cond("ADI", O::Equal, {QStringLiteral("Can")})), " (ADI  LIKE N'Can%')",
         k({7})},
        {"AQuoteInAValueIsDoubled", one(cond("ADI", O::Like, {QStringLiteral("O'B%")})), " (ADI  LIKE N'O''B%')", {}},
        {"FalseInsideATypedValueIsKept",
         tree(group(G::And, {cond("AKTIF", O::Equal, {false}), cond("ADI", O::Like, {QStringLiteral("Falsetto%")})})),
         " (AKTIF = 0) AND  (ADI  LIKE N'Falsetto%')", {}},
        {"BooleanTrueIsNonZero", one(cond("AKTIF", O::Equal, {true})), " (AKTIF <> 0 )", k({1, 3, 4, 6, 8})},
        {"BooleanFalseIsZero", one(cond("AKTIF", O::Equal, {false})), " (AKTIF = 0)", k({2, 5, 7})},
        {"BooleanNotTrueIsZero", one(cond("AKTIF", O::NotEqual, {true})), " (AKTIF = 0)", k({2, 5, 7})},
        {"ADateMatchesItsDayAtMidnight", one(cond("TARIH", O::Equal, {QDate(2024, 3, 1)})), " (TARIH= '2024-03-01')",
         k({1})},
        {"ADateWithATimeComparesItsDay", one(cond("TARIH", O::Equal, {QDateTime(QDate(2024, 3, 1), QTime(14, 35))})),
         " (TARIH= '2024-03-01')", k({1})},
        {"BlankIsNull", one(cond("TARIH", O::Blank)), " (TARIH IS NULL)", k({4})},
        {"NonBlankIsNotNull", one(cond("TARIH", O::NonBlank)), " (TARIH IS NOT NULL)", k({1, 2, 3, 5, 6, 7, 8})},
        {"ADatePairIsBetweenItsDays",
         one(cond("TARIH", O::Between, {QDate(2024, 3, 1), QDate(2024, 3, 5)})),
         " (TARIH BETWEEN '2024-03-01' AND '2024-03-05')", k({1, 2, 5, 8})},
        {"ATimeColumnComparesItsTimeText",
         one(cond("TARIH", O::Equal, {QDateTime(QDate(2024, 3, 1), QTime(14, 35))})),
         " ( SUBSTRING(CONVERT(NVARCHAR(10),TARIH,8),1,5)= '14:35')", k({2}), true},
        {"MidnightAddsNothingAndNoDanglingJoin",
         tree(group(G::And, {cond("TARIH", O::Equal, {QDateTime(QDate(2024, 3, 1), QTime(0, 0))}),
                             cond("SEHIR", O::Like, {QStringLiteral("BURSA%")})})),
         " (SEHIR  LIKE N'BURSA%')", k({4, 6}), true},
        {"AWholeNumberOnAFloatComparesItsWholePart", one(cond("TUTAR", O::Equal, {100.0})),
         " (CAST(TUTAR AS INT) ='100')", k({1})},
        {"DecimalsOnAFloatCompareTheValueUnquoted", one(cond("TUTAR", O::Equal, {100.5})), " (TUTAR = 100.5)", k({1})},
        {"AFloatPairOfWholeNumbers", one(cond("TUTAR", O::Between, {10.0, 50.0})),
         " (CAST(TUTAR AS INT) BETWEEN 10 AND 50)", k({2, 3, 6})},
        {"AFloatPairWithDecimals", one(cond("TUTAR", O::Between, {10.5, 75.25})), " (TUTAR BETWEEN 10.5 AND 75.25)",
         k({2, 3, 5})},
        {"ANestedNegatedGroupKeepsItsNot",
         tree(group(G::And, {cond("SEHIR", O::Like, {QStringLiteral("ANKARA%")}),
                             group(G::NotOr, {cond("AKTIF", O::Equal, {false}), cond("TUTAR", O::Equal, {50.0})})})),
         " (SEHIR  LIKE N'ANKARA%') AND NOT ( (AKTIF = 0) OR  (CAST(TUTAR AS INT) ='50'))", k({1})},
        {"ANegatedRootIsWrappedInNot",
         tree(group(G::NotOr, {cond("SEHIR", O::Like, {QStringLiteral("ANKARA%")}),
                               cond("SEHIR", O::Like, {QStringLiteral("BURSA%")})})),
         "NOT ( (SEHIR  LIKE N'ANKARA%') OR  (SEHIR  LIKE N'BURSA%'))", k({2, 5, 8})},
        {"AnAndGroupInsideAnOrKeepsTheOr",
         tree(group(G::Or, {cond("SEHIR", O::Like, {QStringLiteral("ÇORUM%")}),
                            group(G::And, {cond("AKTIF", O::Equal, {false}), cond("ADET", O::Equal, {1.0})})})),
         " (SEHIR  LIKE N'ÇORUM%') OR ( (AKTIF = 0) AND  (ADET ='1'))", k({2, 7, 8})},
        {"ALookupFieldFiltersThroughItsTable", one(cond("BOLGEADI", O::Like, {QStringLiteral("Ege%")})),
         "(SEHIR IN (SELECT SEHIR FROM [BOLGE] WHERE  (BOLGEADI  LIKE N'Ege%') )) ", k({2})},
        {"AListIsIn", one(listCond("SEHIR", O::InList, {QStringLiteral("BURSA"), QStringLiteral("ÇORUM")})),
         " (SEHIR IN ('BURSA','ÇORUM'))", k({4, 6, 8})},
        {"AContainsFieldTakesTheWildcardInFront", one(cond("ADI", O::Like, {QStringLiteral("ka%")})),
         " (ADI  LIKE N'%ka%')", k({2}), false, {QStringLiteral("ADI")}},
        {"ContainsIsAnExpression", one(cond("ADI", O::Contains, {QStringLiteral("mi")})), " ([ADI] LIKE N'%mi%')",
         k({3, 4, 8})},
        {"EndsWithKeepsTheEnd", one(cond("ADI", O::EndsWith, {QStringLiteral("Öz")})), " ([ADI] LIKE N'%Öz')", k({4})},
        {"NotLikeKeepsItsPatternTest", one(cond("ADI", O::NotLike, {QStringLiteral("C%")})), " (ADI NOT LIKE N'C%')",
         k({1, 2, 3, 5, 6, 8})},
        {"AComparisonOnTextKeepsItsOperator", one(cond("KODU", O::Greater, {QStringLiteral("K6")})),
         " (KODU >'K6')", k({7, 8})},
        {"AnIntegerComparesItsValue", one(cond("ADET", O::Equal, {2.0})), " (ADET ='2')", k({3, 5})},
        {"AnInactiveFilterAddsNothing", inactive, "", kAll},
    };
}

// The accounts table's fields as the translator sees them, with the lookup BOLGEADI (the
// region of the account's city).
FilterSqlOptions options(const Case &c, DataSet *bolge, const std::function<FieldDef(const QString &)> &fields)
{
    FilterSqlOptions o;
    o.containsFields = c.containsFields;
    // Copied so that the lambda below holds no reference to the case. The lookup dataset is held
    // as a bare pointer and has to outlive the options.
    const bool time = c.tarihSaatGibi;
    o.fieldOf = [fields, bolge, time](const QString &name) {
        // The lookup is answered here and never asked of the fields function. Its settings lead to
        // SEHIR IN (SELECT SEHIR FROM [BOLGE] WHERE ...), with the condition on BOLGEADI moved
        // inside the sub-select.
        if (name == QLatin1String("BOLGEADI")) {
            FieldDef f = def("BOLGEADI", TFieldType::ftWideString);
            f.fieldKind = TFieldKind::fkLookup;
            f.keyFields = QStringLiteral("SEHIR");
            f.lookupDataSet = bolge;
            f.lookupKeyFields = QStringLiteral("SEHIR");
            f.lookupResultField = QStringLiteral("BOLGEADI");
            return f;
        }
        FieldDef f = fields(name);
        // Overrides the format only in cases that ask for it; elsewhere TARIH keeps the definition
        // it came with and compares by day.
        if (time && name == QLatin1String("TARIH"))
            f.displayFormat = QStringLiteral("hh:mm");
        return f;
    };
    return o;
}

} // namespace

TEST(FilterSql, WritesSqlServerTextForEachKindOfCondition)
{
    // The type picks the form of the SQL: Equal becomes LIKE with a trailing % on text, a CAST for
    // a whole number on a float, a quoted number on an integer, and = 0 or <> 0 on a boolean.
    const QHash<QString, FieldDef> fields = {
        {QStringLiteral("KODU"), def("KODU", TFieldType::ftWideString)},
        {QStringLiteral("ADI"), def("ADI", TFieldType::ftWideString)},
        {QStringLiteral("SEHIR"), def("SEHIR", TFieldType::ftWideString)},
        {QStringLiteral("TUTAR"), def("TUTAR", TFieldType::ftFloat)},
        {QStringLiteral("ADET"), def("ADET", TFieldType::ftInteger)},
        {QStringLiteral("TARIH"), def("TARIH", TFieldType::ftDateTime)},
        {QStringLiteral("AKTIF"), def("AKTIF", TFieldType::ftBoolean)},
    };
    TDDSet bolge;
    // The name the sub-select reads from; this test runs no SQL, so no such table has to exist.
    bolge.eTableName = QStringLiteral("BOLGE");
    for (const Case &c : cases()) {
        const FilterSqlOptions o = options(c, &bolge, [&fields](const QString &n) { return fields.value(n); });
        EXPECT_EQ(FiltreKriterleriniSQLeCevir(c.filter, o), QString::fromUtf8(c.sql)) << c.fault;
    }
}

TEST_F(GridFixture, TheSameFiltersLeaveTheExpectedRowsOnSqlite)
{
    // The lookup case's sub-select reads this table, so it must exist and be filled before the
    // loop. Ege belongs to İZMİR alone, which is how that case comes to K2.
    exec(QStringLiteral("CREATE TABLE BOLGE (SEHIR VARCHAR(20), BOLGEADI VARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO BOLGE VALUES ('ANKARA', 'İç Anadolu'), ('İZMİR', 'Ege'), ('BURSA', 'Marmara'), "
                        "('ÇORUM', 'Karadeniz')"));
    TDDSet bolge;
    bolge.eTableName = QStringLiteral("BOLGE");
    for (const Case &c : cases()) {
        const QString sql = FiltreKriterleriniSQLeCevir(c.filter, options(c, &bolge, filterSqlFieldsOf(&ds)));
        QStringList codes;
        try {
            // An empty translation drops the WHERE word too, as WHERE followed directly by ORDER
            // BY is not valid SQL. The sort makes the row order comparable with the expected list.
            QSqlQuery q = db().Execute(QStringLiteral("SELECT KODU FROM CARI ") +
                                       (sql.isEmpty() ? QString() : QStringLiteral("WHERE ") + sql) +
                                       QStringLiteral(" ORDER BY KODU"));
            while (q.next())
                codes << q.value(0).toString();
        } catch (const std::exception &e) {
            // A statement the database refuses fails its own case, with the text shown, and the
            // loop goes on to the others.
            ADD_FAILURE() << c.fault << ": " << e.what() << "\n" << sql.toStdString();
            continue;
        }
        EXPECT_EQ(codes, c.codes) << c.fault << "\n" << sql.toStdString();
    }
}

TEST_F(GridFixture, AnIntegerColumnRefusesAFractionInItsFilterCell)
{
    // The comma is the decimal separator, so this is two and a half, refused for an integer
    // column. The plain 2 accepted below shows that the column itself can be filtered.
    EXPECT_FALSE(grid->applyFilterRowText(col(QStringLiteral("ADET")), QStringLiteral("2,5")));
    EXPECT_TRUE(grid->filter().isEmpty()) << "a value that is no whole number adds no condition";
    EXPECT_TRUE(grid->applyFilterRowText(col(QStringLiteral("ADET")), QStringLiteral("2")));
    EXPECT_FALSE(grid->filter().isEmpty());
}
