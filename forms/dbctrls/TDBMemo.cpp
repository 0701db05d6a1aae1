/*
 * Edits a text in two stages: textChanged marks it pending, and write stores it on updateRecord,
 * with empty text as NULL.
 */
#include "dbctrls/TDBMemo.h"

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent), DataControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &TDBMemo::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBMemo::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { QPlainTextEdit::setReadOnly(!link()->canModify()); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!link()->userChanged())
            goster();
    });
    goster();
}

void TDBMemo::goster()
{
    // setPlainText fires textChanged as well; outside show, merely displaying a row would put the
    // dataset into edit state.
    link()->show([this] { setPlainText(link()->value().toString()); });
}

void TDBMemo::write()
{
    if (!link()->takePending())
        return;
    const QString text = toPlainText();
    link()->setValue(text.isEmpty() ? QVariant() : QVariant(text));
}
