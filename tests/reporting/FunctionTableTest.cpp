/*
 * Tests functions that expressions can call, from lookup by name to the value returned. Built-in
 * routines run through evaluateExpression, which needs no report. Host functions are registered on
 * a Report from a one-line declaration plus a callback, and an ExpressionCompiler bound to that
 * report resolves them. The declaration alone decides name, argument count and defaults, so the
 * last test feeds malformed ones straight to a FunctionTable.
 */
#include "engine/Band.h"
#include "engine/Expression.h"
#include "engine/FunctionTable.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"

#include <gtest/gtest.h>

using namespace report;

// Several rows pin rules that a plain C++ version would miss. Halves round to the even neighbour,
// so Round(2.5) + Round(3.5) is 2 + 4 = 6, not 3 + 4. IncMonth from 31 March lands on 29 February
// because the day is clamped to the shorter month. DaysBetween ignores the order of its dates: 31
// + 29 = 60. DayOfWeek counts from Sunday as 1.
TEST(FunctionTable, TheEnginesRoutines)
{
    // Text positions count from 1, and Copy past the end gives what is left, or an empty text,
    // rather than an error. UpperCase changes ASCII letters alone, so 'ışık' becomes 'ışıK', while
    // the Ansi pair follows Turkish casing, where i pairs with İ and ı with I.
    const struct {
        const char *expression;
        QVariant expected;
    } cases[] = {
        {"IntToStr(5) + '.'", QStringLiteral("5.")},
        {"FloatToStr(2.5)", QStringLiteral("2,5")},
        {"StrToFloat('2,5') * 2", 5.0},
        {"FormatFloat('#,##0.00', 1234.5)", QStringLiteral("1.234,50")},
        {"FormatDateTime('dd.mm.yyyy hh:nn', EncodeDate(2024, 3, 5) + 0.5)", QStringLiteral("05.03.2024 12:00")},
        {"DateToStr(EncodeDate(2024, 3, 5))", QStringLiteral("05.03.2024")},
        {"Copy('Merhaba', 2, 3)", QStringLiteral("erh")},
        {"Copy('Merhaba', 6, 10)", QStringLiteral("ba")},
        {"Copy('Merhaba', 9, 1)", QString()},
        {"Pos('ha', 'Merhaba')", qint64(4)},
        {"Length('Işık')", qint64(4)},
        {"Trim('  a b ') + '|'", QStringLiteral("a b|")},
        {"TrimRight('  a ') + '|'", QStringLiteral("  a|")},
        {"UpperCase('ışık')", QStringLiteral("ışıK")},
        {"AnsiUpperCase('ışık iz')", QStringLiteral("IŞIK İZ")},
        {"AnsiLowerCase('IŞIK İZ')", QStringLiteral("ışık iz")},
        {"IncMonth(EncodeDate(2024, 3, 31), -1)", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"EndOfTheMonth(EncodeDate(2024, 2, 10))", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
        {"StartOfTheYear(EncodeDate(2024, 7, 1))", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"DayOfWeek(EncodeDate(2024, 3, 3))", qint64(1)},
        {"DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 1, 1))", qint64(60)},
        {"YearOf(EncodeDate(2024, 3, 1)) * 100 + MonthOf(EncodeDate(2024, 3, 1))", qint64(202403)},
        {"Round(2.5) + Round(3.5)", qint64(6)},
        {"Trunc(-2.7)", qint64(-2)},
        {"Abs(-4)", qint64(4)},
        {"IIF(1 > 2, 'a', 'b')", QStringLiteral("b")},
    };
    // The literals are UTF-8 and must be decoded as such: 'Işık' is six bytes but four characters,
    // and Length has to answer 4.
    for (const auto &c : cases)
        EXPECT_EQ(evaluateExpression(QString::fromUtf8(c.expression)), c.expected) << c.expression;
    // 2023 is no leap year; the date is refused instead of rolling over to 1 March.
    EXPECT_THROW(evaluateExpression(QStringLiteral("EncodeDate(2023, 2, 29)")), ExpressionError);
}

TEST(FunctionTable, AHostsFunctionsAreCalledByNameWithTheirDeclaredDefaults)
{
    Report r;
    r.addPage()->addBand(Kind::ReportTitle)->add<TextObject>(Kind::Text);
    // The first callback holds a reference to this list, so it may be called only while this test
    // is running.
    QVariantList received;
    r.functions().add(QStringLiteral("function Yaziyla(Sayi:Extended):string"), QStringLiteral("Sayıyı yazıya çevirir."),
                      QStringLiteral("Corvana"), [&](const QVariantList &a) {
                          received = a;
                          return QStringLiteral("yüz");
                      });
    // The default is what makes a[0] valid when the caller gives no argument: a bare getrecordid
    // yields 0 + 10.
    r.functions().add(QStringLiteral("function GetRecordId(Index:integer=0):Variant"), QString(), QStringLiteral("Corvana"),
                      [](const QVariantList &a) { return a[0].toLongLong() + 10; });
    // Four names share one type here, and each still counts as a required parameter of its own.
    r.functions().add(QStringLiteral("function SetMailExportInfo(a,b,c,d:string):string"), QString(), QStringLiteral("Corvana"),
                      [](const QVariantList &a) {
                          QStringList parts;
                          for (const QVariant &v : a)
                              parts << v.toString();
                          return parts.join(QLatin1Char('/'));
                      });
    EvaluationContext context;
    const ExpressionCompiler compiler(r);
    EXPECT_EQ(compiler.compileText(QStringLiteral("[Yaziyla(100)] TL")).render(context), QStringLiteral("yüz TL"));
    EXPECT_EQ(received, QVariantList({qint64(100)}));
    EXPECT_EQ(compiler.compile(QStringLiteral("getrecordid")).evaluate(context), qint64(10));
    EXPECT_EQ(compiler.compile(QStringLiteral("GetRecordId(2)")).evaluate(context), qint64(12));
    EXPECT_EQ(compiler.compile(QStringLiteral("SetMailExportInfo('a','b','c','d')")).evaluate(context), QStringLiteral("a/b/c/d"));
    // Too few arguments fail in compile(), before anything is evaluated.
    EXPECT_THROW(compiler.compile(QStringLiteral("SetMailExportInfo('a')")), ExpressionError);
    EXPECT_TRUE(r.functions().categories().contains(QStringLiteral("Corvana")));
    // The report's table is its own: the standard one does not know the host's functions.
    EXPECT_EQ(FunctionTable::standard().find(QStringLiteral("Yaziyla")), nullptr);
    EXPECT_EQ(r.functions().find(QStringLiteral("YAZIYLA"))->description, QStringLiteral("Sayıyı yazıya çevirir."));

    // Adding a function of a known name replaces it.
    r.functions().add(QStringLiteral("function Yaziyla(Sayi:Extended):string"), QString(), QStringLiteral("Corvana"),
                      [](const QVariantList &) { return QStringLiteral("iki"); });
    // The compiler was built before the replacement and still finds the new function, so it must
    // not work from a copy of the table taken at construction.
    EXPECT_EQ(compiler.compile(QStringLiteral("Yaziyla(2)")).evaluate(context), QStringLiteral("iki"));
}

TEST(FunctionTable, ADeclarationThatDoesNotReadIsRefused)
{
    FunctionTable t;
    // In order: the leading keyword is absent, the name is absent, a parameter has no type, and a
    // required parameter follows one with a default.
    for (const char *bad : {"Yaziyla(Sayi:Extended):string", "function (a:string):string", "function F(a):string",
                            "function F(a: Integer = 1; b: Integer): Integer"})
        EXPECT_THROW(t.add(QString::fromLatin1(bad), {}, {}, [](const QVariantList &) { return QVariant(); }), ReportError) << bad;
    // A const modifier and mixed groups are accepted; S, Index and Count have no defaults, which
    // makes three required arguments.
    t.add(QStringLiteral("function Copy(const S: String; Index, Count: Integer): String"), {}, {},
          [](const QVariantList &) { return QVariant(); });
    EXPECT_EQ(t.find(QStringLiteral("copy"))->minArgs, 3);
}
