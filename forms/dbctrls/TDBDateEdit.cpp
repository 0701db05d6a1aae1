/*
 * Edits a date with kBos in the place of NULL: goster turns NULL into that date and write turns it
 * back. A changed date waits as pending until editingFinished or updateRecord has it written.
 */
#include "dbctrls/TDBDateEdit.h"

#include "text/Formats.h"

#include <QKeyEvent>

namespace {

// The date that stands for NULL: the lowest the edit accepts, shown as a blank.
const QDate kBos(1753, 1, 1);

} // namespace

TDBDateEdit::TDBDateEdit(QWidget *parent) : QDateEdit(parent), DataControl(this)
{
    setMinimumDate(kBos);
    // Qt shows this text only at the minimum date, so the minimum and kBos must stay the same.
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(Formatlar().kisaTarih);
    connect(link(), &FieldLink::dataChanged, this, &TDBDateEdit::goster);
    connect(link(), &FieldLink::updateRecord, this, &TDBDateEdit::write);
    connect(link(), &FieldLink::editingChanged, this, [this] { QDateEdit::setReadOnly(!link()->canModify()); });
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // dateChanged also fires when goster sets the date; running inside show keeps that from
        // starting an edit.
        if (!link()->userChanged())
            goster();
    });
    connect(this, &QDateEdit::editingFinished, this, &TDBDateEdit::write);
    goster();
}

void TDBDateEdit::goster()
{
    link()->show([this] {
        const QVariant v = link()->value();
        setDate(v.isNull() ? kBos : v.toDateTime().date());
    });
}

void TDBDateEdit::write()
{
    if (!link()->takePending())
        return;
    if (date() == kBos) {
        link()->setValue(QVariant());
        return;
    }
    const QVariant old = link()->value();
    // Only the day is edited: a field holding 14:30 keeps 14:30 on the new day, and a NULL field
    // starts at midnight.
    const QTime time = old.isNull() ? QTime(0, 0) : old.toDateTime().time();
    link()->setValue(QDateTime(date(), time));
}

void TDBDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && link()->canModify()) {
        // Setting the date fires dateChanged, so Delete becomes a pending change and is written
        // later like any other.
        setDate(kBos);
        return;
    }
    QDateEdit::keyPressEvent(event);
}
