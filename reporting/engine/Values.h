#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The values expressions work on: null, Boolean, integer (qint64), number (double), text
// and date-time. The operations follow the conventions of report expressions: dates are
// days (with the time as the fraction) when added to or compared with numbers, text joins
// text with '+', a null is empty text in a join and makes a sum null.
// Every failure throws report::EvaluationError with the text the user sees.

namespace report::values {

// The value in one of the forms above (dates and times become date-times, every integer
// kind qint64, every floating kind double, a SQL null an invalid QVariant).
QVariant normalized(const QVariant &v);

bool isNull(const QVariant &v);
bool isText(const QVariant &v);
bool isInteger(const QVariant &v);
bool isNumber(const QVariant &v);  // integer or double
bool isDateTime(const QVariant &v);
bool isBoolean(const QVariant &v);

// Day serials: days since 30 December 1899, the time of day as the fraction. Dates run
// from the year 1 to 9999; fromSerial throws "date out of range" for a serial outside them
// (an infinite or undefined one too).
double toSerial(const QDateTime &dt);
QDateTime fromSerial(double serial);
// The date and time as a value; throws "date out of range" for a date that is not valid or
// lies outside the years 1 to 9999.
QDateTime dateTimeInRange(const QDate &date, const QTime &time = QTime(0, 0));

double toNumber(const QVariant &v);
qint64 toInteger(const QVariant &v);
// The truth of a condition: a Boolean, a number other than 0, "True"/"False"; null is false.
bool toBoolean(const QVariant &v);
QDateTime toDateTime(const QVariant &v);
// The text a value shows as without a display format, in the program's formats.
QString toText(const QVariant &v);

QVariant add(const QVariant &a, const QVariant &b);
QVariant subtract(const QVariant &a, const QVariant &b);
QVariant multiply(const QVariant &a, const QVariant &b);
QVariant divide(const QVariant &a, const QVariant &b);
QVariant intDivide(const QVariant &a, const QVariant &b);
QVariant modulo(const QVariant &a, const QVariant &b);
QVariant negate(const QVariant &a);

// -1, 0 or 1. A null equals a null and is less than anything else; numbers and dates
// compare by value, text by the Turkish collation; a number and a text that reads as a
// number compare as numbers.
int compare(const QVariant &a, const QVariant &b);

// Boolean operands give a Boolean; two integers give their bits (as the script language does).
QVariant logicalAnd(const QVariant &a, const QVariant &b);
QVariant logicalOr(const QVariant &a, const QVariant &b);
QVariant logicalXor(const QVariant &a, const QVariant &b);
QVariant logicalNot(const QVariant &a);

} // namespace report::values
