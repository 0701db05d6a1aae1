/*
 * Edits a text in two stages: typing or choosing marks the change pending through userChanged, and
 * write stores it on Enter, on a choice or on updateRecord. goster fills the edit part inside
 * show, which drops a pending change.
 */
#include "dbctrls/TDBComboBox.h"

#include <QLineEdit>

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent), DataControl(this)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(link(), &FieldLink::dataChanged, this, &TDBComboBox::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBComboBox::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { lineEdit()->setReadOnly(!link()->canModify()); });
    // Only the user's typing and choosing edit the field; items loaded by code do not.
    const auto userEdit = [this] {
        if (!link()->userChanged())
            goster();
    };
    connect(lineEdit(), &QLineEdit::textEdited, this, userEdit);
    connect(this, &QComboBox::activated, this, [this, userEdit] {
        // This must come first, since write does nothing without a pending change. If the edit is
        // refused, the field's text is back and nothing gets written.
        userEdit();
        write();
    });
    // Items changed by code leave the field's text in the edit part.
    const auto reshow = [this] {
        // Qt selects the first item added to an empty combo box, which would replace the field's
        // text. A pending text is kept, because goster would drop it.
        if (!link()->pending())
            goster();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, reshow);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, reshow);
    connect(model(), &QAbstractItemModel::modelReset, this, reshow);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &TDBComboBox::write);
    goster();
}

void TDBComboBox::goster()
{
    link()->show([this] { setEditText(link()->value().toString()); });
}

void TDBComboBox::write()
{
    if (!link()->takePending())
        return;
    const QString text = currentText();
    link()->setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

void TDBComboBox::showPopup()
{
    if (link()->canModify())
        QComboBox::showPopup();
}
