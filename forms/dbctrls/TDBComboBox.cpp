#include "dbctrls/TDBComboBox.h"

#include <QLineEdit>

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent), DataControl(this)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(link(), &FieldLink::dataChanged, this, &TDBComboBox::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBComboBox::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { lineEdit()->setReadOnly(!link()->canModify()); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (m_loading)
            return;
        if (link()->edit())
            m_pending = true;
        else
            goster();
    });
    connect(this, &QComboBox::activated, this, &TDBComboBox::write);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &TDBComboBox::write);
    goster();
}

void TDBComboBox::goster()
{
    m_pending = false;
    m_loading = true;
    setEditText(link()->value().toString());
    m_loading = false;
}

void TDBComboBox::write()
{
    if (!m_pending)
        return;
    m_pending = false;
    const QString text = currentText();
    link()->setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

void TDBComboBox::showPopup()
{
    if (link()->canModify())
        QComboBox::showPopup();
}

void TDBComboBox::focusOutEvent(QFocusEvent *event)
{
    write();
    QComboBox::focusOutEvent(event);
}
