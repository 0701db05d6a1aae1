#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace report {

class FunctionTable;
struct FunctionEntry;

// The functions a design's expressions can call, by category, with the declaration and
// the description of the one selected; "Metne Ekle" asks for a call of it to be put into
// the text being edited.
class FunctionList : public QWidget {
    Q_OBJECT
public:
    explicit FunctionList(QWidget *parent = nullptr);

    void setFunctions(const FunctionTable &table);
    // Selects the function by name; false when the list has none of that name.
    bool select(const QString &name);
    QString declarationText() const;
    QString descriptionText() const;
    QTreeWidget *tree() const { return m_tree; }
    QPushButton *insertButton() const { return m_insert; }

    // How a call of the function is written into a text: "[Date]", "[Copy()]".
    static QString callText(const FunctionEntry &entry);

signals:
    void insertRequested(const QString &text);

private:
    void showSelected();

    QTreeWidget *m_tree = nullptr;
    QLabel *m_declaration = nullptr;
    QLabel *m_description = nullptr;
    QPushButton *m_insert = nullptr;
    const FunctionTable *m_table = nullptr;
};

} // namespace report
