#pragma once

#include <QDate>
#include <QString>

// Date helpers of the data module.
QDate AyinIlkGunu(const QDate &d);
QDate AyinSonGunu(const QDate &d);
QDate YilinIlkGunu(const QDate &d);
QDate YilinSonGunu(const QDate &d);

// The date whose day is characters 1-2, month 4-5 and year 7-10 of the text
// ("dd.mm.yyyy" with any separators). Throws EConvertError when it does not convert.
QDate MetniTariheCevir(const QString &text);
