/*
 * Turns texts into binary sort keys with ICU's collation and compares them by index. add() appends
 * each key to one byte buffer and notes its offset and its first eight bytes as a number; a text's
 * index is its place in the order of adding. compare() tries the numbers first and reads the
 * buffer only on a tie.
 */
#include "grid/TurkishSortKeys.h"

#include <unicode/ucol.h>

#include <cstring>

namespace {

// One collator for the run: Turkish, comparing letters and accents but not case.
UCollator *collator()
{
    static UCollator *const c = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *opened = ucol_open("tr_TR", &status);
        if (U_FAILURE(status))
            opened = ucol_open("", &status);
        ucol_setStrength(opened, UCOL_SECONDARY);
        return opened;
    }();
    return c;
}

} // namespace

void TurkishSortKeys::reserve(size_t count)
{
    m_offset.reserve(count);
    m_prefix.reserve(count);
    m_bytes.reserve(count * 24);
}

void TurkishSortKeys::add(const QString &text)
{
    m_scratch.assign(text.utf16(), text.utf16() + text.size());
    // The collation keeps dotted and dotless i apart as letters, so all forms are folded into one:
    // "ılık" and "ilik" get the same key.
    for (char16_t &c : m_scratch)
        if (c == u'i' || c == u'ı' || c == u'İ')
            c = u'I';
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 64);
    int32_t length = ucol_getSortKey(collator(), reinterpret_cast<const UChar *>(m_scratch.data()),
                                     int32_t(m_scratch.size()), reinterpret_cast<uint8_t *>(m_bytes.data() + at), 64);
    // ICU returns the length needed even when the key did not fit, so a second call suffices.
    if (length > 64) {
        m_bytes.resize(at + size_t(length));
        length = ucol_getSortKey(collator(), reinterpret_cast<const UChar *>(m_scratch.data()),
                                 int32_t(m_scratch.size()), reinterpret_cast<uint8_t *>(m_bytes.data() + at), length);
    }
    // The key ends with its zero byte; nothing after it is kept.
    const size_t keyLength = size_t(qMax(length, 1)) - 1;
    m_bytes.resize(at + keyLength + 1);
    m_bytes[at + keyLength] = 0;
    // The first byte ends up highest, so numbers order as the bytes do; short keys are filled with
    // zeros.
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < keyLength ? uint8_t(m_bytes[at + i]) : 0);
    m_offset.push_back(at);
    m_prefix.push_back(prefix);
}

int TurkishSortKeys::compare(size_t a, size_t b) const
{
    if (m_prefix[a] != m_prefix[b])
        return m_prefix[a] < m_prefix[b] ? -1 : 1;
    const int c = std::strcmp(m_bytes.data() + m_offset[a], m_bytes.data() + m_offset[b]);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
