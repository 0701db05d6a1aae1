#pragma once

#include "ScriptedMessageSink.h"
#include "tests/reporting/PreparationTestSupport.h"

#include "designer/DesignEditor.h"
#include "designer/DesignTree.h"
#include "designer/PropertyEditor.h"
#include "preview/ReportPreview.h"

#include <QTest>

// The sales list as a design: a page header, a group by region and a data band with the
// customer's name; the editor opened on it is shown and its first preview is ready.
class SalesDesign : public SalesReport {
protected:
    void SetUp() override
    {
        SalesReport::SetUp();
        band(report::Kind::PageHeader, 24, QStringLiteral("Satışlar"));
        report::Band *group = band(report::Kind::GroupHeader, 24, QStringLiteral("Bölge: [frDB.\"BOLGE\"]"));
        group->setCondition(QStringLiteral("frDB.\"BOLGE\""));
        report::Band *data = band(report::Kind::MasterData, 20);
        addText(data, QStringLiteral("[frDB.\"ADI\"]"));
    }

    std::unique_ptr<report::DesignEditor> openEditor()
    {
        auto editor = std::make_unique<report::DesignEditor>(report, host);
        editor->show();
        waitForPreview(*editor);
        return editor;
    }

    static void waitForPreview(report::DesignEditor &editor)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.isPreviewPending(); }, 10000));
    }

    // The texts the editor's preview shows, all pages.
    static QStringList previewTexts(const report::DesignEditor &editor)
    {
        const auto prepared = editor.preview()->preparedReport();
        return prepared ? textsOf(*prepared) : QStringList();
    }

    static QStringList startingWith(const QStringList &texts, const QString &prefix)
    {
        QStringList out;
        for (const QString &t : texts)
            if (t.startsWith(prefix))
                out << t;
        return out;
    }

    // Selects the working copy's node of that name in the tree.
    static report::ReportNode *select(report::DesignEditor &editor, const QString &name)
    {
        report::ReportNode *node = editor.report().findObject(name);
        EXPECT_NE(node, nullptr) << name.toStdString();
        editor.tree()->select(node);
        EXPECT_EQ(editor.properties()->node(), node);
        return node;
    }

    ScriptedMessageSink sink;
    report::DesignHost host;
};
