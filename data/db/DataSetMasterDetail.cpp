// A detail DataSet: its parameters filled from the master's row, read again when that row
// changes.

#include "db/DataSet.h"

#include "db/RowWriter.h"

namespace {

// The ":NAME" placeholders of a command text, outside strings, names and comments.
QStringList placeholderNames(const QString &sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A doubled quote needs no case of its own: 'it''s' is read as two strings side by side.
        if (c == QLatin1Char('\'')) {
            for (++i; i < n && sql[i] != QLatin1Char('\''); ++i) {
            }
        } else if (c == QLatin1Char('[')) {
            for (++i; i < n && sql[i] != QLatin1Char(']'); ++i) {
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n') && sql[i] != QLatin1Char('\r'); ++i) {
            }
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            // A second colon starts no placeholder, so "::x" yields nothing; in ":Id1)" j stops at
            // the parenthesis and the name is "Id1".
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            // The loop's own ++i then lands on the first character after the name.
            i = j - 1;
        }
    }
    return names;
}

} // namespace

void DataSet::setDataSource(TDataSource *source)
{
    m_dataSource = source;
    if (DataSet *master = MasterDataSet()) {
        bool listed = false;
        // The set is listed once only, or one move of the master would call its refresh twice.
        for (const QPointer<DataSet> &d : master->m_details)
            listed = listed || d == this;
        if (!listed)
            master->m_details.append(this);
    }
}

DataSet *DataSet::MasterDataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

QVariantMap DataSet::masterParameters() const
{
    QVariantMap values;
    DataSet *master = MasterDataSet();
    if (!master)
        return values;
    for (const QString &name : placeholderNames(m_commandText)) {
        // A name the master has no field for is left out, so its value in Parameters stands; a
        // closed master gives null.
        const int col = master->fieldIndex(name);
        if (col >= 0)
            values.insert(name, master->m_active ? master->currentValue(col) : QVariant());
    }
    return values;
}

void DataSet::notifyDetails()
{
    for (qsizetype i = 0; i < m_details.size(); ++i) {
        DataSet *d = m_details[i];
        // A deleted detail reads as null through its QPointer, and one that has moved to another
        // master stays listed here, so both are skipped.
        if (d && d->MasterDataSet() == this)
            d->refreshFromMaster();
    }
}

void DataSet::refreshFromMaster()
{
    if (!m_active)
        return;
    if (!MasterDataSet())
        return;
    const QVariantMap before = Parameters;
    QVariantMap after = Parameters;
    after.insert(masterParameters());
    bool same = true;
    // A name missing from before yields an empty value that could pass for null, so contains() is
    // asked too: a new parameter counts as a change even when its value is null.
    for (auto it = after.constBegin(); it != after.constEnd() && same; ++it)
        same = sameFieldValue(before.value(it.key()), it.value()) && before.contains(it.key());
    if (same)
        return;
    // Cached changes stay until their batch is sent or cancelled; the rows are not re-read
    // over them.
    if (HasCachedChanges())
        return;
    CheckBrowseMode();
    Close();
    Open();
}
