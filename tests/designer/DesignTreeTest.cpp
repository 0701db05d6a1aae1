/*
 * Drives the report designer through its tree, property panel and XML tab and checks that the
 * design, the tree and the saved text stay in step. The tests set up the host's report, open an
 * editor on it and then look at editor->report(), which is a separate design. User messages and
 * questions go to a sink, where the tests read the messages and lay down the answers. Refused
 * actions are checked from both sides: a message appears, and neither the design nor the changed
 * flag moves.
 */
#include "DesignerFixture.h"

#include "designer/DesignEdits.h"
#include "designer/XmlTab.h"
#include "engine/BandTree.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>

using namespace report;

namespace {

// The tree as lines of "depth name (kind)".
QStringList treeLines(const QTreeWidget &tree)
{
    QStringList out;
    // The iterator's constructor takes a non-const tree, hence the cast; nothing is changed
    // through it. Depth is found by counting parents, with two blanks per level: Memo4 under
    // MasterData1, Page1 and Rapor has depth 3 and gets six blanks.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        out << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0) + QStringLiteral(" (") + (*it)->text(1) + QLatin1Char(')');
    }
    return out;
}

} // namespace

// Changes to report have to be made before the editor is opened, because the editor works on its
// own design and later edits do not go back to the host's.
class DesignTreeTest : public SalesDesign {
protected:
    // The editor on the fixture design that holds elements the engine does not know.
    std::unique_ptr<DesignEditor> openKept()
    {
        report.load(readFixture(QStringLiteral("kept.xml")));
        return openEditor();
    }
};

TEST_F(DesignTreeTest, PagesBandsInPrintOrderObjectsAndUnknownElementsByName)
{
    report.load(readFixture(QStringLiteral("kept.xml")));
    // Written first, printed last: the tree follows the print order.
    report.find<Band>(QStringLiteral("PageFooter1"))->setTop(300);
    // Position decides here, not the kind of band: a Top of 10 lies above the title's 18.89, so
    // the data band is listed before the report title.
    report.find<Band>(QStringLiteral("MasterData1"))->setTop(10);
    const auto editor = openEditor();
    EXPECT_EQ(treeLines(*editor->tree()),
              (QStringList{
                  QStringLiteral("Rapor (Rapor)"),
                  QStringLiteral("  Data (Veri Sayfası)"),
                  QStringLiteral("    Query1 (Sorgu)"),
                  QStringLiteral("  Page1 (Sayfa)"),
                  QStringLiteral("    MasterData1 (Ana Veri)"),
                  QStringLiteral("      Memo4 (Metin)"),
                  QStringLiteral("      Line1 (Çizgi)"),
                  QStringLiteral("    ReportTitle1 (Rapor Başlığı)"),
                  QStringLiteral("      Unvan1 (Metin)"),
                  QStringLiteral("      Memo1 (Metin)"),
                  QStringLiteral("      Barcode2D (Bilinmeyen öğe (salt okunur))"),
                  QStringLiteral("    PageFooter1 (Sayfa Altlığı)"),
                  QStringLiteral("      Memo36 (Metin)"),
                  QStringLiteral("  DialogPage (Bilinmeyen öğe (salt okunur))"),
              }));
}

TEST_F(DesignTreeTest, UnknownElementsAreReadOnly)
{
    const auto editor = openKept();
    const QByteArray before = editor->report().save();
    // value(0) gives a null pointer when nothing is found, so the ASSERT ends the test instead of
    // an index into an empty list.
    QTreeWidgetItem *unknown = editor->tree()->findItems(QStringLiteral("DialogPage"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->flags() & Qt::ItemIsEditable);
    editor->tree()->setCurrentItem(unknown);
    EXPECT_EQ(editor->properties()->tree()->topLevelItemCount(), 0) << "no property rows";
    editor->deleteSelected();
    editor->renameSelected();
    // Two equal messages, one for the refused delete and one for the refused rename.
    EXPECT_EQ(sink.messages(), QStringList(2, QStringLiteral("Bilinmeyen öğeler salt okunurdur.")));
    EXPECT_EQ(editor->report().save(), before);
    EXPECT_FALSE(editor->isChanged());
}

TEST_F(DesignTreeTest, UnknownElementsAndAttributesSurviveAnEditAndASave)
{
    const QByteArray original = readFixture(QStringLiteral("kept.xml"));
    const QString path = dir.filePath(QStringLiteral("kept.fr3"));
    // Without a file name save() would have no path to write to. The name is set before the design
    // is loaded and must outlast the loading.
    report.setFileName(path);
    const auto editor = openKept();
    select(*editor, QStringLiteral("Memo4"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("[frDB.\"ADI\"]")));
    select(*editor, QStringLiteral("ReportTitle1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Height, QStringLiteral("60")));
    ASSERT_TRUE(editor->save());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected file is the original with two texts replaced, so attributes, order, blanks and
    // line ends that were not edited are compared as well. The quotes of the expression stand as
    // &quot; in the file.
    QByteArray expected = original;
    expected.replace("Text=\"[frDB.&quot;ADI&quot;] [frDB.&quot;TUTAR&quot;]\"", "Text=\"[frDB.&quot;ADI&quot;]\"");
    expected.replace("Top=\"18.89\" Height=\"50\"", "Top=\"18.89\" Height=\"60\"");
    // replace() does nothing when its text is not found. Equal arrays here would mean that neither
    // replacement matched the fixture.
    ASSERT_NE(expected, original);
    EXPECT_EQ(file.readAll(), expected) << "only the two values changed, byte for byte";
}

TEST_F(DesignTreeTest, NamesStayUniqueAndUsable)
{
    const auto editor = openEditor();
    ReportNode *memo = select(*editor, QStringLiteral("Memo1"));
    struct Case {
        const char *fault;
        QString name;
    };
    const Case refused[] = {
        {"a name another object has", QStringLiteral("Memo2")},
        {"the same name in other letters' case", QStringLiteral("masterdata1")},
        {"a page's name", QStringLiteral("Page1")},
        {"an empty name", QStringLiteral(" ")},
        {"a name expressions cannot use", QStringLiteral("Başlık 1")},
        {"a name starting with a digit", QStringLiteral("1Baslik")},
    };
    for (const Case &c : refused) {
        sink.clear();
        // Setting the item's text stands in for typing a name into the tree: it raises the same
        // change signal.
        editor->tree()->itemOf(memo)->setText(0, c.name);
        // Putting the old name back changes the item once more, so exactly one message also shows
        // that the correction is not taken for another rename.
        EXPECT_EQ(sink.messages().size(), 1) << c.fault;
        EXPECT_EQ(memo->name(), QStringLiteral("Memo1")) << c.fault;
        EXPECT_EQ(editor->tree()->itemOf(memo)->text(0), QStringLiteral("Memo1")) << c.fault << ": the tree shows the name again";
    }
    EXPECT_FALSE(editor->isChanged());

    // Turkish letters and the underscore are allowed; what made "Başlık 1" unusable was the blank.
    // The accepted name must also show in the property panel.
    editor->tree()->itemOf(memo)->setText(0, QStringLiteral("Başlık_1"));
    EXPECT_EQ(memo->name(), QStringLiteral("Başlık_1"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor->properties()->rowEditor(Prop::Name))->text(), QStringLiteral("Başlık_1"));
    EXPECT_TRUE(editor->isChanged());
}

TEST_F(DesignTreeTest, AddedBandsTakeTheirPlaceInPrintOrder)
{
    const auto editor = openEditor();
    auto *page = editor->report().addPage();
    // The page was added to the report directly and not through the editor, so the tree has to be
    // rebuilt before the page can be selected.
    editor->tree()->rebuild();
    editor->tree()->select(page);
    for (Kind kind : {Kind::MasterData, Kind::PageFooter, Kind::ReportTitle, Kind::GroupHeader, Kind::Footer, Kind::DetailData,
                      Kind::GroupFooter, Kind::ColumnHeader, Kind::PageHeader, Kind::ReportSummary, Kind::GroupHeader,
                      Kind::GroupFooter}) {
        // Selects the page again so that every band is added from the same starting point,
        // whatever addBand leaves selected. The kinds come in mixed order on purpose: the result
        // must not depend on the order of adding.
        editor->tree()->select(page);
        editor->addBand(kind);
    }
    QList<Kind> kinds;
    for (const Band *b : bandsInPrintOrder(*page))
        kinds << b->kind();
    EXPECT_EQ(kinds, (QList<Kind>{Kind::ReportTitle, Kind::PageHeader, Kind::ColumnHeader, Kind::GroupHeader, Kind::GroupHeader,
                                  Kind::MasterData, Kind::DetailData, Kind::GroupFooter, Kind::GroupFooter, Kind::Footer,
                                  Kind::ReportSummary, Kind::PageFooter}));
    // The engine reads the same structure: both groups closed by their footers, the inner
    // one first, the detail on the master and the footer under the last data band.
    const PageTree tree = buildPageTree(*page);
    // The size is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(tree.masters.size(), 1u);
    const DataNode &master = *tree.masters.front();
    ASSERT_EQ(master.groups.size(), 2u);
    // Numbering starts at 2 because the sales design already has a GroupHeader1. The later header
    // goes inside the earlier one, and GroupFooter2 must stand above GroupFooter1 on the page to
    // close the inner group first. The list of kinds cannot show this, since both footers have the
    // same kind.
    EXPECT_EQ(master.groups[0].header->name(), QStringLiteral("GroupHeader2"));
    EXPECT_EQ(master.groups[0].footer->name(), QStringLiteral("GroupFooter1")) << "the first group is the outer one";
    EXPECT_EQ(master.groups[1].header->name(), QStringLiteral("GroupHeader3"));
    EXPECT_EQ(master.groups[1].footer->name(), QStringLiteral("GroupFooter2"));
    EXPECT_NE(master.columnHeader, nullptr);
    ASSERT_EQ(master.details.size(), 1u);
    // The footer was added before the detail band existed, yet it must end up with the detail, the
    // last data band above it, and not with the master.
    EXPECT_NE(master.details.front()->footer, nullptr);
    for (const Band *b : page->bands())
        EXPECT_DOUBLE_EQ(b->width(), page->printableWidth());

    // Objects go onto the selected band, or the band of the selected object.
    editor->tree()->select(tree.title);
    editor->addObject(Kind::Text);
    editor->addObject(Kind::Line);
    editor->addObject(Kind::Picture);
    QStringList objects;
    for (const ReportObject *o : tree.title->objects())
        objects << kindCaption(o->kind());
    EXPECT_EQ(objects, (QStringList{QStringLiteral("Metin"), QStringLiteral("Çizgi"), QStringLiteral("Resim")}));
    EXPECT_GE(tree.title->height(), tree.title->objects().last()->height()) << "the band grows to hold the picture";
}

TEST_F(DesignTreeTest, DeletingAsksAndTakesTheItemWithWhatItHolds)
{
    const auto editor = openEditor();
    select(*editor, QStringLiteral("GroupHeader1"));
    // This answer serves one question. The second delete below gets the sink's default reply,
    // which lets the deletion go ahead.
    sink.answer(OnayCevabi::Hayir);
    editor->deleteSelected();
    EXPECT_NE(editor->report().findObject(QStringLiteral("GroupHeader1")), nullptr);
    EXPECT_FALSE(editor->isChanged());

    editor->deleteSelected();
    EXPECT_EQ(editor->report().findObject(QStringLiteral("GroupHeader1")), nullptr);
    // Memo2 stands on the deleted band and goes with it. The selection then moves to the page that
    // held the band, so that it does not point at a deleted node.
    EXPECT_EQ(editor->report().findObject(QStringLiteral("Memo2")), nullptr);
    EXPECT_EQ(editor->tree()->currentNode(), editor->report().findObject(QStringLiteral("Page1")));
    // The preview is made after the edit and not within it, so its texts can be read only after
    // waiting.
    waitForPreview(*editor);
    EXPECT_TRUE(startingWith(previewTexts(*editor), QStringLiteral("Bölge")).isEmpty());
}

TEST_F(DesignTreeTest, TheXmlTabRefusesTextThatDoesNotReadAndReplacesTheDesignWithOneThatDoes)
{
    const auto editor = openEditor();
    editor->viewTabs()->setCurrentWidget(editor->xmlTab());
    QByteArray before = editor->report().save();
    const QStringList treeBefore = treeLines(*editor->tree());
    const QString text = editor->xmlTab()->text();
    QStringList lines = text.split(QLatin1Char('\n'));
    // indexOf with a regular expression wants the whole line to match, hence the .* on both sides.
    // It gives -1 when no line fits, which the next ASSERT catches.
    const qsizetype line = lines.indexOf(QRegularExpression(QStringLiteral(".*Name=\"Memo3\".*")));
    ASSERT_GT(line, 0);
    // An attribute name without a value is not well-formed XML, so reading must stop on exactly
    // this line.
    lines[line].replace(QStringLiteral("Name=\"Memo3\""), QStringLiteral("Name=\"Memo3\" Bozuk"));
    editor->xmlTab()->setText(lines.join(QLatin1Char('\n')));
    editor->xmlTab()->applyButton()->click();

    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_TRUE(sink.messages().front().contains(QStringLiteral("line %1,").arg(line + 1))) << sink.messages().front().toStdString();
    EXPECT_EQ(editor->xmlTab()->editor()->textCursor().blockNumber(), line) << "the cursor goes to the fault";
    EXPECT_EQ(editor->report().save(), before);
    EXPECT_EQ(treeLines(*editor->tree()), treeBefore);
    EXPECT_FALSE(editor->isChanged());

    // Takes the untouched line back from the first text, so the rename is the only difference
    // left.
    lines[line] = text.split(QLatin1Char('\n'))[line];
    lines[line].replace(QStringLiteral("Name=\"Memo3\""), QStringLiteral("Name=\"Musteri\""));
    editor->xmlTab()->setText(lines.join(QLatin1Char('\n')));
    ASSERT_TRUE(editor->applyXml());
    EXPECT_TRUE(editor->isChanged());
    EXPECT_NE(editor->tree()->findItems(QStringLiteral("Musteri"), Qt::MatchExactly | Qt::MatchRecursive).value(0), nullptr);
    // replace() alters before itself and returns it, which is why that array is not const. After
    // this line it no longer holds the old design.
    EXPECT_EQ(editor->report().save(), before.replace("Name=\"Memo3\"", "Name=\"Musteri\"")) << "the text is the design, line ends included";
    waitForPreview(*editor);
    EXPECT_TRUE(previewTexts(*editor).contains(QStringLiteral("Deniz"))) << "the preview follows the new design";
}

TEST_F(DesignTreeTest, ADesignWithScriptCodeSaysItIsKeptAndNotRun)
{
    struct Case {
        const char *what;
        QString script;
        bool notice;
    };
    // A main block with nothing but blank lines between begin and end counts as no code, so it
    // raises no notice. The script text is kept unchanged in all three cases.
    const Case cases[] = {
        {"no script", QString(), false},
        {"an empty main block", QStringLiteral("begin\r\n\r\nend."), false},
        {"code", QStringLiteral("procedure Memo1OnBeforePrint(Sender: TObject);\r\nbegin\r\n  Memo1.Visible := False;\r\nend;\r\n\r\nbegin\r\n\r\nend."), true},
    };
    for (const Case &c : cases) {
        report.setScriptText(c.script);
        const auto editor = openEditor();
        EXPECT_EQ(editor->isScriptNoticeShown(), c.notice) << c.what;
        EXPECT_EQ(editor->report().scriptText(), c.script) << c.what << ": kept";
    }
}

TEST_F(DesignTreeTest, NewClearsTheDesignOnceUnsavedChangesAreSettled)
{
    report.setFileName(dir.filePath(QStringLiteral("Satislar.fr3")));
    const auto editor = openEditor();
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Değişti")));

    // Three outcomes hang on the answer. Iptal stops the command and leaves the edited design as
    // it is; Hayir goes on without saving, so the change is lost and the design is emptied.
    sink.answer(OnayCevabi::Iptal);
    editor->newDesign();
    EXPECT_NE(editor->report().findObject(QStringLiteral("Memo1")), nullptr) << "Vazgeç keeps the design";

    sink.answer(OnayCevabi::Hayir);
    editor->newDesign();
    EXPECT_TRUE(editor->report().pages().isEmpty());
    // The file name is cleared too, so that a later save cannot write the new, empty design over
    // Satislar.fr3.
    EXPECT_TRUE(editor->report().fileName().isEmpty());
    EXPECT_FALSE(editor->isChanged());
    EXPECT_EQ(treeLines(*editor->tree()), QStringList{QStringLiteral("Rapor (Rapor)")});
    // With nothing else left, the property panel shows the report itself and no longer the deleted
    // Memo1.
    EXPECT_EQ(editor->properties()->node(), &editor->report());
    EXPECT_FALSE(report.pages().isEmpty()) << "the host's report is untouched";

    // Nothing is selected between these calls: the band has to land on the new page and the text
    // on the new band. Numbering starts again at 1, since the old names went with the old design.
    editor->addPage();
    editor->addBand(Kind::MasterData);
    editor->addObject(Kind::Text);
    EXPECT_EQ(treeLines(*editor->tree()),
              (QStringList{QStringLiteral("Rapor (Rapor)"), QStringLiteral("  Page1 (Sayfa)"),
                           QStringLiteral("    MasterData1 (Ana Veri)"), QStringLiteral("      Memo1 (Metin)")}));
}
