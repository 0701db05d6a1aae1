#include "text/DoubleText.h"

#include <charconv>

QString doubleText(double d)
{
    // The shorter of the fixed and the scientific form: at most 24 characters.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString fixedDoubleText(double d)
{
    // Room for the longest fixed form: a subnormal's 324 decimals or DBL_MAX's 309 digits.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}
