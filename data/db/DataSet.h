#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

class TCorvanaDB;
class DataSet;

struct FieldDef {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    int size = 0;        // characters for text, bytes otherwise (as the driver reports)
    int precision = 0;
    bool required = false;
    bool readOnly = false;
    bool autoValue = false;
    QString displayLabel;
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

    QVariant Value() const;
    void setValue(const QVariant &v);
    bool IsNull() const;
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

// The query component of the program: a command text with optional named parameters,
// run on a TCorvanaDB; an open dataset holds its rows client-side with a cursor over
// them. Subclasses (TDDSet) add editing and posting on top of the same row buffer.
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
    // Named parameters (":NAME" in the command text).
    QVariantMap Parameters;

    void Open();
    void Close();
    bool Active() const { return m_active; }
    void setActive(bool on) { on ? Open() : Close(); }
    // Runs the command text without opening; returns the rows affected.
    int ExecSQL();

    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Next();
    void Prior();
    void Last();
    int RecNo() const { return m_cursor + 1; }  // 1-based; 0 when empty
    void setRecNo(int recNo);
    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }

    int FieldCount() const { return int(m_fields.size()); }
    Field Fields(int index) { return Field(this, index); }
    // Throws EDatabaseError when the dataset has no such field.
    Field FieldByName(const QString &name);
    // An invalid Field when there is no such field.
    Field FindField(const QString &name);
    int fieldIndex(const QString &name) const;
    const QList<FieldDef> &fieldDefs() const { return m_fields; }

    bool Locate(const QString &fieldName, const QVariant &value, bool caseInsensitive = false);

    QVariant value(int row, int column) const;
    QVariant currentValue(int column) const;
    virtual void setCurrentValue(int column, const QVariant &v);

protected:
    // Hooks around the life cycle; subclasses extend them and call the base.
    virtual void DoBeforeOpen() {}
    virtual void DoAfterOpen() {}
    virtual void DoBeforeClose() {}
    virtual void DoAfterClose() {}
    virtual void DoBeforeScroll() {}
    virtual void DoAfterScroll() {}

    // Reads the result of `CommandText` into the row buffer.
    virtual void fetch();
    void moveTo(int row);

    TCorvanaDB *m_connection = nullptr;
    QString m_commandText;
    bool m_active = false;
    QList<FieldDef> m_fields;
    QList<QVariantList> m_rows;
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;
};
