#pragma once

#include "db/DataSet.h"

#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class TDDTransaction;

enum TEFilterOptions { foNotUseFilter = 0x1, foNotUseUserFilter = 0x2, foNotUseSubeFilter = 0x4 };
Q_DECLARE_FLAGS(TeFilterOption, TEFilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TeFilterOption)

enum TUpdateKind { ukModify = 0x1, ukInsert = 0x2, ukDelete = 0x4 };
Q_DECLARE_FLAGS(TUpdateKinds, TUpdateKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUpdateKinds)

// One row of the change log LOG, as the dataset writes it for an edit or a delete.
struct AuditRow {
    QDateTime tarih;     // the date of the change (midnight)
    QString saat;
    QString user;
    QString islem;       // "YENILE" or "SIL"
    QString table;
    QString kayitNo;
    QString degisiklik;
    QString icerik1;
};

// The suite's dataset. With an empty command text it builds its own SELECT from its `e`
// properties when it opens, and forgets it again when it closes. Around every change it
// applies the suite's rules: guards by allowed update kinds, counter keys and defaults for
// new rows, branch and audit stamps, NULL/empty conversions before posting, and audit rows
// in LOG for changed edits and deletes (written once the change itself is written). It can
// repair its table from its design-time fields and explain errors. A dataset joins a cached
// batch through `eTransaction`.
class TDDSet : public DataSet {
    Q_OBJECT
public:
    explicit TDDSet(QObject *parent = nullptr);
    ~TDDSet() override;

    // The connection a dataset without one of its own opens on: the data module's main
    // connection, handed down by the data module when it creates it (nullptr when the data
    // module is gone). Without one, opening says so.
    static void setDefaultConnection(TCorvanaDB *connection);

    QString eTableName;
    TeFilterOption eFilterOptions;
    QString eMasterDetayFilter;
    QString eFilter;
    QString eFilterUser;
    QString eFilterSube;
    QString eOrder;
    QString eTop;
    QString eColumns;
    bool eNotClrCT = false;
    bool eDistinct = false;
    bool eSubeZorunlu = false;
    bool eNotSetNumFZero = false;
    bool eNotUseWithNoLock = false;
    QString eForceIndexName;
    TUpdateKinds eAllowedUpdateKinds = TUpdateKinds(ukModify | ukInsert | ukDelete);
    TDDTransaction *eTransaction() const { return FeTransaction; }
    // Moves the dataset from its old batch to the new one.
    void seteTransaction(TDDTransaction *transaction);
    bool eInitDefaultValues = false;
    bool eEmptyStringsToNull = true;

    // The SELECT an open with an empty command text runs, from the properties as they stand.
    QString selectText() const;
    QString TableNameFind() const;
    bool CloseOpen();
    void RefreshRecord();
    void RefreshWithoutBlink();
    void DisableScrollEvents();
    void EnableScrollEvents();

    void InitDefaultValues();
    int SayacBul();
    bool Clone();

    bool OpenFix();
    bool ModifyTable();
    bool AlterTable();
    void CheckForInvalidData();
    QString DDSetExcStr(const QString &Msg1);

    qint64 GetBookmarkValue() const;
    bool HasChanges() const;
    bool HasUncommittedChanges() const;

protected:
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoAfterClose() override;
    void DoBeforeScroll() override;
    void DoAfterScroll() override;
    void DoBeforeInsert() override;
    void DoOnNewRecord() override;
    void DoBeforeEdit() override;
    void DoBeforePost() override;
    void DoAfterPost() override;
    void DoAfterCancel() override;
    void DoBeforeDelete() override;
    void DoAfterDelete() override;
    void SetFilter(const QString &text) override;
    void SetFiltered(bool on) override;
    QString updateTableName() const override;

private:
    friend class TDDTransaction;

    bool readOnlyBatch() const;
    bool cachedInBatch() const;
    void useDefaultConnection();
    // The connection, the data module's main one when none is set; EDatabaseError when
    // there is neither.
    TCorvanaDB &defaultConnection();
    void applyDefaultExpressions();
    void copyMasterKey();
    void stampRow();
    void convertValues();
    void recordChangedFields();
    std::optional<AuditRow> editAuditRow(const QString &table);
    std::optional<AuditRow> deleteAuditRow(const QString &table);
    void writeAuditRow(const AuditRow &row);
    void keepAuditRow(const AuditRow &row);
    void clearBatchLists();
    // Forgets every change the batch knows of: the row lists, changed fields and audit rows.
    void forgetBatchChanges();
    QList<FieldDef> schemaFields() const;

    TDDTransaction *FeTransaction = nullptr;

    // Rows of the batch: keys of deleted rows and bookmarks of inserted and edited rows not
    // yet sent, the same three already sent by the running batch post, and per row (by its
    // identity) the names of its changed fields.
    QVariantList FDeletedRecords;
    QList<TBookmark> FInsertedRecords;
    QList<TBookmark> FUpdatedRecords;
    QVariantList FDelRecords;
    QList<TBookmark> FInsRecords;
    QList<TBookmark> FUpdRecords;
    QHash<TBookmark, QStringList> FModifiedFields;
    TBookmark FLastPostBookmark = 0;
    std::optional<QStringList> Fmdfields;
    bool FIsNewRow = false;
    int FDisableScrollEvents = 0;
    QVariant FDeleteRecId;
    TBookmark FDeleteRecBM = 0;
    bool FDeletedRowWasNew = false;

    // Audit rows: the one of the post or delete under way (written once it succeeded), and
    // those of cached changes, written by the batch inside its transaction.
    std::optional<AuditRow> m_pendingAudit;
    QList<AuditRow> m_batchAudits;
    QList<AuditRow> m_sentAudits;
};
