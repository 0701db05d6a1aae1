/*
 * Checks the property rows as the way into the design: enter() takes the text a user would type,
 * turns it into a value and either sets it on the selected node of the working copy or refuses it
 * with a message. A node must be selected first, because the rows belong to the current selection.
 * The tests then compare the node's values, the text shown in the rows and, for accepted edits,
 * the preview. The host's report must not change through edits alone.
 */
#include "DesignerFixture.h"

#include "designer/PropertyRows.h"
#include "engine/Variable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace report;

class PropertyEditing : public SalesDesign {};

TEST_F(PropertyEditing, AValueOfTheWrongKindIsRefusedAndTheDesignStaysAsItWas)
{
    const auto editor = openEditor();
    struct Case {
        const char *fault;
        const char *node;
        Prop prop;
        QString text;
    };
    // Each entry names a node, a property of it and a text the property must refuse. The cases run
    // one after another on the same editor, so a value that slipped through would also make the
    // later comparisons fail.
    const Case cases[] = {
        {"a size that is not a number", "Memo1", Prop::Width, QStringLiteral("geniş")},
        {"a number with a unit", "Memo1", Prop::Height, QStringLiteral("5mm")},
        {"a negative size", "Memo1", Prop::Height, QStringLiteral("-5")},
        {"a negative font size", "Memo1", Prop::FontSize, QStringLiteral("-8")},
        {"a colour that is none", "Memo1", Prop::Fill, QStringLiteral("mavimsi")},
        {"an alignment that is no choice", "Memo1", Prop::HAlign, QStringLiteral("Çapraz")},
        {"a frame line that is no choice", "Memo1", Prop::FrameLines, QStringLiteral("Sol, Orta")},
        {"a margin that is not a number", "Page1", Prop::LeftMargin, QStringLiteral("on")},
        {"a paper that is not one", "Page1", Prop::PaperSize, QStringLiteral("B7")},
        {"a name another object has", "MasterData1", Prop::Name, QStringLiteral("Memo1")},
    };
    // The whole design is compared in its saved form, which also shows a side effect on another
    // property or object than the one entered.
    const QByteArray before = editor->report().save();
    for (const Case &c : cases) {
        // Cleared for each case, so that the count of one message below belongs to this refusal
        // alone.
        sink.clear();
        select(*editor, QString::fromLatin1(c.node));
        EXPECT_FALSE(editor->properties()->enter(c.prop, c.text)) << c.fault;
        EXPECT_EQ(sink.messages().size(), 1) << c.fault;
        EXPECT_EQ(editor->report().save(), before) << c.fault;
        // The shown text is compared just for rows that are a plain line edit; for a row with
        // another kind of widget the cast gives null and the check is passed over.
        if (auto *line = qobject_cast<QLineEdit *>(editor->properties()->rowEditor(c.prop))) {
            EXPECT_EQ(line->text(), shownValue(*editor->properties()->node(), c.prop)) << c.fault << ": the row shows the value again";
        }
    }
    // After ten refusals the design still counts as unchanged, and no new preview has been asked
    // for.
    EXPECT_FALSE(editor->isChanged());
    EXPECT_FALSE(editor->isPreviewPending());
}

TEST_F(PropertyEditing, RowsFollowTheKindAndSetWhatTheEngineReads)
{
    // Declared before the editor and so destroyed after it: the host's list holds the address of
    // this dataset, which has to stay valid while the editor prepares its previews.
    DataSet aegean;
    aegean.setConnection(&db);
    aegean.setCommandText(QStringLiteral("SELECT * FROM SATIS WHERE BOLGE = 'Ege' ORDER BY ID"));
    host.dataSets = {{QStringLiteral("Ege"), &aegean}};
    const auto editor = openEditor();
    auto *memo = static_cast<TextObject *>(select(*editor, QStringLiteral("Memo3")));
    for (Prop p : {Prop::Left, Prop::Width, Prop::Text, Prop::FontName, Prop::FontColor, Prop::Fill, Prop::FrameLines, Prop::HAlign,
                   Prop::WordWrap, Prop::StretchMode, Prop::FormatKind, Prop::FormatText, Prop::HighlightCondition,
                   Prop::HighlightFontColor, Prop::HighlightFill})
        EXPECT_NE(editor->properties()->rowEditor(p), nullptr) << vocabulary::propertyInfo(p).attribute;
    EXPECT_EQ(editor->properties()->rowEditor(Prop::PaperSize), nullptr) << "a text has no paper";

    // Numbers are typed with a decimal comma: "120,5" sets a width of 120.5.
    ASSERT_TRUE(editor->properties()->enter(Prop::Width, QStringLiteral("120,5")));
    // Values that are sets are typed as names separated by commas, and each name adds its flag:
    // "Kalın, İtalik" gives FontBold | FontItalic, and "Sol, Alt" below gives FrameLeft |
    // FrameBottom.
    ASSERT_TRUE(editor->properties()->enter(Prop::FontStyle, QStringLiteral("Kalın, İtalik")));
    ASSERT_TRUE(editor->properties()->enter(Prop::FrameLines, QStringLiteral("Sol, Alt")));
    ASSERT_TRUE(editor->properties()->enter(Prop::Fill, QStringLiteral("#ffe0e0")));
    ASSERT_TRUE(editor->properties()->enter(Prop::HAlign, QStringLiteral("Sağ")));
    ASSERT_TRUE(editor->properties()->enter(Prop::FormatKind, QStringLiteral("Sayı")));
    ASSERT_TRUE(editor->properties()->enter(Prop::FormatText, QStringLiteral("%2.2n")));
    ASSERT_TRUE(editor->properties()->enter(Prop::HighlightActive, QStringLiteral("Evet")));
    ASSERT_TRUE(editor->properties()->enter(Prop::HighlightCondition, QStringLiteral("<frDB.\"TUTAR\"> = 0")));
    ASSERT_TRUE(editor->properties()->enter(Prop::HighlightFontColor, QStringLiteral("#0000ff")));
    EXPECT_DOUBLE_EQ(memo->width(), 120.5);
    EXPECT_EQ(memo->font().style, FontBold | FontItalic);
    EXPECT_EQ(memo->frame().lines, FrameLeft | FrameBottom);
    EXPECT_EQ(memo->fill(), QColor(0xff, 0xe0, 0xe0));
    EXPECT_EQ(memo->hAlign(), HAlign::Right);
    EXPECT_EQ(memo->displayFormat().kind, FormatKind::Numeric);
    EXPECT_TRUE(memo->highlight().active);
    EXPECT_EQ(memo->highlight().font.color, QColor(Qt::blue));
    // The font style row is a widget that holds check boxes, the first of them for bold. value(0)
    // gives null when there are none, so the assertion fails instead of the test crashing.
    auto *bold = qobject_cast<QCheckBox *>(editor->properties()->rowEditor(Prop::FontStyle)->findChildren<QCheckBox *>().value(0));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->isChecked()) << "the row shows what was set";

    // A page turned on its side swaps its sheet; a size of its own makes its paper its own.
    auto *page = static_cast<ReportPage *>(select(*editor, QStringLiteral("Page1")));
    auto *paper = qobject_cast<QComboBox *>(editor->properties()->rowEditor(Prop::PaperSize));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
    // A4 is 210 by 297 mm, so turning it to "Yatay" makes the width 297, and the row for the width
    // must show the new number although nothing was entered there.
    ASSERT_TRUE(editor->properties()->enter(Prop::Orientation, QStringLiteral("Yatay")));
    EXPECT_DOUBLE_EQ(page->paperWidth(), 297);
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor->properties()->rowEditor(Prop::PaperWidth))->text(), QStringLiteral("297"));
    // The page keeps its orientation when the paper changes: A5 is 148 by 210 mm upright, so on
    // its side its height is 148.
    ASSERT_TRUE(editor->properties()->enter(Prop::PaperSize, QStringLiteral("A5")));
    EXPECT_DOUBLE_EQ(page->paperHeight(), 148);
    // A height of 100 no longer fits A5, so the paper becomes kCustomPaper without being chosen.
    ASSERT_TRUE(editor->properties()->enter(Prop::PaperHeight, QStringLiteral("100")));
    EXPECT_EQ(page->paperSize(), ReportPage::kCustomPaper);
    ASSERT_TRUE(editor->properties()->enter(Prop::TopMargin, QStringLiteral("5")));
    EXPECT_DOUBLE_EQ(page->topMargin(), 5);

    auto *data = static_cast<Band *>(select(*editor, QStringLiteral("MasterData1")));
    auto *dataSet = qobject_cast<QComboBox *>(editor->properties()->rowEditor(Prop::DataSet));
    ASSERT_NE(dataSet, nullptr);
    EXPECT_EQ(dataSet->currentText(), QStringLiteral("frDB"));
    EXPECT_NE(dataSet->findText(QStringLiteral("Ege")), -1) << "the host's datasets are offered";
    ASSERT_TRUE(editor->properties()->enter(Prop::DataSet, QStringLiteral("Ege")));
    EXPECT_EQ(data->dataSetName(), QStringLiteral("Ege"));
    EXPECT_TRUE(editor->isChanged());
    select(*editor, QStringLiteral("Memo3"));
    // The band now runs on "Ege", but its text still names a field of frDB. It has to be pointed
    // at the new dataset as well, or it would not follow the band's rows.
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("[Ege.\"ADI\"]")));
    select(*editor, QStringLiteral("Page1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Orientation, QStringLiteral("Dikey")));
    waitForPreview(*editor);
    // The first two texts are the page header and the group header, so mid(2, 3) takes the names
    // from the first three data rows, in the order of ID.
    EXPECT_EQ(previewTexts(*editor).mid(2, 3), (QStringList{QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("Ayşe")}))
        << previewTexts(*editor).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(previewTexts(*editor).contains(QStringLiteral("Can"))) << "the band runs on the host's dataset";
}

TEST_F(PropertyEditing, TheReportsVariablesAreEditedInItsRows)
{
    // A variable holds an expression, so a fixed text needs its own quotes: the row shows 'Aylık'
    // with them, while variableText returns Aylık without them.
    report.setVariable(QStringLiteral("Baslik"), QStringLiteral("'Aylık'"));
    const auto editor = openEditor();
    // The report itself is selected directly through the tree, since its variables have their rows
    // there and not at a page or an object.
    editor->tree()->select(&editor->report());
    auto *variable = qobject_cast<QLineEdit *>(editor->properties()->variableEditor(QStringLiteral("Baslik")));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->text(), QStringLiteral("'Aylık'"));
    select(*editor, QStringLiteral("Memo1"));
    ASSERT_TRUE(editor->properties()->enter(Prop::Text, QStringLiteral("[Baslik] satışlar")));
    editor->tree()->select(&editor->report());
    // The row's widget is asked for again after the selection has moved to Memo1 and back; a
    // pointer from before a change of selection should not be used further.
    variable = qobject_cast<QLineEdit *>(editor->properties()->variableEditor(QStringLiteral("Baslik")));
    variable->setText(QStringLiteral("'Yıllık'"));
    // Sent by hand because setText alone does not emit editingFinished, and the row takes over the
    // new expression on that signal.
    emit variable->editingFinished();
    EXPECT_EQ(editor->report().variableText(QStringLiteral("Baslik")), QStringLiteral("Yıllık"));
    waitForPreview(*editor);
    EXPECT_EQ(previewTexts(*editor).value(0), QStringLiteral("Yıllık satışlar"));
    EXPECT_EQ(report.variableText(QStringLiteral("Baslik")), QStringLiteral("Aylık")) << "the host's copy is untouched";
}
