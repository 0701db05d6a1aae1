/*
 * Collects the cached row changes of several datasets and writes them to the database as one unit.
 * Post lets members finish their open edits, then runs applyMember on those with changes, which
 * moves each pending list into a list of sent changes once its statements have succeeded. After
 * the commit finishCommit has the members forget their changes; after a failure restorePending
 * moves the sent lists back. Post opens the transaction on the first member's connection, so the
 * members must share that connection. They are held through weak pointers, so a destroyed dataset
 * simply drops out of dataSets().
 */
#include "dataset/TDDTransaction.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TableCatalog.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// Restores the cursor and the attached controls of a member however applying it ends.
class MemberScope {
public:
    explicit MemberScope(TDDSet &ds) : m_ds(ds), m_bookmark(ds.GetBookmark()) { m_ds.DisableControls(); }
    ~MemberScope()
    {
        // The cursor returns before the controls are enabled, so they come back on the row they
        // left.
        m_ds.GotoBookmark(m_bookmark);
        m_ds.EnableControls();
    }

private:
    TDDSet &m_ds;
    TBookmark m_bookmark;
};

// Null both without a master and with a master that is not a TDDSet, which has no pending lists to
// apply.
TDDSet *masterOf(const TDDSet &ds)
{
    return qobject_cast<TDDSet *>(ds.MasterDataSet());
}

} // namespace

TDDTransaction::TDDTransaction(QObject *AOwner) : QObject(AOwner) {}

TDDTransaction::~TDDTransaction()
{
    // Members can outlive the transaction. The back pointer is cleared only while it still names
    // this object, because a dataset added to another transaction later points there.
    for (const QPointer<TDDSet> &ds : FDataSets)
        if (ds && ds->FeTransaction == this)
            ds->FeTransaction = nullptr;
}

// Switching off moves only members in ltBatchOptimistic to ltOptimistic. Earlier lock types are
// not remembered, so a member that had some third type before switching on ends in ltOptimistic.
void TDDTransaction::setCachedUpdates(bool on)
{
    if (on == FCachedUpdates)
        return;
    FCachedUpdates = on;
    for (TDDSet *ds : dataSets()) {
        if (on && ds->LockType() != TLockType::ltBatchOptimistic)
            ds->setLockType(TLockType::ltBatchOptimistic);
        else if (!on && ds->LockType() == TLockType::ltBatchOptimistic)
            ds->setLockType(TLockType::ltOptimistic);
    }
}

void TDDTransaction::AddDataSet(TDDSet *DataSet)
{
    if (!DataSet)
        return;
    if (!dataSets().contains(DataSet))
        FDataSets.append(DataSet);
    DataSet->FeTransaction = this;
    // A late member must be switched here, since setCachedUpdates returns early when the flag does
    // not change.
    if (FCachedUpdates)
        DataSet->setLockType(TLockType::ltBatchOptimistic);
}

void TDDTransaction::RemoveDataSet(TDDSet *DataSet)
{
    // Runs backwards so that removeAt does not shift entries still to be visited. Entries of
    // destroyed datasets are purged on the way.
    for (qsizetype i = FDataSets.size() - 1; i >= 0; --i)
        if (FDataSets[i] == DataSet || !FDataSets[i])
            FDataSets.removeAt(i);
}

TDDSet *TDDTransaction::FindDataSet(const QString &ADataSetName) const
{
    for (TDDSet *ds : dataSets())
        if (ds->objectName() == ADataSetName)
            return ds;
    return nullptr;
}

QList<TDDSet *> TDDTransaction::dataSets() const
{
    // The result is a separate list, so members may be added or removed while a caller loops over
    // it.
    QList<TDDSet *> out;
    for (const QPointer<TDDSet> &ds : FDataSets)
        if (ds)
            out << ds.data();
    return out;
}

// ---- opening and closing -----------------------------------------------------------------

namespace {

// Climbs to the topmost closed master first: for C under B under A the order is A, B, C. A master
// that fails to open does not stop its detail from being tried.
void openWithMaster(DataSet &ds)
{
    if (auto *dd = qobject_cast<TDDSet *>(&ds)) {
        // Such a dataset has nothing to open, and its master is not opened on its account either.
        if ((dd->eNotClrCT && dd->CommandText().isEmpty()) || dd->eTableName.trimmed().isEmpty())
            return;
    }
    if (DataSet *master = ds.MasterDataSet(); master && !master->Active())
        openWithMaster(*master);
    try {
        ds.Open();
    } catch (const std::exception &) {
        // A member that cannot open stays closed.
    }
}

} // namespace

void TDDTransaction::Open()
{
    for (TDDSet *ds : dataSets())
        openWithMaster(*ds);
}

void TDDTransaction::Close()
{
    for (TDDSet *ds : dataSets())
        ds->Close();
}

// ---- posting -----------------------------------------------------------------------------

void TDDTransaction::postPendingRow(TDDSet &member)
{
    // The master's open edit is posted first, so a new detail row never reaches its Post ahead of
    // the master row. With a master of another class the climb ends after that one.
    if (DataSet *master = member.MasterDataSet()) {
        if (auto *dd = qobject_cast<TDDSet *>(master))
            postPendingRow(*dd);
        else if (master->isEditing())
            master->Post();
    }
    if (member.isEditing())
        member.Post();
}

// With members listed as detail, master, Post starts with the detail, the recursion applies the
// master first, and the applied set then keeps the loop from sending the master again.
void TDDTransaction::applyMember(TDDSet &member, QSet<TDDSet *> &applied)
{
    MemberScope scope(member);
    if (TDDSet *master = masterOf(member); master && master->HasUncommittedChanges() && !applied.contains(master))
        applyMember(*master, applied);
    applied.insert(&member);

    TCorvanaDB &db = member.defaultConnection();
    const QString table = TableName::parse(member.TableNameFind()).quoted();
    if (member.FieldCount() == 0)
        return;
    // The first field is the key of the DELETE and UPDATE statements, so it has to identify a row
    // by itself.
    const FieldDef &keyField = member.fieldDefs().first();
    const QString key = SqlDialect::quoteIdentifier(keyField.name);

    // This list holds key values, while the inserted and updated lists hold bookmarks into the
    // cache. A DELETE that finds no row passes quietly, unlike an UPDATE.
    for (const QVariant &id : std::as_const(member.FDeletedRecords))
        db.Execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?"), {id});
    // The list moves only after its whole loop has succeeded. If a statement throws halfway, the
    // list is still complete in its pending place.
    member.FDelRecords << member.FDeletedRecords;
    member.FDeletedRecords.clear();

    for (const TBookmark bm : std::as_const(member.FInsertedRecords)) {
        const int row = member.rowOfBookmark(bm);
        const auto entry = member.FModifiedFields.constFind(bm);
        if (row < 0 || entry == member.FModifiedFields.constEnd())
            continue;
        QStringList columns, marks;
        QVariantList values;
        // One loop fills names, marks and values, which keeps them in step: fields A and B give
        // two quoted names, two question marks and two values in the same order.
        for (const QString &name : *entry) {
            columns << SqlDialect::quoteIdentifier(name);
            marks << QStringLiteral("?");
            values << member.value(row, member.fieldIndex(name));
        }
        const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                            QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        // The database assigns this key, so it is read back into column 0, where later statements
        // look for it.
        if (keyField.dataType == TFieldType::ftAutoInc) {
            QSqlQuery q = db.Execute(db.dialect().insertReturningIdentitySql(sql, keyField.name), values);
            if (q.next() && !q.value(0).isNull())
                member.setRowValue(row, 0, q.value(0));
        } else {
            db.Execute(sql, values);
        }
    }
    member.FInsRecords << member.FInsertedRecords;
    member.FInsertedRecords.clear();

    for (const TBookmark bm : std::as_const(member.FUpdatedRecords)) {
        const int row = member.rowOfBookmark(bm);
        const auto entry = member.FModifiedFields.constFind(bm);
        if (row < 0 || entry == member.FModifiedFields.constEnd())
            continue;
        QStringList sets;
        QVariantList values;
        for (const QString &name : *entry) {
            sets << SqlDialect::quoteIdentifier(name) + QStringLiteral(" = ?");
            values << member.value(row, member.fieldIndex(name));
        }
        // The key itself may have been edited, so the old value finds the row: a key changed from
        // 5 to 7 is matched by 5. Without an old value the current one serves.
        const QVariant stored = member.oldValue(row, 0);
        values << (stored.isNull() ? member.value(row, 0) : stored);
        QSqlQuery q = db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) +
                                     QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?"),
                                 values);
        // Raising here makes Post roll back the whole batch, where silence would lose this edit.
        if (q.numRowsAffected() == 0)
            throw EDatabaseError(tr("Güncellenecek kayıt bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir "
                                    "(%1, %2 = %3).")
                                     .arg(member.TableNameFind(), keyField.name, values.last().toString()));
    }
    member.FUpdRecords << member.FUpdatedRecords;
    member.FUpdatedRecords.clear();

    for (const AuditRow &a : std::as_const(member.m_batchAudits))
        member.writeAuditRow(a);
    member.m_sentAudits << member.m_batchAudits;
    member.m_batchAudits.clear();
}

void TDDTransaction::restorePending()
{
    for (TDDSet *ds : dataSets()) {
        ds->FDeletedRecords << ds->FDelRecords;
        ds->FInsertedRecords << ds->FInsRecords;
        ds->FUpdatedRecords << ds->FUpdRecords;
        ds->FDelRecords.clear();
        ds->FInsRecords.clear();
        ds->FUpdRecords.clear();
        // Sent audit rows go in front of the unsent ones, which restores their original order.
        ds->m_batchAudits = ds->m_sentAudits + ds->m_batchAudits;
        ds->m_sentAudits.clear();
    }
}

// Post calls this outside its try block: once the commit is through, an exception from here must
// not trigger a rollback or restorePending.
void TDDTransaction::finishCommit()
{
    for (TDDSet *ds : dataSets()) {
        ds->forgetBatchChanges();
        // What the cache held is what the database holds now.
        ds->acceptCachedChanges();
    }
}

bool TDDTransaction::Post()
{
    if (ReadOnly)
        return false;
    // Without cached updates this is all Post does.
    for (TDDSet *ds : dataSets())
        postPendingRow(*ds);
    if (!FCachedUpdates)
        return true;
    const QList<TDDSet *> members = dataSets();
    if (members.isEmpty())
        return true;
    TCorvanaDB *db = &members.first()->defaultConnection();
    // A transaction that is already running is joined, and the commit or rollback below then ends
    // it.
    if (!db->InTransaction())
        db->BeginTrans();
    try {
        QSet<TDDSet *> applied;
        for (TDDSet *ds : members)
            if (ds->HasUncommittedChanges() && !applied.contains(ds))
                applyMember(*ds, applied);
        if (db->InTransaction())
            db->CommitTrans();
    } catch (...) {
        if (db->InTransaction()) {
            try {
                db->RollbackTrans();
            } catch (const EDatabaseError &) {
                // The original error is the one the caller needs.
            }
        }
        // Covers every member, since those applied before the failing one have already moved their
        // lists.
        restorePending();
        throw;
    }
    finishCommit();
    for (TDDSet *ds : members)
        ds->SetModified(false);
    return true;
}

bool TDDTransaction::Cancel()
{
    if (ReadOnly)
        return false;
    const QList<TDDSet *> members = dataSets();
    // All members forget their remembered changes before the first CancelBatch runs. A member in
    // the middle of an edit is closed instead, so the second loop passes over it.
    for (TDDSet *ds : members) {
        if (!ds->Active())
            continue;
        ds->DisableControls();
        if (ds->isEditing())
            ds->Close();
        ds->forgetBatchChanges();
        ds->EnableControls();
    }
    for (TDDSet *ds : members) {
        if (!ds->Active())
            continue;
        ds->DisableControls();
        ds->CancelBatch();
        ds->EnableControls();
    }
    return true;
}

// A read-only batch answers false whatever its members hold, matching Post and Cancel, which do
// nothing for it.
bool TDDTransaction::HasChanges() const
{
    if (ReadOnly)
        return false;
    for (TDDSet *ds : dataSets())
        if (ds->HasChanges())
            return true;
    return false;
}

bool TDDTransaction::HasUncommittedChanges() const
{
    if (ReadOnly)
        return false;
    for (TDDSet *ds : dataSets())
        if (ds->HasUncommittedChanges())
            return true;
    return false;
}
