// Measures the transfer of one generated table end to end: the main form reads it page by
// page, posts every page to the local web edition (a process of its own on 127.0.0.1),
// then checks which keys arrived and flags them, with every log on. It runs a small table
// first and the large one after, and prints for each: rows per second (the page loop and
// the whole transfer with its check), request megabytes per second, the read time of the
// first and of the last page, and the process's peak memory.
//
//   corvana-migration-bench [--rows N] [--small N] [--page N]
#include "CorvanaWebeAktar.h"
#include "TestProgram.h"
#include "db/TCorvanaDB.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include "sdm/CorvanaApplication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>

#include <cstdio>
#include <sys/resource.h>

namespace {

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void generate(TCorvanaDB &db, const QString &table, qint64 rows)
{
    db.Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, KOD VARCHAR(20) COLLATE TURKISH_CI_AS, "
                              "AD NVARCHAR(50) COLLATE TURKISH_CI_AS, TUTAR DECIMAL(19,2), ORAN FLOAT, TARIH DATETIME, "
                              "GUN DATE, AKTIF BIT, ADET INT, NOTLAR TEXT COLLATE TURKISH_CI_AS)")
                   .arg(table));
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                   "INSERT INTO %1 SELECT i, 'K' || i, 'Müşteri Şükrü ' || (i % 997), (i % 100000) / 4.0, i / 7.0, "
                   "'2024-0' || (1 + i % 9) || '-1' || (i % 9) || ' 1' || (i % 10) || ':2' || (i % 10) || ':3' || "
                   "(i % 10) || '.' || (100 + i % 900), '2023-1' || (i % 3) || '-2' || (i % 8), i % 2, i % 1000, "
                   "CASE WHEN i % 5 = 0 THEN NULL ELSE 'not <' || i || '> & tırnak' END FROM n")
                   .arg(table)
                   .arg(rows),
               {}, 0);
}

struct PageTimes {
    double first = 0;
    double last = 0;
    int pages = 0;
    double read = 0;   // mean milliseconds per page: reading,
    double post = 0;   // posting
    double other = 0;  // and between the stop of a read and the start of the next
    // Milliseconds of the page loop, from the first page's read to the last (empty) one's.
    qint64 loop = -1;
};

// Read times of the pages from the day's transfer log: "Sayfa p SQL sorgu start t" to
// "Sayfa p SQL Sorgu stop t"; the last page is the last one that held rows.
PageTimes pageTimes(const QString &logFile, qsizetype from)
{
    QFile f(logFile);
    PageTimes t;
    if (!f.open(QIODevice::ReadOnly))
        return t;
    f.seek(from);
    static const QRegularExpression line(QStringLiteral(
        "=Sayfa (\\d+) (SQL sorgu start|SQL Sorgu stop|API Request|API Response) (\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)"));
    QHash<QString, QHash<int, QTime>> at;
    QList<double> reads;
    QTime firstStart;
    QTime lastStop;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine());
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        const int page = m.captured(1).toInt();
        const QTime time = QTime::fromString(m.captured(3), QStringLiteral("HH:mm:ss.zzz"));
        at[m.captured(2)].insert(page, time);
        if (page == 0 && m.captured(2) == QLatin1String("SQL sorgu start") && !firstStart.isValid())
            firstStart = time;
        if (m.captured(2) == QLatin1String("SQL Sorgu stop")) {
            reads.append(at[QStringLiteral("SQL sorgu start")].value(page).msecsTo(time));
            lastStop = time;
        }
    }
    if (firstStart.isValid())
        t.loop = firstStart.msecsTo(lastStop);
    if (reads.size() < 2)
        return t;
    t.first = reads.first();
    t.last = reads[reads.size() - 2];  // the very last read is the empty page
    t.pages = int(reads.size() - 1);
    for (int p = 0; p < t.pages; ++p) {
        t.read += reads[p];
        t.post += at[QStringLiteral("API Request")].value(p).msecsTo(at[QStringLiteral("API Response")].value(p));
        t.other += at[QStringLiteral("SQL Sorgu stop")].value(p).msecsTo(at[QStringLiteral("SQL Sorgu stop")].value(p + 1)) -
                   reads[p + 1];
    }
    t.read /= t.pages;
    t.post /= t.pages;
    t.other = t.other / t.pages - t.post;
    return t;
}

QJsonObject listRow(const QString &table, int sira)
{
    return QJsonObject{{"TABLOADI", table},     {"PRIMARYKEY", "ID"}, {"SPNAME", "SP_BENCH_" + table},
                       {"NAME", table},          {"SIRA", sira},       {"WHERECOND", ""},
                       {"WEBTABLENAME", table},  {"WEBFIELD", "Id"}};
}

} // namespace

int run(TestProgram &program, const QStringList &args, const QString &url);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CorvanaApplication app(argc, argv);
    const QStringList args = app.arguments();

    QProcess peer;
    peer.start(QStringLiteral(CORVANA_WEBPEER),
               {QStringLiteral("--keys-only"), QStringLiteral("--until-stdin-closes"), QStringLiteral("--table"), QStringLiteral("SP_BENCH_SMALL:SMALL:ID"),
                QStringLiteral("--table"), QStringLiteral("SP_BENCH_BIG:BIG:ID")});
    if (!peer.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the local web edition did not start\n");
        return 1;
    }
    const QString url = QString::fromUtf8(peer.readLine()).trimmed().section(QLatin1Char(' '), 1);

    TestProgram program;
    program.start();
    int result = 1;
    try {
        result = run(program, args, url);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), qPrintable(program.sink().errors().join(QLatin1Char('\n'))));
    }
    peer.closeWriteChannel();
    peer.waitForFinished(10000);
    return result;
}

int run(TestProgram &program, const QStringList &args, const QString &url)
{
    const auto option = [&](const char *name, qint64 def) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 ? args.value(at + 1).toLongLong() : def;
    };
    const qint64 bigRows = option("--rows", 1000000);
    const qint64 smallRows = option("--small", 10000);
    const qint64 pageSize = option("--page", 300);
    std::printf("Generating %lld and %lld rows...\n", smallRows, bigRows);
    std::fflush(stdout);
    // The guest table that every hotel database has; the start-up reads its titles.
    program.db().Execute(QStringLiteral("CREATE TABLE MISAFIR (MISAFIRID INTEGER PRIMARY KEY, KUNVAN VARCHAR(20))"));
    generate(program.db(), QStringLiteral("SMALL"), smallRows);
    generate(program.db(), QStringLiteral("BIG"), bigRows);
    ParamYaz(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), url);
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Her Adimda Aktarilacak Kayit Sayisix"),
             QString::number(pageSize));

    TFCorvanaWebeAktar form;
    form.FormShow(nullptr);
    form.txtTenant->setText(QStringLiteral("1"));
    form.txtUserCode->setText(QStringLiteral("admin"));
    form.txtPassword->setText(QStringLiteral("secret"));
    form.btnLoginClick(nullptr);

    // The list as the web edition would send it for the two tables.
    const QJsonArray list{listRow(QStringLiteral("SMALL"), 1), listRow(QStringLiteral("BIG"), 2)};
    form.JSONdanTabloGetir(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"TotalCount", 2}, {"ResultSets", QJsonArray{QJsonValue(list)}}}).toJson(QJsonDocument::Compact)));

    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"));
    const QString transferLog = program.path(QStringLiteral("Actions/AktarimLog_") + day + QStringLiteral(".log"));
    const QString requestLog = program.path(QStringLiteral("Actions/HttpIstek_") +
                                            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                                            QStringLiteral(".log"));
    std::printf("%-6s %9s %12s %12s %10s %10s %10s %7s %10s\n", "table", "rows", "rows/s loop", "rows/s all",
                "req MB/s", "1st ms", "last ms", "pages", "peak MB");
    for (int row = 0; row < 2; ++row) {
        form.tTablolar->setCurrent(row);
        const QString table = form.tTablolar->currentRow().TabloAdi;
        const qint64 rows = row == 0 ? smallRows : bigRows;
        const qint64 logFrom = QFileInfo(transferLog).size();
        const qint64 requestFrom = QFileInfo(requestLog).size();
        QElapsedTimer clock;
        clock.start();
        form.btnSecileniAktarClick(nullptr);
        const qint64 allMs = clock.elapsed();
        const PageTimes pages = pageTimes(transferLog, logFrom);
        const double requestMb = double(QFileInfo(requestLog).size() - requestFrom) / (1024.0 * 1024.0);
        const qint64 loopMs = pages.loop;
        QSqlQuery flagged = program.db().Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WEBAKTARILDI = 1").arg(table));
        flagged.next();
        if (flagged.value(0).toLongLong() != rows)
            std::fprintf(stderr, "%s: %lld of %lld rows flagged\n", qPrintable(table), flagged.value(0).toLongLong(), rows);
        std::printf("%-6s %9lld %12.0f %12.0f %10.1f %10.1f %10.1f %7d %10.1f\n", qPrintable(table), rows,
                    loopMs > 0 ? rows * 1000.0 / loopMs : 0.0, rows * 1000.0 / allMs,
                    loopMs > 0 ? requestMb * 1000.0 / loopMs : 0.0, pages.first, pages.last, pages.pages,
                    peakMemoryKb() / 1024.0);
        std::printf("       per page: read %.1f ms, post %.1f ms, the rest %.1f ms\n", pages.read, pages.post,
                    pages.other);
        std::fflush(stdout);
    }
    return 0;
}
