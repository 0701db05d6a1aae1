/*
 * Checks what loading and saving do to a stored report design: an unedited one comes back byte for
 * byte, an edited one differs only where a property changed, and a refused one leaves the report
 * as it was. The usual path is to load kept.xml or a stream made in the test, change an object
 * looked up by name, save, and compare the bytes or load them into a second Report. Other tests
 * build the model in code first. The expected texts repeat the fixture's own quotes, tabs and line
 * ends, so fixture and tests have to change together.
 */
#include "ReportTestSupport.h"

#include "engine/Band.h"
#include "engine/DesignXml.h"
#include "engine/Gzip.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Variable.h"

#include <QRegularExpression>

using namespace report;

namespace {

// Gives the message of the ReportError that loading raises, or an empty string when the load
// succeeds, so that tables of bad input can be checked in a loop. Another kind of exception passes
// through and fails the test.
QString loadError(Report &r, const QByteArray &bytes)
{
    try {
        r.load(bytes);
    } catch (const ReportError &e) {
        return e.message();
    }
    return {};
}

QString repeated(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

// <Report> with `depth` - 1 elements nested inside it, each `open` ... `close`.
QByteArray nestedDesign(int depth, const char *open, const char *close)
{
    // The root counts as the first level: depth 3 with an element x gives Report holding x holding
    // x. Depth 1 is an empty Report.
    return ("<Report>" + repeated(open, depth - 1) + repeated(close, depth - 1) + "</Report>").toUtf8();
}

// A design made in code with something of every kind the engine knows.
void buildSample(Report &r)
{
    r.setDescription(QStringLiteral("Günlük rapor & özet"));
    // Both the CR and the LF have to come back. XML folds a raw pair when it is read, so the
    // writer has to store it in a form that survives.
    r.setScriptText(QStringLiteral("begin\r\nend."));
    r.setPreviewButtons(PreviewAllButtons & ~PreviewEdit);
    r.addDataSetName(QStringLiteral("frDB"));
    r.setVariable(QStringLiteral("SQLD"), QStringLiteral("'SELECT 1'"));
    Style *title = r.addStyle(QStringLiteral("Title"));
    title->setFont({QStringLiteral("Arial"), 12, FontBold, Qt::white});
    title->setFill(QColor(0x80, 0, 0));

    ReportPage *data = r.addPage(Kind::DataPage);
    auto *query = static_cast<QueryObject *>(data->addObject(Kind::Query));
    query->setUserName(QStringLiteral("qDetay"));
    query->setSql(QStringLiteral("SELECT * FROM D WHERE ID = :ID"));
    query->setMasterName(QStringLiteral("frDB"));
    query->setMasterFields(QStringLiteral("ID=ID"));
    query->setFieldNames({QStringLiteral("ID"), QStringLiteral("ADI")});

    ReportPage *page = r.addPage();
    page->setOrientation(Orientation::Landscape);
    page->setMargins(8, 8, 8, 8);
    Band *title1 = page->addBand(Kind::ReportTitle);
    title1->setHeight(50);
    title1->setStretch(true);
    // No name is given to this object or to the ones below. The engine numbers them by kind, and
    // the read-back test counts on finding Memo1 and Picture1.
    auto *memo = title1->add<TextObject>(Kind::Text);
    memo->setGeometry(0, 0, 400, 32);
    memo->setLines({QStringLiteral("Corvana \"Otel\""), QStringLiteral("A.Ş. <merkez>")});
    memo->setFont({QStringLiteral("Tahoma"), 9.75, FontBold | FontItalic, Qt::darkBlue});
    memo->setFrame({FrameTop | FrameBottom, 0.5, Qt::gray});
    memo->setHAlign(HAlign::Center);
    memo->setWordWrap(false);
    memo->setDisplayFormat({FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")});
    memo->setHighlight({true, QStringLiteral("<Line> mod 2 = 0"), {QStringLiteral("Arial"), 8, FontBold, Qt::red}, Qt::yellow});
    auto *picture = title1->add<PictureObject>(Kind::Picture);
    // The length is passed because the ninth byte is a zero; without it the array would end after
    // eight of the ten bytes.
    picture->setPicture(QByteArray("\x89PNG\r\n\x1a\n\x00\x01", 10));
    Band *master = page->addBand(Kind::MasterData);
    master->setDataSetName(QStringLiteral("frDB"));
    master->add<LineObject>(Kind::Line)->setLineWidth(2);
    master->add<ShapeObject>(Kind::Shape)->setShape(ShapeKind::Ellipse);
    master->add<CheckBoxObject>(Kind::CheckBox)->setExpression(QStringLiteral("<frDB.\"AKTIF\">"));
    Band *group = page->addBand(Kind::GroupHeader);
    group->setCondition(QStringLiteral("frDB.\"SUBE\""));
    page->addBand(Kind::PageFooter)->setPrintOnFirstPage(false);
}

} // namespace

// Holds for the compressed form as well, where the stream itself has to match and not just the
// text inside it. The second save shows that setting an equal value does not count as an edit.
TEST(StoredForm, AnUnchangedDesignIsWrittenBackAsTheBytesItWasReadFrom)
{
    for (const char *name : {"kept.xml", "kept.xml.gz"}) {
        const QByteArray bytes = readFixture(QString::fromLatin1(name));
        Report r;
        r.load(bytes);
        EXPECT_EQ(r.save(), bytes) << name;
        // A property set to the value it had is no change either.
        r.find<TextObject>(QStringLiteral("Memo36"))->setText(QStringLiteral(" [Page#]"));
        EXPECT_EQ(r.save(), bytes) << name;
    }
}

TEST(StoredForm, AChangedPropertyIsTheOnlyDifferenceInTheWrittenText)
{
    const QByteArray original = readFixture(QStringLiteral("kept.xml"));
    Report r;
    r.load(original);
    r.find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("Yeni <başlık> & \"alt\""));
    const QByteArray saved = r.save();

    // In place, in the attribute's own quotes, escaped.
    QByteArray expected = original;
    // The fixture quotes this attribute with apostrophes, so the double quotes in the new text
    // stay as they are, while the angle brackets and the ampersand become entities.
    expected.replace(QByteArrayLiteral("Text='Rapor \"başlığı\"'"),
                     QByteArrayLiteral("Text='Yeni &lt;başlık&gt; &amp; \"alt\"'"));
    EXPECT_EQ(QString::fromUtf8(saved), QString::fromUtf8(expected));
    // canonicalXml() shows decoded values, so the replacement here is the plain text without
    // entities.
    EXPECT_EQ(canonicalXml(saved),
              canonicalXml(original).replace(QStringLiteral("Text=[Rapor \"başlığı\"]"),
                                             QStringLiteral("Text=[Yeni <başlık> & \"alt\"]")));
}

// Two ways for a value to reach the text: HAlign was already there and changes in its place,
// HideZeros was not and goes after the last attribute read.
TEST(StoredForm, NewValuesFollowTheAttributesReadAndUnreadableOnesAreReplacedInPlace)
{
    const QByteArray original = readFixture(QStringLiteral("kept.xml"));
    Report r;
    r.load(original);
    auto *memo = r.find<TextObject>(QStringLiteral("Memo1"));
    // "Middle" is no alignment the engine knows: it stays as written until one is set.
    EXPECT_EQ(memo->hAlign(), HAlign::Left);
    EXPECT_EQ(r.save(), original);
    memo->setHAlign(HAlign::Center);
    memo->setHideZeros(true);
    const QString saved = QString::fromUtf8(r.save());
    EXPECT_TRUE(saved.contains(QStringLiteral(
        "<Text Name=\"Memo1\" Left=\"400\" Width=\"318.1\" Height=\"20\" HAlign=\"Center\" Text='Rapor \"başlığı\"' "
        "OnBeforePrint=\"Memo1OnBeforePrint\" HideZeros=\"True\"/>")))
        << saved.toStdString();
}

// A new object has no stored text to keep, so it is written from its properties: on its own line,
// indented like its siblings and with the same CR LF line end.
TEST(StoredForm, ANewObjectIsWrittenWithoutItsDefaultsAndLinedUpWithItsSiblings)
{
    const QByteArray original = readFixture(QStringLiteral("kept.xml"));
    Report r;
    r.load(original);
    auto *added = r.find<Band>(QStringLiteral("PageFooter1"))->add<TextObject>(Kind::Text);
    // The new name takes a free number and not one past the highest: the fixture already has
    // Memo36, yet the new object becomes Memo2.
    EXPECT_EQ(added->name(), QStringLiteral("Memo2"));
    // Left and Top are 0, their default, so the expected element has only Width and Height.
    added->setGeometry(0, 0, 100, 20);
    added->setText(QStringLiteral("Yetkili:"));
    added->setWordWrap(true);  // the default: left out
    const QString saved = QString::fromUtf8(r.save());
    EXPECT_TRUE(saved.contains(QStringLiteral(
        "Text=\" [Page#]\"/>\r\n      <Text Name=\"Memo2\" Width=\"100\" Height=\"20\" Text=\"Yetkili:\"/>\r\n    </PageFooter>")))
        << saved.toStdString();

    Report again;
    again.load(saved.toUtf8());
    EXPECT_TRUE(again.sameDesign(r));
}

TEST(StoredForm, UnknownElementsAndAttributesStayInTheirPlaceWhenTheDesignChanges)
{
    const QByteArray original = readFixture(QStringLiteral("kept.xml"));
    Report r;
    r.load(original);
    r.find<Band>(QStringLiteral("MasterData1"))->setHeight(22);
    r.takeChild(r.findVariable(QStringLiteral("MFIELD")));
    const QString saved = QString::fromUtf8(r.save());
    for (const char *kept : {"<!-- Kaydedilen tasarım", "Version=\"5.6.1\"", "ScriptLanguage=\"PascalScript\"",
                             "Alias='Şubeler'", "Category=\"Sorgu\"", "Columns=\"1\"", "Charset=\"162\"",
                             "OnBeforePrint=\"Memo1OnBeforePrint\"",
                             "<Barcode2D Name=\"Kod1\" Left=\"0\" Top=\"32\" Kind=\"QR\"><Data><![CDATA[<ham veri>]]></Data></Barcode2D>",
                             "RowCount=\"0\"", "<!-- satır çizgisi -->",
                             "<DialogPage Name=\"DialogPage1\" Width=\"300\">\r\n    <Button Name=\"Button1\" Caption=\"Tamam\"/>"})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(kept))) << kept;
    // The tab comes from the fixture: changing Height leaves the blanks around the attribute
    // alone.
    EXPECT_TRUE(saved.contains(QStringLiteral("Height=\"22\"\tDataSet=\"frDB\"")));
    EXPECT_FALSE(saved.contains(QStringLiteral("MFIELD")));
    EXPECT_LT(saved.indexOf(QStringLiteral("Barcode2D")), saved.indexOf(QStringLiteral("MasterData1")));
}

// The report remembers that it was read from a gzip stream and packs the text again on save. Both
// fixtures hold the same text, so the plain one serves to build the expected result.
TEST(StoredForm, ACompressedDesignIsWrittenBackCompressed)
{
    const QByteArray plain = readFixture(QStringLiteral("kept.xml"));
    Report r;
    r.load(readFixture(QStringLiteral("kept.xml.gz")));
    EXPECT_TRUE(r.isCompressed());
    r.find<TextObject>(QStringLiteral("Memo36"))->setText(QStringLiteral("Sayfa [Page#]"));
    const QByteArray saved = r.save();
    ASSERT_TRUE(gzip::hasSignature(saved));
    QByteArray expected = plain;
    expected.replace(QByteArrayLiteral("Text=\" [Page#]\""), QByteArrayLiteral("Text=\"Sayfa [Page#]\""));
    // Compared after inflating, because the same text can be packed into different bytes.
    EXPECT_EQ(gzip::inflate(saved), expected);

    Report again;
    again.load(saved);
    EXPECT_EQ(again.find<TextObject>(QStringLiteral("Memo36"))->text(), QStringLiteral("Sayfa [Page#]"));
    again.setCompressed(false);
    EXPECT_EQ(again.save(), expected);
}

// Each row is loaded over a good design, since a load that changed the report before it had
// accepted the whole stream would leave it half replaced.
TEST(StoredForm, AStreamThatIsNoDesignIsRefusedAndTheReportKeepsItsDesign)
{
    const QByteArray design = readFixture(QStringLiteral("kept.xml"));
    struct Case {
        const char *fault;
        QByteArray bytes;
        const char *message;
    };
    const Case cases[] = {
        {"encrypted stream", QByteArray("\x93\x4F\xA1\x07\xC2\x55\x10\xEE\x01\x99", 10), "encrypted or is not a report design"},
        {"broken compressed stream", QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xFF\xFF", 12), "compressed design cannot be read"},
        {"not valid UTF-8", QByteArray("<Report Name=\"\xFF\xFE\"/>"), "not valid UTF-8 text"},
        {"unknown encoding", QByteArray("<?xml version=\"1.0\" encoding=\"x-nothing\"?><Report/>"), "encoding \"x-nothing\" is not known"},
        {"another document", QByteArray("<Invoice><Line/></Invoice>"), "root element is \"Invoice\""},
        {"empty stream", QByteArray(), "encrypted or is not a report design"},
        {"unclosed element", QByteArray("<Report>\n  <Page Name=\"Page1\">\n</Report>"), "line 3, column 9): Opening and ending tag mismatch"},
        {"unquoted attribute", QByteArray("<?xml version=\"1.0\"?>\n<Report>\n <Page Name=Page1/>\n</Report>"), "line 3, column 13"},
    };
    for (const Case &c : cases) {
        Report r;
        r.load(design);
        const QString error = loadError(r, c.bytes);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.fault << ": " << error.toStdString();
        EXPECT_EQ(r.save(), design) << c.fault;
        EXPECT_NE(r.find<TextObject>(QStringLiteral("Memo1")), nullptr) << c.fault;
    }
}

TEST(StoredForm, AFailedLoadFromAFileLeavesTheFileAndTheReportAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SIFRELI.FR3"));
    const QByteArray encrypted("\x07\x93\x4F\xA1\xC2\x55\x10\xEE", 8);
    {
        // The inner block closes the file, so its bytes are on disk before the report opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encrypted);
    }
    Report r;
    r.load(readFixture(QStringLiteral("kept.xml")));
    EXPECT_THROW(r.loadFromFile(path), ReportError);
    EXPECT_TRUE(r.fileName().isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), encrypted);
}

// Covers the writer with no stored text behind it. sameDesign() compares the two models, and the
// second save shows that text produced by the engine is itself kept unchanged once it is read.
TEST(StoredForm, AModelBuiltInCodeReadsBackEqual)
{
    Report built;
    buildSample(built);
    const QByteArray bytes = built.save();
    Report read;
    read.load(bytes);
    EXPECT_TRUE(read.sameDesign(built)) << bytes.toStdString();
    EXPECT_EQ(read.save(), bytes);
    EXPECT_EQ(read.find<PictureObject>(QStringLiteral("Picture1"))->picture(), QByteArray("\x89PNG\r\n\x1a\n\x00\x01", 10));
    EXPECT_EQ(read.find<TextObject>(QStringLiteral("Memo1"))->lines().last(), QStringLiteral("A.Ş. <merkez>"));
    // A new design leaves every default out.
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QStringLiteral("WordWrap=\"True\"")));
    EXPECT_TRUE(QString::fromUtf8(bytes).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Report ")));
}

TEST(StoredForm, ADesignKeepsItsEncodingAndByteOrderMark)
{
    struct Case {
        const char *form;
        QByteArray bytes;
        QByteArray changedText;  // how the changed title is written back
    };
    const QByteArray win1254Design = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1254\"?>\r\n<Report Description=\"") +
                                     QByteArray("\xDE\x75\x62\x65", 4) + QByteArray("\"/>\r\n");
    // The Windows-1254 design takes the changed letters as numeric references, though that
    // encoding has both: Ş is U+015E, decimal 350, and ı is U+0131, decimal 305. In UTF-8 they are
    // written as two bytes each.
    const Case cases[] = {
        {"Windows-1254", win1254Design, QByteArray("Description=\"&#350;&#305;k\"")},
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF<Report Description=\"\xC5\x9E" "ube\"/>"),
         QByteArray("Description=\"\xC5\x9E\xC4\xB1k\"")},
    };
    for (const Case &c : cases) {
        Report r;
        r.load(c.bytes);
        EXPECT_EQ(r.description(), QStringLiteral("Şube")) << c.form;
        EXPECT_EQ(r.save(), c.bytes) << c.form;
        r.setDescription(QStringLiteral("Şık"));
        const QByteArray saved = r.save();
        EXPECT_TRUE(saved.contains(c.changedText)) << c.form << ": " << saved.toStdString();
        EXPECT_EQ(saved.startsWith("\xEF\xBB\xBF"), c.bytes.startsWith("\xEF\xBB\xBF")) << c.form;
        Report again;
        again.load(saved);
        EXPECT_EQ(again.description(), QStringLiteral("Şık")) << c.form;
    }
}

// XML 1.0 does not allow U+0001, not even as a character reference, so this text cannot be stored.
// save() throws instead of dropping the character, and the message names the object so that it can
// be found.
TEST(StoredForm, AValueXmlCannotHoldIsAnErrorNotALoss)
{
    Report r;
    auto *memo = r.addPage()->addBand(Kind::ReportTitle)->add<TextObject>(Kind::Text);
    memo->setText(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"));
    try {
        r.save();
        FAIL() << "saved a control character";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Memo1"))) << e.message().toStdString();
    }
}

// A decoder can take U+FEFF for a byte-order mark and drop it, so it is tried alone, where it
// opens the value, and between two letters. The reference 65279 is the same character in decimal.
TEST(StoredForm, AZeroWidthNoBreakSpaceInATextIsKept)
{
    // U+FEFF alone or inside a text, written as itself and as a character reference.
    const QString zeroWidth(QChar(0xFEFF));
    for (const QString &text : {zeroWidth, QStringLiteral("a") + zeroWidth + QStringLiteral("b")}) {
        Report r;
        r.addPage()->addBand(Kind::ReportTitle)->add<TextObject>(Kind::Text)->setText(text);
        Report again;
        again.load(r.save());
        EXPECT_EQ(again.find<TextObject>(QStringLiteral("Memo1"))->text(), text) << "written as itself";
    }
    QByteArray referenced = readFixture(QStringLiteral("kept.xml"));
    referenced.replace(QByteArrayLiteral("Text='Rapor \"başlığı\"'"), QByteArrayLiteral("Text='a&#65279;b'"));
    Report r;
    r.load(referenced);
    EXPECT_EQ(r.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("a") + zeroWidth + QStringLiteral("b"))
        << "read from a character reference";
}

// Pins how the fixture is understood, which the byte comparisons cannot show: an engine that
// understood nothing could still write the same bytes back.
TEST(StoredForm, TheFixtureReadsAsTheDesignItDescribes)
{
    Report r;
    r.load(readFixture(QStringLiteral("kept.xml")));
    EXPECT_EQ(r.description(), QStringLiteral("Günlük & aylık"));
    EXPECT_EQ(r.scriptText(), QStringLiteral("begin\r\nend."));
    EXPECT_EQ(r.previewButtons(), PreviewPrint | PreviewExport | PreviewZoom);
    EXPECT_EQ(r.dataSetNames(), QStringList({QStringLiteral("frDB"), QStringLiteral("Subeler")}));
    EXPECT_EQ(r.variableText(QStringLiteral("SQLD")), QStringLiteral("SELECT * FROM FOLIO WHERE ID='1'"));
    EXPECT_EQ(r.variableText(QStringLiteral("mfield")), QStringLiteral("ID"));
    EXPECT_EQ(r.findStyle(QStringLiteral("Title"))->font().style, int(FontBold));
    // The data page and one report page. The fixture's dialog page is kept as an unknown element
    // and is not counted.
    ASSERT_EQ(r.pages().size(), 2);
    EXPECT_TRUE(r.dataPage()->isDataPage());
    auto *query = static_cast<QueryObject *>(r.dataPage()->objects().first());
    EXPECT_EQ(query->userName(), QStringLiteral("qDetay"));
    EXPECT_EQ(query->left(), 10);
    const ReportPage *page = r.pages()[1];
    EXPECT_EQ(page->paperSize(), 9);
    ASSERT_EQ(page->bands().size(), 3);
    const Band *master = page->bands()[1];
    EXPECT_TRUE(master->isDataBand());
    EXPECT_EQ(master->dataSetName(), QStringLiteral("frDB"));
    // The unknown bar code stays a child of the title band, between its known siblings.
    EXPECT_EQ(page->bands()[0]->children().size(), 3u);
    EXPECT_EQ(page->bands()[0]->objects().size(), 2);
    auto *memo4 = r.find<TextObject>(QStringLiteral("memo4"));
    EXPECT_EQ(memo4->text(), QStringLiteral("[frDB.\"ADI\"] [frDB.\"TUTAR\"]"));
    EXPECT_EQ(memo4->displayFormat().format, QStringLiteral("%2.2n"));
    EXPECT_EQ(memo4->highlight().condition, QStringLiteral("<Line#> mod 2"));
    EXPECT_EQ(r.find<TextObject>(QStringLiteral("Unvan1"))->lines(), QStringList({QStringLiteral("Corvana"), QStringLiteral("Otel")}));
    EXPECT_EQ(r.find<LineObject>(QStringLiteral("Line1"))->lineWidth(), 0.5);
}

TEST(StoredForm, NestingPastTheLimitIsRefusedWhereItGoesTooDeepAndTheReportKeepsItsDesign)
{
    const QByteArray design = readFixture(QStringLiteral("kept.xml"));
    // The column is where the opening tag of the 257th element ends. The root takes 8 characters
    // and 255 Page tags of 6 reach 1538, so the next one ends at 1544. With the 3-character x it
    // is 8 + 256 * 3 = 776.
    const struct {
        const char *fault;
        QByteArray bytes;
        const char *message;
    } rows[] = {
        {"known elements nested 5000 deep read", nestedDesign(5000, "<Page>", "</Page>"),
         "more than 256 deep (line 1, column 1544)"},
        {"unknown elements nested 5000 deep read", nestedDesign(5000, "<x>", "</x>"),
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
        // The temporary strings live until the whole expression ends, so the c_str() pointers stay
        // good for the call.
        const QByteArray deepest =
            nestedDesign(design::kMostNesting, ("<" + std::string(element) + ">").c_str(), ("</" + std::string(element) + ">").c_str());
        Report report;
        EXPECT_EQ(loadError(report, deepest), QString()) << element;
        EXPECT_EQ(report.save(), deepest) << element;
    }
}

// insertChild() accepts any of these levels; the check comes on save. Without it the engine would
// write a design that its own reader refuses.
TEST(StoredForm, AModelNestedPastTheLimitIsNotWritten)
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

// Blanks pack so well that a small stream can demand a great deal of memory, so the inflated size
// needs a limit of its own. 65 MB is just over the one named in the message.
TEST(StoredForm, ACompressedDesignIsInflatedNoFurtherThanTheLimit)
{
    // A well-formed design of 65 MB: blanks between its elements.
    const QByteArray bomb = gzip::deflate("<Report>" + QByteArray(65 * 1024 * 1024, ' ') + "</Report>");
    ASSERT_LT(bomb.size(), 200 * 1024);
    Report r;
    r.load(readFixture(QStringLiteral("kept.xml")));
    const QString error = loadError(r, bomb);
    EXPECT_TRUE(error.contains(QStringLiteral("inflates to more than 64 MB"))) << error.toStdString();
    EXPECT_EQ(r.save(), readFixture(QStringLiteral("kept.xml")));
    // The limit sits in inflate() itself, so callers other than Report meet it too.
    EXPECT_THROW(gzip::inflate(bomb), ReportError);
}
