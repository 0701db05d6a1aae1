// Measures the transfer of a generated table to the local web edition (a process of its
// own on 127.0.0.1), with every log on:
//
// 1. the small table through the program's page loop, then the check;
// 2. the large table in pairs, run alternately: the reference loop (the least a program
//    can do: read a page by key, write its XML and hex, POST it on a kept connection; see
//    ReferenceLoop.h), then the program's page loop and check. Each pair's rates and their
//    ratio are printed, and the medians of the pairs;
// 3. the large table once more through the window as a user runs it: the window shown,
//    the log page in front, "Aktarım sürelerini loga yaz" ticked.
//
// It prints rows per second, the check's share of the whole transfer, the read time of
// the first and last page, and the process's peak memory after the small and the large
// table.
//
//   corvana-migration-bench [--rows N] [--small N] [--page N] [--pairs N] [--no-window]
#include "CorvanaWebeAktar.h"
#include "ReferenceLoop.h"
#include "TestProgram.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include "sdm/CorvanaApplication.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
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

// One transfer of a table by the program, read from the clock and the transfer log.
struct Transfer {
    qint64 rows = 0;
    qint64 allMs = 0;     // the whole click: preparation, page loop, check
    qint64 loopMs = -1;   // the first page's read to the last (empty) page's
    qint64 checkMs = 0;   // the last page's read to the end of the click
    int pages = 0;
    double firstRead = 0, lastRead = 0;  // milliseconds
    double read = 0, post = 0, other = 0;  // means per page

    double loopRate() const { return loopMs > 0 ? rows * 1000.0 / loopMs : 0; }
    double allRate() const { return allMs > 0 ? rows * 1000.0 / allMs : 0; }
    double checkShare() const { return allMs > 0 ? 100.0 * checkMs / allMs : 0; }
};

// The page lines of the transfer log written after `from`: "Sayfa p SQL sorgu start t" to
// "Sayfa p SQL Sorgu stop t", "Sayfa p API Request t" to "Sayfa p API Response t".
void readPageTimes(Transfer &t, const QString &logFile, qsizetype from, const QTime &clickEnd)
{
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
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
    if (firstStart.isValid()) {
        t.loopMs = firstStart.msecsTo(lastStop);
        t.checkMs = lastStop.msecsTo(clickEnd);
    }
    if (reads.size() < 2)
        return;
    t.firstRead = reads.first();
    t.lastRead = reads[reads.size() - 2];  // the very last read is the empty page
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
}

QJsonObject listRow(const QString &table, int sira)
{
    return QJsonObject{{"TABLOADI", table},     {"PRIMARYKEY", "ID"}, {"SPNAME", "SP_BENCH_" + table},
                       {"NAME", table},          {"SIRA", sira},       {"WHERECOND", ""},
                       {"WEBTABLENAME", table},  {"WEBFIELD", "Id"}};
}

class Bench {
public:
    Bench(TestProgram &program, const QString &url, qint64 pageSize)
        : m_program(program), m_url(url), m_pageSize(pageSize)
    {
    }

    void start()
    {
        ParamYaz(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), m_url);
        ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Her Adimda Aktarilacak Kayit Sayisix"),
                 QString::number(m_pageSize));
        m_form = std::make_unique<TFCorvanaWebeAktar>();
        m_form->FormShow(nullptr);
        m_form->txtTenant->setText(QStringLiteral("1"));
        m_form->txtUserCode->setText(QStringLiteral("admin"));
        m_form->txtPassword->setText(QStringLiteral("secret"));
        m_form->btnLoginClick(nullptr);
        // The list as the web edition would send it for the two tables.
        const QJsonArray list{listRow(QStringLiteral("SMALL"), 1), listRow(QStringLiteral("BIG"), 2)};
        m_form->JSONdanTabloGetir(QString::fromUtf8(QJsonDocument(QJsonObject{{"TotalCount", 2}, {"ResultSets", QJsonArray{QJsonValue(list)}}})
                                                       .toJson(QJsonDocument::Compact)));
    }

    TFCorvanaWebeAktar &form() { return *m_form; }

    // Sends the table again from the start: every flag back to NULL.
    void resetFlags(const QString &table)
    {
        m_program.db().Execute(QStringLiteral("UPDATE %1 SET WEBAKTARILDI = NULL").arg(table), {}, 0);
    }

    // The program's transfer of the table ("Sadece Seçileni Aktar"), through the handler or,
    // with `asUser`, through the button of the shown window.
    Transfer transfer(int row, qint64 rows, bool asUser = false)
    {
        m_form->tTablolar->setCurrent(row);
        const QString table = m_form->tTablolar->currentRow().TabloAdi;
        const QString log = transferLog();
        const qint64 logFrom = QFileInfo(log).size();
        Transfer t;
        t.rows = rows;
        QElapsedTimer clock;
        clock.start();
        if (asUser)
            m_form->btnSecileniAktar->click();
        else
            m_form->btnSecileniAktarClick(nullptr);
        t.allMs = clock.elapsed();
        readPageTimes(t, log, logFrom, QTime::currentTime());
        QSqlQuery flagged =
            m_program.db().Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WEBAKTARILDI = 1").arg(table));
        flagged.next();
        if (flagged.value(0).toLongLong() != rows)
            std::fprintf(stderr, "%s: %lld of %lld rows flagged\n", qPrintable(table), flagged.value(0).toLongLong(),
                         rows);
        return t;
    }

    ReferenceRun reference(const QString &table)
    {
        ReferenceTable r;
        r.databaseFile = m_program.db().databaseFile();
        r.table = table;
        r.key = QStringLiteral("ID");
        r.sqliteCondition = QStringLiteral(" AND IFNULL(WEBAKTARILDI,0)=0");
        r.token = m_form->TokenStr.toUtf8();
        r.spName = "SP_BENCH_" + table.toUtf8();
        r.pageSize = int(m_pageSize);
        return referenceLoop(r, QUrl(m_url));
    }

    // The first page as the migration procedure writes it.
    QByteArray procedurePage(const QString &table)
    {
        QSqlQuery q = m_form->CON->Execute(
            migrationPageCall(),
            {QString::number(m_pageSize), 0, table, QStringLiteral("ID"), QStringLiteral(" AND ISNULL(WEBAKTARILDI,0)=0 ")},
            0);
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }

private:
    QString transferLog() const
    {
        return m_program.path(QStringLiteral("Actions/AktarimLog_") +
                              QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".log"));
    }

    TestProgram &m_program;
    QString m_url;
    qint64 m_pageSize;
    std::unique_ptr<TFCorvanaWebeAktar> m_form;
};

void printTransfer(const char *what, const Transfer &t)
{
    std::printf("%-14s %12.0f %12.0f %8.1f %% %9.1f %9.1f %7d\n", what, t.loopRate(), t.allRate(), t.checkShare(),
                t.firstRead, t.lastRead, t.pages);
    std::printf("%-14s per page: read %.2f ms, post %.2f ms, the rest %.2f ms\n", "", t.read, t.post, t.other);
    std::fflush(stdout);
}

} // namespace

int run(TestProgram &program, const QStringList &args, const QString &url);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CorvanaApplication app(argc, argv);
    const QStringList args = app.arguments();

    QProcess peer;
    // CORVANA_WEBPEER names another build of the local web edition (a before-and-after run).
    peer.start(qEnvironmentVariable("CORVANA_WEBPEER", QStringLiteral(CORVANA_WEBPEER)),
               {QStringLiteral("--keys-only"), QStringLiteral("--until-stdin-closes"), QStringLiteral("--table"),
                QStringLiteral("SP_BENCH_SMALL:SMALL:ID"),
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
    const int pairs = int(option("--pairs", 3));
    const bool window = !args.contains(QStringLiteral("--no-window"));
    std::printf("Generating %lld and %lld rows...\n", smallRows, bigRows);
    std::fflush(stdout);
    // The guest table that every hotel database has; the start-up reads its titles.
    program.db().Execute(QStringLiteral("CREATE TABLE MISAFIR (MISAFIRID INTEGER PRIMARY KEY, KUNVAN VARCHAR(20))"));
    generate(program.db(), QStringLiteral("SMALL"), smallRows);
    generate(program.db(), QStringLiteral("BIG"), bigRows);

    Bench bench(program, url, pageSize);
    bench.start();
    const QString big = QStringLiteral("BIG");

    std::printf("%-14s %12s %12s %10s %9s %9s %7s\n", "run", "rows/s loop", "rows/s all", "check", "1st ms", "last ms",
                "pages");
    printTransfer("small", bench.transfer(0, smallRows));
    const double smallPeak = peakMemoryMb();

    bench.resetFlags(big);
    const ReferenceRun first = bench.reference(big);
    if (!first.failure.isEmpty()) {
        std::fprintf(stderr, "reference loop: %s\n", qPrintable(first.failure));
        return 1;
    }
    if (first.firstPage != bench.procedurePage(big))
        std::fprintf(stderr, "the reference loop's first page differs from the migration procedure's\n");

    QList<double> referenceRates, loopRates, ratios, checkShares;
    for (int i = 0; i < pairs; ++i) {
        bench.resetFlags(big);
        const ReferenceRun r = bench.reference(big);
        const double referenceRate = r.ms > 0 ? r.rows * 1000.0 / r.ms : 0;
        std::printf("%-14s %12.0f %25s %9s %9s %7lld\n", qPrintable(QStringLiteral("reference %1").arg(i + 1)),
                    referenceRate, "", "", "", r.pages);
        bench.resetFlags(big);
        const Transfer t = bench.transfer(1, bigRows);
        printTransfer(qPrintable(QStringLiteral("page loop %1").arg(i + 1)), t);
        referenceRates << referenceRate;
        loopRates << t.loopRate();
        ratios << (referenceRate > 0 ? t.loopRate() / referenceRate : 0);
        checkShares << t.checkShare();
    }
    const double bigPeak = peakMemoryMb();

    std::printf("\nmedians of %d pairs: reference %.0f rows/s, page loop %.0f rows/s, ratio %.2f; check %.1f %% of "
                "the whole transfer\n",
                pairs, median(referenceRates), median(loopRates), median(ratios), median(checkShares));
    std::printf("peak memory: %.1f MB after %lld rows, %.1f MB after %lld rows (%+.1f MB)\n", smallPeak, smallRows,
                bigPeak, bigRows, bigPeak - smallPeak);
    std::fflush(stdout);

    if (window) {
        TFCorvanaWebeAktar &form = bench.form();
        form.show();
        form.PC->setCurrentWidget(form.tbLog);
        form.cbSureLogaYaz->setChecked(true);
        QCoreApplication::processEvents();
        bench.resetFlags(big);
        const Transfer t = bench.transfer(1, bigRows, true);
        printTransfer("window", t);
        std::printf("window: %.0f rows/s, %.2f of the page loop's median\n", t.loopRate(),
                    median(loopRates) > 0 ? t.loopRate() / median(loopRates) : 0);
        std::printf("peak memory after the window: %.1f MB\n", peakMemoryMb());
    }
    return 0;
}
