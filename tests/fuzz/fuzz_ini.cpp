// INI files as other programs leave them: what is read must be what a fresh reader of
// the written file reads, a key written must read back with everything else unchanged,
// and an appended log entry must read back under its section, whatever the file held.
#include "FuzzCheck.h"

#include "ini/IniFile.h"
#include "ini/IniLogFile.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString freshPath()
{
    static quint64 counter = 0;
    return folder().filePath(QStringLiteral("f%1.ini").arg(++counter));
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "cannot write the test file");
}

// A name or value the format can hold: one line, no blanks at the ends, and for names no
// '=' and no opening '[' or ';'.
QString storable(QString text, bool name)
{
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    text = text.trimmed();
    if (name) {
        text.remove(QLatin1Char('=')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        while (text.startsWith(QLatin1Char(';')) || (!text.isEmpty() && text.front().isSpace()))
            text.remove(0, 1);
        text = text.trimmed();
    }
    return text.isEmpty() ? QStringLiteral("x") : text;
}

struct Snapshot {
    QStringList sections;
    QList<QPair<QString, QString>> values;  // "section/key" -> value, in order
};

Snapshot snapshot(const IniFile &ini)
{
    Snapshot s;
    s.sections = ini.sections();
    for (const QString &section : s.sections)
        for (const QString &key : ini.keys(section))
            s.values.append({section + QLatin1Char('/') + key, ini.readString(section, key)});
    return s;
}

// The first value of "section/key", or nothing.
std::optional<QString> find(const Snapshot &s, const QString &sectionKey)
{
    for (const auto &v : s.values)
        if (v.first.compare(sectionKey, Qt::CaseInsensitive) == 0)
            return v.second;
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input: the file's bytes, then a section, a key and a value after the last 0xFF.
    const QByteArray input = fuzzBytes(data, size);
    const qsizetype split = input.lastIndexOf('\xFF');
    const QByteArray file = split < 0 ? input : input.left(split);
    const QList<QByteArray> parts = split < 0 ? QList<QByteArray>() : input.mid(split + 1).split('\x01');
    const QString section = storable(QString::fromUtf8(parts.value(0)), true);
    const QString key = storable(QString::fromUtf8(parts.value(1)), true);
    const QString value = storable(QString::fromUtf8(parts.value(2)), false);

    const QString path = freshPath();
    write(path, file);
    IniFile ini(path);
    const Snapshot before = snapshot(ini);

    // A key written reads back, and nothing else changes.
    ini.writeString(section, key, value);
    FUZZ_CHECK(ini.readString(section, key) == value, "a written key does not read back");
    FUZZ_CHECK(ini.flush(), "flush failed");
    const IniFile reread(path);
    FUZZ_CHECK(reread.readString(section, key) == value, "a written key does not read back from the file");
    const Snapshot after = snapshot(reread);
    for (const auto &v : before.values) {
        if (v.first.compare(section + QLatin1Char('/') + key, Qt::CaseInsensitive) == 0)
            continue;
        FUZZ_CHECK(find(after, v.first) == find(before, v.first),
                   QStringLiteral("%1 was [%2], now [%3]")
                       .arg(v.first, find(before, v.first).value_or(QStringLiteral("(none)")),
                            find(after, v.first).value_or(QStringLiteral("(none)"))));
    }

    // A log entry with a value of several lines appended to the original file reads back
    // under its section (its first line as its value), and so does a second one after it,
    // whatever lines the first one held. A text the file's code page cannot hold is kept in
    // UTF-8 and not compared; nor is a key the file or the body already holds. The entries
    // go through the one-off appender or the kept-open log, as the input's last byte says.
    const QString log = freshPath();
    write(log, file);
    const QString body = QString::fromUtf8(parts.value(3));
    const QString firstKey = QStringLiteral("entry 1");
    const QString secondKey = QStringLiteral("entry 2");
    if (size > 0 && data[size - 1] % 2 == 0) {
        FUZZ_CHECK(IniFile::appendEntry(log, section, firstKey, body), "append failed");
        FUZZ_CHECK(IniFile::appendEntry(log, section, secondKey, value), "append failed");
    } else {
        IniLogFile kept(log);
        const QByteArray utf8 = body.toUtf8();  // callers hand the log valid UTF-8
        const qsizetype cut = utf8.size() / 2;  // a value in two pieces, possibly inside a character
        FUZZ_CHECK(kept.append(section, firstKey, QList<QByteArrayView>{utf8.left(cut), utf8.mid(cut)}), "append failed");
        FUZZ_CHECK(kept.append(section, secondKey, value), "append failed");
        FUZZ_CHECK(kept.flush(), "flush failed");
    }
    const IniFile logged(log);
    const bool utf8 = file.isEmpty() || decodeLegacyText(file).utf8;
    const auto holdable = [&](const QString &text) {
        QByteArray ignored;
        return utf8 || encodeWindows1254(text, &ignored);
    };
    const auto untouched = [&](const QString &k) {
        return !find(before, section + QLatin1Char('/') + k) && !body.contains(k, Qt::CaseInsensitive);
    };
    QString firstLine = body.left(body.indexOf(QLatin1Char('\n')));
    if (firstLine.endsWith(QLatin1Char('\r')))
        firstLine.chop(1);
    firstLine = firstLine.trimmed();
    if (untouched(firstKey) && holdable(section + firstKey + body))
        FUZZ_CHECK(logged.readString(section, firstKey) == firstLine,
                   QStringLiteral("entry 1 reads [%1], expected [%2]").arg(logged.readString(section, firstKey), firstLine));
    if (untouched(secondKey) && holdable(section + secondKey + value))
        FUZZ_CHECK(logged.readString(section, secondKey) == value,
                   QStringLiteral("entry 2 reads [%1], expected [%2]").arg(logged.readString(section, secondKey), value));
    QFile::remove(path);
    QFile::remove(log);
    return 0;
}
