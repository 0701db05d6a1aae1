// Expressions and texts made to hurt: nesting that would run the stack out, chains of a
// hundred thousand terms, dates no calendar holds, words that would be cut in quadratic time.
#include "ReportTestSupport.h"

#include "engine/DotMatrix.h"
#include "engine/Expression.h"
#include "engine/ReportError.h"

#include <QElapsedTimer>

using namespace report;

namespace {

QString repeated(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

// Evaluates as well as compiles, so errors that appear only with values, such as a date out of
// range, are reported too. Success returns a marker text, which makes a test expecting an error
// fail on the message; other exception types pass through.
QString compileError(const QString &expression)
{
    try {
        evaluateExpression(expression);
    } catch (const ExpressionError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Positions count from 1 and point at the first token beyond 128 levels. For one-character tokens
// that is 129; "not " and "Abs(" take four characters each, giving 128 * 4 + 1 = 513.
TEST(HostileExpression, NestingPastTheLimitIsAnErrorAtThePlaceItGoesTooDeep)
{
    const struct {
        const char *fault;
        QString expression;
        const char *message;
    } rows[] = {
        {"parentheses run the parser out of stack", repeated("(", 100000) + "1" + repeated(")", 100000),
         "nests more than 128 levels deep in"},
        {"signs run the parser out of stack", repeated("-", 100000) + "1", "at position 129"},
        {"nots run the parser out of stack", repeated("not ", 100000) + "True", "at position 513"},
        {"calls run the parser out of stack", repeated("Abs(", 100000) + "1" + repeated(")", 100000), "at position 513"},
        {"one level past the limit", repeated("(", 129) + "1" + repeated(")", 129), "at position 129"},
    };
    for (const auto &r : rows) {
        const QString message = compileError(r.expression);
        EXPECT_TRUE(message.contains(QStringLiteral("the expression nests more than 128 levels deep"))) << r.fault;
        EXPECT_TRUE(message.contains(QString::fromUtf8(r.message))) << r.fault << ": " << message.left(200).toStdString();
    }
    // Exactly 128 levels are still allowed, and an even number of minus signs leaves 7 positive.
    EXPECT_EQ(evaluateExpression(repeated("(", 128) + "7" + repeated(")", 128)), QVariant(qint64(7)));
    EXPECT_EQ(evaluateExpression(repeated("-", 128) + "7"), QVariant(qint64(7)));
}

TEST(HostileExpression, ChainsOfAHundredThousandTermsEvaluateWithoutAFramePerTerm)
{
    EXPECT_EQ(evaluateExpression("1" + repeated(" + 1", 100000)), QVariant(qint64(100001)));
    EXPECT_EQ(evaluateExpression("0" + repeated(" - 1", 100000)), QVariant(qint64(-100000)));
    EXPECT_EQ(evaluateExpression("1" + repeated(" * 1", 100000)), QVariant(qint64(1)));
    EXPECT_EQ(evaluateExpression("True" + repeated(" and True", 100000)), QVariant(true));
    // Read from the left, 1 = 1 gives True, which is then compared with the next 1, so True must
    // equal 1 all along the chain.
    EXPECT_EQ(evaluateExpression("1" + repeated(" = 1", 100000)), QVariant(true));
    // The chain still reads from the left and settles and/or as soon as it can.
    EXPECT_EQ(evaluateExpression(QStringLiteral("10 - 4 - 3")), QVariant(qint64(3)));
    // 2 + 12 - 2, a floating-point result because of the division.
    EXPECT_EQ(evaluateExpression(QStringLiteral("2 + 3 * 4 - 6 / 3")), QVariant(12.0));
    // The division by zero would raise an error if it were evaluated, so a plain result proves the
    // operand was skipped.
    EXPECT_EQ(evaluateExpression(QStringLiteral("False and (1 / 0 = 1) and True")), QVariant(false));
    EXPECT_EQ(evaluateExpression(QStringLiteral("True or (1 / 0 = 1) or False")), QVariant(true));
    // Position 7 is the minus sign, not the text 'x' at 9: the error is placed at the operator.
    const QString message = compileError(QStringLiteral("1 + 2 - 'x' + 4"));
    EXPECT_TRUE(message.contains(QStringLiteral("\"x\" is not a valid number in \"1 + 2 - 'x' + 4\" at position 7")))
        << message.toStdString();
}

TEST(HostileExpression, DatesOutsideTheYearsOneTo9999AreOutOfRange)
{
    // 1E308 * 10 is infinite, and infinity minus infinity is NaN, which fails every ordered
    // comparison, so a range check must not let it slip by. The 9E18 days are close to the 64-bit
    // limit and could overflow if added before being checked.
    const char *rows[] = {
        "Date + 1E300",
        "Date - 1E300",
        "Date + 4000000",
        "Date + (1E308 * 10 - 1E308 * 10)",
        "EncodeDate(2024, 1, 1) - 800000",
        "IncDay(Date, 4000000)",
        "IncDay(Date, 9000000000000000000)",
        "IncYear(EncodeDate(9999, 6, 1))",
        "IncMonth(EncodeDate(1, 1, 1), -1)",
    };
    for (const char *expression : rows) {
        const QString message = compileError(QString::fromLatin1(expression));
        EXPECT_TRUE(message.contains(QStringLiteral("date out of range"))) << expression << ": " << message.toStdString();
    }
    // Both ends of the range are themselves valid, including a time of day on the last date.
    EXPECT_EQ(evaluateExpression(QStringLiteral("EncodeDate(9999, 12, 31) + 0.5")),
              QVariant(QDateTime(QDate(9999, 12, 31), QTime(12, 0))));
    EXPECT_EQ(evaluateExpression(QStringLiteral("EncodeDate(1, 1, 2) - 1")), QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0))));
}

TEST(HostileDotMatrix, AWordLongerThanManyLinesIsCutInLinearTime)
{
    const QString word(400000, QLatin1Char('x'));
    QElapsedTimer timer;
    timer.start();
    const QStringList lines = characterLines(QStringLiteral("ab ") + word, 1, true);
    EXPECT_LT(timer.elapsed(), 2000) << "cutting copied the rest of the word for every line";
    // At width 1 the letters a and b take a line each and the space takes none, hence 2 plus the
    // word's length.
    ASSERT_EQ(lines.size(), 2 + word.size());
    EXPECT_EQ(lines.first(), QStringLiteral("a"));
    EXPECT_EQ(lines.last(), QStringLiteral("x"));
    // The long word starts on a new line instead of filling up the one with "ab", and i moves down
    // because "fgh" is already full.
    EXPECT_EQ(characterLines(QStringLiteral("ab cdefgh i"), 3, true),
              (QStringList{QStringLiteral("ab"), QStringLiteral("cde"), QStringLiteral("fgh"), QStringLiteral("i")}));
}
