#include "dbctrls/TDBMemo.h"

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent), DataControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &TDBMemo::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBMemo::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { QPlainTextEdit::setReadOnly(!link()->canModify()); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        if (link()->edit())
            m_pending = true;
        else
            goster();
    });
    goster();
}

void TDBMemo::goster()
{
    m_pending = false;
    m_loading = true;
    setPlainText(link()->value().toString());
    m_loading = false;
}

void TDBMemo::write()
{
    if (!m_pending)
        return;
    m_pending = false;
    const QString text = toPlainText();
    link()->setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    write();
    QPlainTextEdit::focusOutEvent(event);
}
