// DataSet: its events, opening (fetching the rows, binding design-time fields), the fields'
// definitions and closing.

#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/DerivedFields.h"
#include "db/PackedRow.h"
#include "db/TCorvanaDB.h"

#include <QSqlRecord>

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// This and the event methods below test their handler first, so an event nobody has assigned does
// nothing.
void DataSet::DoBeforeOpen()
{
    if (BeforeOpen)
        BeforeOpen(*this);
}

void DataSet::DoAfterOpen()
{
    if (AfterOpen)
        AfterOpen(*this);
}

void DataSet::DoBeforeClose()
{
    if (BeforeClose)
        BeforeClose(*this);
}

void DataSet::DoAfterClose()
{
    if (AfterClose)
        AfterClose(*this);
}

void DataSet::DoBeforeScroll()
{
    if (BeforeScroll)
        BeforeScroll(*this);
}

void DataSet::DoAfterScroll()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void DataSet::DoBeforeInsert()
{
    if (BeforeInsert)
        BeforeInsert(*this);
}

void DataSet::DoAfterInsert()
{
    if (AfterInsert)
        AfterInsert(*this);
}

void DataSet::DoOnNewRecord()
{
    if (OnNewRecord)
        OnNewRecord(*this);
}

void DataSet::DoBeforeEdit()
{
    if (BeforeEdit)
        BeforeEdit(*this);
}

void DataSet::DoAfterEdit()
{
    if (AfterEdit)
        AfterEdit(*this);
}

void DataSet::DoBeforePost()
{
    if (BeforePost)
        BeforePost(*this);
}

void DataSet::DoAfterPost()
{
    if (AfterPost)
        AfterPost(*this);
}

void DataSet::DoBeforeCancel()
{
    if (BeforeCancel)
        BeforeCancel(*this);
}

void DataSet::DoAfterCancel()
{
    if (AfterCancel)
        AfterCancel(*this);
}

void DataSet::DoBeforeDelete()
{
    if (BeforeDelete)
        BeforeDelete(*this);
}

void DataSet::DoAfterDelete()
{
    if (AfterDelete)
        AfterDelete(*this);
}

void DataSet::DoOnCalcFields()
{
    if (OnCalcFields)
        OnCalcFields(*this);
}

void DataSet::Open()
{
    if (m_active)
        return;
    DoBeforeOpen();
    // Follows BeforeOpen, so its handler can still change the parameters. Values from the master
    // replace entries of the same name.
    Parameters.insert(masterParameters());
    m_rows.clear();
    m_deleted.clear();
    fetch();
    prepareDerivedFields();
    calculateFetchedRows();
    // Set only after fetching and calculating have succeeded, so an exception from either leaves
    // the dataset closed.
    m_active = true;
    m_useView = false;
    m_view.clear();
    if (m_filtered && m_filter)
        rebuildView();
    // Counts visible rows, so the filtered view must be built before this. If the filter hides
    // everything, the cursor is -1 and both m_bof and m_eof are true.
    m_cursor = visibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = visibleCount() == 0;
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    notifyReset();
    DoAfterOpen();
    // Details are told last, after the AfterOpen handler has had its chance to act on this
    // dataset.
    notifyDetails();
}

void DataSet::fetch()
{
    requireConnection();
    QSqlQuery q = m_connection->ExecuteNamed(m_commandText, Parameters, CommandTimeout);
    const QSqlRecord rec = q.record();
    QList<FieldDef> result = resultFields(q, m_connection->engine());
    // Maps each field to its result column, -1 meaning none. Design fields Name, Total
    // (calculated) and Id over a result of Id, Name give 1, -1, 0.
    QList<int> source;
    if (hasDesignFields()) {
        bindDesignFields(result, &source);
    } else {
        m_fields = result;
        for (int i = 0; i < result.size(); ++i)
            source << i;
    }
    const int n = int(m_fields.size());
    // Worked out once, so that rows skip the type check when all the types are known.
    bool typesPending = false;
    for (const FieldDef &f : m_fields)
        typesPending = typesPending || (f.fieldKind == TFieldKind::fkData && f.dataType == TFieldType::ftUnknown);

    QByteArray packed;
    while (q.next()) {
        packed.clear();
        const QVariantList values = m_connection->rowValues(q, rec);
        for (int i = 0; i < n; ++i) {
            const int c = source[i];
            const QVariant v = c >= 0 ? values[c] : QVariant();
            // The first value that is not null decides the type of a data field the result left
            // unknown; later rows no longer change it.
            if (typesPending && m_fields[i].dataType == TFieldType::ftUnknown && !v.isNull() &&
                m_fields[i].fieldKind == TFieldKind::fkData)
                takeKindOfValue(m_fields[i], v);
            // Nulls are appended too, because values are packed by position and a gap would shift
            // the fields after it.
            PackedRow::append(packed, v);
        }
        Row row;
        // The counter is not reset on reopening, so ids from an earlier fetch are not handed out
        // again here.
        row.id = m_nextId++;
        row.stored = packed;
        m_rows.append(std::move(row));
    }
    // A field still unknown here had no value in any row, perhaps because there were no rows, and
    // is typed as a string would be.
    for (FieldDef &f : m_fields) {
        if (f.fieldKind == TFieldKind::fkData && f.dataType == TFieldType::ftUnknown)
            takeKindOfValue(f, QString());
    }
}

void DataSet::takeKindOfValue(FieldDef &field, const QVariant &value)
{
    const SqlColumnType t = valueColumnType(value);
    field.dataType = t.fieldType;
    field.size = t.size;
    field.sqlTypeName = t.typeName;
    field.type = metaTypeOf(t.fieldType);
}

void DataSet::bindDesignFields(const QList<FieldDef> &resultFields, QList<int> *sourceColumns)
{
    // Works on a copy, so a type learned from this result does not stick to the design field and
    // is determined afresh at the next opening.
    m_fields = m_designFields;
    sourceColumns->clear();
    for (FieldDef &f : m_fields) {
        if (f.fieldKind != TFieldKind::fkData) {
            *sourceColumns << -1;
            continue;
        }
        int found = -1;
        // The loop does not stop at a match, so with duplicate names the last column wins: Id over
        // a result of Id, Name, ID binds to column 2.
        for (int c = 0; c < resultFields.size(); ++c)
            if (resultFields[c].name.compare(f.name, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0)
            throw fieldNotFound(f.name);
        const FieldDef &r = resultFields[found];
        f.sqlTypeName = r.sqlTypeName;
        f.heldAsDecimal = r.heldAsDecimal;
        f.heldAsByte = r.heldAsByte;
        f.autoValue = f.autoValue || r.autoValue;
        // A type set at design time takes precedence over the result's; size and currency are
        // taken over only together with the type.
        if (f.dataType == TFieldType::ftUnknown) {
            f.dataType = r.dataType;
            f.size = r.size;
            f.currency = r.currency;
        }
        f.type = metaTypeOf(f.dataType);
        *sourceColumns << found;
    }
}

// The field takes part from the next opening on. The returned reference points into
// m_designFields, so a further AddField may invalidate it.
FieldDef &DataSet::AddField(const QString &name, TFieldType type, int size)
{
    FieldDef d;
    d.name = name;
    d.dataType = type;
    d.size = size;
    d.currency = type == TFieldType::ftCurrency;
    d.type = metaTypeOf(type);
    d.autoValue = type == TFieldType::ftAutoInc;
    d.readOnly = type == TFieldType::ftAutoInc;
    // A GUID in braces has 38 characters: 32 digits, 4 hyphens and 2 braces.
    if (type == TFieldType::ftGuid && size == 0)
        d.size = 38;
    m_designFields.append(d);
    return m_designFields.last();
}

// Changes the live field and its design fields of the same name, so the setting survives
// reopening. Without design fields it lasts until the next fetch replaces m_fields. The function
// may run more than once per call, so it should assign values rather than accumulate them.
void DataSet::changeField(int column, const std::function<void(FieldDef &)> &change)
{
    if (column < 0 || column >= m_fields.size())
        return;
    change(m_fields[column]);
    for (FieldDef &d : m_designFields)
        if (d.name.compare(m_fields[column].name, Qt::CaseInsensitive) == 0)
            change(d);
}

void DataSet::setFieldDefaultExpression(int column, const QString &expression)
{
    changeField(column, [&](FieldDef &d) { d.defaultExpression = expression; });
}

void DataSet::setFieldRequired(int column, bool required)
{
    changeField(column, [&](FieldDef &d) { d.required = required; });
}

void DataSet::setFieldDisplayFormat(int column, const QString &format)
{
    changeField(column, [&](FieldDef &d) { d.displayFormat = format; });
}

void DataSet::setFieldCurrency(int column, bool currency)
{
    changeField(column, [&](FieldDef &d) { d.currency = currency; });
}

void DataSet::setFieldVisible(int column, bool visible)
{
    changeField(column, [&](FieldDef &d) { d.visible = visible; });
}

void DataSet::Close()
{
    if (!m_active)
        return;
    // Runs while the dataset is still active, so the handler can read the current row.
    DoBeforeClose();
    m_active = false;
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_useView = false;
    // An edit in progress is discarded, not posted. The field definitions and parameters stay for
    // the next opening.
    m_editBuffer.clear();
    m_modified = false;
    m_cursor = -1;
    m_eof = m_bof = true;
    setState(TDataSetState::dsInactive);
    notifyReset();
    DoAfterClose();
}

// Derived from the command text at each call, so it follows a changed text.
QString DataSet::updateTableName() const
{
    return tableNameAfterFrom(m_commandText);
}
