#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A property of the code under test that an input broke: the fuzzer keeps the input as
// a crash.
#define FUZZ_CHECK(condition, message)                                                              \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "Property broken at %s:%d: %s\n", __FILE__, __LINE__, #condition);  \
            std::fprintf(stderr, "  %s\n", qPrintable(QString(message)));                          \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The bytes as UTF-16 code units, so that every code unit (lone surrogates included) can
// reach the code under test.
inline QString fuzzUtf16(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * sizeof(QChar));
    return text;
}
