#include "ini/IniLogFile.h"

#include "files/OwnerOnlyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <cstring>

namespace {

// Pieces at least this long go to the file from the caller's bytes; shorter ones collect
// in the buffer, which is written once it is this long.
constexpr qsizetype kDirectWrite = 64 * 1024;

} // namespace

IniLogFile::IniLogFile(QString path) : m_path(std::move(path))
{
}

IniLogFile::~IniLogFile()
{
    flush();
}

bool IniLogFile::append(const QString &section, const QString &key, QStringView value)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray bytes(utf8.requiredSpace(value.size()), Qt::Uninitialized);
    bytes.truncate(utf8.appendToBuffer(bytes.data(), value) - bytes.data());
    return append(section, key, QList<QByteArrayView>{bytes});
}

bool IniLogFile::append(const QString &section, const QString &key, const QList<QByteArrayView> &utf8Value)
{
    if (!begin(section, key))
        return false;
    if (!m_tail.utf8) {
        // A file in Windows-1254 gets the entry in its code page.
        QByteArray whole;
        for (const QByteArrayView piece : utf8Value)
            whole.append(piece);
        const QString text = QString::fromUtf8(whole);
        m_tail.section = IniFile::sectionAfter(section, text);
        add(IniFile::encodeFor(m_tail, text));
        return end();
    }
    m_lineStart = false;  // the value's first line follows the key
    for (const QByteArrayView piece : utf8Value) {
        noticeLines(piece);
        add(piece);
    }
    return end();
}

void IniLogFile::noticeLines(QByteArrayView piece)
{
    // A line of the value whose first character after blanks is '[' reads as a header (one
    // beyond ASCII may be a blank of its own): the section that follows is then not known,
    // and the next entry writes its header again.
    const char *at = piece.data();
    const char *const stop = at + piece.size();
    while (at < stop) {
        if (m_lineStart) {
            const char c = *at;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n') {
                ++at;
                continue;
            }
            if (c == '[' || uchar(c) >= 0x80)
                m_tail.section.clear();
            m_lineStart = false;
        }
        const void *newline = std::memchr(at, '\n', size_t(stop - at));
        if (!newline)
            return;
        m_lineStart = true;
        at = static_cast<const char *>(newline) + 1;
    }
}

bool IniLogFile::flush()
{
    m_checked = false;
    return flushBuffer() && !m_failed;
}

bool IniLogFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    const bool ok = write(m_buffer);
    m_buffer.clear();
    return ok;
}

bool IniLogFile::write(QByteArrayView bytes)
{
    if (m_file.isOpen() && m_file.write(bytes.data(), bytes.size()) == bytes.size()) {
        m_written += bytes.size();
        return true;
    }
    m_failed = true;
    return false;
}

bool IniLogFile::open()
{
    m_file.close();
    m_buffer.clear();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // A log holds guest data: a new one is made for its owner only.
    if (!createOwnerOnlyFile(m_path))
        return false;
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    m_tail = IniFile::readTail(m_file);
    m_written = m_tail.size;
    return true;
}

bool IniLogFile::begin(const QString &section, const QString &key)
{
    if (!m_checked) {
        // Someone else may have changed the file since our last write.
        const QFileInfo now(m_path);
        if (!m_file.isOpen() || !now.exists() || now.size() != m_written) {
            if (!open())
                return false;
        }
        m_checked = true;
        m_failed = false;
    }
    add(IniFile::entryHead(m_tail, section, key));
    m_tail.section = section;
    return true;
}

bool IniLogFile::add(QByteArrayView bytes)
{
    m_tail.size += bytes.size();
    if (bytes.size() < kDirectWrite) {
        m_buffer.append(bytes);
        return m_buffer.size() < kDirectWrite || flushBuffer();
    }
    return flushBuffer() && write(bytes);
}

bool IniLogFile::end()
{
    add("\r\n");
    m_tail.endsWithNewline = true;
    return !m_failed;
}
