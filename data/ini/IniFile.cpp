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

#include <algorithm>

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

IniFile::IniFile(QString path, NewFile newFile) : m_path(std::move(path))
{
    load(newFile);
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

void IniFile::indexKeys(const QString &foldedSection)
{
    QHash<QString, KeyPlace> &keys = m_keys[foldedSection];
    keys.clear();
    for (const qsizetype s : m_sectionsByName.value(foldedSection)) {
        if (s == 0)
            continue;
        const QList<Line> &lines = m_sections[s].lines;
        for (qsizetype l = 0; l < lines.size(); ++l)
            if (!lines[l].key.isEmpty() && !keys.contains(folded(lines[l].key)))
                keys.insert(folded(lines[l].key), KeyPlace{s, l});
    }
    if (keys.isEmpty())
        m_keys.remove(foldedSection);
}

void IniFile::load(NewFile newFile)
{
    m_sections.clear();
    m_sectionsByName.clear();
    m_keys.clear();
    m_sections.append(Section{});
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_utf8 = newFile == NewFile::Utf8;
        return;
    }
    const QByteArray raw = f.readAll();
    const DecodedText decoded = decodeLegacyText(raw);
    m_utf8 = decoded.utf8;
    m_bom = decoded.bom;
    // Plain ASCII reads the same in both encodings: what is added later is written in the
    // encoding asked for new files.
    if (!m_bom && std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; }))
        m_utf8 = newFile == NewFile::Utf8;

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

void IniFile::deleteKey(const QString &section, const QString &key)
{
    // The key's lines go from every section of the name.
    const QString foldedSection = folded(section);
    const QString foldedKey = folded(key);
    if (!m_keys.value(foldedSection).contains(foldedKey))
        return;
    for (const qsizetype i : m_sectionsByName.value(foldedSection))
        if (i > 0)
            m_sections[i].lines.removeIf([&](const Line &l) { return !l.key.isEmpty() && folded(l.key) == foldedKey; });
    indexKeys(foldedSection);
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
    // Windows-1254 bytes that happen to be valid UTF-8 (once a value that was not is gone)
    // would be read back as UTF-8, other text than was written: such a file moves to UTF-8.
    if (!m_utf8 && (!encodeWindows1254(text, &bytes) || decodeLegacyText(bytes).text != text))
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

// The tails of the files appended to in this run, with the size each had after our append.
QHash<QString, IniFile::Tail> &tailStates()
{
    static QHash<QString, IniFile::Tail> states;
    return states;
}

QMutex &tailMutex()
{
    static QMutex m;
    return m;
}

constexpr qint64 kBlock = 1024 * 1024;

QStringDecoder keepingUtf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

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
        QStringDecoder utf8 = keepingUtf8Decoder();
        const QString text = utf8.decode(block);  // decoding happens on conversion
        if (utf8.hasError())
            return false;
    }
    return true;
}

// The section of the file's last header line, read from the end: a line that starts with
// '[' once its blanks are trimmed, as the reader takes it.
QString lastSection(QFile &f, const IniFile::Tail &st)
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
                QStringDecoder utf8 = keepingUtf8Decoder();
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

} // namespace

IniFile::Tail IniFile::readTail(QFile &f)
{
    Tail st;
    st.size = f.size();
    if (st.size == 0)
        return st;
    f.seek(st.size - 1);
    st.endsWithNewline = f.read(1) == "\n";
    st.utf8 = isUtf8File(f);
    st.section = lastSection(f, st);
    return st;
}

QByteArray IniFile::encodeFor(const Tail &tail, QStringView text)
{
    QByteArray bytes;
    if (!tail.utf8 && encodeWindows1254(text.toString(), &bytes))
        return bytes;
    // Log entries can be megabytes: the text is encoded straight into the bytes.
    QStringEncoder utf8(QStringEncoder::Utf8);
    bytes.resize(utf8.requiredSpace(text.size()));
    bytes.truncate(utf8.appendToBuffer(bytes.data(), text) - bytes.data());
    return bytes;
}

namespace {

QString entryHeadText(const IniFile::Tail &tail, const QString &section, const QString &key)
{
    QString head;
    if (!tail.endsWithNewline)
        head += QLatin1String("\r\n");
    if (tail.size <= 0 || tail.section.compare(section, Qt::CaseInsensitive) != 0)
        head += QLatin1Char('[') + section + QLatin1String("]\r\n");
    return head + key + QLatin1Char('=');
}

} // namespace

QByteArray IniFile::entryHead(const Tail &tail, const QString &section, const QString &key)
{
    return encodeFor(tail, entryHeadText(tail, section, key));
}

QString IniFile::sectionAfter(const QString &section, QStringView value)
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
    Tail st = tailStates().value(id, Tail{-1, {}, true, true});
    if (st.size != f.size())
        st = readTail(f);

    // The whole entry in one code page: Windows-1254 when the file is in it and can hold it.
    const QByteArray bytes = encodeFor(st, entryHeadText(st, section, key) + value + QLatin1String("\r\n"));
    f.seek(f.size());
    if (f.write(bytes) != bytes.size()) {
        tailStates().remove(id);
        return false;
    }
    f.flush();
    tailStates().insert(id, Tail{f.size(), sectionAfter(section, value), true, st.utf8});
    return true;
}
