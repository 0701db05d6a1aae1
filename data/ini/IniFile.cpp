#include "ini/IniFile.h"

#include "files/OwnerOnlyFile.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#include <algorithm>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString headerName(const QString &trimmed)
{
    // "[Name]" -> "Name"; a header without the closing bracket still names a section.
    QString inner = trimmed.mid(1);
    const qsizetype close = inner.lastIndexOf(QLatin1Char(']'));
    if (close >= 0)
        inner.truncate(close);
    return inner.trimmed();
}

} // namespace

IniFile::IniFile(QString path, NewFile newFile) : m_path(std::move(path))
{
    load(newFile);
}

void IniFile::load(NewFile newFile)
{
    m_sections.clear();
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
            m_sections.append(Section{headerName(trimmed), line, {}});
            continue;
        }
        Line l{line, {}, {}};
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1).trimmed();
        }
        m_sections.last().lines.append(l);
    }
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (qsizetype i = 1; i < m_sections.size(); ++i)
        if (sameName(m_sections[i].name, name))
            return &m_sections[i];
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

IniFile::Line *IniFile::findLine(Section &s, const QString &key)
{
    for (Line &l : s.lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

const IniFile::Line *IniFile::findLine(const Section &s, const QString &key)
{
    return findLine(const_cast<Section &>(s), key);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = findSection(section);
    if (!s)
        return def;
    const Line *l = findLine(*s, key);
    return l ? l->value : def;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findLine(*s, key);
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
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

void IniFile::clearSection(const QString &section)
{
    Section *s = findSection(section);
    if (!s)
        return;
    const qsizetype before = s->lines.size();
    s->lines.removeIf([](const Line &l) { return !l.key.isEmpty(); });
    if (s->lines.size() != before)
        m_dirty = true;
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    if (s->lines.removeIf([&key](const Line &l) { return !l.key.isEmpty() && sameName(l.key, key); }) > 0)
        m_dirty = true;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        s = &m_sections.last();
    }
    const QString text = key + QLatin1Char('=') + value;
    if (Line *l = findLine(*s, key)) {
        if (l->value == value)
            return;
        *l = Line{text, key, value};
    } else {
        // Keep blank lines that separate sections after the new key.
        qsizetype at = s->lines.size();
        while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].text.trimmed().isEmpty())
            --at;
        s->lines.insert(at, Line{text, key, value});
    }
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

} // namespace

IniFile::Tail IniFile::readTail(QFile &f)
{
    Tail st;
    st.size = f.size();
    if (st.size == 0)
        return st;
    constexpr qint64 block = 64 * 1024;
    qint64 pos = st.size;
    QByteArray tail;
    f.seek(st.size - 1);
    st.endsWithNewline = f.read(1) == "\n";
    while (pos > 0) {
        const qint64 from = qMax<qint64>(0, pos - block);
        f.seek(from);
        tail.prepend(f.read(pos - from));
        pos = from;
        qsizetype header = tail.lastIndexOf("\n[");
        if (header >= 0)
            ++header;
        else if (pos == 0 && tail.startsWith('['))
            header = 0;
        if (header >= 0) {
            const qsizetype end = tail.indexOf('\n', header);
            st.section = headerName(decodeLegacyText(tail.mid(header, end < 0 ? -1 : end - header)).text.trimmed());
            return st;
        }
        // Keep only the part that may still hold the start of a header line.
        const qsizetype firstNewline = tail.indexOf('\n');
        if (firstNewline > 0 && pos > 0)
            tail = tail.left(firstNewline + 1);
    }
    return st;
}

QByteArray IniFile::entryHead(const Tail &tail, const QString &section, const QString &key)
{
    QString head;
    if (!tail.endsWithNewline)
        head += QLatin1String("\r\n");
    if (tail.size <= 0 || !sameName(tail.section, section))
        head += QLatin1Char('[') + section + QLatin1String("]\r\n");
    head += key + QLatin1Char('=');
    return head.toUtf8();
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
    Tail st = tailStates().value(id, Tail{-1, {}, true});
    if (st.size != f.size())
        st = readTail(f);

    // Log entries can be megabytes: the value is encoded straight into the bytes written.
    QByteArray bytes = entryHead(st, section, key);
    QStringEncoder utf8(QStringEncoder::Utf8);
    const qsizetype start = bytes.size();
    bytes.resize(start + utf8.requiredSpace(value.size()) + 2);
    char *end = utf8.appendToBuffer(bytes.data() + start, value);
    *end++ = '\r';
    *end++ = '\n';
    bytes.truncate(end - bytes.data());
    f.seek(f.size());
    if (f.write(bytes) != bytes.size()) {
        tailStates().remove(id);
        return false;
    }
    f.flush();
    tailStates().insert(id, Tail{f.size(), section, true});
    return true;
}
