#pragma once

#include "db/FieldType.h"
#include "db/SqlDialect.h"
#include "db/TDataSource.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSqlQuery;

class TCorvanaDB;
class DataSet;
class EDatabaseError;
class FilterExpression;
class LookupResolver;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
// Edit and insert: the states that hold a row being changed, which Post writes and Cancel drops.
inline bool isEditState(TDataSetState state)
{
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}
// Optimistic: every post and delete goes to the database at once. Batch-optimistic: they
// stay in the dataset's cache until the owner sends them (TDDTransaction) or drops them.
enum class TLockType { ltReadOnly, ltOptimistic, ltBatchOptimistic };
enum class TFieldKind { fkData, fkCalculated, fkLookup };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// What a post-error handler makes of a refused post: raise the error (the default), abandon
// the post quietly (SilentAbort; the record stays in edit), or try once more.
enum class TDataAction { daFail, daAbort, daRetry };

// A row's identity inside its dataset: unique for the dataset's lifetime, never reused,
// unchanged by inserts, deletes and filtering around the row. 0 is no row.
using TBookmark = quint64;

struct FieldDef {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    int size = 0;        // characters for text, the scale for decimals, 0 for other kinds
    int precision = 0;
    // A post needs a value in the field (the program's rule: a design field's setting, or
    // setFieldRequired); the dataset refuses the post with "Field 'X' must have a value".
    bool required = false;
    bool notNull = false;        // the database column refuses NULL (the database enforces it)
    bool readOnly = false;
    bool autoValue = false;
    QString displayLabel;

    TFieldType dataType = TFieldType::ftUnknown;
    TFieldKind fieldKind = TFieldKind::fkData;
    QString sqlTypeName;          // the column's type as its database names it ("nvarchar")
    bool heldAsDecimal = false;   // exact decimal values (decimal, numeric columns)
    bool heldAsByte = false;      // single-byte values (tinyint columns)
    QString defaultExpression;
    int tag = 0;
    bool visible = true;
    QString displayFormat;
    // The value is money: text lists show it with two decimals. Money columns start with it
    // on, every other column with it off.
    bool currency = false;

    // A lookup field shows `lookupResultField` of the row of `lookupDataSet` whose
    // `lookupKeyFields` equal this dataset's `keyFields` (names separated by ';').
    QString keyFields;
    QPointer<DataSet> lookupDataSet;
    QString lookupKeyFields;
    QString lookupResultField;
};

// A light handle on one column of a dataset's current row.
class Field {
public:
    Field() = default;
    Field(DataSet *ds, int index) : m_ds(ds), m_index(index) {}

    bool isValid() const { return m_ds && m_index >= 0; }
    int index() const { return m_index; }
    const FieldDef &def() const;
    QString FieldName() const { return def().name; }
    TFieldType DataType() const { return def().dataType; }
    TFieldKind FieldKind() const { return def().fieldKind; }
    int Size() const { return def().size; }
    int Tag() const { return def().tag; }
    bool ReadOnly() const { return def().readOnly; }
    bool Required() const { return def().required; }
    void setRequired(bool on);
    QString DisplayLabel() const;
    QString DefaultExpression() const { return def().defaultExpression; }
    void setDefaultExpression(const QString &expression);

    QVariant Value() const;
    void setValue(const QVariant &v);
    void Clear() { setValue(QVariant()); }
    // The value the row had when it was read (or last written); null for a new row.
    QVariant OldValue() const;
    bool IsNull() const;
    // The value as text: numbers with '.', dates in the program's short date and long time
    // (the time left out at midnight), Booleans as True/False, NULL as empty text.
    QString AsString() const;
    int AsInteger() const;
    qlonglong AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

private:
    DataSet *m_ds = nullptr;
    int m_index = -1;
};

// The text a value shows as in a field of the given kind (see Field::AsString).
QString fieldValueText(const FieldDef &def, const QVariant &value);
// A value converted to what a field of the given kind holds (text to numbers, dates from
// their stored text, ...). Values that do not convert are kept as they are.
QVariant fieldValue(const FieldDef &def, const QVariant &value);
// The field of that name in a list of fields (case ignored): its position, -1 when none.
int fieldIndexIn(const QList<FieldDef> &fields, const QString &name);
// The same field itself; null when none.
const FieldDef *fieldNamed(const QList<FieldDef> &fields, const QString &name);
// The word after the first "FROM " of a command text (case ignored, brackets kept).
QString tableNameAfterFrom(const QString &sql);
// The fields of a statement's result as its engine describes them (declared types on
// SQLite, the driver's description on SQL Server). A column without a declared type (an
// expression) has the unknown kind.
QList<FieldDef> resultFields(const QSqlQuery &query, DbEngine engine);

// The dataset of the program: a command text with optional named parameters, run on a
// TCorvanaDB; an open dataset holds its rows client-side, packed one byte array per row,
// with a cursor over them. It edits rows in a browse/edit/insert state machine and writes
// posts and deletes to the command's table through the row writer (or keeps them in its
// cache with a batch lock type). Before/after hooks are virtual functions that also run
// the callbacks of the same name. Subclasses (TDDSet) build on the hooks.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    TCorvanaDB *Connection() const { return m_connection; }
    void setConnection(TCorvanaDB *db) { m_connection = db; }

    QString CommandText() const { return m_commandText; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    int CommandTimeout = 30;
    // Named parameters (":NAME" in the command text). A detail dataset fills the ones that
    // name fields of its master before every open.
    QVariantMap Parameters;

    void Open();
    void Close();
    bool Active() const { return m_active; }

    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Next();
    void Prior();
    void Last();
    int RecNo() const { return m_cursor + 1; }  // 1-based; 0 when empty
    void setRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }

    int FieldCount() const { return int(m_fields.size()); }
    Field Fields(int index) { return Field(this, index); }
    // Throws EDatabaseError when the dataset has no such field.
    Field FieldByName(const QString &name);
    // An invalid Field when there is no such field.
    Field FindField(const QString &name);
    // The error FieldByName raises for a field the dataset does not have.
    EDatabaseError fieldNotFound(const QString &name) const;
    int fieldIndex(const QString &name) const;
    const QList<FieldDef> &fieldDefs() const { return m_fields; }

    bool Locate(const QString &fieldName, const QVariant &value, bool caseInsensitive = false);

    // Values by visible row (0-based) and column; the edit buffer for the row being edited.
    QVariant value(int row, int column) const;
    QVariant oldValue(int row, int column) const;
    QVariant currentValue(int column) const;
    virtual void setCurrentValue(int column, const QVariant &v);

    // Design-time fields: when a dataset has them, an open shows exactly these fields
    // (data fields bound to the result's columns by name; a missing column is an error)
    // instead of every column of the result.
    FieldDef &AddField(const QString &name, TFieldType type, int size = 0);
    // A calculated field: its value is set by OnCalcFields for every row read and whenever a
    // field of the row being edited changes.
    FieldDef &AddCalculatedField(const QString &name, TFieldType type, int size = 0);
    // A lookup field (see FieldDef). Its value is found through a hash of the lookup
    // dataset's rows, rebuilt when those rows change; setting it sets the key fields.
    FieldDef &AddLookupField(const QString &name, TFieldType type, int size, const QString &keyFields,
                             DataSet *lookupDataSet, const QString &lookupKeyFields, const QString &lookupResultField);
    const QList<FieldDef> &designFields() const { return m_designFields; }
    bool hasDesignFields() const { return !m_designFields.isEmpty(); }
    void setFieldDefaultExpression(int column, const QString &expression);
    void setFieldRequired(int column, bool required);
    // Whether the field is among those shown (exports of the visible fields read it).
    void setFieldVisible(int column, bool visible);
    void setFieldDisplayFormat(int column, const QString &format);
    void setFieldCurrency(int column, bool currency);

    // Editing.
    TDataSetState State() const { return m_state; }
    // In edit or insert state (isEditState).
    bool isEditing() const { return isEditState(m_state); }
    bool Modified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }
    void Insert();
    void Append();
    void Edit();
    // Asks attached controls to write what the user typed into the record being edited;
    // Post does so first.
    void UpdateRecord();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert that has changes and cancels one that has none.
    void CheckBrowseMode();

    TLockType LockType() const { return m_lockType; }
    void setLockType(TLockType lockType) { m_lockType = lockType; }
    TUpdateStatus UpdateStatus() const;
    // Cached changes (batch lock type): dropped, or taken as written by their sender.
    void CancelBatch();
    void acceptCachedChanges();
    bool HasCachedChanges() const;
    // Takes values read from the database as the row's stored and current values.
    void setRowFromDatabase(int row, const QVariantList &values);
    // Sets a value of a row that is not being edited, as a change the database made
    // (a generated key): the row's current value, not marked as a change of its own.
    void setRowValue(int row, int column, const QVariant &value);

    // Bookmarks.
    TBookmark GetBookmark() const;
    TBookmark bookmarkAt(int row) const;
    bool BookmarkValid(TBookmark bookmark) const;
    // The visible row of a bookmark, or -1.
    int rowOfBookmark(TBookmark bookmark) const;
    // Moves to the row; false (and the cursor stays) when the row is gone.
    bool GotoBookmark(TBookmark bookmark);

    // While disabled, attached controls are not told of changes; enabling tells them once.
    void DisableControls();
    void EnableControls();

    // Master-detail.
    TDataSource *DataSource() const { return m_dataSource; }
    void setDataSource(TDataSource *source);
    DataSet *MasterDataSet() const;

    // Client-side filter ("KODU = 'A' AND TUTAR > 5"), applied to the fetched rows.
    QString Filter() const { return m_filterText; }
    void setFilter(const QString &text) { SetFilter(text); }
    bool Filtered() const { return m_filtered; }
    void setFiltered(bool on) { SetFiltered(on); }

    // Callbacks run by the hooks of the same name (the user's event handlers).
    std::function<void(DataSet &)> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    std::function<void(DataSet &)> BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    std::function<void(DataSet &)> BeforePost, AfterPost, BeforeCancel, AfterCancel;
    std::function<void(DataSet &)> BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    std::function<void(DataSet &)> OnNewRecord;
    // A post that the required-field check or the database refused.
    std::function<void(DataSet &, const EDatabaseError &error, TDataAction &action)> OnPostError;
    // Sets the calculated fields of the row being calculated: while it runs, fields read
    // and write that row.
    std::function<void(DataSet &)> OnCalcFields;

signals:
    // For attached views: everything changed; one row's values changed; a row came or went;
    // the cursor moved; the state changed.
    void dataReset();
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void stateChanged();
    // Controls write their pending edits into the edit buffer (see UpdateRecord).
    void updateRecordRequested();

protected:
    // Hooks around the life cycle; subclasses extend them and call the base.
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoOnNewRecord();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoOnCalcFields();
    virtual void SetFilter(const QString &text);
    virtual void SetFiltered(bool on);

    // Reads the result of `CommandText` into the row buffer (needs the connection).
    virtual void fetch();
    // For a fetch() of a result read elsewhere (on a worker): its fields and its rows,
    // each packed in the fields' order (DataSetTakenRows.cpp).
    void takeRows(const QList<FieldDef> &fields, QList<QByteArray> rows);
    // The table posts and deletes write to.
    virtual QString updateTableName() const;
    void moveTo(int row);
    // The connection; EDatabaseError when none is set.
    TCorvanaDB &requireConnection() const;

    TCorvanaDB *m_connection = nullptr;
    QString m_commandText;
    bool m_active = false;
    QList<FieldDef> m_fields;
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;

private:
    struct Row {
        TBookmark id = 0;
        QByteArray stored;      // values as read from (or last written to) the database
        QVariantList current;   // present once the row differs from `stored`
        TUpdateStatus status = TUpdateStatus::usUnmodified;
    };
    struct DeletedRow {
        Row row;
        int index;
    };

    // The master's current values of the placeholders that name its fields.
    QVariantMap masterParameters() const;
    void bindDesignFields(const QList<FieldDef> &resultFields, QList<int> *sourceColumns);
    // An expression column has no declared type: it takes the kind of its first value (a
    // text when it has none).
    static void takeKindOfValue(FieldDef &field, const QVariant &value);
    void changeField(int column, const std::function<void(FieldDef &)> &change);
    int rowIndex(int visibleRow) const;
    int visibleCount() const;
    QVariant rowValue(const Row &row, int column) const;
    QVariantList rowValues(const Row &row) const;
    // The values of a row as the database holds them.
    QVariantList storedValues(const Row &row) const;
    void rebuildView();
    // Applies a changed filter to an open dataset: the view rebuilt, the cursor on its first row.
    void refilter();
    bool rowPassesFilter(const Row &row) const;
    void setState(TDataSetState state);
    void startInsert(bool append);
    void writePost();
    // "Field 'X' must have a value" for the first required data field left empty.
    void checkRequiredFields() const;
    void writeDelete();
    void removeVisibleRow(int visibleRow);
    // After rows went: the cursor on the visible row nearest to `row`, none when no row is left.
    void putCursorNear(int row);
    // Views are told at once, or once controls are enabled again.
    void notifyRowChanged(int row);
    void notifyReset();
    void notifyDetails();
    void refreshFromMaster();
    QVariantList blankValues() const;

    // Lookup and calculated fields (DataSetDerivedFields.cpp).
    struct DerivedFields;
    // Binds the lookup fields to their key columns; after the fields of an open are known.
    void prepareDerivedFields();
    bool hasDerivedFields() const;
    bool isLookupColumn(int column) const;
    // The lookup field's value for the key values `valueOf` gives.
    QVariant lookupValue(int column, const std::function<QVariant(int)> &valueOf) const;
    // Fills the lookup fields of a row's values and runs OnCalcFields over them.
    void calculateRow(QVariantList &values);
    void calculateFetchedRows();
    // Setting a lookup field sets its key fields to the keys of the row that shows the value.
    void setLookupKeys(int column, const QVariant &value);

    QList<Row> m_rows;
    QList<DeletedRow> m_deleted;
    QList<int> m_view;          // visible row -> index in m_rows, while a filter is on
    bool m_useView = false;
    TBookmark m_nextId = 1;
    TDataSetState m_state = TDataSetState::dsInactive;
    QVariantList m_editBuffer;
    bool m_modified = false;
    TLockType m_lockType = TLockType::ltOptimistic;
    int m_disableControls = 0;
    bool m_changedWhileDisabled = false;
    QPointer<TDataSource> m_dataSource;
    QList<QPointer<DataSet>> m_details;
    QList<FieldDef> m_designFields;
    QString m_filterText;
    bool m_filtered = false;
    std::shared_ptr<FilterExpression> m_filter;
    std::unique_ptr<DerivedFields> m_derived;
    QVariantList *m_calcRow = nullptr;   // the row OnCalcFields works on
};
