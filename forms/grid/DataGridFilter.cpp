// DataGrid's filter: the filter row, the filter builder and the column value lists.

#include "grid/DataGrid.h"

#include "db/DataSet.h"
#include "db/SqliteExtensions.h"
#include "grid/ColumnValueList.h"
#include "grid/FilterBuilderDialog.h"
#include "grid/FilterValues.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/ServerModeSource.h"

#include <QCollator>
#include <QHash>
#include <QTreeWidget>

#include <algorithm>

// Turns entries from the filter row, the filter builder and the column value lists into a changed
// copy of the current filter and hands it to setFilter, which tells the owner, passes it to the
// model and refreshes the bars. The filter row and the value lists replace one column's root
// condition, switch the filter on and stop there if nothing differs from the current filter. The
// value lists are built by columnValues from the server source or the dataset's rows, and a chosen
// entry comes back through onFilterValueCommitted.
const GridFilter &DataGrid::filter() const
{
    return m_model->filter();
}

// A filter may name a field that has no column; its field name then stands in for the caption.
QString DataGrid::captionOf(const QString &fieldName) const
{
    const int c = columnOfField(fieldName);
    return c < 0 ? fieldName : m_model->headerData(c, Qt::Horizontal).toString();
}

QString DataGrid::filterText() const
{
    return filterDisplayText(filter(), [this](const QString &f) { return captionOf(f); });
}

void DataGrid::setFilter(const GridFilter &f)
{
    const QString text = filterDisplayText(f, [this](const QString &field) { return captionOf(field); });
    // The hook runs before the model changes, so inside it filter() still returns the old filter
    // and the new one comes as the argument.
    if (BeforeFilterChange)
        BeforeFilterChange(*this, f, text);
    // Rejected texts belong to entries that never became part of a filter, so a new filter removes
    // them from every cell.
    for (int c = 0; c < columnCount(); ++c)
        m_header->clearRejectedFilterText(c);
    m_model->setFilter(f);
    updateBottomBar();
    m_header->viewport()->update();
    emit filterChanged();
}

void DataGrid::clearFilter()
{
    GridFilter f;
    // The wildcard setting is not a condition and survives the clearing.
    f.wildcard = filter().wildcard;
    setFilter(f);
}

void DataGrid::setFilterActive(bool on)
{
    GridFilter f = filter();
    if (f.active == on)
        return;
    f.active = on;
    setFilter(f);
}

bool DataGrid::applyFilterRowText(int column, const QString &text)
{
    const GridColumn &c = this->column(column);
    const FilterRowResult r = filterRowCondition(c, m_model->fieldOf(column), text, filter().wildcard);
    // A rejected text leaves the filter untouched. The cell keeps the text with its reason, which
    // also becomes the header's tooltip until an entry is accepted.
    if (!r.rejected.isEmpty()) {
        m_header->setRejectedFilterText(column, text, r.rejected);
        m_header->setToolTip(r.rejected);
        return false;
    }
    m_header->clearRejectedFilterText(column);
    m_header->setToolTip(QString());
    GridFilter next = filter();
    // A text that gives no condition passes null, which leaves the column without a root
    // condition.
    replaceRootCondition(next, c.fieldName, r.condition ? &*r.condition : nullptr);
    next.active = true;
    // Committing the same text again does not reach the owner's hook. If the filter was switched
    // off, setting active makes the two differ, so the same text switches it back on.
    if (!(next == filter()))
        setFilter(next);
    return true;
}

void DataGrid::onFilterValueCommitted(int column, const QVariant &value, const QString &text)
{
    GridFilter next = filter();
    // A null value means no condition on this column; the "all" entry of the value list arrives
    // this way.
    if (value.isNull()) {
        replaceRootCondition(next, this->column(column).fieldName, nullptr);
    } else {
        FilterCondition c;
        c.fieldName = this->column(column).fieldName;
        c.op = FilterOperator::Equal;
        c.values = {value};
        c.displayTexts = {text};
        replaceRootCondition(next, c.fieldName, &c);
    }
    next.active = true;
    if (!(next == filter()))
        setFilter(next);
}

void DataGrid::showFilterBuilder()
{
    // A builder that is already open is reused. Closing deletes it, so the next call makes a new
    // one.
    auto *dialog = findChild<FilterBuilderDialog *>(QStringLiteral("filterBuilder"));
    if (!dialog) {
        dialog = new FilterBuilderDialog(m_model, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &FilterBuilderDialog::applied, this, &DataGrid::setFilter);
    }
    dialog->setFilter(filter());
    dialog->show();
    dialog->raise();
}

void DataGrid::showFilterBuilder(int column)
{
    // The builder is opened and given the current filter first, so the new condition is added on
    // top of that filter. For a column out of range it simply stays open without one.
    showFilterBuilder();
    auto *dialog = findChild<FilterBuilderDialog *>(QStringLiteral("filterBuilder"));
    if (!dialog || column < 0 || column >= columnCount())
        return;
    FilterCondition c;
    c.fieldName = this->column(column).fieldName;
    dialog->tree()->setCurrentItem(dialog->addCondition(nullptr, c));
}

QVariantList DataGrid::columnValues(int column, QString *error) const
{
    const int field = m_model->fieldIndexOf(column);
    if (field < 0)
        return {};
    if (ServerModeSource *server = serverModeSource()) {
        QVariantList values = server->distinctValues(field, error);
        values.removeIf([](const QVariant &v) { return v.isNull(); });
        return values;
    }
    const DataSet *ds = dataSet();
    if (!ds || !ds->Active())
        return {};
    // Texts that differ only in case are one value, as the database's collation has them.
    QHash<QString, QVariant> distinct;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const QVariant v = ds->value(r, field);
        if (v.isNull())
            continue;
        // The first spelling met stands for the others.
        const QString key = v.typeId() == QMetaType::QString ? turkishFold(v.toString()) : v.toString();
        // Of "Ankara" followed by "ANKARA" just "Ankara" is kept, with its value in its original
        // type.
        if (!distinct.contains(key))
            distinct.insert(key, v);
    }
    // A hash has no useful order, so the values are sorted here, texts by Turkish rules and other
    // kinds by their own comparison, which puts 9 before 10.
    QVariantList values = distinct.values();
    QCollator turkish(QLocale(QLocale::Turkish, QLocale::Turkey));
    turkish.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(values.begin(), values.end(), [&turkish](const QVariant &a, const QVariant &b) {
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return turkish.compare(a.toString(), b.toString()) < 0;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    });
    // The cut comes after sorting, so the values kept are the first in order, not the first met in
    // the dataset.
    if (values.size() > ServerModeSource::kDistinctValues)
        values.resize(ServerModeSource::kDistinctValues);
    return values;
}

void DataGrid::showColumnValues(int column)
{
    QString error;
    const QVariantList values = columnValues(column, &error);
    // A failed statement shows its text in the status line and no list opens.
    if (!error.isEmpty()) {
        setStatusText(error, true);
        return;
    }
    QStringList texts;
    for (const QVariant &v : values)
        texts << m_model->cellText(column, v);
    auto *list = new ColumnValueList(texts, this);
    // Values and texts are captured by copy because the list answers after this method has
    // returned. An entry indexes both, so they must stay in the same order. An index out of range
    // would give a null value, which removes the condition.
    connect(list, &ColumnValueList::chosen, this, [this, column, values, texts](int entry) {
        if (entry == ColumnValueList::Custom) {
            showFilterBuilder(column);
            return;
        }
        if (entry == ColumnValueList::All)
            onFilterValueCommitted(column, QVariant(), QString());
        else
            onFilterValueCommitted(column, values.value(entry), texts.value(entry));
    });
    const int left = m_header->sectionViewportPosition(column);
    list->popUpAt(m_header->mapToGlobal(QPoint(left, m_header->filterRowTop())), m_header->sectionSize(column));
}
