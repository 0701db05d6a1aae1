#include "ini/IniFile.h"

#include "files/OwnerOnlyFile.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

namespace {

QString headerName(const QString &trimmed)
{
    // "[Name]" -> "Name"; a header without the closing bracket still names a section.
    QString inner = trimmed.mid(1);
    const qsizetype close = inner.lastIndexOf(QLatin1Char(']'));
    if (close >= 0)
        inner.truncate(close);
    return inner.trimmed();
}

// Sections and keys are found by their case-folded names.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    load();
}

void IniFile::addSection(Section section)
{
    m_sectionsByName[folded(section.name)].append(m_sections.size());
    m_sections.append(std::move(section));
}

void IniFile::addLine(qsizetype section, Line line, qsizetype at)
{
    // New keys go in before the blank lines that end a section, so no key line moves.
    Section &s = m_sections[section];
    if (!line.key.isEmpty() && section > 0) {
        QHash<QString, KeyPlace> &keys = m_keys[folded(s.name)];
        const QString key = folded(line.key);
        if (!keys.contains(key))
            keys.insert(key, KeyPlace{section, at});
    }
    s.lines.insert(at, std::move(line));
}

void IniFile::load()
{
    m_sections.clear();
    m_sectionsByName.clear();
    m_keys.clear();
    m_sections.append(Section{});
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray raw = f.readAll();
    const DecodedText decoded = decodeLegacyText(raw);
    m_utf8 = decoded.utf8;
    m_bom = decoded.bom;

    const QStringList lines = decoded.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            addSection(Section{headerName(trimmed), line, {}});
            continue;
        }
        Line l{line, {}, {}};
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1).trimmed();
        }
        const qsizetype last = m_sections.size() - 1;
        addLine(last, std::move(l), m_sections[last].lines.size());
    }
}

qsizetype IniFile::findSection(const QString &name) const
{
    for (const qsizetype i : m_sectionsByName.value(folded(name)))
        if (i > 0)
            return i;
    return -1;
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const auto keys = m_keys.constFind(folded(section));
    if (keys == m_keys.constEnd())
        return nullptr;
    const auto place = keys->constFind(folded(key));
    return place == keys->constEnd() ? nullptr : &m_sections[place->section].lines[place->line];
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *l = findLine(section, key);
    return l ? l->value : def;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (qsizetype i = 1; i < m_sections.size(); ++i)
        out << m_sections[i].name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    for (const qsizetype i : m_sectionsByName.value(folded(section)))
        if (i > 0)
            for (const Line &l : m_sections[i].lines)
                if (!l.key.isEmpty())
                    out << l.key;
    return out;
}

void IniFile::clearSection(const QString &section)
{
    // Every section of the name reads as one: the keys of each of them go.
    if (!m_keys.remove(folded(section)))
        return;
    for (const qsizetype i : m_sectionsByName.value(folded(section)))
        if (i > 0)
            m_sections[i].lines.removeIf([](const Line &l) { return !l.key.isEmpty(); });
    m_dirty = true;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString text = key + QLatin1Char('=') + value;
    if (const Line *found = findLine(section, key)) {
        if (found->value == value)
            return;
        const KeyPlace place = m_keys[folded(section)][folded(key)];
        m_sections[place.section].lines[place.line] = Line{text, key, value};
        m_dirty = true;
        return;
    }
    qsizetype s = findSection(section);
    if (s < 0) {
        addSection(Section{section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        s = m_sections.size() - 1;
    }
    // Keep blank lines that separate sections after the new key.
    const QList<Line> &lines = m_sections[s].lines;
    qsizetype at = lines.size();
    while (at > 0 && lines[at - 1].key.isEmpty() && lines[at - 1].text.trimmed().isEmpty())
        --at;
    addLine(s, Line{text, key, value}, at);
    m_dirty = true;
}

bool IniFile::flush()
{
    if (!m_dirty)
        return true;
    QString text;
    for (const Section &s : m_sections) {
        if (!s.header.isEmpty())
            text += s.header + QLatin1String("\r\n");
        for (const Line &l : s.lines)
            text += l.text + QLatin1String("\r\n");
    }
    QByteArray bytes;
    if (!m_utf8 && !encodeWindows1254(text, &bytes))
        m_utf8 = true;
    if (m_utf8)
        bytes = (m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The replacement takes the permissions of the file it replaces.
    if (m_ownerOnly && !createOwnerOnlyFile(m_path))
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return false;
    m_dirty = false;
    return true;
}

namespace {

// What an append needs to know of a log file: its size, code page and last section as a
// reader sees them. Finding them reads the file once per run; afterwards they are kept
// with the size the file had after our append.
struct TailState {
    qint64 size = -1;
    QString section;
    bool endsWithNewline = true;
    bool utf8 = true;
};

QHash<QString, TailState> &tailStates()
{
    static QHash<QString, TailState> states;
    return states;
}

QMutex &tailMutex()
{
    static QMutex m;
    return m;
}

constexpr qint64 kBlock = 1024 * 1024;

// Whether the whole file is UTF-8, as decodeLegacyText decides it: the file is decoded in
// blocks that end before any character that is cut by the block's end.
bool isUtf8File(QFile &f)
{
    f.seek(0);
    QByteArray pending;
    while (!f.atEnd()) {
        QByteArray block = pending + f.read(kBlock);
        pending.clear();
        if (!f.atEnd()) {
            qsizetype cut = block.size();
            for (int back = 1; back <= 3 && back <= block.size(); ++back) {
                const uchar c = uchar(block[block.size() - back]);
                if ((c & 0xC0) == 0xC0) {  // a lead byte: its character may go on in the next block
                    cut = block.size() - back;
                    break;
                }
                if ((c & 0xC0) != 0x80)
                    break;
            }
            pending = block.mid(cut);
            block.truncate(cut);
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8.decode(block);  // decoding happens on conversion
        if (utf8.hasError())
            return false;
    }
    return true;
}

// The section of the file's last header line, read from the end: a line that starts with
// '[' once its blanks are trimmed, as the reader takes it.
QString lastSection(QFile &f, const TailState &st)
{
    qint64 pos = st.size;
    QByteArray tail;  // the part of the file after pos not yet examined, from a line start
    while (pos > 0) {
        const qint64 from = qMax<qint64>(0, pos - kBlock);
        f.seek(from);
        tail.prepend(f.read(pos - from));
        pos = from;
        // Lines that begin inside `tail` (the first may begin before it, unless at the top).
        qsizetype end = tail.size();
        for (;;) {
            const qsizetype newline = end > 0 ? tail.lastIndexOf('\n', end - 1) : -1;
            if (newline < 0 && pos > 0)
                break;
            const qsizetype start = newline + 1;
            const QByteArray line = tail.mid(start, end - start);
            if (line.contains('[')) {
                // Decoded as the reader decodes the file: a UTF-8 file's byte-order mark
                // goes, a second one stays part of the text.
                const bool bom = st.utf8 && pos == 0 && start == 0 && line.startsWith("\xEF\xBB\xBF");
                QStringDecoder utf8(QStringDecoder::Utf8,
                                    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
                QString text = st.utf8 ? QString(utf8.decode(bom ? line.mid(3) : line)) : decodeWindows1254(line);
                text = text.trimmed();
                if (text.startsWith(QLatin1Char('[')))
                    return headerName(text);
            }
            if (newline < 0)
                return {};
            end = newline;
        }
        tail.truncate(end);
    }
    return {};
}

TailState scanFile(QFile &f)
{
    TailState st;
    st.size = f.size();
    if (st.size == 0)
        return st;
    f.seek(st.size - 1);
    st.endsWithNewline = f.read(1) == "\n";
    st.utf8 = isUtf8File(f);
    st.section = lastSection(f, st);
    return st;
}

// The section a reader is in after a value's lines: a later line of the value that looks
// like a header opens one.
QString sectionAfter(const QString &section, QStringView value)
{
    qsizetype end = value.size();
    for (;;) {
        const qsizetype newline = end > 0 ? value.lastIndexOf(QLatin1Char('\n'), end - 1) : -1;
        if (newline < 0)
            return section;  // the first line follows the key
        const QStringView line = value.mid(newline + 1, end - newline - 1).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            return headerName(line.toString());
        end = newline;
    }
}

} // namespace

bool IniFile::appendEntry(const QString &path, const QString &section, const QString &key,
                          const QString &value)
{
    QMutexLocker lock(&tailMutex());
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!createOwnerOnlyFile(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QString id = QFileInfo(path).absoluteFilePath();
    TailState st = tailStates().value(id);
    if (st.size != f.size())
        st = scanFile(f);

    QString head;
    if (!st.endsWithNewline)
        head += QLatin1String("\r\n");
    if (st.size <= 0 || st.section.compare(section, Qt::CaseInsensitive) != 0)
        head += QLatin1Char('[') + section + QLatin1String("]\r\n");
    head += key + QLatin1Char('=');

    // Log entries can be megabytes: the value is encoded straight into the bytes written.
    QByteArray bytes;
    if (!st.utf8 && !encodeWindows1254(head + value + QLatin1String("\r\n"), &bytes))
        bytes.clear();  // Windows-1254 cannot hold it: UTF-8 keeps every character
    if (bytes.isEmpty()) {
        bytes = head.toUtf8();
        QStringEncoder utf8(QStringEncoder::Utf8);
        const qsizetype start = bytes.size();
        bytes.resize(start + utf8.requiredSpace(value.size()) + 2);
        char *end = utf8.appendToBuffer(bytes.data() + start, value);
        *end++ = '\r';
        *end++ = '\n';
        bytes.truncate(end - bytes.data());
    }
    f.seek(f.size());
    if (f.write(bytes) != bytes.size()) {
        tailStates().remove(id);
        return false;
    }
    f.flush();
    tailStates().insert(id, TailState{f.size(), sectionAfter(section, value), true, st.utf8 || st.size <= 0});
    return true;
}
