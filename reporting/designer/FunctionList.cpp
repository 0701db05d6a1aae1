/*
 * Lists the functions of a table in a two-level tree, categories above and function names below,
 * and shows the selected one's texts. Items hold nothing but the name; the entry is looked up in
 * the table again at each use. A change of the current item goes through showSelected, which also
 * decides whether the button is enabled. The button and a double click end in the same handler,
 * which emits the call to insert.
 */
#include "designer/FunctionList.h"

#include "engine/FunctionTable.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

FunctionList::FunctionList(QWidget *parent) : QWidget(parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvFonksiyonlar"));
    m_tree->setHeaderHidden(true);
    m_declaration = new QLabel(this);
    m_declaration->setObjectName(QStringLiteral("lblBildirim"));
    m_declaration->setWordWrap(true);
    m_declaration->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_declaration->font();
    bold.setBold(true);
    m_declaration->setFont(bold);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lblAciklama"));
    m_description->setWordWrap(true);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_insert = new QPushButton(QStringLiteral("Metne Ekle"), this);
    m_insert->setObjectName(QStringLiteral("btnMetneEkle"));
    m_insert->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_declaration);
    layout->addWidget(m_description);
    layout->addWidget(m_insert, 0, Qt::AlignLeft);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &FunctionList::showSelected);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // A category row has no parent and is left to expand or collapse. Going through the button
        // means a disabled button also stops the double click.
        if (item && item->parent())
            m_insert->click();
    });
    connect(m_insert, &QPushButton::clicked, this, [this] {
        const QTreeWidgetItem *item = m_tree->currentItem();
        // No test for a category row is needed here, since showSelected disables the button for
        // one.
        if (const FunctionEntry *entry = item && m_table ? m_table->find(item->text(0)) : nullptr)
            emit insertRequested(callText(*entry));
    });
}

void FunctionList::setFunctions(const FunctionTable &table)
{
    // Just the address is kept, so the table must live until it is replaced or the list is gone.
    // It is set before clear(), so a selection change during clearing already meets the new table.
    m_table = &table;
    m_tree->clear();
    for (const QString &category : table.categories()) {
        auto *group = new QTreeWidgetItem(m_tree, {category});
        QStringList names;
        for (const FunctionEntry &e : table.entries())
            if (e.category == category)
                names << e.name;
        names.sort(Qt::CaseInsensitive);
        for (const QString &name : names)
            new QTreeWidgetItem(group, {name});
    }
    // Called directly because filling the tree need not change the current item; it empties the
    // texts left from the old table.
    showSelected();
}

bool FunctionList::select(const QString &name)
{
    // Category rows are passed over, so a category with the same name as a function can't be taken
    // for it.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).compare(name, Qt::CaseInsensitive) == 0) {
            (*it)->parent()->setExpanded(true);
            m_tree->setCurrentItem(*it);
            return true;
        }
    return false;
}

QString FunctionList::declarationText() const
{
    return m_declaration->text();
}

QString FunctionList::descriptionText() const
{
    return m_description->text();
}

QString FunctionList::callText(const FunctionEntry &entry)
{
    // The largest number of arguments decides, so a function whose arguments are all optional gets
    // parentheses too.
    return QLatin1Char('[') + entry.name + (entry.maxArgs > 0 ? QStringLiteral("()") : QString()) + QLatin1Char(']');
}

void FunctionList::showSelected()
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    // Null for no selection, a category row or a name the table lacks; the texts are then emptied
    // and the button disabled.
    const FunctionEntry *entry = item && item->parent() && m_table ? m_table->find(item->text(0)) : nullptr;
    m_declaration->setText(entry ? entry->declaration : QString());
    m_description->setText(entry ? entry->description : QString());
    m_insert->setEnabled(entry != nullptr);
}

} // namespace report
