/*
 * Passes changes both ways between a dataset and one control. Signals of the dataset end in reset
 * or valueMayHaveChanged, which tell the control to show the field again; typing goes through
 * userChanged, waits as pending, and is written with takePending and setValue once updateRecord
 * asks for it. Two flags keep the directions apart: m_showing marks the control being filled by
 * code, m_writing marks the dataset being changed by this link.
 */
#include "dbctrls/FieldLink.h"

#include "db/DbError.h"
#include "db/TDataSource.h"

#include <QEvent>

FieldLink::FieldLink(QObject *control) : QObject(control)
{
    control->installEventFilter(this);
}

bool FieldLink::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        emit editingChanged();
    else if (event->type() == QEvent::FocusOut)
        emit updateRecord();
    return QObject::eventFilter(watched, event);
}

bool FieldLink::userChanged()
{
    // Change signals caused by filling the control land here too; they must not start an edit.
    if (m_showing)
        return true;
    if (!edit())
        return false;
    m_pending = true;
    return true;
}

bool FieldLink::takePending()
{
    const bool was = m_pending;
    m_pending = false;
    return was;
}

void FieldLink::show(const std::function<void()> &showField)
{
    m_pending = false;
    m_showing = true;
    try {
        showField();
    } catch (...) {
        // Left on, the flag would make later typing look like filling, and it would never become
        // pending.
        m_showing = false;
        throw;
    }
    m_showing = false;
}

void FieldLink::setDataSource(TDataSource *source)
{
    m_source = source;
    attach();
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    reset();
}

void FieldLink::setReadOnly(bool on)
{
    m_readOnly = on;
    emit editingChanged();
}

DataSet *FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

Field FieldLink::field() const
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active() || m_fieldName.isEmpty())
        return {};
    return ds->FindField(m_fieldName);
}

QVariant FieldLink::value() const
{
    DataSet *ds = dataSet();
    const Field f = field();
    // An empty dataset gives null only while browsing; in the other states the field is still
    // read.
    if (!f.isValid() || (ds->IsEmpty() && ds->State() == TDataSetState::dsBrowse))
        return {};
    return f.Value();
}

bool FieldLink::canModify() const
{
    DataSet *ds = dataSet();
    const Field f = field();
    // A valid field implies an open dataset, so ds is used only after that test.
    if (m_readOnly || !f.isValid() || f.ReadOnly() || ds->LockType() == TLockType::ltReadOnly)
        return false;
    const TDataSetState state = ds->State();
    return isEditState(state) || m_source->AutoEdit;
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    DataSet *ds = dataSet();
    if (ds->isEditing())
        return true;
    // Edit makes the dataset send signals; unmuted, they could refresh the control and wipe the
    // keystroke that started the edit.
    m_writing = true;
    try {
        ds->Edit();
    } catch (const EDatabaseError &) {
        m_writing = false;
        return false;
    }
    m_writing = false;
    emit editingChanged();
    return true;
}

bool FieldLink::setValue(const QVariant &value)
{
    if (!edit())
        return false;
    m_writing = true;
    try {
        field().setValue(value);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    // Remembering the stored value keeps a later rowChanged from counting this write as news.
    m_shown = this->value();
    return true;
}

void FieldLink::attach()
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet();
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::dataReset, this, &FieldLink::reset);
        connect(m_dataSet, &DataSet::currentRowChanged, this, &FieldLink::reset);
        connect(m_dataSet, &DataSet::rowChanged, this, [this](int row) {
            // RecNo counts from 1 and the signal's rows from 0: with RecNo 5 only row 4 concerns
            // this control.
            if (row == m_dataSet->RecNo() - 1)
                valueMayHaveChanged();
        });
        connect(m_dataSet, &DataSet::stateChanged, this, [this] {
            emit editingChanged();
            const TDataSetState state = m_dataSet->State();
            // Entering an edit state must not disturb typed text, so only a differing value is
            // shown. Leaving it always reloads the field.
            if (isEditState(state))
                valueMayHaveChanged();
            else
                reset();
        });
        connect(m_dataSet, &DataSet::updateRecordRequested, this, &FieldLink::updateRecord);
    }
    reset();
}

void FieldLink::reset()
{
    if (m_writing)
        return;
    m_shown = value();
    emit dataChanged();
    emit editingChanged();
}

void FieldLink::valueMayHaveChanged()
{
    if (m_writing)
        return;
    const QVariant now = value();
    // A NULL can compare equal to an empty text or a zero, so being null is compared separately.
    if (now == m_shown && now.isNull() == m_shown.isNull())
        return;
    m_shown = now;
    emit dataChanged();
}
