/*
 * Checks, byte for byte, how UzunAdisyonYazdir splits a ticket too long for one sheet. With
 * page-by-page printing switched off, the whole ticket is one job with the breaks inside it;
 * otherwise a 50-line ticket goes out as two jobs with an operator prompt between them. Settings
 * have to be written before the print call that should obey them. The job list keeps growing
 * within a test, so looped cases compare only the newest jobs.
 */
#include "DosPrintFixture.h"

#include "sdm/DosOutput.h"

#include <QFileInfo>

#include <functional>

namespace {

const QString kPrinter = QStringLiteral("Nokta");
const QString kPrompt = QStringLiteral("2. Adisyonu Taktiktan Sonra TAMAM a basiniz...");
// The literal is in two pieces because a hex escape swallows every hex digit after it: joined,
// \x1bc0 would be one escape instead of the byte 1b followed by "c0".
const QByteArray kPaperCommand = "\x1b" "c0\x04";

// A break of a long ticket: form feed, the paper-type command, then the headings.
QByteArray ticketBreak()
{
    return "\x0c" + kPaperCommand + "\r\nH1\r\nH2";
}

// Counts the jobs already printed each time the operator is asked for the next sheet.
class OperatorAtThePrinter : public ScriptedMessageSink {
public:
    explicit OperatorAtThePrinter(std::function<int()> jobsPrinted) : m_jobsPrinted(std::move(jobsPrinted)) {}
    void showMessage(const QString &text) override
    {
        // Counted before the base class handles the message, so the number is what had been
        // printed at the moment of asking.
        jobsAtPrompt << m_jobsPrinted();
        ScriptedMessageSink::showMessage(text);
    }
    QList<int> jobsAtPrompt;

private:
    std::function<int()> m_jobsPrinted;
};

class LongTicket : public DosPrintFixture {
protected:
    static void firstPageLines(const QString &value)
    {
        ParamYaz(QStringLiteral("Adisyon Basimi"), QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"), value);
    }
    static void pageByPage(bool on)
    {
        // Tests that don't call this still expect a 50-line ticket in two jobs, so page by page is
        // what they start from.
        PCParamYaz(QStringLiteral("Adisyon"), QStringLiteral("Uzun Adisyonlari 2 sayfada bas"), on ? "1" : "0");
    }
};

} // namespace

TEST_F(LongTicket, BreaksAfter40Then25LinesAtOnce)
{
    // Indexes 40, 60, 85 and 110 of the growing list: the ticket's lines 40, 58, 81, 104.
    pageByPage(false);
    QStringList lines = numberedLines(120);
    EXPECT_TRUE(UzunAdisyonYazdir(lines, QStringLiteral("H1"), QStringLiteral("H2"), kPrinter));
    const QByteArray b = ticketBreak();
    // Each break adds H1 and H2 to the list as two entries, so indexes run ahead of the ticket's
    // lines: 60 - 2 = 58, 85 - 4 = 81, 110 - 6 = 104.
    EXPECT_EQ(jobs(), QList<QByteArray>{expectedFile(120, {{40, b}, {58, b}, {81, b}, {104, b}})});
    // The call changes the caller's own list: the paper command ends the entry at the break, and
    // the headings follow as separate entries.
    for (int j : {40, 60, 85, 110})
        EXPECT_TRUE(lines[j].endsWith(QString::fromLatin1(kPaperCommand))) << j;
}

TEST_F(LongTicket, FirstPageSettingsThatLeaveNoRoomForLaterPages)
{
    pageByPage(false);
    // In the last case 60 lines grow to 64 entries with two pairs of headings, so index 60 is
    // reached but 85 is not.
    struct Case {
        const char *fault;
        const char *firstPage;
        QList<int> breaksAfter;
    } cases[] = {
        {"first_page_of_15_leaves_later_pages_of_none", "15", {15}},
        {"first_page_of_0_divides_by_nothing", "0", {}},
        {"first_page_below_15_leaves_later_pages_below_none", "10", {10}},
        {"not_a_number_counts_as_40", "kirk", {40, 58}},
    };
    for (const Case &c : cases) {
        firstPageLines(QString::fromLatin1(c.firstPage));
        ParamHafizasiniTemizle();
        QStringList lines = numberedLines(60);
        EXPECT_TRUE(UzunAdisyonYazdir(lines, QStringLiteral("H1"), QStringLiteral("H2"), kPrinter)) << c.fault;
        QMap<int, QByteArray> after;
        for (int i : c.breaksAfter)
            after[i] = ticketBreak();
        EXPECT_EQ(jobs().last(), expectedFile(60, after)) << c.fault;
    }
}

TEST_F(LongTicket, AShortTicketIsOnePartWithoutPaperCommand)
{
    // Thirty lines end before the first break at index 40, so no second sheet and no prompt are
    // due.
    QStringList lines = numberedLines(30);
    EXPECT_TRUE(UzunAdisyonYazdir(lines, QStringLiteral("H1"), QStringLiteral("H2"), kPrinter));
    EXPECT_EQ(jobs(), QList<QByteArray>{expectedFile(30)});
    EXPECT_TRUE(program.sink().messages().isEmpty());
}

TEST_F(LongTicket, PageByPageWaitsForTheOperatorAndSendsEveryPart)
{
    // The second sheet: the paper command, eleven empty lines, the headings, the rest.
    QByteArray secondPart = kPaperCommand + "\r\n";
    for (int i = 0; i < 11; ++i)
        secondPart += "\r\n";
    secondPart += "H1\r\nH2\r\n";
    for (int i = 41; i < 50; ++i)
        secondPart += "L0" + QByteArray::number(i) + "\r\n";
    QByteArray firstPart;
    // Indexes 0 to 40 put 41 lines on the first sheet, which leaves 41 to 49 for the second. The
    // form feed sits before the line end of L040.
    for (int i = 0; i <= 40; ++i)
        firstPart += "L" + QByteArray::number(i).rightJustified(3, '0') + (i == 0 ? "\x0f" : "") + (i == 40 ? "\x0c" : "") + "\r\n";

    struct Case {
        const char *fault;
        const char *closingFormFeed;
        QByteArray lastPart;
    } cases[] = {
        {"closing_form_feed_ends_the_last_part", "1", secondPart + "\x0c\r\n"},
        {"text_after_the_last_form_feed_is_sent_too", "0", secondPart},
    };
    for (const Case &c : cases) {
        printerSetting(QStringLiteral("Sayfa Sonu Komutu Gonder"), QString::fromLatin1(c.closingFormFeed));
        // Jobs of the previous case are still listed, so both the sink's count and the comparison
        // start from here.
        const int before = int(jobs().size());
        OperatorAtThePrinter operatorSink([&] { return int(jobs().size()) - before; });
        QStringList lines = numberedLines(50);
        EXPECT_TRUE(UzunAdisyonYazdir(lines, QStringLiteral("H1"), QStringLiteral("H2"), kPrinter)) << c.fault;
        EXPECT_EQ(jobs().mid(before), (QList<QByteArray>{firstPart, c.lastPart})) << c.fault;
        EXPECT_EQ(operatorSink.messages(), QStringList{kPrompt}) << c.fault;
        EXPECT_EQ(operatorSink.jobsAtPrompt, QList<int>{1}) << "asked between the sheets: " << c.fault;
    }
}

TEST_F(LongTicket, AFailedPartStopsTheTicket)
{
    QStringList lines = numberedLines(50);
    // Fifty lines would need two parts, so a single error shows that the second was not tried
    // after the first failed.
    EXPECT_FALSE(UzunAdisyonYazdir(lines, QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("Yok")));
    ASSERT_EQ(program.sink().errors().size(), 1);
    EXPECT_TRUE(program.sink().errors().first().startsWith(QStringLiteral("Error:OpenPrinter!")));
    EXPECT_TRUE(program.sink().messages().isEmpty()) << "no operator prompt after a failed part";
    EXPECT_FALSE(QFileInfo::exists(program.path(QStringLiteral("Temp")))) << "tickets use the temporary folder";
    EXPECT_TRUE(QFileInfo::exists(program.path(QStringLiteral("tmp/Dokum0.Txt"))));
}
