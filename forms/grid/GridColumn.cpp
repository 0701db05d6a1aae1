/*
 * Decides how a grid column edits, shows, aligns and numbers itself. defaultEditor picks an editor
 * from the field's type, and ColumnTexts::text later turns each value into display text by that
 * editor's kind, with plainText as the common fallback. Lookup columns go through a list of
 * resolvers that ColumnTexts keeps between calls. The two renumber functions keep sort and group
 * positions gapless across the whole column list.
 */
#include "grid/GridColumn.h"

#include "db/DataSet.h"
#include "db/DerivedFields.h"
#include "sdm/DelphiDateFormat.h"
#include "text/Formats.h"
#include "text/NumberPattern.h"

#include <QDateTime>

#include <algorithm>
#include <climits>

namespace {

// Numbers are compared by value, so an integer 1 matches a double 1.0; everything else is compared
// by text, ignoring case.
bool sameChoice(const QVariant &a, const QVariant &b)
{
    if (isNumberValue(a) && isNumberValue(b))
        return a.toDouble() == b.toDouble();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

QString plainNumber(double d)
{
    QString s = QString::number(d, 'g', 15);
    return s.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
}

// Floating-point values are written with the program's decimal separator before the field is
// consulted. Without a field, a default FieldDef stands in so that fieldValueText can still be
// used.
QString plainText(const FieldDef *field, const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return plainNumber(value.toDouble());
    if (field)
        return fieldValueText(*field, value);
    FieldDef none;
    return fieldValueText(none, value);
}

// The column's own format wins over the field's; an empty result means the caller falls back to
// its default.
QString formatOf(const GridColumn &column, const FieldDef *field)
{
    if (!column.editor.displayFormat.isEmpty())
        return column.editor.displayFormat;
    return field ? field->displayFormat : QString();
}

QDateTime asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

} // namespace

// The order of the tests matters: a lookup field gets a combo whatever its data type, and currency
// is tested ahead of the general number test so that it keeps its own kind. A type that no branch
// takes keeps the editor's default settings.
GridEditor GridColumn::defaultEditor(const FieldDef &field)
{
    GridEditor e;
    const TFieldType t = field.dataType;
    if (field.fieldKind == TFieldKind::fkLookup) {
        e.kind = GridEditorKind::LookupCombo;
        e.listSource = field.lookupDataSet;
        e.keyFieldNames = field.lookupKeyFields;
        e.listFieldNames = field.lookupResultField;
    } else if (t == TFieldType::ftBoolean) {
        e.kind = GridEditorKind::CheckBox;
        e.checkedValue = true;
        e.uncheckedValue = false;
    } else if (t == TFieldType::ftCurrency) {
        e.kind = GridEditorKind::Currency;
    } else if (isNumberField(t)) {
        e.kind = GridEditorKind::Number;
    } else if (t == TFieldType::ftDate) {
        e.kind = GridEditorKind::Date;
    } else if (t == TFieldType::ftDateTime || t == TFieldType::ftTimeStamp || t == TFieldType::ftOraTimeStamp ||
               t == TFieldType::ftTimeStampOffset) {
        e.kind = GridEditorKind::Date;
        // Marks a date with a time; the plain date branch leaves dateKind at its default.
        e.dateKind = 1;
    } else if (isMemoField(t)) {
        e.kind = GridEditorKind::Memo;
    }
    return e;
}

// A null gives an empty text for every editor kind, so an unset check box column shows neither of
// its two texts.
QString ColumnTexts::text(const GridColumn &column, const FieldDef *field, const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    const GridEditor &e = column.editor;
    switch (e.kind) {
    case GridEditorKind::CheckBox:
        // Any value other than checkedValue shows the unchecked text, even one that is not
        // uncheckedValue either.
        return sameChoice(value, e.checkedValue) ? e.displayChecked : e.displayUnchecked;
    case GridEditorKind::PictureCombo:
        for (const PictureItem &item : e.items)
            if (sameChoice(item.value, value))
                return item.text;
        // A value outside the item list is shown as it is rather than left blank.
        return plainText(field, value);
    case GridEditorKind::LookupCombo:
        // For a lookup field the value itself is the text to show; for any other field it is a key
        // to be looked up in the editor's list.
        if (field && field->fieldKind == TFieldKind::fkLookup)
            return plainText(field, value);
        return lookupText(column, value);
    case GridEditorKind::Number:
    case GridEditorKind::Currency: {
        if (!isNumberValue(value))
            return plainText(field, value);
        // The column's format comes first, then the field's. Without either, currency gets two
        // decimals and a plain number only the digits it needs.
        const QString format = formatOf(column, field);
        if (!format.isEmpty())
            return formatNumber(format, value.toDouble());
        if (e.kind == GridEditorKind::Currency)
            return SayiBicimle(value.toDouble(), 2);
        return plainText(field, value);
    }
    case GridEditorKind::Date: {
        if (value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime)
            return plainText(field, value);
        const QDateTime dt = asDateTime(value);
        const QString format = formatOf(column, field);
        if (!format.isEmpty())
            return formatDelphiDateTime(format, dt);
        if (e.dateKind == 0)
            return KisaTarihMetni(dt.date());
        // A date-time at midnight is shown without its time, but only when no format is set, as a
        // format is followed to the letter.
        return dt.time() == QTime(0, 0) ? KisaTarihMetni(dt.date()) : TarihSaatMetni(dt);
    }
    case GridEditorKind::Text:
    case GridEditorKind::Memo:
        break;
    }
    // Reached by the text and memo kinds. Only the field's format counts here, not the editor's,
    // and Booleans are kept away from number formats.
    if (isNumberValue(value) && value.typeId() != QMetaType::Bool) {
        const QString format = field ? field->displayFormat : QString();
        if (!format.isEmpty())
            return formatNumber(format, value.toDouble());
    }
    return plainText(field, value);
}

// Drops the kept resolvers; the next lookup for each list builds a new one.
void ColumnTexts::clear()
{
    m_lookups.clear();
}

// Resolvers are kept per source, key fields and list field, so painting many cells of a column
// builds one only for the first. Without a list source the key itself is shown; a key that
// resolves to null gives an empty text.
QString ColumnTexts::lookupText(const GridColumn &column, const QVariant &value) const
{
    const GridEditor &e = column.editor;
    if (!e.listSource)
        return plainText(nullptr, value);
    // Only the first list field is shown: "NAME;CITY" gives NAME.
    const QString list = e.listFieldNames.section(QLatin1Char(';'), 0, 0).trimmed();
    for (const LookupList &l : m_lookups) {
        if (l.source == e.listSource && l.keys == e.keyFieldNames && l.list == list) {
            const QVariant shown = l.resolver->result({value});
            return shown.isNull() ? QString() : plainText(nullptr, shown);
        }
    }
    LookupList l;
    l.source = e.listSource;
    l.keys = e.keyFieldNames;
    l.list = list;
    l.resolver = std::make_shared<LookupResolver>(e.listSource, QStringList{e.keyFieldNames.trimmed()}, list);
    m_lookups << l;
    const QVariant shown = l.resolver->result({value});
    return shown.isNull() ? QString() : plainText(nullptr, shown);
}

QString formatNumber(const QString &format, double value)
{
    return formatNumberPattern(format, value, Formatlar().ondalikAyirac, Formatlar().binlikAyirac);
}

// The number editors count as numeric whatever the field is; text and memo columns go by the
// field's type. All other kinds are not numeric, even over a number field.
bool isNumericColumn(const GridColumn &column, const FieldDef *field)
{
    switch (column.editor.kind) {
    case GridEditorKind::Number:
    case GridEditorKind::Currency:
        return true;
    case GridEditorKind::Text:
    case GridEditorKind::Memo:
        return field && isNumberField(field->dataType);
    default:
        return false;
    }
}

// An explicit alignment wins. By default check boxes are centred, numeric columns go right and the
// rest left.
Qt::Alignment columnAlignment(const GridColumn &column, const FieldDef *field)
{
    switch (column.alignment) {
    case GridAlignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlignment::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridAlignment::Default:
        break;
    }
    if (column.editor.kind == GridEditorKind::CheckBox)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return (isNumericColumn(column, field) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// An unsorted column becomes ascending, so repeated calls swap between the two orders and do not
// return to None.
GridSortOrder reversedSortOrder(GridSortOrder o)
{
    return o == GridSortOrder::Ascending ? GridSortOrder::Descending : GridSortOrder::Ascending;
}

// Closes gaps after a change of sorting: indexes 5, -1 and 2 on three sorted columns become 1, 2
// and 0. Grouped columns are left alone, and unsorted ones are set to -1.
void renumberSorting(QList<GridColumn> &cols)
{
    QList<int> sorted;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].isSorted() && !cols[i].isGrouped())
            sorted << i;
        else if (!cols[i].isGrouped())
            cols[i].sortIndex = -1;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        // A sorted column with no index yet counts as the largest number and so goes last; the
        // stable sort keeps several of these in column order.
        const int x = cols[a].sortIndex < 0 ? INT_MAX : cols[a].sortIndex;
        const int y = cols[b].sortIndex < 0 ? INT_MAX : cols[b].sortIndex;
        return x < y;
    });
    for (int n = 0; n < sorted.size(); ++n)
        cols[sorted[n]].sortIndex = n;
}

// `order` holds column positions, outermost group first; they must be valid and distinct. Clearing
// every groupIndex first ungroups the columns that `order` leaves out.
void renumberGrouping(QList<GridColumn> &cols, const QList<int> &order)
{
    for (GridColumn &c : cols)
        c.groupIndex = -1;
    for (int n = 0; n < order.size(); ++n) {
        GridColumn &c = cols[order[n]];
        c.groupIndex = n;
        // A grouped column gives up its place among the sorted ones, which can leave a gap there
        // that renumberSorting closes.
        c.sortIndex = -1;
        // A group needs a direction, so an unsorted column becomes ascending, while one already
        // descending stays so.
        if (c.sortOrder == GridSortOrder::None)
            c.sortOrder = GridSortOrder::Ascending;
    }
}
