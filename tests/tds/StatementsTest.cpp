// The program's statements as they go over the wire through the ODBC driver, and the
// values that come back.
#include "LocalTdsServer.h"
#include "SqlServerProgram.h"

#include "dataset/TDDSet.h"
#include "db/PackedRow.h"
#include "db/StatementWorker.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Tds = LocalTdsServer;

// Repeats a 29-character sample until the length is reached and cuts the rest: for 40, two copies
// make 58 and 18 go. Length counts UTF-16 units, and as no letter here needs two of them, the cut
// cannot split one.
QString turkishText(qsizetype length)
{
    const QString letters = QStringLiteral("İıŞşĞğÜüÖöÇç Ayşe'nin çiçeği ");
    QString out;
    out.reserve(length);
    while (out.size() < length)
        out += letters;
    out.truncate(length);
    return out;
}

// Goes into the failure messages, so that a failed connection or read also shows which statement
// the server did not expect.
QString mismatchText(const LocalTdsServer &server)
{
    return server.mismatches().join(QLatin1Char('\n'));
}

} // namespace

// Three ways of sending a statement share one connection: a settings read, a dataset built from
// its parts and a parameterised call. The server compares their text with the script, so the
// spacing in the expected strings matters.
TEST(TdsStatements, SettingsReadDatasetOpenAndMigrationCallArriveAsTheProgramWritesThem)
{
    const QString settingsRead = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' "
                                                "AND SECTIONSTR='Genel' AND KEYNAME='Dil'");
    const QString datasetOpen = QStringLiteral("SELECT TOP 2  * FROM [USER] WITH(NOLOCK )  ORDER BY USERID ");
    const QString condition = QStringLiteral(" AND TARIH > '2024-01-01'");
    QString migrationCall = migrationPageCall();
    // The program writes ? for a parameter, but the server receives numbered names, so the first ?
    // left becomes @P1, the next @P2 and so on. The loop ends because the replacement holds no ?
    // itself.
    for (int i = 1; migrationCall.contains(QLatin1Char('?')); ++i)
        migrationCall.replace(migrationCall.indexOf(QLatin1Char('?')), 1, QStringLiteral("@P%1").arg(i));
    const QJsonArray threeTexts{Tds::column(QStringLiteral("SECTIONSTR"), QStringLiteral("nvarchar")),
                                Tds::column(QStringLiteral("KEYNAME"), QStringLiteral("nvarchar")),
                                Tds::column(QStringLiteral("VALUESTR"), QStringLiteral("nvarchar"))};
    const QJsonArray users{Tds::column(QStringLiteral("USERID"), QStringLiteral("int")),
                           Tds::column(QStringLiteral("KODU"), QStringLiteral("nvarchar"))};
    // A page of a few thousand rows: far past the 64 KB a text reads in one piece.
    QString hexPage;
    // Every piece has six hex digits, so the loop stops after 34134 pieces with 204804 characters.
    // The pieces all differ, which makes a lost, repeated or swapped part of the page visible.
    for (int i = 0; hexPage.size() < 200 * 1024; ++i)
        hexPage += QString::number(0x3C4143 + i, 16).toUpper();
    QJsonObject call = Tds::step(migrationCall, Tds::rowSet({Tds::column(QStringLiteral("HEXBIN"),
                                                                         QStringLiteral("varchar(max)"))},
                                                            {QJsonArray{hexPage}}));
    // Values and types must match the arguments given to appendMigrationPage() below: the second
    // is a number, the others are texts.
    call[QStringLiteral("params")] = QJsonArray{QStringLiteral("300"), 2, QStringLiteral("ACENTA"),
                                                QStringLiteral("ACENTAID"), condition};
    // The steps stand in the order in which the test then triggers them; moving an action below
    // means moving its step here.
    SqlServerProgram sqlServer({
        Tds::step(settingsRead, Tds::rowSet(threeTexts, {QJsonArray{QStringLiteral("Genel"), QStringLiteral("Dil"),
                                                                    QStringLiteral("Türkçe İş")}})),
        Tds::step(datasetOpen, Tds::rowSet(users, {QJsonArray{1, QStringLiteral("AYŞE")},
                                                   QJsonArray{2, QStringLiteral("IŞIL")}})),
        call,
    });
    ASSERT_TRUE(sqlServer.connected) << mismatchText(*sqlServer.server).toStdString();

    // The fallback "x" differs from the stored value, so a read that failed and returned the
    // default cannot pass.
    EXPECT_EQ(ParamOku(QStringLiteral("Genel"), QStringLiteral("Dil"), QStringLiteral("x")), QStringLiteral("Türkçe İş"));

    TDDSet users2(&sqlServer.program.fsdm());
    users2.eTableName = QStringLiteral("USER");
    users2.eTop = QStringLiteral("2");
    users2.eOrder = QStringLiteral("USERID");
    // The built text is checked before opening, so a wrong SELECT is told apart from a fault in
    // sending or reading it. It also shows that TOP, the brackets and the lock hint are added by
    // the dataset.
    ASSERT_EQ(users2.selectText(), datasetOpen);
    users2.Open();
    EXPECT_EQ(users2.RecordCount(), 2);
    users2.Last();
    EXPECT_EQ(users2.FieldByName(QStringLiteral("KODU")).AsString(), QStringLiteral("IŞIL"));

    QByteArray page;
    EXPECT_TRUE(appendMigrationPage(*sqlServer.program.fsdm().DB, page,
                                    {QStringLiteral("300"), 2, QStringLiteral("ACENTA"), QStringLiteral("ACENTAID"),
                                     condition},
                                    3000));
    // The size comes first because it tells a cut page from an altered one.
    EXPECT_EQ(page.size(), hexPage.size());
    // Compared inside EXPECT_TRUE so that a failure prints one sentence, not two pages of 200 KB.
    EXPECT_TRUE(page == hexPage.toLatin1()) << "the page came back changed";
    EXPECT_TRUE(sqlServer.server->mismatches().isEmpty()) << mismatchText(*sqlServer.server).toStdString();
}

// The server stores nothing, so the two directions are separate checks: the UPDATE's parameters
// are compared with the script, and the SELECT returns the same texts from a scripted row.
TEST(TdsStatements, LongAndTurkishTextArrivesWholeBothWays)
{
    const QString longText = turkishText(100 * 1024);  // 200 KB on the wire, past the 64 KB text limit
    const QString shortText = turkishText(40);
    // The script has the numbered names that reach the server, while the program's own statement
    // below uses ? for the same three places.
    QJsonObject write = Tds::step(QStringLiteral("UPDATE NOTLAR SET METIN = @P1, BASLIK = @P2 WHERE ID = @P3"),
                                  Tds::rowCount(1));
    // A long and a short text travel in one statement, followed by a number, so a mistake in
    // handling the long one would also disturb what comes after it.
    write[QStringLiteral("params")] = QJsonArray{longText, shortText, 5};
    SqlServerProgram sqlServer({
        write,
        Tds::step(QStringLiteral("SELECT METIN, BASLIK FROM NOTLAR WHERE ID = 5"),
                  Tds::rowSet({Tds::column(QStringLiteral("METIN"), QStringLiteral("nvarchar(max)")),
                               Tds::column(QStringLiteral("BASLIK"), QStringLiteral("nvarchar"))},
                              {QJsonArray{longText, shortText}})),
    });
    ASSERT_TRUE(sqlServer.connected) << mismatchText(*sqlServer.server).toStdString();
    TCorvanaDB &db = *sqlServer.program.fsdm().DB;
    // The result is the number of affected rows, taken from the scripted rowCount(1).
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("UPDATE NOTLAR SET METIN = ?, BASLIK = ? WHERE ID = ?"),
                                {longText, shortText, 5}),
              1);
    // This dataset gets its command as finished text, so no table, TOP or order parts are set.
    TDDSet notes(&sqlServer.program.fsdm());
    notes.setConnection(&db);
    notes.setCommandText(QStringLiteral("SELECT METIN, BASLIK FROM NOTLAR WHERE ID = 5"));
    notes.Open();
    ASSERT_EQ(notes.RecordCount(), 1);
    const QString readBack = notes.FieldByName(QStringLiteral("METIN")).AsString();
    EXPECT_EQ(readBack.size(), longText.size());
    EXPECT_TRUE(readBack == longText) << "the long text came back changed";
    EXPECT_TRUE(notes.FieldByName(QStringLiteral("BASLIK")).AsString() == shortText)
        << "the short text came back changed";
    EXPECT_TRUE(sqlServer.server->mismatches().isEmpty()) << mismatchText(*sqlServer.server).toStdString();
}

// One SELECT returns a row of values and a row of NULLs over the same columns, so that each column
// type is read both ways.
TEST(TdsStatements, EveryColumnKindReadsAsItsValueAndNull)
{
    // wire is what the server is told to send and expected is what rowValues() must give back;
    // they differ where JSON has no such type, as with dates.
    struct Kind {
        const char *fault;
        QJsonObject column;
        QJsonValue wire;
        QVariant expected;
    };
    // The amount is sent and expected as text, because a double cannot hold -1234.5678 exactly.
    QJsonObject money = Tds::column(QStringLiteral("TUTAR"), QStringLiteral("decimal"));
    money[QStringLiteral("precision")] = 18;
    money[QStringLiteral("scale")] = 4;
    // The values are chosen to expose a loss: 9000000000 needs more than 32 bits, 0.125 is exact
    // in binary so no tolerance is needed, and 70000 characters take 140000 bytes on the wire.
    const QList<Kind> kinds = {
        {"int loses its sign", Tds::column(QStringLiteral("I"), QStringLiteral("int")), -123456, -123456},
        {"bigint is cut to 32 bits", Tds::column(QStringLiteral("B"), QStringLiteral("bigint")),
         QJsonValue(qint64(9000000000)), qlonglong(9000000000)},
        {"decimal loses its scale", money, QStringLiteral("-1234.5678"), QStringLiteral("-1234.5678")},
        {"float is rounded", Tds::column(QStringLiteral("F"), QStringLiteral("float")), 0.125, 0.125},
        {"bit reads as a number", Tds::column(QStringLiteral("BT"), QStringLiteral("bit")), true, true},
        {"datetime loses its time", Tds::column(QStringLiteral("D"), QStringLiteral("datetime")),
         QStringLiteral("2024-02-29T23:59:58.000"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))},
        {"nvarchar loses Turkish letters", Tds::column(QStringLiteral("S"), QStringLiteral("nvarchar")),
         QStringLiteral("Işık Ğ"), QStringLiteral("Işık Ğ")},
        {"nvarchar(max) is cut", Tds::column(QStringLiteral("M"), QStringLiteral("nvarchar(max)")),
         turkishText(70000), turkishText(70000)},
    };
    QJsonArray columns;
    QJsonArray values;
    QJsonArray nulls;
    for (const Kind &k : kinds) {
        columns.append(k.column);
        values.append(k.wire);
        nulls.append(QJsonValue::Null);
    }
    const QString sql = QStringLiteral("SELECT * FROM TURLER");
    SqlServerProgram sqlServer({Tds::step(sql, Tds::rowSet(columns, {values, nulls}))});
    ASSERT_TRUE(sqlServer.connected) << mismatchText(*sqlServer.server).toStdString();
    TCorvanaDB &db = *sqlServer.program.fsdm().DB;
    QSqlQuery q = db.Execute(sql);
    // The column description is taken once and serves both rows, as it belongs to the result and
    // not to a row.
    const QSqlRecord resultColumns = q.record();
    ASSERT_TRUE(q.next());
    const QVariantList row = db.rowValues(q, resultColumns);
    // Stops here on a wrong count, since the loop indexes both lists together.
    ASSERT_EQ(row.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        const QVariant &got = row[i];
        const QVariant &want = kinds[i].expected;
        // The expected type chooses the comparison, because the driver may deliver a value in
        // another type. Texts are compared as texts and report only their lengths; double and
        // bigint are compared by their printed form; the plain int falls through to the last
        // branch.
        if (want.typeId() == QMetaType::QString)
            EXPECT_TRUE(got.toString() == want.toString())
                << kinds[i].fault << ": " << got.toString().size() << " characters of " << want.toString().size();
        else if (want.typeId() == QMetaType::Double || want.typeId() == QMetaType::LongLong)
            EXPECT_EQ(got.toString(), want.toString()) << kinds[i].fault;
        else if (want.typeId() == QMetaType::Bool)
            EXPECT_EQ(got.toBool(), want.toBool()) << kinds[i].fault;
        else if (want.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(got.toDateTime(), want.toDateTime()) << kinds[i].fault;
        else
            EXPECT_EQ(got.toLongLong(), want.toLongLong()) << kinds[i].fault;
    }
    ASSERT_TRUE(q.next());
    const QVariantList nullRow = db.rowValues(q, resultColumns);
    // An empty string or a zero would not be enough: each value must be null itself, whatever its
    // column type.
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_TRUE(nullRow[i].isNull()) << kinds[i].fault << " (a NULL reads as a value)";
    // Exactly two rows were scripted, so a third would mean that the reader ran past the result.
    EXPECT_FALSE(q.next());
}

TEST(TdsStatements, TheStatementWorkerReadsALongTextWhole)
{
    // The worker reads over a connection of its own: its session set-up, then the job.
    const QString sql = QStringLiteral("SELECT NOTU FROM NOTLAR");
    const QString longText = turkishText(70000);
    // The main connection has used up the connecting steps by then, so the set-up scripted here
    // answers the worker's own session. If the worker shared the main connection, the SELECT would
    // meet this step and mismatch.
    SqlServerProgram sqlServer(
        {Tds::step(QStringLiteral("SET TEXTSIZE 2147483647"), {}),
         Tds::step(sql, Tds::rowSet({Tds::column(QStringLiteral("NOTU"), QStringLiteral("nvarchar(max)"))},
                                    {QJsonArray{longText}}))});
    ASSERT_TRUE(sqlServer.connected) << mismatchText(*sqlServer.server).toStdString();

    StatementWorker worker;
    worker.setConnection(sqlServer.program.fsdm().DB->ConnectionString(), 30);
    // Stays empty until the worker answers, which tells a wait that ran out from a result that
    // holds an error.
    std::optional<StatementWorker::Result> result;
    QEventLoop loop;
    // With the loop as context object the function runs in the loop's thread, so result is written
    // without a lock, and the connection ends when the loop is destroyed.
    QObject::connect(&worker, &StatementWorker::finished, &loop, [&](const StatementWorker::Result &r) {
        result = r;
        loop.quit();
    });
    // A guard against waiting for ever: after 30 s the loop ends without a result, and the
    // has_value() check reports it.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    StatementWorker::Job job;
    job.sql = sql;
    worker.submit(job);
    loop.exec();

    ASSERT_TRUE(result.has_value()) << "no result in time";
    ASSERT_TRUE(result->error.isEmpty()) << result->error.toStdString() << "\n"
                                         << mismatchText(*sqlServer.server).toStdString();
    ASSERT_EQ(result->rows.size(), 1);
    // The worker hands over rows in packed form; valueAt() unpacks column 0, so the packing of a
    // long text is covered too.
    const QString readBack = PackedRow::valueAt(result->rows.first(), 0).toString();
    EXPECT_EQ(readBack.size(), longText.size());
    EXPECT_TRUE(readBack == longText) << "the long text came back changed";
    EXPECT_TRUE(sqlServer.server->mismatches().isEmpty()) << mismatchText(*sqlServer.server).toStdString();
}
