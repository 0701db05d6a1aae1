/*
 * Checks how printer markers such as <027069> in a text line become control characters, and how
 * text is turned into code page 857 bytes for the printer. A marker holds decimal codes of three
 * digits; its codes are put in its place, followed by as many blanks as the marker had characters.
 * Malformed markers show the format message through the sink, while the byte tests compare encoded
 * output directly.
 */
#include "ScriptedMessageSink.h"

#include "sdm/PrinterCommands.h"
#include "text/CodePage.h"

#include <gtest/gtest.h>

namespace {

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString ch(int code)
{
    return QString(QChar(code));
}

struct MarkerCase {
    const char *fault;
    QString line;
    QString decoded;
    // How many times the format message is expected, once for each malformed marker in the line.
    int formatMessages;
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << c.fault;
}

const QString kFormat = QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı");

class Markers : public ::testing::TestWithParam<MarkerCase> {};

} // namespace

TEST_P(Markers, Decode)
{
    ScriptedMessageSink sink;
    QString line = GetParam().line;
    YaziciKomutlariniCoz(line);
    EXPECT_EQ(line, GetParam().decoded);
    EXPECT_EQ(sink.messages(), QStringList(GetParam().formatMessages, kFormat));
}

// In <027 069> the blank is ignored, leaving codes 27 and 69 (E), then nine blanks for its nine
// characters. <1 5> shrinks to 15, one short group. <060062> decodes to an empty pair of angle
// brackets plus eight blanks; that pair is read as a marker of two characters, which gives ten
// blanks in all.
INSTANTIATE_TEST_SUITE_P(
    Lines, Markers,
    ::testing::Values(
        MarkerCase{"blank_inside_marker_ignored_and_width_kept", QStringLiteral("AB<027 069>CD"),
                   QStringLiteral("AB") + ch(27) + QStringLiteral("E") + blanks(9) + QStringLiteral("CD"), 0},
        MarkerCase{"right_aligned_placeholder_before_marker_kept", QStringLiteral("[>TUTAR  ] <027069>"),
                   QStringLiteral("[>TUTAR  ] ") + ch(27) + QStringLiteral("E") + blanks(8), 0},
        MarkerCase{"open_bracket_without_close_left_alone", QStringLiteral("KDV < 18"), QStringLiteral("KDV < 18"), 0},
        MarkerCase{"letter_in_first_group_yields_nothing", QStringLiteral("<A27015>x"), blanks(8) + QStringLiteral("x"), 1},
        MarkerCase{"bad_group_keeps_what_came_before", QStringLiteral("<027x15>"), ch(27) + blanks(8), 1},
        MarkerCase{"each_bad_marker_tells_once", QStringLiteral("<0a1><b>"), blanks(8), 2},
        MarkerCase{"short_last_group_counts_its_own_value", QStringLiteral("<1 5>"), ch(15) + blanks(5), 0},
        MarkerCase{"every_marker_of_a_line", QStringLiteral("<027>X<015>"),
                   ch(27) + blanks(5) + QStringLiteral("X") + ch(15) + blanks(5), 0},
        MarkerCase{"decoded_angle_brackets_never_loop", QStringLiteral("<060062>"), blanks(10), 0}),
    [](const auto &info) { return std::string(info.param.fault); });

TEST(Markers, EveryByteReachesThePrinterUnchanged)
{
    // A decoded "<" or ">" would be read as part of a marker again, so those two stay out.
    QString marker = QStringLiteral("<");
    QByteArray expected;
    for (int code = 0; code < 256; ++code) {
        if (code == '<' || code == '>')
            continue;
        // Padding to three digits keeps the groups aligned: code 7 must be written as 007.
        marker += QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
        expected += char(code);
    }
    marker += QLatin1Char('>');
    QString line = marker;
    YaziciKomutlariniCoz(line);
    EXPECT_EQ(encodeOem857(line.left(expected.size())).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    // 254 codes of three digits plus two brackets make a marker of 764 characters, so 764 blanks
    // follow the decoded bytes.
    EXPECT_EQ(line.mid(expected.size()), blanks(marker.size()));
}

TEST(Markers, TicketPaperCommand)
{
    // The literal is split because c and 0 are hex digits and would otherwise be read into the
    // \x1b escape.
    EXPECT_EQ(encodeOem857(AdisyonSayfaKomutu()), QByteArray("\x1b" "c0\x04"));
}

TEST(Oem857, TurkishLettersControlsAndTheReplacement)
{
    EXPECT_EQ(encodeOem857(QStringLiteral("ğüşıöçĞÜŞİÖÇ")).toHex(' '), QByteArray("a7 81 9f 8d 94 87 a6 9a 9e 98 99 80"));
    // The codec's tables would swap these three for graphic characters.
    EXPECT_EQ(encodeOem857(ch(0x1c) + ch(0x1a) + ch(0x7f) + ch(12) + ch(15)), QByteArray("\x1c\x1a\x7f\x0c\x0f"));
    EXPECT_EQ(decodeOem857(QByteArray("\x1c\x1a\x7f\x98", 4)), ch(0x1c) + ch(0x1a) + ch(0x7f) + QStringLiteral("İ"));
    // Each character outside the code page becomes one question mark, also the last one, which
    // takes two UTF-16 units.
    EXPECT_EQ(encodeOem857(QStringLiteral("a€漢\U0001D11Eb")), QByteArray("a???b"));
}
