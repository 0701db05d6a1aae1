/*
 * Sends print jobs through TTranPrn, the two printer backends and the DOS text output, then
 * compares what reached the printer with what was sent. The CUPS tests use a private scheduler
 * with one queue that takes jobs and one that refuses them; the file tests use a folder in which
 * each printer is a subfolder. printTraced turns a print into a list of event names, so a test can
 * see how far a job got before it failed. Errors are checked through LastError() or through the
 * messages in the program's sink.
 */
#include "DosPrintFixture.h"
#include "LocalCupsScheduler.h"

#include "print/CupsPrinterBackend.h"
#include "print/FolderPrinterBackend.h"
#include "sdm/DosOutput.h"
#include "sdm/TranPrn.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// What a print did: its events in order and its result.
struct Trace {
    QStringList events;
    bool printed = false;
};

// Hooks the events, prints once and returns the record. The handlers hold a reference to the local
// t, so the same prn must not print again after the return unless they are replaced.
Trace printTraced(TTranPrn &prn)
{
    Trace t;
    // The inner lambda copies name, because that parameter is gone by the time an event fires; t
    // is shared by reference so that all events land in one list.
    auto note = [&t](const char *name) { return [&t, name](TTranPrn &) { t.events << QString::fromLatin1(name); }; };
    prn.OnBeforePrint = note("before");
    prn.OnAfterReadByte = note("read");
    prn.OnAfterPrint = note("after");
    prn.OnOpenPrinterError = note("open-printer-error");
    prn.OnOpenFileError = note("open-file-error");
    prn.OnStartDocPrinterError = note("start-doc-error");
    prn.OnWritePrinterError = note("write-error");
    t.printed = prn.Print();
    return t;
}

// Gives 256 * 300 = 76800 bytes with NUL, line ends and control codes among them, which a queue
// that treats jobs as text would alter.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes.repeated(300); // more than one block
}

// Creates or truncates the file and returns its full path. The QFile closes on return, so the
// bytes are on disk before the caller prints them.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// One private scheduler for the suite: "Nokta" takes jobs, "Kapali" refuses them.
class CupsPrinting : public ::testing::Test {
protected:
    // GoogleTest calls this once for CupsPrinting and once more for CupsDosOutput, which inherits
    // it, so each suite gets a scheduler of its own. The false marks the queue that refuses jobs.
    static void SetUpTestSuite()
    {
        scheduler = new LocalCupsScheduler({{QStringLiteral("Nokta")}, {QStringLiteral("Kapali"), false}});
    }
    static void TearDownTestSuite()
    {
        delete scheduler;
        scheduler = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so a scheduler that did not start is reported
    // with its own error text.
    void SetUp() override { ASSERT_TRUE(scheduler->error().isEmpty()) << scheduler->error().toStdString(); }

    static LocalCupsScheduler *scheduler;
    QTemporaryDir dir;
    ScriptedMessageSink sink;
};

LocalCupsScheduler *CupsPrinting::scheduler = nullptr;

} // namespace

TEST_F(CupsPrinting, ARawJobArrivesUnchanged)
{
    const QByteArray bytes = everyByte();
    TTranPrn prn;
    prn.setBackend(std::make_shared<CupsPrinterBackend>());
    prn.FileName = writeFile(dir, QStringLiteral("Dokum0.Txt"), bytes);
    prn.PrinterName = QStringLiteral("Nokta");
    const Trace t = printTraced(prn);
    EXPECT_TRUE(t.printed) << prn.LastErrorDetail().toStdString();
    // The event comes for each block and not once for the file, hence two reads for 76800 bytes.
    EXPECT_EQ(t.events, (QStringList{"before", "read", "read", "after"}));
    EXPECT_EQ(scheduler->lastJob(QStringLiteral("Nokta")), bytes);
}

// Every case must end without "after". The refusing queue is noticed only once the first block has
// been read, so its list is the one with a "read" in it.
TEST_F(CupsPrinting, FailuresAndTheirEvents)
{
    struct Case {
        const char *fault;
        QString printer;
        bool fileExists;
        QString error;
        QStringList events;
    } cases[] = {
        {"printer_no_scheduler_knows", QStringLiteral("Yok"), true, QStringLiteral("Error:OpenPrinter!"),
         {"before", "open-printer-error"}},
        {"no_printer_chosen", QString(), true, QStringLiteral("Error:OpenPrinter!"), {"before", "open-printer-error"}},
        {"file_that_is_not_there", QStringLiteral("Nokta"), false, QStringLiteral("Error:OpenFile!"),
         {"before", "open-file-error"}},
        {"queue_that_refuses_jobs", QStringLiteral("Kapali"), true, QStringLiteral("Error:StartDocPrinter!"),
         {"before", "read", "start-doc-error"}},
    };
    for (const Case &c : cases) {
        TTranPrn prn;
        prn.setBackend(std::make_shared<CupsPrinterBackend>());
        // For the missing file only a path is built and nothing is created.
        prn.FileName = c.fileExists ? writeFile(dir, QStringLiteral("x.Txt"), "x") : dir.filePath(QStringLiteral("yok.Txt"));
        prn.PrinterName = c.printer;
        const Trace t = printTraced(prn);
        EXPECT_FALSE(t.printed) << c.fault;
        EXPECT_EQ(prn.LastError(), c.error) << c.fault;
        EXPECT_EQ(t.events, c.events) << c.fault;
    }
}

TEST_F(CupsPrinting, NamesAreNeverRunAsCommands)
{
    // A shell that was given the document name or one of the names with touch would create this
    // file, so its absence at the end is the proof.
    const QString marker = dir.filePath(QStringLiteral("ran"));
    TTranPrn prn;
    prn.setBackend(std::make_shared<CupsPrinterBackend>());
    prn.FileName = writeFile(dir, QStringLiteral("x.Txt"), "x");
    prn.DocumentName = QStringLiteral("$(touch %1)").arg(marker);
    // "-pNokta" carries no command, but a command line tool could take it as an option that
    // selects the real queue. It has to count as an unknown printer.
    for (const QString &name : {QStringLiteral("Nokta; touch %1").arg(marker), QStringLiteral("-pNokta"),
                                QStringLiteral("`touch %1`").arg(marker)}) {
        prn.PrinterName = name;
        EXPECT_FALSE(prn.Print()) << name.toStdString();
        EXPECT_EQ(prn.LastError(), QStringLiteral("Error:OpenPrinter!")) << name.toStdString();
    }
    // The loop above stops at the printer, so a job that goes through is needed to bring
    // DocumentName into play.
    prn.PrinterName = QStringLiteral("Nokta");
    EXPECT_TRUE(prn.Print()) << prn.LastErrorDetail().toStdString();
    EXPECT_EQ(scheduler->lastJob(QStringLiteral("Nokta")), QByteArray("x"));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(CupsPrinting, PrinterList)
{
    CupsPrinterBackend cups;
    QStringList printers = cups.printers();
    // Sorted so that the check does not depend on the order in which the backend lists the queues.
    printers.sort();
    EXPECT_EQ(printers, (QStringList{"Kapali", "Nokta"}));
    EXPECT_EQ(cups.defaultPrinter(), QString());
}

// The DOS output of an installation without a backend setting goes to CUPS.
class CupsDosOutput : public CupsPrinting {
protected:
    void SetUp() override
    {
        CupsPrinting::SetUp();
        program.start();
    }
    TestProgram program;
};

TEST_F(CupsDosOutput, PrintsThroughTheScheduler)
{
    QStringList lines{QStringLiteral("ÇİFT ODA")};
    EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, QStringLiteral("Nokta")));
    // Ç and İ arrive as the single bytes 0x80 and 0x98 of the Turkish DOS code page 857. The
    // literal is split after \x98 because the F that follows is a hex digit and would be read as
    // part of the escape. The closing 0x0c is a form feed.
    EXPECT_EQ(scheduler->lastJob(QStringLiteral("Nokta")), QByteArray("\x80\x98" "FT ODA\x0f\r\n\x0c\r\n"));
}

TEST_F(CupsDosOutput, APrinterTheSchedulerDoesNotKnowIsShown)
{
    QStringList lines{QStringLiteral("A")};
    EXPECT_FALSE(DosCiktisiYazdir(lines, {}, {}, QStringLiteral("Yok")));
    ASSERT_EQ(program.sink().errors().size(), 1);
    const QString shown = program.sink().errors().first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Error:OpenPrinter!\n")) && shown.contains(QStringLiteral("\"Yok\"")))
        << "the scheduler's own word follows: " << shown.toStdString();
}

using FilePrinting = DosPrintFixture;

TEST_F(FilePrinting, JobsAreNumberedFilesInThePrintersFolder)
{
    FolderPrinterBackend folder(program.path(QStringLiteral("Yazicilar")));
    // A subfolder is all it takes to make a printer. Adisyon is created here, while Nokta has to
    // be there from the fixture.
    QDir().mkpath(program.path(QStringLiteral("Yazicilar/Adisyon")));
    EXPECT_EQ(folder.printers(), (QStringList{"Adisyon", "Nokta"}));
    EXPECT_EQ(folder.defaultPrinter(), QStringLiteral("Adisyon"));
    QTemporaryDir dir;
    QString detail;
    // Both jobs come from the same path, which is overwritten in between, so the job names can
    // only come from the numbering.
    for (const char *bytes : {"bir", "iki"})
        EXPECT_EQ(folder.printFile(QStringLiteral("Nokta"), {}, writeFile(dir, QStringLiteral("j"), bytes), &detail),
                  PrinterBackend::JobResult::Printed);
    // QDir::Hidden makes a leftover file with a leading dot show up as well.
    EXPECT_EQ(QDir(program.path(QStringLiteral("Yazicilar/Nokta"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"000001.prn", "000002.prn"}));
    EXPECT_EQ(jobs(), (QList<QByteArray>{"bir", "iki"}));
}

TEST_F(FilePrinting, ANameNeverLeadsOutOfTheFolder)
{
    // The folder really exists, so "../Disari" and the absolute path can be refused only for
    // leading outside, not for being absent.
    QDir().mkpath(program.path(QStringLiteral("Disari")));
    FolderPrinterBackend folder(program.path(QStringLiteral("Yazicilar")));
    QString detail;
    for (const QString &name : {QStringLiteral("../Disari"), QStringLiteral("."), QStringLiteral(".."),
                                program.path(QStringLiteral("Disari")), QStringLiteral("Nokta/..")})
        EXPECT_FALSE(folder.hasPrinter(name, &detail)) << name.toStdString();
}

TEST_F(FilePrinting, AFailureWithoutItsEventIsShownOnlyWhenAskedFor)
{
    QTemporaryDir dir;
    // With neither an event handler nor DefaultMessage, the false result and LastError() are the
    // only signs of the failure.
    for (bool defaultMessage : {true, false}) {
        program.sink().clear();
        TTranPrn prn;
        prn.DefaultMessage = defaultMessage;
        prn.FileName = writeFile(dir, QStringLiteral("x"), "x");
        prn.PrinterName = QStringLiteral("Yok");
        EXPECT_FALSE(prn.Print());
        EXPECT_EQ(program.sink().messages(),
                  defaultMessage ? QStringList{QStringLiteral("Error:OpenPrinter!")} : QStringList()) << defaultMessage;
    }
    // FileName stays empty, yet the printer's event is the one that fires, so the printer is
    // opened before the file.
    TTranPrn prn;
    prn.PrinterName = QStringLiteral("Yok");
    program.sink().clear();
    bool called = false;
    prn.OnOpenPrinterError = [&called](TTranPrn &) { called = true; };
    EXPECT_FALSE(prn.Print());
    EXPECT_TRUE(called);
    EXPECT_TRUE(program.sink().entries().isEmpty()) << "the event replaces the message";
}
