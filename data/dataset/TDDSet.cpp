/*
 * Opens, refreshes and closes a dataset that can write its own SELECT, and tracks its place in a
 * batch. Opening settles the connection first, then builds the command text if none is set;
 * closing drops that text unless eNotClrCT is set, along with the batch's row lists. One refresh
 * re-reads the current row in place, the other closes and reopens the whole set and looks the row
 * up again. Inside a batch new filters are refused, and the row lists help tell whether changes
 * are waiting.
 */
#include "dataset/TDDSet.h"

#include "dataset/CounterProcedure.h"
#include "dataset/TDDTransaction.h"
#include "db/DbError.h"
#include "db/RowWriter.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TableCatalog.h"
#include "messages/MessageSink.h"

#include <QPointer>

namespace {

// SPREADID2 answers on every SQLite connection of a program that uses datasets.
const bool counterProcedureRegistered = (registerCounterProcedure(), true);

constexpr int kLongestBracketedName = 30;

QPointer<TCorvanaDB> &defaultConnectionOfDataSets()
{
    // A QPointer turns null when the connection object is destroyed, so a late open finds no
    // connection rather than a dangling one.
    static QPointer<TCorvanaDB> connection;
    return connection;
}

} // namespace

void TDDSet::setDefaultConnection(TCorvanaDB *connection)
{
    defaultConnectionOfDataSets() = connection;
}

TDDSet::TDDSet(QObject *parent) : DataSet(parent)
{
    Q_UNUSED(counterProcedureRegistered);
}

TDDSet::~TDDSet()
{
    if (FeTransaction)
        FeTransaction->RemoveDataSet(this);
}

void TDDSet::seteTransaction(TDDTransaction *transaction)
{
    if (transaction == FeTransaction)
        return;
    if (FeTransaction)
        FeTransaction->RemoveDataSet(this);
    FeTransaction = transaction;
    if (transaction)
        transaction->AddDataSet(this);
}

bool TDDSet::readOnlyBatch() const
{
    return FeTransaction && FeTransaction->ReadOnly;
}

bool TDDSet::cachedInBatch() const
{
    return FeTransaction && LockType() == TLockType::ltBatchOptimistic;
}

// ---- building the SELECT -------------------------------------------------------------

QString TDDSet::selectText() const
{
    // Names of up to 30 characters are quoted; from 31 on the text goes in as written, which lets
    // a longer table expression through.
    QString table = eTableName.size() <= kLongestBracketedName ? SqlDialect::quoteIdentifier(eTableName) : eTableName;
    const QString index = eForceIndexName.trimmed();
    if (!eNotUseWithNoLock)
        table += QStringLiteral(" WITH(NOLOCK ") + (index.isEmpty() ? QString() : QStringLiteral(", INDEX=") + index) +
                 QStringLiteral(") ");
    else if (!index.isEmpty())
        table += QStringLiteral(" WITH(INDEX=") + index + QStringLiteral(") ");

    QString s = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!eTop.isEmpty())
        s += QStringLiteral("TOP ") + eTop + QLatin1Char(' ');
    if (!eColumns.isEmpty())
        s += eColumns + QStringLiteral(" FROM ") + table;
    else
        s += QStringLiteral(" * FROM ") + table;

    QString where;
    // Puts each non-blank filter in its own parentheses, so an OR inside one cannot reach into the
    // next: A=1 and B=2 give ( (A=1)  AND  (B=2) ).
    const auto addTerm = [&where](const QString &term) {
        if (term.trimmed().isEmpty())
            return;
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += QStringLiteral(" (") + term + QStringLiteral(") ");
    };
    addTerm(eMasterDetayFilter);
    if (!eFilterOptions.testFlag(foNotUseFilter))
        addTerm(eFilter);
    if (!eFilterOptions.testFlag(foNotUseUserFilter))
        addTerm(eFilterUser);
    if (!eFilterOptions.testFlag(foNotUseSubeFilter))
        addTerm(eFilterSube);
    if (!where.trimmed().isEmpty())
        s += QStringLiteral(" WHERE (") + where + QLatin1Char(')');
    if (!eOrder.isEmpty())
        s += QStringLiteral(" ORDER BY ") + eOrder + QLatin1Char(' ');
    return s;
}

void TDDSet::useDefaultConnection()
{
    // The dataset's own connection wins. A default one, once taken, stays in m_connection, so a
    // later setDefaultConnection does not move this dataset. With neither, a message is shown and
    // the method returns normally, so callers must still check m_connection.
    if (m_connection)
        return;
    if (TCorvanaDB *connection = defaultConnectionOfDataSets())
        m_connection = connection;
    else
        messageSink().showMessage(QStringLiteral("FSDM veri modülü bulunamadı; bağlantı DB kullanılamıyor."));
}

TCorvanaDB &TDDSet::defaultConnection()
{
    useDefaultConnection();
    return requireConnection();
}

void TDDSet::DoBeforeOpen()
{
    DataSet::DoBeforeOpen();
    useDefaultConnection();
    // A text set beforehand is kept. A built one is stored in the same place, so changed
    // properties take effect only once it has been cleared.
    if (m_commandText.isEmpty())
        m_commandText = selectText();
}

void TDDSet::DoAfterOpen()
{
    DataSet::DoAfterOpen();
    InitDefaultValues();
}

void TDDSet::DoAfterClose()
{
    if (!eNotClrCT)
        m_commandText.clear();
    clearBatchLists();
    m_batchAudits.clear();
    m_sentAudits.clear();
    DataSet::DoAfterClose();
}

void TDDSet::clearBatchLists()
{
    FDeletedRecords.clear();
    FInsertedRecords.clear();
    FUpdatedRecords.clear();
    FDelRecords.clear();
    FInsRecords.clear();
    FUpdRecords.clear();
}

void TDDSet::forgetBatchChanges()
{
    clearBatchLists();
    FModifiedFields.clear();
    m_batchAudits.clear();
    m_sentAudits.clear();
}

bool TDDSet::CloseOpen()
{
    Close();
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT)
        m_commandText.clear();
    Open();
    return Active();
}

QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    return tableNameAfterFrom(m_commandText);
}

QString TDDSet::updateTableName() const
{
    return TableNameFind();
}

// ---- filters and scrolling ---------------------------------------------------------------

void TDDSet::SetFilter(const QString &text)
{
    // The refusal is a message, not an exception: the caller goes on with the former filter
    // unchanged.
    if (FeTransaction) {
        messageSink().showMessage(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    DataSet::SetFilter(text);
}

void TDDSet::SetFiltered(bool on)
{
    if (FeTransaction) {
        messageSink().showMessage(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    DataSet::SetFiltered(on);
}

void TDDSet::DisableScrollEvents()
{
    ++FDisableScrollEvents;
}

void TDDSet::EnableScrollEvents()
{
    // Calls nest, so two disables need two enables; the test stops a surplus enable from driving
    // the count below zero and cancelling a later disable.
    if (FDisableScrollEvents > 0)
        --FDisableScrollEvents;
}

void TDDSet::DoBeforeScroll()
{
    if (FDisableScrollEvents <= 0)
        DataSet::DoBeforeScroll();
}

void TDDSet::DoAfterScroll()
{
    if (FDisableScrollEvents <= 0)
        DataSet::DoAfterScroll();
}

// ---- refreshing ------------------------------------------------------------------------------

void TDDSet::RefreshRecord()
{
    if (!Active() || IsEmpty())
        return;
    const bool wasBof = Bof();
    const bool wasEof = Eof();
    TCorvanaDB &db = defaultConnection();
    const int row = RecNo() - 1;
    QVariantList keys;
    // The database still knows an edited row by its old values, so a changed key must not be used
    // to find it; an inserted row is looked up by its current ones.
    for (int c = 0; c < FieldCount(); ++c)
        keys << (UpdateStatus() == TUpdateStatus::usInserted ? value(row, c) : oldValue(row, c));
    RowWriter writer(db, TableNameFind());
    QVariantList values;
    if (!writer.reread(fieldDefs(), keys, &values))
        throw EDatabaseError(tr("Kayıt veritabanında bulunamadı; silinmiş veya anahtarı değiştirilmiş olabilir."));
    setRowFromDatabase(row, values);
    if (wasEof && !Eof())
        Next();
    if (wasBof && !Bof())
        Prior();
}

void TDDSet::RefreshWithoutBlink()
{
    // Row identities do not survive a re-read: the row is found again by its key.
    QList<int> keyColumns;
    QVariantList keyValues;
    const int recNo = RecNo();
    if (Active() && !IsEmpty()) {
        QStringList key;
        try {
            if (m_connection)
                key = TableCatalog::cached(*m_connection, TableNameFind()).primaryKey();
        } catch (const EDatabaseError &) {
        }
        for (const QString &k : key)
            if (fieldIndex(k) >= 0)
                keyColumns << fieldIndex(k);
        // A key that is not wholly among the fields cannot identify a row: with A and B as key and
        // only B fetched, the first column is used alone. A failed catalog lookup ends here too,
        // with an empty key.
        if (keyColumns.size() != key.size() || keyColumns.isEmpty())
            keyColumns = {0};
        for (int c : keyColumns)
            keyValues << currentValue(c);
    }
    DisableControls();
    const auto returnToRow = [&] {
        if (!Active() || keyColumns.isEmpty())
            return;
        for (int r = 0; r < RecordCount(); ++r) {
            bool same = true;
            for (int k = 0; k < keyColumns.size() && same; ++k)
                same = keyColumns[k] < FieldCount() && sameFieldValue(value(r, keyColumns[k]), keyValues[k]);
            if (same) {
                setRecNo(r + 1);
                return;
            }
        }
        // No row matches, for instance because it was deleted, so the old position is used.
        setRecNo(recNo);
    };
    try {
        Close();
        Open();
    } catch (...) {
        returnToRow();
        EnableControls();
        throw;
    }
    returnToRow();
    EnableControls();
}

// ---- batch side ---------------------------------------------------------------------------------

qint64 TDDSet::GetBookmarkValue() const
{
    const TBookmark bm = GetBookmark();
    qint32 value = 1;
    for (int i = 0; i < int(sizeof(TBookmark)); ++i) {
        const int byte = int((bm >> (8 * i)) & 0xFF);
        // Appends the byte's decimal digits, lowest byte first, and keeps the low 32 bits as a
        // signed number. Bookmark 258 has the bytes 2 and 1, so 1 becomes 12, then 121, and a zero
        // byte after that adds a 0.
        const qint64 joined = (QString::number(value) + QString::number(byte)).toLongLong();
        value = qint32(quint32(quint64(joined) & 0xFFFFFFFFu));
    }
    return value;
}

bool TDDSet::HasChanges() const
{
    return !FDeletedRecords.isEmpty() || !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() ||
           !FModifiedFields.isEmpty() || isEditing();
}

bool TDDSet::HasUncommittedChanges() const
{
    // Differs from HasChanges in the last term: Modified() in place of isEditing(), which counts
    // any open edit. The lists of rows already sent are left out of both.
    return !FDeletedRecords.isEmpty() || !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() ||
           !FModifiedFields.isEmpty() || Modified();
}
