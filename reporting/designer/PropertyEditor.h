#pragma once

#include "engine/Vocabulary.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class ReportNode;
class Report;

// The property editor: the selected node's properties in rows by category (position and
// size, text, font, colours, frame, alignment, layout, display format, highlight, data,
// page), each with an editor that suits its kind; for the report, its variables as well.
// A value is taken when its editor is left (texts as they are typed); a value of the
// wrong kind is refused with a message and the row shows the value again. Unknown
// elements show no rows.
class PropertyEditor : public QWidget {
    Q_OBJECT
public:
    explicit PropertyEditor(QWidget *parent = nullptr);

    // Shows the node's rows; null shows none.
    void setNode(ReportNode *node);
    ReportNode *node() const { return m_node; }
    // Shows the node's values again (after a change made elsewhere).
    void refresh();
    // Takes what is being typed in a row for the node it is typed for: a command that
    // saves, replaces or selects another node first calls this.
    void commitPending();

    // Sets the property as if the user had entered the text in its row: false, with the
    // message shown and the node unchanged, when the text is refused.
    bool enter(Prop prop, const QString &text);
    // The row's editor, or null when the node has no such row.
    QWidget *rowEditor(Prop prop) const { return m_editors.value(int(prop)); }
    // The editor of the report variable's row, or null.
    QWidget *variableEditor(const QString &name) const;
    // Puts the text at the cursor of the text row's editor; false when the node has no text.
    bool insertIntoText(const QString &text);

    QTreeWidget *tree() const { return m_tree; }

signals:
    // A property of the node was set (Prop::Value for a report variable).
    void changed(report::ReportNode *node, report::Prop prop);

private:
    void rebuild();
    void rebuildLater();
    QWidget *editorFor(Prop prop);
    QWidget *lineEditor(Prop prop);
    QWidget *textEditor(Prop prop);
    QWidget *choiceEditor(Prop prop);
    QWidget *flagEditor(Prop prop);
    QWidget *colorEditor(Prop prop);
    QWidget *pictureEditor(Prop prop);
    QWidget *dataSetEditor(Prop prop);
    void addVariableRows(QTreeWidgetItem *category);
    void addVariable();
    void removeVariable();

    QTreeWidget *m_tree = nullptr;
    ReportNode *m_node = nullptr;
    QHash<int, QWidget *> m_editors;
    QHash<QString, QWidget *> m_variableEditors;
    std::vector<std::function<void()>> m_refreshers;
    bool m_entering = false;
    bool m_rebuilding = false;
};

} // namespace report
