/*
 * Checks how a report design is read and written, and how its template lines are understood.
 * RprCoz turns bytes into the SQL, an optional output kind and the template lines, and RprBaytlari
 * turns them back; RprYukle and RprKaydet do the same through a file. The main rule is that a
 * design read without loss and left unchanged gives back the same bytes, whatever its line ends or
 * blanks. The later tests take template text apart into fields, titles and rulers.
 */
#include "rpr/RprSablon.h"
#include "rpr/RprTasarim.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Expects bare line feeds: a CR LF already in the text would become CR CR LF. The text also ends
// at its first NUL, so UTF-16 samples cannot go through here.
QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

} // namespace

// Line two is the kind if it is a number once its blanks are gone, so " 3 " gives 3 and "1 2"
// gives 12. Otherwise, blank or text, it stays as the first template line and the kind is left
// unset. The line end that closes the file starts no further line, so SQL alone gives an empty
// template.
TEST(RprDesign, LineTwoIsTheOutputKindOnlyWhenItReadsAsANumber)
{
    struct Row {
        const char *fault;
        QByteArray bytes;
        std::optional<int> kind;
        QStringList sablon;
    } rows[] = {
        {"blanks around the number not removed", crlf("SELECT 1\n 3 \nBASLIK\n"), 3, {"BASLIK"}},
        {"blanks inside the number not removed", crlf("SELECT 1\n1 2\nX\n"), 12, {"X"}},
        {"blank line two taken as a kind", crlf("SELECT 1\n\nBASLIK\n"), std::nullopt, {"", "BASLIK"}},
        {"text line two dropped", crlf("SELECT 1\nPERSONEL LISTESI\n"), std::nullopt, {"PERSONEL LISTESI"}},
        {"sql alone gives a template", crlf("SELECT 1\n"), std::nullopt, {}},
    };
    for (const Row &r : rows) {
        const RprTasarim d = RprCoz(r.bytes);
        EXPECT_EQ(d.sql, QStringLiteral("SELECT 1")) << r.fault;
        EXPECT_EQ(d.ciktiTuru, r.kind) << r.fault;
        EXPECT_EQ(d.sablon, r.sablon) << r.fault;
    }
}

// Without a byte-order mark the bytes are taken as Windows-1254 even when they would be valid
// UTF-8, as the C5 9E row shows. Bytes with no character in Windows-1254, such as 81 and 8D, must
// survive as well, so reading may not turn them all into one substitute.
TEST(RprDesign, FilesComeBackByteForByteInTheEncodingTheyWereReadIn)
{
    struct Row {
        const char *fault;
        QByteArray bytes;
        RprTasarim::Kodlama kodlama;
        // Looked for anywhere in the template, despite its name: in the first row line two of the
        // file is the kind 2, and this text is the second template line.
        QString lineTwo;
    } rows[] = {
        {"Windows-1254 euro sign and Turkish letters lost",
         crlf("SELECT * FROM KASA WHERE 1=1\n 2 \n\xDE\x45H\xDDR L\xDDSTES\xDD\n[\x80TUTAR ]\n"),
         RprTasarim::Kodlama::Windows1254, QString::fromUtf8("[€TUTAR ]")},
        {"byte-order mark dropped", "\xEF\xBB\xBFSELECT 1\r\n\r\n{[ADI]} \xE2\x82\xAC \xC5\x9E\r\n",
         RprTasarim::Kodlama::Utf8Bom, QString::fromUtf8("{[ADI]} € Ş")},
        {"bytes that are no UTF-8 refused", crlf("SELECT 1\nX\n\xFE\xFF\xC3\n"), RprTasarim::Kodlama::Windows1254,
         QStringLiteral("X")},
        {"bytes without a character of their own changed", crlf("SELECT 1\nA\x81\x8D\x8E\x8F\x90\x9D\x9E\n"),
         RprTasarim::Kodlama::Windows1254, QStringLiteral("A")},
        {"UTF-8 without a byte-order mark rewritten", crlf("SELECT 1\nA \xC5\x9E\n"), RprTasarim::Kodlama::Windows1254,
         QStringLiteral("A")},
        {"missing last line end added", crlf("SELECT 1\nA\nB"), RprTasarim::Kodlama::Windows1254, QStringLiteral("A")},
    };
    QTemporaryDir dir;
    for (const Row &r : rows) {
        const QString path = dir.filePath(QStringLiteral("A.RPR"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.bytes);
        f.close();
        RprTasarim d;
        QString error;
        ASSERT_TRUE(RprYukle(path, &d, &error)) << r.fault;
        EXPECT_EQ(d.kodlama, r.kodlama) << r.fault;
        EXPECT_TRUE(d.sablon.join('\n').contains(r.lineTwo)) << r.fault;
        // Saves the untouched design over the file it came from, so a difference in the bytes can
        // come only from reading or writing.
        ASSERT_TRUE(RprKaydet(path, d, &error)) << r.fault << error.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), r.bytes) << r.fault;
        f.close();
    }
}

// Both CR LF and a lone LF end a line, and the end of each line is kept for writing. A CR
// elsewhere is text: "A\rB" stays one line, and CR CR LF leaves one CR on the SQL. A CR as the
// last byte of the file is left out of the line's text but still written back.
TEST(RprDesign, LineEndsComeBackAsTheyWereReadEvenWhenTheFileMixesThem)
{
    // The UTF-16 row uses QByteArrayLiteral because a plain literal would stop at the first NUL,
    // and its "A" stands apart because \x00A would be read as one escape. The first mark picks the
    // encoding; the second is text, U+FEFF before the S.
    const struct {
        const char *fault;
        QByteArray bytes;
        QString sql;
        QStringList sablon;
    } rows[] = {
        {"an empty file gains a line end", QByteArray(), QString(), {}},
        {"one line end alone lost", "\r\n", QString(), {}},
        {"mixed line ends made one kind", "SELECT 1\r\nA\nB\r\n\nC", QStringLiteral("SELECT 1"), {"A", "B", "", "C"}},
        {"line feeds alone turned into CR LF", "SELECT 1\nA\n", QStringLiteral("SELECT 1"), {"A"}},
        {"a carriage return ending the file dropped", "SELECT 1\r\nA\r", QStringLiteral("SELECT 1"), {"A"}},
        {"a carriage return inside a line taken for a line end", "SELECT 1\r\nA\rB\r\n", QStringLiteral("SELECT 1"), {"A\rB"}},
        {"two carriage returns before a line feed taken for two line ends", "SELECT 1\r\r\nA", QStringLiteral("SELECT 1\r"), {"A"}},
        {"a second byte-order mark taken for the first", QByteArrayLiteral("\xFE\xFF\xFE\xFF\x00S\x00\r\x00\n\x00" "A"),
         QStringLiteral("\uFEFFS"), {"A"}},
    };
    for (const auto &r : rows) {
        const RprTasarim d = RprCoz(r.bytes);
        EXPECT_EQ(d.sql, r.sql) << r.fault;
        EXPECT_EQ(d.sablon, r.sablon) << r.fault;
        EXPECT_FALSE(d.kayipliOkundu) << r.fault;
        QByteArray bytes;
        ASSERT_TRUE(RprBaytlari(d, &bytes)) << r.fault;
        EXPECT_EQ(bytes, r.bytes) << r.fault;
    }

    // Lines added to a design read from a file end as its first line did; the line that
    // ended the file without an end gets one now that it is no longer last.
    RprTasarim d = RprCoz("SELECT 1\nA\r\nB");
    d.sablon << QStringLiteral("C");
    QByteArray bytes;
    ASSERT_TRUE(RprBaytlari(d, &bytes));
    EXPECT_EQ(bytes, QByteArray("SELECT 1\nA\r\nB\nC\n"));
    RprTasarim fresh;
    fresh.sql = QStringLiteral("SELECT 1");
    fresh.sablon << QStringLiteral("A");
    ASSERT_TRUE(RprBaytlari(fresh, &bytes));
    EXPECT_EQ(bytes, QByteArray("SELECT 1\r\nA\r\n")) << "a new design ends every line in CR LF";
}

TEST(RprDesign, BytesTheByteOrderMarksEncodingCannotReadAreToldOf)
{
    const struct {
        const char *fault;
        QByteArray bytes;
        bool lossy;
    } rows[] = {
        {"invalid UTF-8 after its mark replaced silently", "\xEF\xBB\xBFSELECT 1\r\nA\xFF\xC3\r\n", true},
        {"an odd byte of UTF-16 dropped silently", QByteArrayLiteral("\xFF\xFES\x00\r\x00\n\x00" "A"), true},
        {"valid UTF-8 taken for lossy", "\xEF\xBB\xBFSELECT 1\r\n\xC5\x9E\r\n", false},
        {"Windows-1254 taken for lossy", "SELECT 1\r\n\xFF\xC3\r\n", false},
    };
    for (const auto &r : rows) {
        const RprTasarim d = RprCoz(r.bytes);
        EXPECT_EQ(d.kayipliOkundu, r.lossy) << r.fault;
        QByteArray bytes;
        ASSERT_TRUE(RprBaytlari(d, &bytes)) << r.fault;
        // RprBaytlari succeeds even after a lossy read, but its bytes then differ from the file,
        // so a caller has to look at kayipliOkundu before saving over it. FF C3 shows both sides:
        // lossy after a UTF-8 mark, kept whole without one.
        EXPECT_EQ(bytes == r.bytes, !r.lossy) << r.fault;
    }
}

TEST(RprDesign, AChangedKindIsWrittenAndAMissingFileGivesItsError)
{
    RprTasarim d = RprCoz(crlf("SELECT 1\n 3 \nA\n"));
    // Changing the kind replaces the whole of line two, so the blanks around the 3 go. An
    // unchanged kind keeps them, as the " 2 " row of the byte-for-byte test shows.
    d.ciktiTuru = 5;
    QByteArray bytes;
    ASSERT_TRUE(RprBaytlari(d, &bytes));
    EXPECT_EQ(bytes, crlf("SELECT 1\n5\nA\n"));

    // This design was read without a mark and so is Windows-1254, which has no Japanese
    // characters. Writing has to fail with a message here, not put substitutes in their place.
    d.sablon << QString::fromUtf8("日本");
    QString error;
    EXPECT_FALSE(RprBaytlari(d, &bytes, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    EXPECT_FALSE(RprYukle(dir.filePath(QStringLiteral("YOK.RPR")), &d, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The digit after ~ or | is the number of decimals: ~3 gives ###,###.### and |4 gives
// ###,###.####. The $ and ~ markers also total the field, while € and | give the same kinds of
// pattern without a total. Blanks before the marker do not hide it.
TEST(RprTemplate, MarkersGiveAlignmentPatternTotalAndGroup)
{
    struct Row {
        const char *field;
        RprHizalama align;
        const char *pattern;
        bool totalled;
        bool group;
    } rows[] = {
        {"[>ADET]", RprHizalama::Sag, "###,###", false, false},
        {"[$TUTAR]", RprHizalama::Sag, "###,###.##", true, false},
        {"[€TUTAR]", RprHizalama::Sag, "###,###.##", false, false},
        {"[+ADET]", RprHizalama::Sag, "###,###", true, false},
        {"[~1ORAN]", RprHizalama::Sag, "###,###.#", true, false},
        {"[~3ORAN]", RprHizalama::Sag, "###,###.###", true, false},
        {"[|4KUR]", RprHizalama::Sag, "###,###.####", false, false},
        {"[:ODA]", RprHizalama::Orta, "", false, false},
        {"[^GRUP]", RprHizalama::Sol, "", false, true},
        {"[ADI]", RprHizalama::Sol, "", false, false},
        {"[ $TUTAR ]", RprHizalama::Sag, "###,###.##", true, false},
    };
    for (const Row &r : rows) {
        const QList<RprAlan> fields = RprAlanlari(QString::fromUtf8(r.field));
        ASSERT_EQ(fields.size(), 1) << r.field;
        const RprIsaret &m = fields[0].isaret;
        EXPECT_EQ(m.hizalama, r.align) << r.field;
        EXPECT_EQ(m.bicim, QString::fromLatin1(r.pattern)) << r.field;
        EXPECT_EQ(m.toplanir, r.totalled) << r.field;
        EXPECT_EQ(m.grup, r.group) << r.field;
    }
}

// A colon has two meanings by position: in front it is the centre marker, as in [:ADI], and before
// a last letter it starts the type, as in [TARIH:D]. A name such as .03 also gives the index 3;
// other names give -1.
TEST(RprTemplate, FieldNamesDropBlanksMarkersScalingAndTheTypeSuffix)
{
    struct Row {
        const char *fault;
        const char *field;
        const char *name;
        QChar type;
        int index;
    } rows[] = {
        {"blanks or suffix kept", "[ >TUTAR:N ]", "TUTAR", QLatin1Char('N'), -1},
        {"decimal digit kept in the name", "[~2ORAN]", "ORAN", QChar(), -1},
        {"decimal digit kept after a bar", "[|3KUR:N]", "KUR", QLatin1Char('N'), -1},
        {"centre marker eats the first letter", "[:ADI]", "ADI", QChar(), -1},
        {"million scaling kept", "[$TUTAR*M]", "TUTAR", QChar(), -1},
        {"date suffix kept", "[TARIH:D]", "TARIH", QLatin1Char('D'), -1},
        {"index name not read", "[>.03]", ".03", QChar(), 3},
    };
    for (const Row &r : rows) {
        const QList<RprAlan> fields = RprAlanlari(QString::fromUtf8(r.field));
        ASSERT_EQ(fields.size(), 1) << r.fault;
        EXPECT_EQ(fields[0].ad, QString::fromUtf8(r.name)) << r.fault;
        EXPECT_EQ(fields[0].tur, r.type) << r.fault;
        EXPECT_EQ(fields[0].indeks, r.index) << r.fault;
    }
}

TEST(RprTemplate, FieldRunsLinesTitlesAndRulers)
{
    // Positions count from zero and widths include both brackets: the first field starts at 2 and
    // takes 1 + 9 + 1 = 11 characters. [YARIM has no closing bracket, so it is no field, and /M
    // sets the million flag just as it leaves the width alone.
    const QList<RprAlan> fields = RprAlanlari(QStringLiteral("{ [ADI      ] [>TUTAR/M ]  [YARIM }"));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].konum, 2);
    EXPECT_EQ(fields[0].genislik, 11);
    EXPECT_EQ(fields[1].genislik, 11);
    EXPECT_TRUE(fields[1].milyonBol);

    EXPECT_TRUE(DetaySatiriMi(QStringLiteral("{[ADI]}")));
    EXPECT_FALSE(DetaySatiriMi(QStringLiteral("{[ADI] only an opening brace")));

    // The title test also has to find a word whose letters are spaced out, as in R A P O R U.
    // BaslikBul returns the matching line without its outer blanks.
    const QStringList words = RprBaslikKelimeleri();
    EXPECT_TRUE(BaslikSatiriMi(QString::fromUtf8("   Personel listesi  "), words));
    EXPECT_TRUE(BaslikSatiriMi(QString::fromUtf8("KASA R A P O R U"), words));
    EXPECT_FALSE(BaslikSatiriMi(QStringLiteral("--- LIST ---"), words)) << "a ruler is never the title";
    EXPECT_EQ(BaslikBul({QStringLiteral("x"), QString::fromUtf8("  Gelir Raporu "), QStringLiteral("y")}, words),
              QString::fromUtf8("Gelir Raporu"));

    EXPECT_TRUE(CetvelSatiriMi(QStringLiteral(" ----- ---")));
    // Each pair is a start counted from zero and a length: the runs of dashes cover columns 1 to 5
    // and 8 to 10.
    const QList<QPair<int, int>> cols = CetvelKolonlari(QStringLiteral(" -----  ---"));
    EXPECT_EQ(cols, (QList<QPair<int, int>>{{1, 5}, {8, 3}}));
    // A is used on both lines but listed once, and [>C:N] gives just C.
    EXPECT_EQ(RprAlanAdlari({QStringLiteral("[A] [B]"), QStringLiteral("{[A] [>C:N]}")}),
              (QStringList{"A", "B", "C"}));
}
