/*
 * Tests reading rich text into a QTextDocument and writing it back. The main test loads a sample,
 * checks text and formats, saves it, loads the result and saves again, expecting the second save
 * to equal the first byte for byte. A table of small inputs covers special cases of the format,
 * and a timed test guards against layout work repeated for each run. The helpers reduce a document
 * to its bold and plain stretches, so that formats can be compared as plain lists.
 */
#include "help/RtfReader.h"
#include "help/RtfWriter.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// Shaped like what the Windows program's rich edit writes: code page 1254, a font and a
// colour table, a generator group, \'xx and \u characters, a picture, "\par" after every
// paragraph including the last.
const char kWindowsRtf[] =
    "{\\rtf1\\ansi\\ansicpg1254\\deff0\\nouicompat\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}"
    "{\\f1\\fswiss\\fcharset162{\\*\\panose 020b0604020202020204}Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs16 Rezervasyon formunda \\b kay\\'fdt\\b0  ekran\\'fd a\\'e7\\'fdl\\'fdr.\\par\r\n"
    "\\qc\\cf1\\i\\f1\\fs24 \\'dc\\'e7 g\\'fcn \\u8594?\\i0\\cf0  \\{ayra\\'e7\\}\\par\r\n"
    "\\pard{\\pict\\wmetafile8\\picw100\\pich100 0100090000036e00000000004500000000000}\\b\\ul Son\\ulnone\\b0  "
    "sat\\'fdr\\tab sekmeli\\par\r\n"
    "}\r\n";

// A stretch of text with one boldness, whatever its other formats.
struct Run {
    QString text;
    bool bold;
};

// Qt starts a new fragment at any change of format, so neighbours of equal boldness are joined.
// The joining runs on across paragraphs, without a separator: the end of the sample's first
// paragraph and its whole second one form a single run.
QList<Run> runs(const QTextDocument &doc)
{
    QList<Run> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const bool bold = f.charFormat().fontWeight() >= QFont::Bold;
            if (!out.isEmpty() && out.last().bold == bold)
                out.last().text += f.text();
            else
                out.append({f.text(), bold});
        }
    return out;
}

QStringList boldTexts(const QTextDocument &doc)
{
    QStringList out;
    for (const Run &r : runs(doc))
        if (r.bold)
            out << r.text;
    return out;
}

// Ends without a newline: the last \par closes the third paragraph and must not open a fourth.
const QString kText = QStringLiteral("Rezervasyon formunda kayıt ekranı açılır.\n"
                                     "Üç gün → {ayraç}\n"
                                     "Son satır\tsekmeli");

} // namespace

TEST(RichText, TheWindowsProgramsFileKeepsItsTextAndFormatsThroughLoadAndSave)
{
    QTextDocument doc;
    ASSERT_TRUE(RtfOku(QByteArray(kWindowsRtf), &doc));
    EXPECT_EQ(doc.toPlainText(), kText);
    EXPECT_EQ(boldTexts(doc), (QStringList{QStringLiteral("kayıt"), QStringLiteral("Son")}));

    const QTextBlock second = doc.begin().next();
    // The mask drops the vertical flags, leaving the horizontal alignment that \qc sets.
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat red = second.begin().fragment().charFormat();
    EXPECT_TRUE(red.fontItalic());
    // The colour table starts with an empty entry, number 0, so \cf1 is the first colour written
    // out, red.
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(red.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // \fs counts half points: \fs24 is 12 points, and \fs16 in the first paragraph is 8.
    EXPECT_EQ(red.fontPointSize(), 12.0);
    const QTextCharFormat first = doc.begin().begin().fragment().charFormat();
    EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{QStringLiteral("Tahoma")});
    EXPECT_EQ(first.fontPointSize(), 8.0);
    EXPECT_TRUE(doc.lastBlock().begin().fragment().charFormat().fontUnderline());

    // From here on the writer is tested, and then the reader on the writer's own output.
    const QByteArray saved = RtfYaz(doc);
    EXPECT_TRUE(saved.startsWith("{\\rtf1\\ansi\\ansicpg1254")) << saved.constData();
    EXPECT_TRUE(saved.contains("\\b kay\\'fdt")) << "Turkish letters go out in the code page";
    EXPECT_TRUE(saved.contains("\\u8594?")) << "characters outside the code page go out as \\u";
    EXPECT_TRUE(saved.contains("\\{ayra\\'e7\\}"));

    QTextDocument again;
    ASSERT_TRUE(RtfOku(saved, &again));
    EXPECT_EQ(again.toPlainText(), kText);
    EXPECT_EQ(boldTexts(again), boldTexts(doc));
    EXPECT_EQ(again.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(again.begin().next().begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    // Compares bytes, so it also catches differences that the checks on text and formats above
    // would miss.
    EXPECT_EQ(RtfYaz(again), saved) << "a second round changes nothing";
}

TEST(RichText, EdgesOfTheFormat)
{
    struct Row {
        const char *fault;
        const char *rtf;
        const char *text;
        int paragraphs;
    };
    const Row rows[] = {
        {"an_empty_document_is_one_empty_paragraph", "{\\rtf1\\ansi\\par}", "", 1},
        {"an_empty_paragraph_between_two_is_kept", "{\\rtf1 A\\par\\par B\\par}", "A\n\nB", 3},
        {"uc_skips_the_given_number_of_replacements", "{\\rtf1\\uc2\\u351 xxY}", "şY", 1},
        {"negative_u_is_read_as_unsigned", "{\\rtf1\\u-3913?}", "\xEF\x82\xB7", 1},
        {"unknown_star_groups_are_skipped", "{\\rtf1 A{\\*\\unknowndest gizli}B}", "AB", 1},
        {"field_results_are_text_instructions_are_not",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt ba\\'f0lant\\'fd}}}", "bağlantı", 1},
        {"a_line_break_stays_in_its_paragraph", "{\\rtf1 A\\line B\\par}", "A\nB", 1},
        {"another_code_page_is_honoured", "{\\rtf1\\ansi\\ansicpg1252 \\'fd}", "ý", 1},
        {"control_characters_kept_although_the_writer_drops_them", "{\\rtf1 A\\'00B\\u1?C\x01" "D\tE}", "ABCD\tE", 1},
    };
    for (const Row &row : rows) {
        QTextDocument doc;
        ASSERT_TRUE(RtfOku(QByteArray(row.rtf), &doc)) << row.fault;
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(row.text)) << row.fault;
        // The text alone cannot tell \line from \par, as both come out as a newline; the paragraph
        // count can.
        EXPECT_EQ(doc.blockCount(), row.paragraphs) << row.fault;
    }
    // A refused input must leave the document as it was, so it gets a text to lose first.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("değişmez"));
    EXPECT_FALSE(RtfOku(QByteArray("düz metin"), &doc)) << "text that is not rich text is not read as such";
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("değişmez"));
}

TEST(RichText, AParagraphOfManyRunsIsLaidOutOnce)
{
    // Twenty thousand runs of changing formats in one paragraph, read into a document that
    // is laid out as the help window's is.
    QByteArray rtf = "{\\rtf1\\ansi ";
    // Bold and italic alternate, so no two neighbouring runs share a format and none can merge.
    for (int i = 0; i < 10000; ++i)
        rtf += "{\\b kalin}{\\i italik}";
    rtf += "\\par}";
    // The layout is created on request. Asking for it before the read makes the document answer
    // changes with layout work, which is the cost being timed.
    QTextDocument doc;
    (void)doc.documentLayout();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(RtfOku(rtf, &doc));
    // A wall-clock limit: one layout fits well inside it, while a new layout per run grows with
    // the square of the run count.
    EXPECT_LT(timer.elapsed(), 3000) << "the paragraph was laid out again for every run";
    EXPECT_EQ(doc.blockCount(), 1);
    // "kalin" has 5 letters and "italik" 6, which makes 11 for each pair.
    EXPECT_EQ(doc.toPlainText().size(), 10000 * 11);
    EXPECT_EQ(boldTexts(doc).size(), 10000);
}
