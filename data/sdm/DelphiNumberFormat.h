#pragma once

#include <QString>

// A number formatted by a display-format text as the suite writes them ("0.00", ",0.00",
// "#,##0.##", "0.00;-0.00;'Sıfır'", "Toplam: ,0.00"): up to three sections for positive,
// negative and zero values; "0" a digit or zero, "#" a digit or nothing, the first "."
// the decimal point, a "," before it turns thousands separators on, "E+00" and "E-00"
// scientific notation, quoted text literal, anything else literal. The decimal and
// thousands separators are the program's. An empty format gives the plain number.
QString formatDelphiFloat(const QString &format, double value);
