#include "dbctrls/TDBEdit.h"

#include "dbctrls/AlanMetinleri.h"
#include "db/FieldType.h"
#include "sdm/MessageSink.h"

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent), DataControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &TDBEdit::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBEdit::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { QLineEdit::setReadOnly(!link()->canModify()); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (link()->edit())
            m_pending = true;
        else
            goster();
    });
    connect(this, &QLineEdit::returnPressed, this, &TDBEdit::write);
    goster();
}

void TDBEdit::goster()
{
    m_pending = false;
    const Field f = link()->field();
    if (!f.isValid()) {
        setText(QString());
        return;
    }
    const QVariant v = link()->value();
    setMaxLength(isTextField(f.DataType()) && f.Size() > 0 ? f.Size() : 32767);
    setText(hasFocus() ? DuzenlemeMetni(f.def(), v) : GosterimMetni(f.def(), v));
}

void TDBEdit::write()
{
    if (!m_pending)
        return;
    const Field f = link()->field();
    if (!f.isValid())
        return;
    QVariant value;
    QString error;
    if (!MetniDegereCevir(f.def(), text(), &value, &error)) {
        m_pending = false;
        messageSink().showError(error);
        goster();
        return;
    }
    m_pending = false;
    link()->setValue(value);
}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_pending)
        goster();
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    write();
    QLineEdit::focusOutEvent(event);
    if (!m_pending)
        goster();
}
