// Designs and expressions made to hurt: nesting that would run the stack out, streams that
// inflate without end, chains of a hundred thousand terms, dates no calendar holds, words
// that would be cut in quadratic time.
#include "ReportTestSupport.h"

#include "engine/DesignXml.h"
#include "engine/DotMatrix.h"
#include "engine/Expression.h"
#include "engine/Gzip.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"

#include <QElapsedTimer>

using namespace report;

namespace {

QString loadError(Report &r, const QByteArray &bytes)
{
    try {
        r.load(bytes);
    } catch (const ReportError &e) {
        return e.message();
    }
    return QStringLiteral("(loaded)");
}

QString repeated(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

// <Report> with `depth` - 1 elements nested inside it, each `open` ... `close`.
QByteArray nestedDesign(int depth, const char *open, const char *close)
{
    return ("<Report>" + repeated(open, depth - 1) + repeated(close, depth - 1) + "</Report>").toUtf8();
}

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

TEST(HostileDesign, NestingPastTheLimitIsRefusedWhereItGoesTooDeepAndTheReportKeepsItsDesign)
{
    const QByteArray design = readFixture(QStringLiteral("kept.xml"));
    const struct {
        const char *fault;
        QByteArray bytes;
        const char *message;
    } rows[] = {
        {"known elements run the reader out of stack", nestedDesign(5000, "<Page>", "</Page>"),
         "more than 256 deep (line 1, column 1544)"},
        {"unknown elements run the reader out of stack", nestedDesign(5000, "<x>", "</x>"),
         "more than 256 deep (line 1, column 776)"},
        {"one level past the limit", nestedDesign(design::kMostNesting + 1, "<x>", "</x>"), "more than 256 deep"},
    };
    for (const auto &r : rows) {
        Report report;
        report.load(design);
        const QString error = loadError(report, r.bytes);
        EXPECT_TRUE(error.contains(QString::fromUtf8(r.message))) << r.fault << ": " << error.toStdString();
        EXPECT_EQ(report.save(), design) << r.fault;
    }

    // At the limit a design reads and is written back as it was.
    for (const char *element : {"Page", "x"}) {
        const QByteArray deepest =
            nestedDesign(design::kMostNesting, ("<" + std::string(element) + ">").c_str(), ("</" + std::string(element) + ">").c_str());
        Report report;
        EXPECT_EQ(loadError(report, deepest), QStringLiteral("(loaded)")) << element;
        EXPECT_EQ(report.save(), deepest) << element;
    }
}

TEST(HostileDesign, AModelNestedPastTheLimitIsNotWritten)
{
    Report r;
    ReportNode *parent = &r;
    for (int i = 0; i < 5000; ++i)
        parent = parent->insertChild(ReportNode::create(Kind::Text));
    try {
        r.save();
        FAIL() << "a design 5000 levels deep was written";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("more than 256 deep; it was not saved"))) << e.message().toStdString();
    }
}

TEST(HostileDesign, ACompressedDesignIsInflatedNoFurtherThanTheLimit)
{
    // A well-formed design of 65 MB: blanks between its elements.
    const QByteArray bomb = gzip::deflate("<Report>" + QByteArray(65 * 1024 * 1024, ' ') + "</Report>");
    ASSERT_LT(bomb.size(), 200 * 1024);
    Report r;
    r.load(readFixture(QStringLiteral("kept.xml")));
    const QString error = loadError(r, bomb);
    EXPECT_TRUE(error.contains(QStringLiteral("inflates to more than 64 MB"))) << error.toStdString();
    EXPECT_EQ(r.save(), readFixture(QStringLiteral("kept.xml")));
    EXPECT_THROW(gzip::inflate(bomb), ReportError);
}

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
    EXPECT_EQ(evaluateExpression(repeated("(", 128) + "7" + repeated(")", 128)), QVariant(qint64(7)));
    EXPECT_EQ(evaluateExpression(repeated("-", 128) + "7"), QVariant(qint64(7)));
}

TEST(HostileExpression, ChainsOfAHundredThousandTermsEvaluateWithoutAFramePerTerm)
{
    EXPECT_EQ(evaluateExpression("1" + repeated(" + 1", 100000)), QVariant(qint64(100001)));
    EXPECT_EQ(evaluateExpression("0" + repeated(" - 1", 100000)), QVariant(qint64(-100000)));
    EXPECT_EQ(evaluateExpression("1" + repeated(" * 1", 100000)), QVariant(qint64(1)));
    EXPECT_EQ(evaluateExpression("True" + repeated(" and True", 100000)), QVariant(true));
    EXPECT_EQ(evaluateExpression("1" + repeated(" = 1", 100000)), QVariant(true));
    // The chain still reads from the left and settles and/or as soon as it can.
    EXPECT_EQ(evaluateExpression(QStringLiteral("10 - 4 - 3")), QVariant(qint64(3)));
    EXPECT_EQ(evaluateExpression(QStringLiteral("2 + 3 * 4 - 6 / 3")), QVariant(12.0));
    EXPECT_EQ(evaluateExpression(QStringLiteral("False and (1 / 0 = 1) and True")), QVariant(false));
    EXPECT_EQ(evaluateExpression(QStringLiteral("True or (1 / 0 = 1) or False")), QVariant(true));
    const QString message = compileError(QStringLiteral("1 + 2 - 'x' + 4"));
    EXPECT_TRUE(message.contains(QStringLiteral("\"x\" is not a valid number in \"1 + 2 - 'x' + 4\" at position 7")))
        << message.toStdString();
}

TEST(HostileExpression, DatesOutsideTheYearsOneTo9999AreOutOfRange)
{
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
    ASSERT_EQ(lines.size(), 2 + word.size());
    EXPECT_EQ(lines.first(), QStringLiteral("a"));
    EXPECT_EQ(lines.last(), QStringLiteral("x"));
    EXPECT_EQ(characterLines(QStringLiteral("ab cdefgh i"), 3, true),
              (QStringList{QStringLiteral("ab"), QStringLiteral("cde"), QStringLiteral("fgh"), QStringLiteral("i")}));
}
