// Lookup and calculated fields of DataSet.

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/DerivedFields.h"
#include "db/PackedRow.h"

#include <QDateTime>

#include <cmath>

namespace {

// Each part is trimmed after the split, so "KOD; YIL;" gives "KOD" and "YIL", and the trailing
// separator adds no empty name.
QStringList fieldNames(const QString &list)
{
    QStringList out;
    for (const QString &name : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << name.trimmed();
    return out;
}

// Brings a value to one text form, so that equal keys match even when the two datasets hold them
// in different types: an integer 5 and a double 5.0 both become "5".
QString valueKey(const QVariant &v)
{
    // NULL gets a control character as its key, which keeps it apart from an empty text.
    if (v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Below 9e15 a double holds whole numbers exactly, so they can be written as integers.
        // Other values get 17 significant digits, enough to tell two different doubles apart: 2.5
        // stays "2.5".
        return d == std::trunc(d) && std::fabs(d) < 9e15 ? QString::number(qlonglong(d)) : QString::number(d, 'g', 17);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return v.toString();
    }
}

} // namespace

// ---- LookupResolver ----------------------------------------------------------

LookupResolver::LookupResolver(DataSet *source, const QStringList &keyFields, const QString &resultField)
    : m_source(source), m_keyFields(keyFields), m_resultField(resultField)
{
    if (!source)
        return;
    // The hash stores row numbers of the source, not values. An inserted or removed row shifts the
    // numbers behind it, and a changed row may carry another key, so all four signals make the
    // hash stale.
    connect(source, &DataSet::dataReset, this, &LookupResolver::invalidate);
    connect(source, &DataSet::rowChanged, this, &LookupResolver::invalidate);
    connect(source, &DataSet::rowInserted, this, &LookupResolver::invalidate);
    connect(source, &DataSet::rowRemoved, this, &LookupResolver::invalidate);
}

// Joins the parts of a key into one hash key. The separator after each part keeps ("1", "23") and
// ("12", "3") apart, which would otherwise both read "123".
QString LookupResolver::keyText(const QVariantList &keys)
{
    QString out;
    for (const QVariant &k : keys) {
        out += valueKey(k);
        out += QChar(0x1f);
    }
    return out;
}

// Succeeds only when the source is open and has every key field and the result field. On failure
// m_resultColumn stays -1, which keysOf tests before it reads any row.
bool LookupResolver::resolveColumns()
{
    m_keyColumns.clear();
    m_resultColumn = -1;
    if (!m_source || !m_source->Active())
        return false;
    for (const QString &name : m_keyFields) {
        const int c = m_source->fieldIndex(name);
        if (c < 0)
            return false;
        m_keyColumns << c;
    }
    m_resultColumn = m_source->fieldIndex(m_resultField);
    return m_resultColumn >= 0 && !m_keyColumns.isEmpty();
}

void LookupResolver::build()
{
    m_rows.clear();
    // Set before the columns are resolved, so a source that is closed or lacks a field gives an
    // empty hash that stays in place until the next invalidation, instead of a new attempt for
    // each lookup.
    m_built = true;
    if (!resolveColumns())
        return;
    const int n = m_source->RecordCount();
    m_rows.reserve(n);
    QVariantList keys;
    // From the last row to the first, so that the first row of a repeated key wins.
    for (int r = n - 1; r >= 0; --r) {
        keys.clear();
        for (int c : m_keyColumns)
            keys << m_source->value(r, c);
        m_rows.insert(keyText(keys), r);
    }
}

// Gives a null value when no row has these keys. The hash yields only the row number; the result
// itself is read from the source at this moment.
QVariant LookupResolver::result(const QVariantList &keys)
{
    if (!m_built)
        build();
    const auto it = m_rows.constFind(keyText(keys));
    if (it == m_rows.constEnd())
        return {};
    return m_source->value(it.value(), m_resultColumn);
}

// The reverse of result: walks the source's rows in order and returns the keys of the first one
// showing the value. An empty list means that no row shows it or that the columns could not be
// resolved. The cost grows with the number of rows, since the hash is built for the other
// direction.
QVariantList LookupResolver::keysOf(const QVariant &value)
{
    if (!m_built)
        build();
    if (m_resultColumn < 0)
        return {};
    const QString wanted = valueKey(value);
    for (int r = 0; r < m_source->RecordCount(); ++r) {
        if (valueKey(m_source->value(r, m_resultColumn)) != wanted)
            continue;
        QVariantList keys;
        for (int c : m_keyColumns)
            keys << m_source->value(r, c);
        return keys;
    }
    return {};
}

// ---- DataSet ---------------------------------------------------------------------

FieldDef &DataSet::AddCalculatedField(const QString &name, TFieldType type, int size)
{
    FieldDef &d = AddField(name, type, size);
    d.fieldKind = TFieldKind::fkCalculated;
    return d;
}

// The names are only stored here. They are checked against the dataset's fields when
// prepareDerivedFields runs, so a wrong key list raises its error then.
FieldDef &DataSet::AddLookupField(const QString &name, TFieldType type, int size, const QString &keyFields,
                                  DataSet *lookupDataSet, const QString &lookupKeyFields,
                                  const QString &lookupResultField)
{
    FieldDef &d = AddField(name, type, size);
    d.fieldKind = TFieldKind::fkLookup;
    d.keyFields = keyFields;
    d.lookupDataSet = lookupDataSet;
    d.lookupKeyFields = lookupKeyFields;
    d.lookupResultField = lookupResultField;
    return d;
}

// Leaves m_derived null when all fields are plain data; the other methods here take that as having
// nothing to derive.
void DataSet::prepareDerivedFields()
{
    m_derived.reset();
    bool any = false;
    for (const FieldDef &f : m_fields)
        any = any || f.fieldKind != TFieldKind::fkData;
    if (!any)
        return;
    m_derived = std::make_unique<DerivedFields>();
    // Maps a field's column to its entry in lookups, -1 for other kinds. Fields of the kinds data,
    // lookup, calculated, lookup give -1, 0, -1, 1.
    m_derived->lookupOfColumn = QList<int>(m_fields.size(), -1);
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (f.fieldKind == TFieldKind::fkCalculated) {
            m_derived->calculatedColumns << i;
            continue;
        }
        if (f.fieldKind != TFieldKind::fkLookup)
            continue;
        DerivedFields::Lookup lookup;
        lookup.column = i;
        const QStringList keys = fieldNames(f.keyFields);
        const QStringList lookupKeys = fieldNames(f.lookupKeyFields);
        // Keys pair up by position: "A;B" against "X;Y" compares A with X and B with Y, so both
        // lists need the same length.
        if (keys.isEmpty() || keys.size() != lookupKeys.size())
            throw EDatabaseError(tr("%1: the lookup field's key fields do not match its lookup keys").arg(f.name));
        for (const QString &k : keys) {
            const int c = fieldIndex(k);
            if (c < 0)
                throw fieldNotFound(k);
            lookup.keyColumns << c;
        }
        lookup.resolver = std::make_unique<LookupResolver>(f.lookupDataSet, lookupKeys, f.lookupResultField);
        // The size before the push is the position the new entry is about to take.
        m_derived->lookupOfColumn[i] = int(m_derived->lookups.size());
        m_derived->lookups.push_back(std::move(lookup));
    }
}

bool DataSet::hasDerivedFields() const
{
    return m_derived != nullptr;
}

bool DataSet::isLookupColumn(int column) const
{
    return m_derived && m_derived->lookupOfColumn.value(column, -1) >= 0;
}

// The column must be a lookup column, as isLookupColumn tells; it is not checked here. The key
// values come through valueOf, so the caller decides which copy of the row they are read from.
QVariant DataSet::lookupValue(int column, const std::function<QVariant(int)> &valueOf) const
{
    const DerivedFields::Lookup &lookup = m_derived->lookups[m_derived->lookupOfColumn[column]];
    QVariantList keys;
    keys.reserve(lookup.keyColumns.size());
    for (int c : lookup.keyColumns) {
        const QVariant k = valueOf(c);
        // One null key is enough to make the result null without a search, even if the lookup
        // dataset has a row with a null key.
        if (k.isNull())
            return {};
        keys << k;
    }
    return fieldValue(m_fields[column], lookup.resolver->result(keys));
}

void DataSet::calculateRow(QVariantList &values)
{
    if (!m_derived)
        return;
    // Lookups are filled before the callback runs, so OnCalcFields can compute from their values.
    for (const DerivedFields::Lookup &lookup : m_derived->lookups)
        values[lookup.column] = lookupValue(lookup.column, [&](int c) { return values.value(c); });
    if (m_derived->calculatedColumns.isEmpty() || !OnCalcFields)
        return;
    // Cleared first, so a calculated field the callback does not set ends up null rather than
    // keeping the result of an earlier run.
    for (int c : m_derived->calculatedColumns)
        values[c] = QVariant();
    // While m_calcRow is set, setCurrentValue writes into this row. The previous pointer comes
    // back on both the normal and the throwing path: a nested calculation returns to the outer
    // row, and no pointer to a finished row's values is left behind.
    QVariantList *previous = m_calcRow;
    m_calcRow = &values;
    try {
        DoOnCalcFields();
    } catch (...) {
        m_calcRow = previous;
        throw;
    }
    m_calcRow = previous;
}

// Calculated values are packed into each row once, after a fetch. With no calculated field or no
// callback the rows stay as they are.
void DataSet::calculateFetchedRows()
{
    if (!m_derived || m_derived->calculatedColumns.isEmpty() || !OnCalcFields)
        return;
    for (Row &row : m_rows) {
        QVariantList values = rowValues(row);
        calculateRow(values);
        // Lookup values are found again when read; the row keeps only what it owns.
        for (const DerivedFields::Lookup &lookup : m_derived->lookups)
            values[lookup.column] = QVariant();
        row.stored = PackedRow::pack(values);
    }
}

// A null value clears all key fields, because keys.value(i) on the empty list gives null. A value
// missing from the lookup dataset throws before any key is touched. The lookup column itself is
// not written here; calculateRow, which setCurrentValue runs next, fills it from the new keys. If
// the row showing "Ankara" has key 6, setting "Ankara" puts 6 in the key field.
void DataSet::setLookupKeys(int column, const QVariant &value)
{
    const DerivedFields::Lookup &lookup = m_derived->lookups[m_derived->lookupOfColumn[column]];
    const QVariantList keys = value.isNull() ? QVariantList() : lookup.resolver->keysOf(value);
    if (!value.isNull() && keys.isEmpty())
        throw EDatabaseError(tr("%1: '%2' is not in the lookup list").arg(m_fields[column].name, value.toString()));
    for (int i = 0; i < lookup.keyColumns.size(); ++i) {
        const int c = lookup.keyColumns[i];
        m_editBuffer[c] = fieldValue(m_fields[c], keys.value(i));
    }
}
