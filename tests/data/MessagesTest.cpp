/*
 * Checks the message boxes, the Turkish letter clean-up and the error log by driving the message
 * functions against a scripted sink that answers questions and collects what was shown. The error
 * channel tests start a program, write the two error switches as parameters and then follow one
 * error to the box, the log file or neither. A shown error ends in SilentAbort, so the tests catch
 * it before they look at the log.
 */
#include "TestProgram.h"
#include "TestDay.h"

#include "ini/IniFile.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

TEST(Messages, HataVerShowsTheDefaultTextAndAborts)
{
    ScriptedMessageSink sink;
    EXPECT_THROW(HataVer(), SilentAbort);
    EXPECT_THROW(HataVer(QStringLiteral("Kayıt bulunamadı")), SilentAbort);
    // The call without a text shows the built-in sentence, and both boxes stay in call order
    // although each call threw.
    EXPECT_EQ(sink.errors(), (QStringList{QStringLiteral("Program Akışı Durduruldu"), QStringLiteral("Kayıt bulunamadı")}));
}

TEST(Messages, ConfirmationsAndTheCancelAbort)
{
    ScriptedMessageSink sink;
    // Answers are used up in the order they are queued, one per question, so these four must match
    // the four calls below.
    sink.answer(OnayCevabi::Evet);
    sink.answer(OnayCevabi::Hayir);
    sink.answer(OnayCevabi::Iptal);
    sink.answer(OnayCevabi::Iptal);
    EXPECT_TRUE(OnayAl(QStringLiteral("a")));
    EXPECT_FALSE(OnayAlFmt(QStringLiteral("%s silinsin mi?"), {QStringLiteral("X")}));
    EXPECT_THROW(OnayAlIptalli(QStringLiteral("c")), SilentAbort);
    EXPECT_FALSE(SoruSor(QStringLiteral("d"))) << "Cancel of the plain question aborts nothing";
    EXPECT_EQ(sink.entries()[1].text, QStringLiteral("X silinsin mi?"));
}

TEST(Messages, TurkceKarakterTemizle)
{
    // Outer blanks go, letters become plain capitals and the ampersand is dropped, which leaves
    // the two inner blanks standing together.
    EXPECT_EQ(TurkceKarakterTemizle(QStringLiteral("  Çağrı & Şöför ")), QStringLiteral("CAGRI  SOFOR"));
}

namespace {

struct ErrorChannelCase {
    // Names the wrong behaviour that the row would expose, not the expected result.
    const char *fault;
    const char *show;
    const char *save;
    bool shown;
    bool logged;
};

const ErrorChannelCase kChannel[] = {
    {"log_only_when_not_shown", "0", "1", false, true},
    {"shown_error_never_reaches_the_log", "1", "1", true, true},
    {"switched_off_entirely", "0", "0", false, false},
    {"shown_without_log", "1", "0", true, false},
};

void PrintTo(const ErrorChannelCase &c, std::ostream *os)
{
    *os << c.fault;
}

class ErrorChannel : public ::testing::TestWithParam<ErrorChannelCase> {};

} // namespace

TEST_P(ErrorChannel, HataKaydetFollowsBothSwitches)
{
    TestProgram program;
    program.start();
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QString::fromLatin1(GetParam().show));
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QString::fromLatin1(GetParam().save));
    program.fsdm().User = QStringLiteral("AHMET");
    bool aborted = false;
    const TestDay day;
    try {
        HataKaydet(QStringLiteral("Query Calismadi : bozuk"));
    } catch (const SilentAbort &) {
        aborted = true;
    }
    EXPECT_EQ(aborted, GetParam().shown);
    EXPECT_EQ(program.sink().errors().size(), GetParam().shown ? 1 : 0);
    // The file must be absent when saving is off, so its mere existence is checked before it is
    // read.
    const QString log = program.path(QStringLiteral("Errors/ErrorLog.Txt"));
    EXPECT_EQ(QFile::exists(log), GetParam().logged);
    if (GetParam().logged) {
        IniFile ini(log);
        const QString section = day.expected(ini.sections().value(0), KisaTarihMetni);
        ASSERT_EQ(ini.keys(section).size(), 1);
        // The user name is part of the key and the error text is the value.
        EXPECT_TRUE(ini.keys(section).first().endsWith(QStringLiteral(" : AHMET")));
        EXPECT_EQ(ini.readString(section, ini.keys(section).first()), QStringLiteral("Query Calismadi : bozuk"));
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, ErrorChannel, ::testing::ValuesIn(kChannel),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(ErrorLog, ErrorsInTheSameSecondKeepTheirOwnEntries)
{
    TestProgram program;
    program.start();
    for (int i = 0; i < 5; ++i)
        HataDosyasinaYaz(QStringLiteral("hata %1").arg(i));
    IniFile ini(program.path(QStringLiteral("Errors/ErrorLog.Txt")));
    // Equal keys in one section would overwrite each other and give fewer than five, so the keys
    // are summed over all sections.
    int values = 0;
    for (const QString &section : ini.sections())
        values += int(ini.keys(section).size());
    EXPECT_EQ(values, 5);
}
