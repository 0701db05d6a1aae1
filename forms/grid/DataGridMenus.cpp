// DataGrid's menus: the header menu and the group-by box's menu.

#include "grid/DataGrid.h"

#include "grid/GridBars.h"
#include "grid/GridHeader.h"

#include <QMenu>

// The menu is made afresh on each call, so its check marks show m_options as they are now. pos is
// in the header's own coordinates and is mapped to the screen just before the menu opens.
void DataGrid::showHeaderMenu(const QPoint &pos)
{
    // logicalIndexAt gives -1 where no section lies under pos. The actions that need a column are
    // then left out, and those for the whole grid stay.
    const int column = m_header->logicalIndexAt(pos);
    QMenu menu(this);
    if (column >= 0) {
        // The add argument keeps its default here, while the removal below passes true, so that
        // taking one column out of the sorting leaves the other sorted columns alone.
        menu.addAction(QStringLiteral("Artan Sırala"), this, [this, column] { sortBy(column, GridSortOrder::Ascending); });
        menu.addAction(QStringLiteral("Azalan Sırala"), this, [this, column] { sortBy(column, GridSortOrder::Descending); });
        menu.addAction(QStringLiteral("Sıralamayı Kaldır"), this, [this, column] { sortBy(column, GridSortOrder::None, true); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Bu Sütuna Göre Grupla"), this, [this, column] { groupBy(column); });
    }
    QAction *box = menu.addAction(QStringLiteral("Gruplama Kutusu"), this, [this](bool on) { setGroupByBoxVisible(on); });
    box->setCheckable(true);
    // setChecked does not emit triggered, the signal addAction connects to, so setting the mark
    // here does not run setGroupByBoxVisible.
    box->setChecked(m_options.groupByBox);
    QAction *footer = menu.addAction(QStringLiteral("Alt Bilgi"), this, [this](bool on) { setFooterVisible(on); });
    footer->setCheckable(true);
    footer->setChecked(m_options.footer);
    menu.addSeparator();
    if (column >= 0) {
        menu.addAction(QStringLiteral("Sütunu Gizle"), this, [this, column] { setColumnVisible(column, false); });
        menu.addAction(QStringLiteral("En Uygun Genişlik"), this, [this, column] { bestFit(column); });
    }
    menu.addAction(QStringLiteral("En Uygun Genişlik (Tüm Sütunlar)"), this, &DataGrid::bestFitAll);
    QAction *autoWidth =
        menu.addAction(QStringLiteral("Otomatik Sütun Genişliği"), this, [this](bool on) { setColumnAutoWidth(on); });
    autoWidth->setCheckable(true);
    autoWidth->setChecked(m_options.columnAutoWidth);
    menu.addAction(QStringLiteral("Sütun Seçici"), this, &DataGrid::showColumnChooser);
    menu.addAction(QStringLiteral("Tüm Sütunları Gizle"), this, &DataGrid::hideAllColumns);
    menu.addAction(QStringLiteral("Tüm Sütunları Göster"), this, &DataGrid::showAllColumns);
    menu.addSeparator();
    addOutputMenu(menu);
    // exec blocks until the menu closes, which lets the menu live on the stack.
    menu.exec(m_header->mapToGlobal(pos));
}

// Unlike showHeaderMenu, this takes a point already in screen coordinates. A negative column means
// that no particular grouped column was meant, so the ungroup action is left out.
void DataGrid::showGroupMenu(const QPoint &globalPos, int column)
{
    QMenu menu(this);
    if (column >= 0)
        menu.addAction(QStringLiteral("Gruplamadan Çıkar"), this, [this, column] { ungroup(column); });
    menu.addAction(QStringLiteral("Tümünü Genişlet"), this, [this] { setAllGroupsExpanded(true); });
    menu.addAction(QStringLiteral("Tümünü Daralt"), this, [this] { setAllGroupsExpanded(false); });
    menu.addAction(QStringLiteral("Gruplamayı Kaldır"), this, &DataGrid::clearGrouping);
    menu.exec(globalPos);
}
