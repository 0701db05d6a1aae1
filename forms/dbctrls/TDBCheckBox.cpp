/*
 * Sets the box from the field on dataChanged, and replaces Qt's toggle step so that the box turns
 * only after the field has taken the new value.
 */
#include "dbctrls/TDBCheckBox.h"

#include "db/FieldType.h"

TDBCheckBox::TDBCheckBox(QWidget *parent) : QCheckBox(parent), DataControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &TDBCheckBox::goster);
    goster();
}

void TDBCheckBox::goster()
{
    const Field f = link()->field();
    const QVariant v = link()->value();
    // NULL and an invalid field both show as unchecked.
    bool on = false;
    if (f.isValid() && !v.isNull())
        on = f.DataType() == TFieldType::ftBoolean ? f.AsBoolean()
                                                    : v.toString().compare(ValueChecked, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void TDBCheckBox::nextCheckState()
{
    const Field f = link()->field();
    if (!f.isValid() || !link()->canModify())
        return;
    const bool on = !isChecked();
    const QVariant value = f.DataType() == TFieldType::ftBoolean ? QVariant(on) : QVariant(on ? ValueChecked : ValueUnchecked);
    // The write mutes dataChanged, so the box is turned here; when refused, it stays as it was.
    if (link()->setValue(value))
        setChecked(on);
}
