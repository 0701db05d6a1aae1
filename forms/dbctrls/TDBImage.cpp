/*
 * Turns the field's bytes into a picture each time dataChanged comes; nothing is written back to
 * the field.
 */
#include "dbctrls/TDBImage.h"

#include <QPixmap>

TDBImage::TDBImage(QWidget *parent) : QLabel(parent), DataControl(this)
{
    setAlignment(Qt::AlignCenter);
    connect(link(), &FieldLink::dataChanged, this, &TDBImage::goster);
}

void TDBImage::setStretch(bool on)
{
    setScaledContents(on);
}

void TDBImage::goster()
{
    // Starting from an empty pixmap keeps the previous row's picture from staying when loading
    // fails.
    QPixmap picture;
    const QVariant v = link()->value();
    if (!v.isNull())
        picture.loadFromData(v.toByteArray());
    setPixmap(picture);
}
