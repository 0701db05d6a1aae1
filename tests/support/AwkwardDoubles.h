#pragma once

#include <QString>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

// Doubles whose texts go wrong one way or another: the limits, subnormals, a negative zero
// and values whose shortest text needs 17 digits. Each row is named after the fault it
// catches.
struct AwkwardDouble {
    const char *fault;
    double value;
};
inline constexpr AwkwardDouble kAwkwardDoubles[] = {
    {"the largest double came back as infinity from 16 digits", DBL_MAX},
    {"the most negative double", -DBL_MAX},
    {"the smallest normal double", DBL_MIN},
    {"the smallest subnormal", 5e-324},
    {"the largest subnormal", 2.2250738585072009e-308},
    {"negative zero lost its sign", -0.0},
    {"0.1 + 0.2 needs 17 digits", 0.30000000000000004},
    {"a 17-digit value near one", 1.0000000000000002},
    {"a third needs 16 digits", 1.0 / 3},
    {"a large whole number beyond 2^53", 123456789012345680.0},
    {"a power of ten that is not exact", 1e23},
};

inline std::uint64_t doubleBits(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

// The double a text reads back as, the whole text read; NaN when it does not read whole.
inline double readDouble(const QString &text)
{
    const QByteArray s = text.toLatin1();
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? d : std::nan("");
}
