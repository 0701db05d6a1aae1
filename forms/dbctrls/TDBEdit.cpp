/*
 * Shows a field in one of two forms, depending on the focus, and parses the typed text back.
 * Typing becomes pending through userChanged; write takes it, converts it with MetniDegereCevir
 * and either stores the value or reports the error and restores the field.
 */
#include "dbctrls/TDBEdit.h"

#include "db/FieldType.h"
#include "dbctrls/AlanMetinleri.h"
#include "messages/MessageSink.h"

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent), DataControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &TDBEdit::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBEdit::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { QLineEdit::setReadOnly(!link()->canModify()); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!link()->userChanged())
            goster();
    });
    connect(this, &QLineEdit::returnPressed, this, &TDBEdit::write);
    goster();
}

void TDBEdit::goster()
{
    link()->show([this] {
        const Field f = link()->field();
        if (!f.isValid()) {
            setText(QString());
            return;
        }
        const QVariant v = link()->value();
        // A text field of Size 20 accepts 20 characters; other kinds, or a Size of 0, get Qt's
        // usual limit.
        setMaxLength(isTextField(f.DataType()) && f.Size() > 0 ? f.Size() : 32767);
        setText(hasFocus() ? DuzenlemeMetni(f.def(), v) : GosterimMetni(f.def(), v));
    });
}

void TDBEdit::write()
{
    const Field f = link()->field();
    // The change is taken before it is checked, so a focus change while the error is shown finds
    // nothing to write again.
    if (!link()->takePending() || !f.isValid())
        return;
    QVariant value;
    QString error;
    if (!MetniDegereCevir(f.def(), text(), &value, &error)) {
        messageSink().showError(error);
        goster();
        return;
    }
    link()->setValue(value);
}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Switches to the editing form, but a pending text stays, since goster would drop it.
    if (!link()->pending())
        goster();
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The link's event filter sees the focus loss first, so write has already run and only the
    // display form is left to bring back.
    if (!link()->pending())
        goster();
}
