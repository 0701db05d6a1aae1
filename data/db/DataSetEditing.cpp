// DataSet's edit buffer: the browse, edit and insert states, Post and Delete through the row
// writer, Cancel, and the cached batch.

#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/PackedRow.h"
#include "db/RowWriter.h"
#include "db/TCorvanaDB.h"
#include "messages/SilentAbort.h"

namespace {

const char *const kNotEditing = "Dataset not in edit or insert mode";

} // namespace

// Writes to one of two places: the row being calculated while m_calcRow is set, otherwise the edit
// buffer, which needs the edit or insert state.
void DataSet::setCurrentValue(int column, const QVariant &v)
{
    if (column < 0 || column >= m_fields.size())
        throw EDatabaseError(tr("Field index out of range"));
    // This branch comes before the state check because fetched rows are calculated outside an
    // edit. It returns without recalculating, marking the record modified or notifying views, so a
    // callback that sets a field does not start another calculation.
    if (m_calcRow) {
        if (m_fields[column].fieldKind == TFieldKind::fkData)
            throw EDatabaseError(tr("%1: a data field cannot be set while calculating").arg(m_fields[column].name));
        (*m_calcRow)[column] = fieldValue(m_fields[column], v);
        return;
    }
    if (!isEditing())
        throw EDatabaseError(tr(kNotEditing));
    if (isLookupColumn(column))
        setLookupKeys(column, v);
    else
        m_editBuffer[column] = fieldValue(m_fields[column], v);
    // Any field may be a key of a lookup or an input of a calculation, so the derived fields are
    // worked out again after every change.
    calculateRow(m_editBuffer);
    m_modified = true;
    notifyRowChanged(m_cursor);
}

// The signal goes out only on a real change. Cancel relies on this: for an insert it sets the
// browse state twice, and the second call is silent.
void DataSet::setState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

QVariantList DataSet::blankValues() const
{
    QVariantList out;
    out.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        out.append(QVariant());
    return out;
}

// Post may throw, and then the caller does not go on: startInsert, for one, adds no row while the
// pending record is refused.
void DataSet::CheckBrowseMode()
{
    if (!m_active)
        return;
    if (isEditing()) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

// A second call during an edit keeps the buffer as it is. With no visible row the call turns into
// an insert, where startInsert makes the read-only check.
void DataSet::Edit()
{
    if (!m_active)
        throw EDatabaseError(tr("Cannot perform this operation on a closed dataset"));
    if (isEditing())
        return;
    if (visibleCount() == 0) {
        Insert();
        return;
    }
    if (m_lockType == TLockType::ltReadOnly)
        throw EDatabaseError(tr("Cannot modify a read-only dataset"));
    DoBeforeEdit();
    // Copied after the before-hook, so the buffer holds the row as the hook left it, and before
    // the state change, so listeners find it filled.
    m_editBuffer = rowValues(m_rows[rowIndex(m_cursor)]);
    m_modified = false;
    setState(TDataSetState::dsEdit);
    DoAfterEdit();
}

void DataSet::Insert()
{
    startInsert(false);
}

void DataSet::Append()
{
    startInsert(true);
}

// Adds the row to m_rows at once, but its values live only in the edit buffer until Post. Cancel
// therefore has to take the row out again.
void DataSet::startInsert(bool append)
{
    if (!m_active)
        throw EDatabaseError(tr("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    if (m_lockType == TLockType::ltReadOnly)
        throw EDatabaseError(tr("Cannot modify a read-only dataset"));
    DoBeforeInsert();
    // The hook may have moved or re-read the rows (a master posted first).
    const int at = append ? visibleCount() : qBound(0, m_cursor < 0 ? 0 : m_cursor, visibleCount());
    DoBeforeScroll();
    Row row;
    row.id = m_nextId++;
    row.status = TUpdateStatus::usInserted;
    // Read once, so that the signals before and after the insertion are sent as a pair or not at
    // all.
    const bool tell = m_disableControls == 0;
    if (tell)
        emit rowAboutToBeInserted(at);
    // Turns the visible position into a position in m_rows; past the last visible row, the new row
    // goes to the very end.
    const int index = at < visibleCount() ? rowIndex(at) : int(m_rows.size());
    m_rows.insert(index, row);
    // The new row joins the view without being tested against the filter. Example: the view is [2,
    // 5] and the row goes in at visible position 1, so index is 5. The entry 5 moves up to 6, and
    // the view becomes [2, 5, 6].
    if (m_useView) {
        for (int &i : m_view)
            if (i >= index)
                ++i;
        m_view.insert(at, index);
    }
    const int previous = m_cursor;
    // Cursor, buffer and state are set before rowInserted goes out, so a view that reads the row
    // on that signal finds the insert under way.
    m_cursor = at;
    m_editBuffer = blankValues();
    calculateRow(m_editBuffer);
    m_eof = m_bof = false;
    setState(TDataSetState::dsInsert);
    if (tell)
        emit rowInserted(at);
    else
        m_changedWhileDisabled = true;
    try {
        DoOnNewRecord();
    } catch (...) {
        // The new row is not started.
        removeVisibleRow(at);
        m_editBuffer.clear();
        putCursorNear(previous);
        setState(TDataSetState::dsBrowse);
        throw;
    }
    // Values set by the new-record hook do not count as changes. CheckBrowseMode thus cancels a
    // new row that was given nothing but its defaults, instead of posting it.
    m_modified = false;
    DoAfterInsert();
    DoAfterScroll();
}

// Leaves the cursor alone; callers follow up with putCursorNear.
void DataSet::removeVisibleRow(int visibleRow)
{
    const bool tell = m_disableControls == 0;
    if (tell)
        emit rowAboutToBeRemoved(visibleRow);
    const int index = rowIndex(visibleRow);
    m_rows.removeAt(index);
    // Entries behind the removed row step down by one. With the view [2, 5, 6], removing visible
    // row 1 takes out row 5 of m_rows and leaves [2, 5].
    if (m_useView) {
        m_view.removeAt(visibleRow);
        for (int &i : m_view)
            if (i > index)
                --i;
    }
    if (tell)
        emit rowRemoved(visibleRow);
    else
        m_changedWhileDisabled = true;
}

void DataSet::UpdateRecord()
{
    if (isEditing())
        emit updateRecordRequested();
}

void DataSet::Post()
{
    if (!isEditing())
        return;
    // Comes before the hook, so that DoBeforePost sees what the user has just typed.
    UpdateRecord();
    DoBeforePost();
    // A retry repeats the required-field check and the write, but not UpdateRecord or the
    // before-hook. When the loop is left by an exception, the buffer and the state are untouched
    // and the record stays in edit.
    for (;;) {
        try {
            checkRequiredFields();
            writePost();
            break;
        } catch (const EDatabaseError &e) {
            TDataAction action = TDataAction::daFail;
            if (OnPostError)
                OnPostError(*this, e, action);
            // Thrown rather than returned, so that callers such as CheckBrowseMode do not carry on
            // as if the record had been posted.
            if (action == TDataAction::daAbort)
                throw SilentAbort();
            if (action == TDataAction::daFail)
                throw;
        }
    }
    Row &row = m_rows[rowIndex(m_cursor)];
    // In a batch, stored keeps the database's values and the new ones go to current, which lets
    // CancelBatch go back. A row inserted in the batch keeps its inserted status however often it
    // is edited.
    if (m_lockType == TLockType::ltBatchOptimistic) {
        row.current = m_editBuffer;
        if (row.status == TUpdateStatus::usUnmodified)
            row.status = TUpdateStatus::usModified;
    } else {
        // The buffer already includes the values the database generated, since writePost put them
        // there.
        row.stored = PackedRow::pack(m_editBuffer);
        row.current.clear();
        row.status = TUpdateStatus::usUnmodified;
    }
    m_editBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    notifyRowChanged(m_cursor);
    DoAfterPost();
    notifyDetails();
}

// Read-only and auto-value fields are passed over, as are lookup and calculated ones. An empty
// text counts as missing, while 0 or a single space passes. The error names the display label when
// there is one.
void DataSet::checkRequiredFields() const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (!f.required || f.readOnly || f.autoValue || f.fieldKind != TFieldKind::fkData)
            continue;
        const QVariant v = m_editBuffer.value(i);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value")
                                     .arg(f.displayLabel.isEmpty() ? f.name : f.displayLabel));
    }
}

void DataSet::writePost()
{
    if (m_lockType == TLockType::ltBatchOptimistic)
        return;
    RowWriter writer(requireConnection(), updateTableName());
    const Row &row = m_rows[rowIndex(m_cursor)];
    if (m_state == TDataSetState::dsInsert) {
        // The result is keyed by column. Copying it into the buffer is what carries generated
        // values into the row when Post packs it.
        const QHash<int, QVariant> generated = writer.insert(m_fields, m_editBuffer);
        for (auto it = generated.constBegin(); it != generated.constEnd(); ++it)
            m_editBuffer[it.key()] = fieldValue(m_fields[it.key()], it.value());
    } else {
        // The stored values go along as the row's old values, next to the new ones from the
        // buffer.
        writer.update(m_fields, storedValues(row), m_editBuffer);
    }
}

void DataSet::Cancel()
{
    if (!isEditing())
        return;
    DoBeforeCancel();
    if (m_state == TDataSetState::dsInsert) {
        // Views that read the rows while the new row goes must not see its edit buffer in
        // place of the row that moves up into its place.
        const int row = m_cursor;
        m_editBuffer.clear();
        m_modified = false;
        setState(TDataSetState::dsBrowse);
        removeVisibleRow(row);
        putCursorNear(row);
    } else {
        notifyRowChanged(m_cursor);
    }
    // Dropping the buffer is all it takes to undo an edit, since setCurrentValue changed the
    // buffer and not the row.
    m_editBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    DoAfterCancel();
}

void DataSet::Delete()
{
    if (!m_active)
        throw EDatabaseError(tr("Cannot perform this operation on a closed dataset"));
    // A row still being inserted has not been written, so cancelling it is the whole deletion and
    // the delete hooks do not run.
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (visibleCount() == 0)
        throw EDatabaseError(tr("Cannot perform this operation on an empty dataset"));
    if (m_lockType == TLockType::ltReadOnly)
        throw EDatabaseError(tr("Cannot modify a read-only dataset"));
    DoBeforeDelete();
    DoBeforeScroll();
    // Written before the row leaves the list: if the database refuses, the exception leaves the
    // row in place.
    writeDelete();
    const int at = m_cursor;
    Row removed = m_rows[rowIndex(at)];
    const int index = rowIndex(at);
    removeVisibleRow(at);
    // A row inserted in the same batch is unknown to the database, so it just disappears. Other
    // rows are kept for CancelBatch to restore and for HasCachedChanges to count.
    if (m_lockType == TLockType::ltBatchOptimistic && removed.status != TUpdateStatus::usInserted)
        m_deleted.append({removed, index});
    m_editBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    putCursorNear(at);
    DoAfterDelete();
    DoAfterScroll();
    notifyDetails();
}

void DataSet::writeDelete()
{
    if (m_lockType == TLockType::ltBatchOptimistic)
        return;
    RowWriter writer(requireConnection(), updateTableName());
    writer.remove(m_fields, storedValues(m_rows[rowIndex(m_cursor)]));
}

// A row still being inserted already reports usInserted; an edit reports usModified only after a
// batch post.
TUpdateStatus DataSet::UpdateStatus() const
{
    if (m_cursor < 0 || m_cursor >= visibleCount())
        return TUpdateStatus::usUnmodified;
    return m_rows[rowIndex(m_cursor)].status;
}

void DataSet::CancelBatch()
{
    if (!m_active)
        return;
    Cancel();
    QList<Row> kept;
    // Rows inserted in the batch are left out. For the rest, clearing current brings the stored
    // values back.
    for (Row &r : m_rows) {
        if (r.status == TUpdateStatus::usInserted)
            continue;
        r.current.clear();
        r.status = TUpdateStatus::usUnmodified;
        kept << r;
    }
    m_rows = kept;
    std::sort(m_deleted.begin(), m_deleted.end(), [](const DeletedRow &a, const DeletedRow &b) { return a.index < b.index; });
    for (DeletedRow &d : m_deleted) {
        d.row.current.clear();
        d.row.status = TUpdateStatus::usUnmodified;
        // Dropping inserted rows may have shortened the list, so a noted index can lie past its
        // end. Index 5 in a list of 3 rows becomes 3, which appends the row.
        m_rows.insert(qBound(0, d.index, int(m_rows.size())), d.row);
    }
    m_deleted.clear();
    // The view holds positions in m_rows, which has just been replaced.
    rebuildView();
    putCursorNear(m_cursor);
    notifyReset();
}

// Writes nothing itself: the sender must have written the changes already. Afterwards CancelBatch
// can neither restore the deleted rows nor return to the former values.
void DataSet::acceptCachedChanges()
{
    for (Row &r : m_rows) {
        if (!r.current.isEmpty()) {
            r.stored = PackedRow::pack(r.current);
            r.current.clear();
        }
        r.status = TUpdateStatus::usUnmodified;
    }
    m_deleted.clear();
}

// An insert counts from the moment it starts, because startInsert marks the row as inserted; an
// edit counts only once it is posted to the batch.
bool DataSet::HasCachedChanges() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (const Row &r : m_rows)
        if (r.status != TUpdateStatus::usUnmodified)
            return true;
    return false;
}

void DataSet::setRowFromDatabase(int row, const QVariantList &values)
{
    if (row < 0 || row >= visibleCount())
        return;
    if (row == m_cursor && isEditing())
        Cancel();
    Row &r = m_rows[rowIndex(row)];
    QVariantList calculated = values;
    // Done before packing, because calculated values are stored with the row. The values must come
    // in the order of the fields, one for each.
    calculateRow(calculated);
    r.stored = PackedRow::pack(calculated);
    r.current.clear();
    // An inserted row keeps its status and still counts as a cached change.
    if (r.status == TUpdateStatus::usModified)
        r.status = TUpdateStatus::usUnmodified;
    notifyRowChanged(row);
}

void DataSet::setRowValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= visibleCount() || column < 0 || column >= m_fields.size())
        return;
    Row &r = m_rows[rowIndex(row)];
    const QVariant v = fieldValue(m_fields[column], value);
    // Without current values the stored ones are what the row shows, so the change is packed into
    // them. A row with cached changes takes the value in current, and acceptCachedChanges later
    // packs it into stored.
    if (r.current.isEmpty()) {
        QVariantList stored = PackedRow::unpack(r.stored, FieldCount());
        stored[column] = v;
        r.stored = PackedRow::pack(stored);
    } else {
        r.current[column] = v;
    }
    notifyRowChanged(row);
}
