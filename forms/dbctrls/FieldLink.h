#pragma once

#include "db/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class TDataSource;

// Binds a control to one field of the current row of a data source's dataset. It tells
// the control when to show the field again and puts the dataset into edit state before a
// change of the user reaches the field.
class FieldLink : public QObject {
    Q_OBJECT
public:
    // The link watches `control` (its parent) for the focus.
    explicit FieldLink(QObject *control);

    TDataSource *dataSource() const { return m_source; }
    void setDataSource(TDataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // Null when there is no source or it has no dataset.
    DataSet *dataSet() const;
    // Invalid while the dataset is closed or has no such field.
    Field field() const;
    // The field's value in the current row; null when there is none.
    QVariant value() const;

    // Whether the user may change the field now: an open dataset that can be written, a
    // field that is not read-only, the control not read-only, and the dataset already
    // editing or its source's AutoEdit on.
    bool canModify() const;
    // Puts the dataset into edit state (insert state when it has no row) for a change of
    // the user; false when the field cannot be changed now.
    bool edit();
    // Writes a value of the user into the field (edit first); false when refused.
    bool setValue(const QVariant &value);

    // The control changed its value for the user: the dataset goes into edit state and the
    // change waits to be written. False when the field cannot be changed now (the control
    // then shows the field again). Changes made while the control is shown (show) count
    // for nothing.
    bool userChanged();
    // Whether a change waits to be written; takes it (the control writes it next).
    bool takePending();
    bool pending() const { return m_pending; }
    // Runs the control's showing of the field, dropping a waiting change.
    void show(const std::function<void()> &showField);

signals:
    // The control shows value() again, dropping what the user typed and did not write.
    void dataChanged();
    // The control writes what the user typed and has not written yet (also told when the
    // control loses the focus).
    void updateRecord();
    // canModify() may have changed (also told whenever the control gets the focus, since
    // a data source's AutoEdit can change unannounced).
    void editingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void reset();
    // Shown again only when the field's value differs from the one last shown.
    void valueMayHaveChanged();

    QPointer<TDataSource> m_source;
    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_writing = false;
    bool m_showing = false;
    bool m_pending = false;
    QVariant m_shown;
};

// What every data-aware edit offers: its data source, its field and its own read-only
// switch. The edit owns its link.
class DataControl {
public:
    virtual ~DataControl() = default;

    TDataSource *DataSource() const { return m_link->dataSource(); }
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    bool ReadOnly() const { return m_link->readOnly(); }
    void setReadOnly(bool on) { m_link->setReadOnly(on); }

protected:
    explicit DataControl(QObject *self) : m_link(new FieldLink(self)) {}
    FieldLink *link() const { return m_link; }

private:
    FieldLink *m_link;
};
