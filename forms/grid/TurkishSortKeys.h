#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Sort keys of texts in Turkish order without regard to case, the four forms of the letter
// i counted as one (as the program's Turkish collation and its filters compare them). The
// keys of all texts lie in one buffer; the first eight bytes of each are kept as a number,
// so that most comparisons are one integer comparison.
class TurkishSortKeys {
public:
    void reserve(size_t count);
    void add(const QString &text);
    size_t size() const { return m_prefix.size(); }
    // -1, 0 or 1.
    int compare(size_t a, size_t b) const;

private:
    std::vector<char> m_bytes;
    std::vector<size_t> m_offset;
    std::vector<uint64_t> m_prefix;
    std::vector<char16_t> m_scratch;
};
