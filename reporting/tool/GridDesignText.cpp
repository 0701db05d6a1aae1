/*
 * Reads and writes the design text as an ordered list of sections, each an ordered list of key and
 * value pairs. parse builds the list line by line and toBytes writes it back in the same order,
 * without the comments and stray lines that parse skipped. Lookups scan from the start, so the
 * first match wins.
 */
#include "tool/GridDesignText.h"

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// A value stays on its line: a line break inside it would start lines of their own
// (a SELECT of a lookup column written over several lines).
QString oneLine(QString value)
{
    // The pair goes first; otherwise CR LF would become two spaces instead of one.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

bool GridDesignText::Section::contains(const QString &key) const
{
    for (const auto &e : entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString GridDesignText::Section::value(const QString &key, const QString &fallback) const
{
    for (const auto &e : entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return e.second;
    return fallback;
}

int GridDesignText::Section::integer(const QString &key, int fallback) const
{
    bool ok = false;
    // toInt takes the whole text or fails, so "1.5", "12px" and a number too large for int all
    // give the fallback.
    const int n = value(key).toInt(&ok);
    return ok ? n : fallback;
}

void GridDesignText::Section::setValue(const QString &key, const QString &value)
{
    for (auto &e : entries) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    }
    entries.append({key, value});
}

GridDesignText GridDesignText::parse(const QByteArray &bytes)
{
    GridDesignText design;
    const QString text = QString::fromUtf8(bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes);
    Section *current = nullptr;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the CR left by the split, so LF and CR LF files read alike.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            design.m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            // Appending may move the sections in memory, so the pointer is taken anew after each
            // append.
            current = &design.m_sections.last();
            continue;
        }
        // Only the first "=" separates: "Caption=A=B" gives the key "Caption" and the value "A=B".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq < 0)
            continue;
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return design;
}

QByteArray GridDesignText::toBytes() const
{
    QString text;
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto &e : s.entries)
            text += e.first + QLatin1Char('=') + oneLine(e.second) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return kUtf8Mark + text.toUtf8();
}

QStringList GridDesignText::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

const GridDesignText::Section *GridDesignText::find(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The returned reference is good only until the next append to the list.
GridDesignText::Section &GridDesignText::section(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    m_sections.append({name, {}});
    return m_sections.last();
}
