#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class TDDSet;

// A batch of datasets of one form. With cached updates on, the members keep their
// inserted, edited and deleted rows in their caches and remember which rows and fields
// changed; `Post` sends everything at once inside one database transaction with statements
// of its own (DELETE, INSERT and UPDATE of the changed fields only), masters before
// details, and the members' audit rows with them. A failure rolls the transaction back
// and leaves every change pending for the next `Post`. `Cancel` drops the cached changes.
class TDDTransaction : public QObject {
    Q_OBJECT
public:
    explicit TDDTransaction(QObject *AOwner = nullptr);
    ~TDDTransaction() override;

    int DatasetCount() const { return int(FDataSets.size()); }
    bool CachedUpdates() const { return FCachedUpdates; }
    void setCachedUpdates(bool on);
    // The batch accepts no change: its members' inserts, edits and deletes stop silently.
    bool ReadOnly = false;

    void AddDataSet(TDDSet *DataSet);
    void RemoveDataSet(TDDSet *DataSet);
    TDDSet *FindDataSet(const QString &ADataSetName) const;
    QList<TDDSet *> dataSets() const;

    void Open();
    void Close();
    // Failures are raised; the results carry no further meaning.
    bool Post();
    bool Cancel();
    bool HasChanges() const;
    bool HasUncommittedChanges() const;

private:
    void postPendingRow(TDDSet &member);
    void applyMember(TDDSet &member, QSet<TDDSet *> &applied);
    void restorePending();
    void finishCommit();

    bool FCachedUpdates = false;
    QList<QPointer<TDDSet>> FDataSets;
};
