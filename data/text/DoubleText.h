#pragma once

#include <QString>

// The shortest text that reads back as the same double, as std::to_chars writes it: 0.1,
// 1.7976931348623157e+308, 5e-324, -0. Qt's shortest form writes a negative zero as 0.
QString doubleText(double d);

// The same without an exponent: 0.1, 100, -0.
QString fixedDoubleText(double d);
