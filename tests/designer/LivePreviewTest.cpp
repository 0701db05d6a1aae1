/*
 * Checks that an edit in the designer reaches its preview: a value entered in the property rows
 * changes the editor's working copy, a short delay passes, and a preparation then produces the
 * texts compared here. The tests open an editor on the sales design, select a node, enter a value
 * and wait for the preview before they read its texts, since until then it may still show the
 * earlier design. Memo1, Memo2 and Memo3 are the texts of the page header, the group header and
 * the data band. The host's report and the editor's working copy are separate objects.
 */
#include "DesignerFixture.h"

#include "designer/FunctionList.h"
#include "formml/ModalCalistir.h"

#include <QSignalSpy>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace report;

class LivePreview : public SalesDesign {};

TEST_F(LivePreview, AnOpenedDesignsTextEditedInThePropertiesShowsInThePreview)
{
    const QString path = dir.filePath(QStringLiteral("tasarim/Satislar.fr3"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    report.saveToFile(path);
    // The host's report is changed after the file is written, so the two differ: "Satışlar" in the
    // preview can then come from the file alone.
    report.find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("Başka bir tasarım"));
    host.openFolder = QFileInfo(path).absolutePath();

    const auto editor = openEditor();
    // The answer is set up before openDesign, because that call does not return until its modal
    // file dialog is closed. The cast relies on the dialog being a QFileDialog.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &files = static_cast<QFileDialog &>(d);
        EXPECT_EQ(files.directory().absolutePath(), host.openFolder) << "the host's open folder";
        files.selectFile(path);
        d.done(QDialog::Accepted);
    });
    ASSERT_TRUE(editor->openDesign());
    EXPECT_EQ(editor->report().fileName(), path);
    waitForPreview(*editor);
    EXPECT_EQ(previewTexts(*editor).value(0), QStringLiteral("Satışlar")) << "the opened design, not the host's";

    select(*editor, QStringLiteral("Memo1"));
    auto *text = qobject_cast<QPlainTextEdit *>(editor->properties()->rowEditor(Prop::Text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Satışlar"));
    // The text is set in the row's own widget, not through enter(), so this covers the path from
    // the widget's change signal to the working copy.
    text->setPlainText(QStringLiteral("Bölge Satışları\nMart 2024"));
    EXPECT_TRUE(editor->isPreviewPending()) << "the preview waits for the typing to stop";
    waitForPreview(*editor);

    const QStringList texts = previewTexts(*editor);
    // The widget separates lines with \n, while the prepared text has \r\n; lines() gives the same
    // text as two entries without a separator.
    EXPECT_EQ(texts.value(0), QStringLiteral("Bölge Satışları\r\nMart 2024"));
    EXPECT_EQ(editor->report().find<TextObject>(QStringLiteral("Memo1"))->lines(),
              (QStringList{QStringLiteral("Bölge Satışları"), QStringLiteral("Mart 2024")}));
    EXPECT_TRUE(editor->isChanged());
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(report.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("Başka bir tasarım"))
        << "the host's report is not the one edited";
}

TEST_F(LivePreview, AChangedGroupConditionReformsTheGroups)
{
    const auto editor = openEditor();
    EXPECT_EQ(startingWith(previewTexts(*editor), QStringLiteral("Bölge: ")),
              (QStringList{QStringLiteral("Bölge: Ege"), QStringLiteral("Bölge: Marmara")}));

    select(*editor, QStringLiteral("GroupHeader1"));
    auto *condition = qobject_cast<QLineEdit *>(editor->properties()->rowEditor(Prop::Condition));
    ASSERT_NE(condition, nullptr);
    condition->setText(QStringLiteral("frDB.\"SEHIR\""));
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand, as if the
    // user had left the field.
    emit condition->editingFinished();
    ASSERT_TRUE(editor->properties()->enter(Prop::Name, QStringLiteral("SehirGrubu")));
    // Condition, name and text are all changed before the one wait below, so the preview compared
    // there has to contain the three edits together.
    select(*editor, QStringLiteral("Memo2"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Şehir: [frDB.\"SEHIR\"]")));
    waitForPreview(*editor);

    EXPECT_EQ(startingWith(previewTexts(*editor), QStringLiteral("Şehir: ")),
              (QStringList{QStringLiteral("Şehir: İzmir"), QStringLiteral("Şehir: Manisa"), QStringLiteral("Şehir: Bursa"),
                           QStringLiteral("Şehir: İstanbul")}));
    // The node is looked up by its new name in the working copy, and the tree must already have an
    // item with that label for it.
    EXPECT_EQ(editor->tree()->itemOf(editor->report().findObject(QStringLiteral("SehirGrubu")))->text(0),
              QStringLiteral("SehirGrubu"))
        << "a name set in the properties shows in the tree";
}

TEST_F(LivePreview, AnExpressionErrorShowsInTheStatusLineWithTheObjectsName)
{
    const auto editor = openEditor();
    EXPECT_EQ(editor->statusText(), QStringLiteral("Önizleme güncel."));
    select(*editor, QStringLiteral("Memo3"));
    // The rows take a field that does not exist, so enter() succeeds; the error comes up only when
    // the preview evaluates the expression.
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("[frDB.\"YOK\"]")));
    waitForPreview(*editor);
    EXPECT_TRUE(editor->statusText().startsWith(QStringLiteral("Memo3"))) << editor->statusText().toStdString();
    EXPECT_TRUE(editor->statusText().contains(QStringLiteral("YOK"))) << editor->statusText().toStdString();
    EXPECT_TRUE(sink.entries().isEmpty()) << "no message box for every keystroke";

    // A valid field must clear the error: the status goes back to the same text as after the first
    // preview.
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("[frDB.\"SEHIR\"]")));
    waitForPreview(*editor);
    EXPECT_EQ(editor->statusText(), QStringLiteral("Önizleme güncel."));
    EXPECT_TRUE(previewTexts(*editor).contains(QStringLiteral("İstanbul")));
}

TEST_F(LivePreview, AChangeWhileThePreviewIsPreparedEndsWithThePreviewOfTheLastChange)
{
    // Adds the rows 8 to 20000, 19993 in all, so that a preparation runs long enough for the
    // second change to arrive in the middle of it.
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 8 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                              "INSERT INTO SATIS SELECT i, 'Marmara', 'Bursa', 'Müşteri ' || i, i, 1 FROM n"));
    const auto editor = openEditor();
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Başlık 1")));
    // The second change must not come before the preparation of the first has begun; otherwise the
    // two would be joined into one and nothing would be cancelled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->preview()->isBusy(); }, 5000));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Başlık 2")));
    // The preview made on opening has ended before the spy exists and is not counted. The two
    // stops seen are the cancelled preparation of "Başlık 1" and the completed one of "Başlık 2";
    // both are delivered while waitForPreview runs the event loop.
    QSignalSpy stops(editor->preview(), &ReportPreview::preparationStopped);
    waitForPreview(*editor);
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops.front().front().value<PreparationOutcome>(), PreparationOutcome::Cancelled)
        << "the preparation of the first change stops for the second";
    EXPECT_EQ(previewTexts(*editor).value(0), QStringLiteral("Başlık 2"));
    EXPECT_EQ(editor->statusText(), QStringLiteral("Önizleme güncel."));
}

TEST_F(LivePreview, ThePreviewWaitsForTheTypingToStop)
{
    const auto editor = openEditor();
    // Made after openEditor has waited for the first preview, so the count below covers just the
    // preparations caused by typing.
    QSignalSpy stops(editor->preview(), &ReportPreview::preparationStopped);
    select(*editor, QStringLiteral("Memo1"));
    // Between keystrokes the window handles what is due, as while a user types, but no pause
    // of the typing is over.
    for (const QString &text : {QStringLiteral("B"), QStringLiteral("Ba"), QStringLiteral("Baş")}) {
        ASSERT_TRUE(editor->properties()->enter(Prop::Text, text));
        // Runs the timers that are already due. A delay that started anew with the last change is
        // not over yet, so no preparation may begin here.
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor->preview()->isBusy()) << "prepared while the typing goes on";
        EXPECT_TRUE(editor->isPreviewPending());
    }
    waitForPreview(*editor);
    EXPECT_EQ(stops.size(), 1) << "one preparation for the three changes";
    EXPECT_EQ(previewTexts(*editor).value(0), QStringLiteral("Baş"));
}

TEST_F(LivePreview, TheFunctionListShowsAHostsFunctionAndPutsItIntoAText)
{
    // Registered on the host's report before the editor opens; the function list and the preview
    // both find it from there. args.value(0) gives an empty value when there is no argument, so
    // the bare call OdaDurumu() inserted below yields "Boş" instead of reading past the list.
    report.functions().add(QStringLiteral("function OdaDurumu(OdaNo: String): String"),
                           QStringLiteral("Odanın bugünkü durumu: Boş, Dolu ya da Kirli."), QStringLiteral("Otel"),
                           [](const QVariantList &args) { return args.value(0).toString() == QLatin1String("101") ? "Dolu" : "Boş"; });
    const auto editor = openEditor();
    FunctionList *list = editor->functionList();
    ASSERT_TRUE(list->select(QStringLiteral("OdaDurumu")));
    EXPECT_EQ(list->tree()->currentItem()->parent()->text(0), QStringLiteral("Otel"));
    EXPECT_EQ(list->declarationText(), QStringLiteral("function OdaDurumu(OdaNo: String): String"));
    EXPECT_EQ(list->descriptionText(), QStringLiteral("Odanın bugünkü durumu: Boş, Dolu ya da Kirli."));
    ASSERT_TRUE(list->select(QStringLiteral("Copy"))) << "the engine's own functions are listed too";
    EXPECT_FALSE(list->descriptionText().isEmpty());

    select(*editor, QStringLiteral("GroupHeader1"));
    // Selected again, since the check of "Copy" moved the list's selection and the button inserts
    // the function selected in the list.
    ASSERT_TRUE(list->select(QStringLiteral("OdaDurumu")));
    list->insertButton()->click();
    EXPECT_EQ(sink.messages().size(), 1) << "a band has no text to put a call into";

    select(*editor, QStringLiteral("Memo1"));
    auto *text = qobject_cast<QPlainTextEdit *>(editor->properties()->rowEditor(Prop::Text));
    // The call goes in at the cursor, so the cursor is put at the end first: "Satışlar" becomes
    // "Satışlar[OdaDurumu()]". The list still has OdaDurumu selected from the step before.
    text->moveCursor(QTextCursor::End);
    list->insertButton()->click();
    EXPECT_EQ(editor->report().find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("Satışlar[OdaDurumu()]"));

    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Oda 101: [OdaDurumu('101')]")));
    waitForPreview(*editor);
    EXPECT_EQ(previewTexts(*editor).value(0), QStringLiteral("Oda 101: Dolu")) << "the host's function runs in the preview";
}
