/*
 * Checks the way from the edited working copy back to the host: through the host's save handler,
 * through a file when there is no handler, or by taking the copy over. Edits stay in the working
 * copy until a save succeeds; then the host's report gets them and the changed mark goes away.
 * Closing with unsaved changes asks first, and the answers come from the scripted sink, while file
 * dialogs and the modal editor are answered by callbacks. Both have to be set up before the call
 * that opens the question or dialog, because that call blocks until it is answered.
 */
#include "DesignerFixture.h"

#include "engine/ReportError.h"
#include "formml/ModalCalistir.h"

#include <QFileDialog>
#include <QLineEdit>

using namespace report;

class Saving : public SalesDesign {
protected:
    // A handler that records its calls and answers from a queue (success when it is empty).
    void installHandler()
    {
        // The text is read from the report handed to the handler, so savedTexts shows what was
        // offered for saving even when the answer is a failure. The handler refers to the
        // fixture's members and must not outlive it.
        host.saveHandler = [this](Report &r, bool saveAs) {
            calls << saveAs;
            savedTexts << r.find<TextObject>(QStringLiteral("Memo1"))->text();
            return answers.isEmpty() ? SaveAnswer{true, {}} : answers.takeFirst();
        };
    }

    // Reads the host's own report, not the editor's copy, and so tells whether a save has reached
    // the host.
    QString hostTitle() const { return report.find<TextObject>(QStringLiteral("Memo1"))->text(); }

    QList<bool> calls;
    QStringList savedTexts;
    QList<SaveAnswer> answers;
};

TEST_F(Saving, TheHandlersAnswerDecidesTheChangedMarkAndTheHostsReport)
{
    installHandler();
    // Two failures for three saves: save() takes the first, the first close() the second, and the
    // second close() finds the queue empty and succeeds.
    answers = {{false, QStringLiteral("Tasarım veritabanına yazılamadı.")}, {false, QStringLiteral("Bağlantı koptu.")}};
    const auto editor = openEditor();
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Yeni başlık")));

    EXPECT_FALSE(editor->save());
    EXPECT_EQ(sink.messages(), QStringList{QStringLiteral("Tasarım veritabanına yazılamadı.")});
    EXPECT_TRUE(editor->isChanged());
    EXPECT_EQ(hostTitle(), QStringLiteral("Satışlar")) << "a failed save leaves the host's report alone";

    // Closing asks; "Evet" saves, and a failing save keeps the window open and asks again.
    sink.clear();
    // No answer is queued in the sink here, so its default one applies, and that leads to a save.
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(sink.messages(), QStringList{QStringLiteral("Bağlantı koptu.")});
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(sink.texts(ScriptedMessageSink::Kind::Confirm).size(), 2);

    // One call from save() and one from each close(), none of them with the saveAs flag.
    EXPECT_EQ(calls, (QList<bool>{false, false, false}));
    EXPECT_EQ(savedTexts, (QStringList(3, QStringLiteral("Yeni başlık"))));
    EXPECT_FALSE(editor->isChanged());
    EXPECT_TRUE(editor->hostReportChanged());
    EXPECT_EQ(hostTitle(), QStringLiteral("Yeni başlık"));
}

TEST_F(Saving, SaveAsReachesTheHandlerWithItsFlagAndWhatTheHandlerSetsStays)
{
    host.saveHandler = [this](Report &r, bool saveAs) {
        calls << saveAs;
        if (saveAs)
            r.setDescription(QStringLiteral("{6F1C}"));
        return SaveAnswer{true, {}};
    };
    const auto editor = openEditor();
    // Nothing has been edited, yet both commands must reach the handler. The description is set in
    // the first call alone, so finding it afterwards shows that the plain save did not undo it.
    EXPECT_TRUE(editor->saveAs());
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(calls, (QList<bool>{true, false}));
    EXPECT_EQ(report.description(), QStringLiteral("{6F1C}"));
    EXPECT_EQ(editor->report().description(), QStringLiteral("{6F1C}"));

    // A handler that throws is a failed save with its text.
    host.saveHandler = [](Report &, bool) -> SaveAnswer { throw ReportError(QStringLiteral("Rapor adı boş.")); };
    const auto second = openEditor();
    select(*second, QStringLiteral("Memo1"));
    ASSERT_TRUE(second->properties()->enter(Prop::Text, QStringLiteral("X")));
    // The exception must not leave saveAs(): its text becomes the message, and the design stays
    // marked as changed.
    EXPECT_FALSE(second->saveAs());
    EXPECT_EQ(sink.messages(), QStringList{QStringLiteral("Rapor adı boş.")});
    EXPECT_TRUE(second->isChanged());
}

TEST_F(Saving, WithoutAHandlerSaveWritesTheFileAndSaveAsAsksInTheSaveFolder)
{
    const QString path = dir.filePath(QStringLiteral("Satislar.fr3"));
    // With a file name on the host's report, save() has its target and needs no dialog.
    report.setFileName(path);
    host.saveFolder = dir.filePath(QStringLiteral("FR3"));
    QDir().mkpath(host.saveFolder);
    const auto editor = openEditor();
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Dosyadaki başlık")));
    ASSERT_TRUE(editor->save());
    // Loaded into a fresh report, so the text compared is the one on disk and not one still in
    // memory.
    Report stored;
    stored.loadFromFile(path);
    EXPECT_EQ(stored.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("Dosyadaki başlık"));
    EXPECT_FALSE(editor->isChanged());

    const QString copy = host.saveFolder + QStringLiteral("/Kopya.fr3");
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &files = static_cast<QFileDialog &>(d);
        EXPECT_EQ(files.directory().absolutePath(), host.saveFolder);
        files.selectFile(copy);
        d.done(QDialog::Accepted);
    });
    ASSERT_TRUE(editor->saveAs());
    EXPECT_TRUE(QFile::exists(copy));
    // Saving under another name moves both the working copy and the host's report to the new file,
    // so a later plain save would write there.
    EXPECT_EQ(editor->report().fileName(), copy);
    EXPECT_EQ(report.fileName(), copy);

    // Each callback answers one dialog, so the second saveAs() needs its own.
    SonrakiModaliCevapla([](QDialog &d) { d.reject(); });
    EXPECT_FALSE(editor->saveAs()) << "a cancelled file dialog saves nothing";
}

TEST_F(Saving, ClosingWithUnsavedChangesAsksAndNoOrCancelSaveNothing)
{
    installHandler();
    const auto editor = openEditor();
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Kaydedilmeyecek")));

    // With "Iptal" the window stays open and the edit is kept, which is why the next close() asks
    // again.
    sink.answer(OnayCevabi::Iptal);
    editor->close();
    EXPECT_TRUE(editor->isVisible()) << "Vazgeç keeps the editor open";

    sink.answer(OnayCevabi::Hayir);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    // Neither answer may call the handler; after "Hayir" the window closes and the host keeps its
    // old title.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(editor->hostReportChanged());
    EXPECT_EQ(hostTitle(), QStringLiteral("Satışlar"));
}

TEST_F(Saving, TheEntryRunsTheEditorModallyAndTellsWhetherTheReportChanged)
{
    installHandler();
    // Runs while designReport is blocked in its modal loop. The save clears the changed mark, so
    // close() has nothing to ask and lets designReport return. The cast to a reference throws if
    // the dialog is not the editor.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &editor = dynamic_cast<DesignEditor &>(d);
        editor.tree()->select(editor.report().findObject(QStringLiteral("Memo1")));
        editor.properties()->enter(Prop::Text, QStringLiteral("Modal başlık"));
        editor.save();
        editor.close();
    });
    EXPECT_TRUE(designReport(report, host));
    EXPECT_EQ(hostTitle(), QStringLiteral("Modal başlık"));

    SonrakiModaliCevapla([](QDialog &d) { d.close(); });
    // The result is about this run alone: it is false although the run before did change the same
    // report.
    EXPECT_FALSE(designReport(report, host));
}

TEST_F(Saving, WhatIsBeingTypedInARowIsSavedAndStaysWithItsObject)
{
    installHandler();
    const auto editor = openEditor();
    editor->activateWindow();
    // Keyboard focus needs an active window, and the typing below depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    // Types without Enter and without leaving the field, so the value is not yet finished when the
    // next command comes. selectAll makes the typed text replace the old value instead of adding
    // to it.
    const auto typeInto = [&](Prop prop, const QString &text) {
        auto *line = qobject_cast<QLineEdit *>(editor->properties()->rowEditor(prop));
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    };

    // The tool bar takes no focus: its commands take the typed value first.
    auto *memo = static_cast<TextObject *>(select(*editor, QStringLiteral("Memo1")));
    typeInto(Prop::Width, QStringLiteral("150"));
    ASSERT_TRUE(editor->save());
    EXPECT_DOUBLE_EQ(memo->width(), 150);
    EXPECT_DOUBLE_EQ(report.find<TextObject>(QStringLiteral("Memo1"))->width(), 150);

    // A command that selects a new object gives the typed value to the one it was typed for.
    typeInto(Prop::Width, QStringLiteral("175"));
    // The typed 175 must be taken over before the selection moves; otherwise it would be lost or
    // land on the new text, whose width has to be its own 25 mm.
    editor->addObject(Kind::Text);
    EXPECT_DOUBLE_EQ(memo->width(), 175);
    const auto *added = static_cast<TextObject *>(editor->properties()->node());
    ASSERT_NE(added, memo);
    EXPECT_DOUBLE_EQ(added->width(), millimetresToUnits(25));
}

TEST_F(Saving, AHostCanTakeTheEditedCopyBackWithoutASave)
{
    const auto editor = openEditor();
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("Bu çalıştırma için")));
    sink.answer(OnayCevabi::Hayir);
    editor->close();
    // "Hayir" only skips the save: the edits are still in the working copy. takeReport hands its
    // ownership to the caller and leaves the editor with a report without pages, so the design has
    // to be read from the returned copy from here on.
    const std::unique_ptr<Report> copy = editor->takeReport();
    EXPECT_EQ(copy->find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("Bu çalıştırma için"));
    EXPECT_NE(copy->findLink(QStringLiteral("frDB")), nullptr) << "the copy keeps the host's datasets";
    EXPECT_EQ(hostTitle(), QStringLiteral("Satışlar"));
    EXPECT_TRUE(editor->report().pages().isEmpty());
}
