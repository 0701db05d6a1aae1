// DataSet's rows: values by row and column, the cursor and its moves, fields by name, Locate,
// bookmarks and the controls' notifications.

#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/PackedRow.h"
#include "db/RowWriter.h"
#include "db/SqliteExtensions.h"
#include "db/TCorvanaDB.h"

// Maps visible rows to stored ones and reads values from them, moves the cursor, and tells
// controls and detail sets about it. A row number means a visible row; rowIndex turns it into a
// position in m_rows, through m_view while a filter is in use. Moves such as First and Next call
// CheckBrowseMode, then moveTo, and set m_bof and m_eof last, since moveTo leaves those alone when
// there are rows. While controls are disabled, signals are held back as one flag, which
// EnableControls turns into a single reset.
int DataSet::rowIndex(int visibleRow) const
{
    return m_useView ? m_view.value(visibleRow, -1) : visibleRow;
}

int DataSet::visibleCount() const
{
    return int(m_useView ? m_view.size() : m_rows.size());
}

int DataSet::RecordCount() const
{
    return m_active ? visibleCount() : 0;
}

QVariant DataSet::rowValue(const Row &row, int column) const
{
    if (isLookupColumn(column))
        return lookupValue(column, [&](int c) { return rowValue(row, c); });
    // A row with its values already unpacked in current is read from there; otherwise just the one
    // column is taken from the packed form.
    if (!row.current.isEmpty())
        return row.current.value(column);
    return fieldValue(m_fields[column], PackedRow::valueAt(row.stored, column));
}

QVariantList DataSet::rowValues(const Row &row) const
{
    if (!row.current.isEmpty())
        return row.current;
    QVariantList out = PackedRow::unpack(row.stored, FieldCount());
    // Columns are converted from left to right, so a lookup may read a column to its right that is
    // still raw; that's why its reader calls fieldValue itself.
    for (int i = 0; i < out.size(); ++i)
        out[i] = isLookupColumn(i) ? lookupValue(i, [&](int c) { return fieldValue(m_fields[c], out[c]); })
                                   : fieldValue(m_fields[i], out[i]);
    return out;
}

QVariantList DataSet::storedValues(const Row &row) const
{
    // An empty current makes rowValues unpack the stored form, which leaves out changes held in
    // current.
    return rowValues(Row{0, row.stored, {}, TUpdateStatus::usUnmodified});
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= visibleCount() || column < 0 || column >= m_fields.size())
        return {};
    if (row == m_cursor && isEditing())
        return m_editBuffer.value(column);
    return rowValue(m_rows[rowIndex(row)], column);
}

QVariant DataSet::oldValue(int row, int column) const
{
    if (row < 0 || row >= visibleCount() || column < 0 || column >= m_fields.size())
        return {};
    const Row &r = m_rows[rowIndex(row)];
    return fieldValue(m_fields[column], PackedRow::valueAt(r.stored, column));
}

QVariant DataSet::currentValue(int column) const
{
    if (m_calcRow)
        return m_calcRow->value(column);
    return value(m_cursor, column);
}

void DataSet::putCursorNear(int row)
{
    // With 5 rows left and row 5 asked for, the cursor goes to 4, the last one. No scroll event or
    // signal is raised here.
    m_cursor = visibleCount() == 0 ? -1 : qBound(0, row, visibleCount() - 1);
    m_eof = m_bof = visibleCount() == 0;
}

void DataSet::moveTo(int row)
{
    if (visibleCount() == 0) {
        m_cursor = -1;
        m_eof = m_bof = true;
        return;
    }
    const int target = qBound(0, row, visibleCount() - 1);
    if (target != m_cursor) {
        // DoBeforeScroll must still see the old row, so it runs before m_cursor changes. Details
        // are refreshed last, and also while controls are disabled.
        DoBeforeScroll();
        m_cursor = target;
        DoAfterScroll();
        if (m_disableControls > 0)
            m_changedWhileDisabled = true;
        else
            emit currentRowChanged(m_cursor);
        notifyDetails();
    }
}

TCorvanaDB &DataSet::requireConnection() const
{
    if (!m_connection)
        throw EDatabaseError(tr("Bağlantı tanımlanmamış."));
    return *m_connection;
}

void DataSet::First()
{
    CheckBrowseMode();
    moveTo(0);
    m_bof = true;
    m_eof = visibleCount() == 0;
}

void DataSet::Next()
{
    CheckBrowseMode();
    // Only a step beyond the last row sets m_eof, with the cursor left in place: over 3 rows from
    // First, the third Next sets it, so a loop that runs until then visits each row.
    if (m_cursor + 1 >= visibleCount()) {
        m_eof = true;
        return;
    }
    moveTo(m_cursor + 1);
    m_bof = false;
}

void DataSet::Prior()
{
    CheckBrowseMode();
    if (m_cursor <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_cursor - 1);
    m_eof = false;
}

void DataSet::Last()
{
    CheckBrowseMode();
    moveTo(visibleCount() - 1);
    m_eof = true;
    m_bof = visibleCount() == 0;
}

void DataSet::setRecNo(int recNo)
{
    CheckBrowseMode();
    moveTo(recNo - 1);
    m_eof = visibleCount() == 0;
    m_bof = visibleCount() == 0;
}

int DataSet::fieldIndex(const QString &name) const
{
    return fieldIndexIn(m_fields, name);
}

EDatabaseError DataSet::fieldNotFound(const QString &name) const
{
    return EDatabaseError(tr("%1: Field '%2' not found").arg(objectName(), name));
}

Field DataSet::FieldByName(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw fieldNotFound(name);
    return Field(this, i);
}

Field DataSet::FindField(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? Field() : Field(this, i);
}

bool DataSet::Locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw fieldNotFound(fieldName);
    CheckBrowseMode();
    const QString wanted = caseInsensitive ? turkishFold(value.toString()) : value.toString();
    const QVariant target = fieldValue(m_fields[col], value);
    for (int r = 0; r < visibleCount(); ++r) {
        const QVariant v = this->value(r, col);
        // In an exact search null matches only null. Otherwise either the typed values agree or
        // the texts do, so "5" finds an integer 5.
        const bool hit = caseInsensitive ? turkishFold(v.toString()) == wanted
                                         : (v.isNull() ? value.isNull() : sameFieldValue(v, target) || v.toString() == wanted);
        if (hit) {
            moveTo(r);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

TBookmark DataSet::GetBookmark() const
{
    return bookmarkAt(m_cursor);
}

TBookmark DataSet::bookmarkAt(int row) const
{
    if (row < 0 || row >= visibleCount())
        return 0;
    return m_rows[rowIndex(row)].id;
}

int DataSet::rowOfBookmark(TBookmark bookmark) const
{
    if (bookmark == 0)
        return -1;
    if (m_cursor >= 0 && bookmarkAt(m_cursor) == bookmark)
        return m_cursor;
    for (int r = 0; r < visibleCount(); ++r)
        if (m_rows[rowIndex(r)].id == bookmark)
            return r;
    return -1;
}

bool DataSet::BookmarkValid(TBookmark bookmark) const
{
    return rowOfBookmark(bookmark) >= 0;
}

bool DataSet::GotoBookmark(TBookmark bookmark)
{
    const int r = rowOfBookmark(bookmark);
    if (r < 0)
        return false;
    CheckBrowseMode();
    // Whatever CheckBrowseMode does to the rows could make r stale, so the row is searched for
    // again. The first search lets an unknown bookmark return before any pending edit is touched.
    const int again = rowOfBookmark(bookmark);
    if (again < 0)
        return false;
    moveTo(again);
    m_eof = m_bof = false;
    return true;
}

void DataSet::DisableControls()
{
    ++m_disableControls;
}

void DataSet::EnableControls()
{
    // Calls nest, so only the last matching one sends what was held back; one call too many
    // doesn't take the count below 0.
    if (m_disableControls > 0)
        --m_disableControls;
    if (m_disableControls == 0 && m_changedWhileDisabled) {
        // Cleared before the signals, so a handler that disables and enables controls itself
        // doesn't send them again.
        m_changedWhileDisabled = false;
        emit dataReset();
        emit currentRowChanged(m_cursor);
    }
}

void DataSet::notifyRowChanged(int row)
{
    if (m_disableControls > 0)
        m_changedWhileDisabled = true;
    else
        emit rowChanged(row);
}

void DataSet::notifyReset()
{
    if (m_disableControls > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    emit dataReset();
    emit currentRowChanged(m_cursor);
}
