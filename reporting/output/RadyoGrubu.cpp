/*
 * Fills a grid with radio buttons column by column, using each item's list position as its button
 * id, so choice and text lookups share one index.
 */
#include "output/RadyoGrubu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadyoGrubu::RadyoGrubu(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    // Rounds up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so item 3 starts column 1.
    // `columns` must not be 0.
    const int perColumn = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
}

int RadyoGrubu::ItemIndex() const
{
    return m_group->checkedId();
}

void RadyoGrubu::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An index without a button clears the choice. An exclusive group won't let its checked button
    // be unchecked, so exclusivity is lifted for that step.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

int RadyoGrubu::count() const
{
    return int(m_group->buttons().size());
}

QString RadyoGrubu::itemText(int index) const
{
    QAbstractButton *b = m_group->button(index);
    return b ? b->text() : QString();
}
