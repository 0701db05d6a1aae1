/*
 * Compiles expressions of the report language with ExpressionCompiler and checks their values, or
 * the error they raise. The fixture supplies what names can refer to: an open dataset, a band, a
 * text object, variables and a host callback. It also fixes the clock and the page and line
 * counters, so results do not depend on the day of the run. Compiling resolves names against the
 * report; evaluating reads the context and the dataset's current row, and ExpressionError can come
 * from either step. Later tests cover texts with bracketed parts, aggregates, conditions, and
 * evaluation without a report.
 */
#include "ReportTestSupport.h"
#include "TestDay.h"

#include "engine/Band.h"
#include "engine/Expression.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Variable.h"

using namespace report;

namespace {

// A report over the guest table: "frDB" on the dataset, a master band and a text object, a
// few variables, and a host that answers USER and FirmaUnvanı.
class ExpressionFixture : public GuestData {
protected:
    // The order matters: the dataset is bound under its name before findLink() can return a link
    // to open, and field values are read from the open link's current row, at first the guest Ali.
    void SetUp() override
    {
        GuestData::SetUp();
        ReportPage *page = r.addPage();
        Band *master = page->addBand(Kind::MasterData);
        master->setDataSetName(QStringLiteral("frDB"));
        // No names are given here, but the tests refer to these two objects as MasterData1 and
        // Memo1. Adding another band or text before them could change which object those names
        // mean.
        master->add<TextObject>(Kind::Text);
        r.bindDataSet(QStringLiteral("frDB"), &guests);
        r.findLink(QStringLiteral("frDB"))->open();
        // A variable's value is itself an expression, hence the inner quotes: without them Rapor
        // would be read as a name.
        r.setVariable(QStringLiteral("Baslik"), QStringLiteral("'Rapor'"));
        r.setVariable(QStringLiteral("Iki"), QStringLiteral("1 + 1"));
        // This variable refers to itself and Bozuk below does not compile. Both can be stored
        // without an error; the fault is reported when an expression uses them.
        r.setVariable(QStringLiteral("Dongu"), QStringLiteral("<Dongu> + 1"));
        r.setVariable(QStringLiteral("Bozuk"), QStringLiteral("Copy("));
        // Returning true means the name was answered through the pointer. Returning false leaves
        // it unknown, and the expression then fails with an unknown variable.
        r.valueRequest = [](const QString &name, QVariant *value) {
            if (name == QLatin1String("USER"))
                *value = QStringLiteral("ADMIN");
            else if (name == QStringLiteral("FirmaUnvanı"))
                *value = QStringLiteral("Otel A.Ş.");
            else
                return false;
            return true;
        };
        // Date and Time take their values from this clock: 05.03.2024 and 09:30.
        context.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); };
        context.system.pageNumber = 3;
        context.system.totalPages = 7;
        // This is what <Line> reads. <Line#> reads lineNumber, a separate counter that is left at
        // its default here.
        context.system.line = 4;
    }

    // Compiles and evaluates in one go, on the current row. The name Memo1 is what the error
    // messages begin with.
    QVariant value(const QString &expression)
    {
        return ExpressionCompiler(r).compile(expression, QStringLiteral("Memo1")).evaluate(context);
    }

    // Catches errors of compiling and evaluating alike. Without one it returns a readable text, so
    // a test that expects a message fails and shows why.
    QString error(const QString &expression)
    {
        try {
            value(expression);
        } catch (const ExpressionError &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }

    Report r;
    EvaluationContext context;
};

// Dates of the language are date-times at midnight, so expected days are built the same way.
QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

} // namespace

TEST_F(ExpressionFixture, ValuesOfTheLanguage)
{
    // The operands are picked so that a wrong order gives another result: 10 - 4 - 3 is 3 from the
    // left but 9 from the right, and 2 * 3 mod 4 is 6 mod 4 = 2, not 2 * 3 = 6. The divisions by
    // zero stand in branches that must not be computed. A missing value sorts before any other,
    // equals only another missing one, and makes a product missing.
    const struct {
        const char *what;
        const char *expression;
        QVariant expected;
    } cases[] = {
        {"multiplication before addition", "1 + 2 * 3", qint64(7)},
        {"parentheses first", "(1 + 2) * 3", qint64(9)},
        {"subtraction from the left", "10 - 4 - 3", qint64(3)},
        {"mod with multiplication, from the left", "2 * 3 mod 4", qint64(2)},
        {"div truncates", "7 div 2", qint64(3)},
        {"mod keeps the dividend's sign", "-7 mod 3", qint64(-1)},
        {"slash divides exactly", "7 / 2", 3.5},
        {"and before or", "1 < 2 or 2 < 1 and 1 > 2", true},
        {"comparisons before and", "1 < 2 and 3 > 2", true},
        {"not over a comparison", "not 1 = 2", true},
        {"a Boolean left side settles or", "True or (1 div 0 = 1)", true},
        {"doubled quote", "'A''B'", QStringLiteral("A'B")},
        {"character codes", "'x'#13#10'y'", QStringLiteral("x\r\ny")},
        {"hexadecimal", "$FF", qint64(255)},
        {"exponent", "1.5e2", 150.0},
        {"Turkish collation", "'Çay' < 'Dut'", true},
        {"text equality is exact", "'a' <> 'A'", true},
        {"text joins text", "'Sayfa ' + IntToStr(<Page#>)", QStringLiteral("Sayfa 3")},
        {"date after a date", "<frDB.\"TARIH\"> > EncodeDate(2024, 1, 1)", true},
        {"date against a date text", "<frDB.\"TARIH\"> > '01.01.2024'", true},
        {"text read as a date", "StrToDate('05.03.2024') = EncodeDate(2024, 3, 5)", true},
        {"a day added to a date", "EncodeDate(2024, 2, 28) + 1", day(2024, 2, 29)},
        {"days between dates", "EncodeDate(2024, 3, 2) - EncodeDate(2024, 3, 1)", 1.0},
        {"even line", "<Line> mod 2 = 0", true},
        {"field in brackets", "<frDB.\"ADI\">", QStringLiteral("Ali")},
        {"field with a blank and Turkish letters", "<frDB.\"MÜŞTERİ ADI\">", QStringLiteral("Ayşe Işık")},
        {"field without brackets", "frDB.\"MÜŞTERİ ADI\"", QStringLiteral("Ayşe Işık")},
        {"unquoted field", "<frDB.ADI>", QStringLiteral("Ali")},
        {"fields multiplied", "<frDB.\"TUTAR\"> * <frDB.\"ADET\">", 3703.5},
        {"null field joins as empty text", "<frDB.\"NOTLAR\"> + 'x'", QStringLiteral("x")},
        {"null field makes a product null", "<frDB.\"NOTLAR\"> * 2", QVariant()},
        {"a missing value is not above zero", "IIF(<frDB.\"NOTLAR\"> > 0, 'alacak', 'yok')", QStringLiteral("yok")},
        {"a missing value is not at or above zero", "<frDB.\"NOTLAR\"> >= 0", false},
        {"a missing value comes before any value", "<frDB.\"NOTLAR\"> < -1000", true},
        {"no value comes before a missing one", "0 < Null", false},
        {"a missing value differs from zero", "<frDB.\"NOTLAR\"> <> 0", true},
        {"two missing values are equal", "<frDB.\"NOTLAR\"> = Null", true},
        {"object path to the band's dataset", "MasterData1.DataSet.RecordCount", qint64(2)},
        {"record count of a link", "frDB.RecordCount", qint64(2)},
        {"object property", "Memo1.Visible", true},
        {"variable expression", "<Iki> * 2", qint64(4)},
        {"variable without brackets", "Baslik + ' 1'", QStringLiteral("Rapor 1")},
        {"page number", "Page#", qint64(3)},
        {"total pages", "<TotalPages#>", qint64(7)},
        {"date of the run", "Date", day(2024, 3, 5)},
        {"value asked of the host", "<USER>", QStringLiteral("ADMIN")},
        {"host value with a Turkish name", "FirmaUnvanı", QStringLiteral("Otel A.Ş.")},
        {"IIF computes only its choice", "IIF(<frDB.\"ADET\"> > 2, 'çok', 1 div 0)", QStringLiteral("çok")},
        {"null literal", "Null", QVariant()},
    };
    for (const auto &c : cases) {
        // The literals hold Turkish letters as UTF-8, so they are converted explicitly.
        const QVariant v = value(QString::fromUtf8(c.expression));
        // The type is checked on its own because QVariant compares numbers by value: if 7 div 2
        // gave 3.0 instead of the integer 3, the second check would still pass.
        EXPECT_EQ(v.typeId(), c.expected.typeId()) << c.what << ": " << v.toString().toStdString();
        EXPECT_EQ(v, c.expected) << c.what << ": " << v.toString().toStdString();
    }
}

TEST_F(ExpressionFixture, ErrorsNameTheObjectTheExpressionAndWhereOrWhatIsUnknown)
{
    // Positions count from 1 within the expression. For a failed operation they point at the
    // operator, so 10 / (2 - 2) gives 4; for a missing operand they point just past the end, so "1
    // +" also gives 4. A fault inside a variable is reported with the variable's name and its own
    // text.
    const struct {
        const char *fault;
        const char *expression;
        const char *message;
    } cases[] = {
        {"division by zero", "10 / (2 - 2)", "Memo1: division by zero in \"10 / (2 - 2)\" at position 4"},
        {"div by zero", "<frDB.\"ADET\"> div 0", "division by zero in \"<frDB.\"ADET\"> div 0\" at position 15"},
        {"unknown function", "Foo(1)", "Memo1: unknown function \"Foo\" in \"Foo(1)\" at position 1"},
        {"unknown dataset", "<nope.\"X\">", "unknown dataset \"nope\""},
        {"unknown field", "1 + <frDB.\"YOK\">", "unknown field \"YOK\" of the dataset \"frDB\" in \"1 + <frDB.\"YOK\">\" at position 5"},
        {"unknown variable", "<Bilinmeyen>", "unknown variable \"Bilinmeyen\""},
        {"unknown band", "SUM(<frDB.\"TUTAR\">, Band9)", "unknown band \"Band9\""},
        {"an object that is no data band", "COUNT(Memo1)", "unknown band \"Memo1\""},
        {"unknown property", "Memo1.Renk", "\"Memo1\" has no property \"Renk\""},
        {"missing operand", "1 +", "a value is missing in \"1 +\" at position 4"},
        {"missing parenthesis", "(1 + 2", "\")\" is missing"},
        {"text not closed", "'abc", "a text in quotes is not closed in \"'abc\" at position 1"},
        {"reference not closed", "<frDB.\"ADI\"", "not closed with \">\""},
        {"two values in a row", "1 2", "unexpected \"2\" in \"1 2\" at position 3"},
        {"variable referring to itself", "<Dongu>", "the variable \"Dongu\" refers to itself"},
        {"variable that does not compile", "<Bozuk>", "the variable \"Bozuk\" (Copy(): a value is missing"},
        {"too many arguments", "IntToStr(1, 2)", "\"IntToStr\" takes 1 argument(s), not 2"},
        {"text that is no number", "'a' * 2", "\"a\" is not a valid number in \"'a' * 2\" at position 5"},
        {"function failing", "StrToInt('x1')", "StrToInt: \"x1\" is not a valid integer value in \"StrToInt('x1')\" at position 1"},
        {"aggregate outside a preparation", "SUM(<frDB.\"TUTAR\">, MasterData1)", "only while the report is prepared"},
    };
    for (const auto &c : cases) {
        const QString message = error(QString::fromUtf8(c.expression));
        // Many rows give only the telling part of the message, so it is searched for rather than
        // compared whole.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.fault << ": " << message.toStdString();
    }
}

TEST_F(ExpressionFixture, TheValueRequestIsAskedForNamesTheReportDoesNotKnowOnly)
{
    QStringList asked;
    // The value is written even when the answer is false, so the test also shows that a refused
    // answer is ignored: <Sube> below must fail and not yield 42.
    r.valueRequest = [&](const QString &name, QVariant *value) {
        asked << name;
        *value = 42;
        return name == QLatin1String("ReportFilterText");
    };
    EXPECT_EQ(value(QStringLiteral("ReportFilterText")), qint64(42));
    // A variable, a counter and a field are all known to the report, so none of them may reach the
    // host. <Line#> has its default of 1 here.
    EXPECT_EQ(value(QStringLiteral("<Baslik> + IntToStr(<Line#>) + <frDB.\"ADI\">")), QStringLiteral("Rapor1Ali"));
    EXPECT_TRUE(asked.contains(QStringLiteral("ReportFilterText")));
    // The count equals the size only if no other name was asked for. An empty list would satisfy
    // this too, which is why the line above comes first.
    EXPECT_EQ(asked.count(QStringLiteral("ReportFilterText")), asked.size());
    // This has to stay last: Sube is put to the host as well and would add a second name to the
    // list.
    EXPECT_TRUE(error(QStringLiteral("<Sube>")).contains(QStringLiteral("unknown variable \"Sube\"")));
}

TEST_F(ExpressionFixture, TextPartsAreShownInTheObjectsFormat)
{
    const ExpressionCompiler compiler(r);
    // A bracket that is not closed and an empty pair stay plain text, and brackets inside a quoted
    // text do not end the expression. MM after HH means minutes: the clock's 09:30 on a day in
    // March would otherwise show as 09:03. With hideZeros, 1 - 1 leaves nothing but the text after
    // it.
    const struct {
        const char *text;
        DisplayFormat format;
        bool hideZeros;
        const char *shown;
    } cases[] = {
        {"Toplam: [<frDB.\"TUTAR\">] TL", {FormatKind::Numeric, QStringLiteral("#,##0.00"), {}, {}}, false, "Toplam: 1.234,50 TL"},
        {"[frDB.\"TUTAR\"]", {FormatKind::Numeric, QStringLiteral("%2.2n"), QStringLiteral("."), QStringLiteral(",")}, false, "1,234.50"},
        {"[Date] [Time]", {FormatKind::Text, {}, {}, {}}, false, "05.03.2024 09:30:00"},
        {"Saat [Time]", {FormatKind::DateTime, QStringLiteral("HH:MM"), {}, {}}, false, "Saat 09:30"},
        {" [Page#]/[TotalPages#]", {}, false, " 3/7"},
        {"[1 - 1] adet", {}, true, " adet"},
        {"Liste [ başlığı", {}, false, "Liste [ başlığı"},
        {"[IIF(<Line> > 2, '[x]', '')]", {}, false, "[x]"},
        {"boş [] parça", {}, false, "boş [] parça"},
    };
    for (const auto &c : cases) {
        const CompiledText text = compiler.compileText(QString::fromUtf8(c.text), QStringLiteral("Memo1"));
        EXPECT_EQ(text.render(context, c.format, c.hideZeros), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(ExpressionFixture, AggregatesAreParsedForThePreparationToCompute)
{
    class Prepared : public EvaluationContext {
    public:
        // A plain context refuses aggregates with an error, so a preparation overrides this to
        // supply the results. Here they are fixed, and the last call is remembered for the check
        // at the end.
        QVariant aggregateValue(const AggregateCall &call) override
        {
            seen = &call;
            return call.function == AggregateFunction::Count ? QVariant(qint64(2)) : QVariant(1234.5);
        }
        const AggregateCall *seen = nullptr;
    } prepared;
    const ExpressionCompiler compiler(r);
    const CompiledText text = compiler.compileText(QStringLiteral("[SUM(<frDB.\"TUTAR\"> * 2, MasterData1)] / [COUNT(MasterData1, 3)]"));
    const auto aggregates = text.aggregates();
    // Aggregates are listed in the order of the text; the checks by index below need both to be
    // there.
    ASSERT_EQ(aggregates.size(), 2u);
    EXPECT_EQ(aggregates[0]->function, AggregateFunction::Sum);
    EXPECT_EQ(aggregates[0]->band, r.find<Band>(QStringLiteral("MasterData1")));
    // Computes only the argument, for the current row: 1234.5 * 2 = 2469. Adding up over the rows
    // is left to the preparation.
    EXPECT_EQ(prepared.argumentValue(*aggregates[0]), 2469.0);
    EXPECT_EQ(aggregates[1]->function, AggregateFunction::Count);
    // The number after the band is handed on unchanged as the flags.
    EXPECT_EQ(aggregates[1]->flags, 3);
    // Without a display format the number appears with a decimal comma and no fixed number of
    // places.
    EXPECT_EQ(text.render(prepared), QStringLiteral("1234,5 / 2"));
    // The context receives the very object that aggregates() lists, not a copy, so a call can be
    // recognised by its address. That it is the second one shows that the parts are computed from
    // left to right.
    EXPECT_EQ(prepared.seen, aggregates[1]);
}

TEST_F(ExpressionFixture, ABadExpressionDoesNotStopTheDesignFromLoadingButStopsItsPreparation)
{
    auto *memo = r.find<TextObject>(QStringLiteral("Memo1"));
    // The closing parenthesis of FormatFloat is missing, while the square bracket is closed, so
    // the part counts as an expression.
    memo->setText(QStringLiteral("Tutar: [FormatFloat('#,##0.00', <frDB.\"TUTAR\">]"));
    Report loaded;
    // A round trip through save and load has to carry the text along without compiling it.
    loaded.load(r.save());
    const auto *bad = loaded.find<TextObject>(QStringLiteral("Memo1"));
    ASSERT_NE(bad, nullptr);
    try {
        ExpressionCompiler(r).compileText(bad->text(), bad->name());
        FAIL() << "compiled";
    } catch (const ExpressionError &e) {
        EXPECT_EQ(e.objectName(), QStringLiteral("Memo1"));
        EXPECT_EQ(e.expression(), QStringLiteral("FormatFloat('#,##0.00', <frDB.\"TUTAR\">"));
        // The position counts within the expression, not within the whole text with its "Tutar: ["
        // in front. The expression has 38 characters, so 39 is just past its end, where the
        // parenthesis is missing.
        EXPECT_EQ(e.position(), 39);
    }
}

TEST_F(ExpressionFixture, ACompiledExpressionReadsTheRowItIsEvaluatedOn)
{
    // The compiler is a temporary and gone after this line; the compiled expression must work
    // without it.
    const CompiledExpression e = ExpressionCompiler(r).compile(QStringLiteral("<frDB.\"ADI\"> + ' ' + IntToStr(<frDB.\"ADET\">)"));
    QStringList shown;
    DataSetLink *link = r.findLink(QStringLiteral("frDB"));
    // The expression is compiled once and holds no row of its own: each pass reads the row the
    // link has moved to.
    for (link->first(); !link->eof(); link->next())
        shown << e.evaluate(context).toString();
    EXPECT_EQ(shown, QStringList({QStringLiteral("Ali 3"), QStringLiteral("Veli 1")}));
}

TEST_F(ExpressionFixture, AConditionHoldsForTrueAndForNumbersOtherThanZero)
{
    const ExpressionCompiler compiler(r);
    for (int line : {1, 2, 3}) {
        context.system.lineNumber = line;
        EXPECT_EQ(compiler.compile(QStringLiteral("<Line#> mod 2")).holds(context), line % 2 == 1) << line;
    }
    // An empty condition holds, so an object without one is not suppressed.
    EXPECT_TRUE(compiler.compile(QString()).holds(context));
    try {
        compiler.compile(QStringLiteral("'E'"), QStringLiteral("Memo4")).holds(context);
        FAIL();
    } catch (const ExpressionError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"E\" is not a valid Boolean value"))) << e.message().toStdString();
    }
}

TEST(StandaloneExpression, DefaultValuesUseTheFunctionsWithoutAReport)
{
    EXPECT_EQ(evaluateExpression(QStringLiteral("StartOfTheMonth(EncodeDate(2024, 5, 20))")), day(2024, 5, 1));
    // 31 January plus a month is limited to the last day of February, the 29th in the leap year
    // 2024.
    EXPECT_EQ(evaluateExpression(QStringLiteral("IncMonth(EncodeDate(2024, 1, 31))")), day(2024, 2, 29));
    // From here on this variable hides the function day(), so the comparisons that call the
    // function must stay above it.
    const TestDay day;
    // No context with a fixed clock is passed, so the expected date has to be derived from the
    // actual day through TestDay.
    const QDate monthAgo = evaluateExpression(QStringLiteral("IncMonth(Date, -1)")).toDateTime().date();
    EXPECT_EQ(monthAgo, day.expected(monthAgo, [](QDate today) { return today.addMonths(-1); }));
    EXPECT_EQ(evaluateExpression(QStringLiteral("'%'")), QStringLiteral("%"));
    try {
        // Without a report no dataset is known, so a field reference must end in the usual error
        // rather than an empty value.
        evaluateExpression(QStringLiteral("<frDB.\"ADI\">"));
        FAIL();
    } catch (const ExpressionError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("unknown dataset \"frDB\""))) << e.message().toStdString();
    }
}
