#include "ftp/FtpListing.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool isSelfOrParent(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// The text after the first `count` blank-separated words of a line; empty when the line
// has no more than that.
QString afterWords(const QString &line, int count)
{
    int at = 0;
    for (int word = 0; word < count; ++word) {
        while (at < line.size() && line[at].isSpace())
            ++at;
        if (at == line.size())
            return {};
        while (at < line.size() && !line[at].isSpace())
            ++at;
    }
    // One blank separates the last word from the name; further blanks belong to it.
    return at < line.size() ? line.mid(at + 1) : QString();
}

} // namespace

QList<FtpEntry> parseMlsdListing(const QByteArray &text)
{
    QList<FtpEntry> entries;
    for (const QByteArray &raw : linesOf(text)) {
        const QString line = QString::fromUtf8(raw);
        // Facts ("name=value;" each) up to the first blank, then the name.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0 || (blank > 0 && !line.left(blank).contains(QLatin1Char('='))))
            continue;
        const QString name = line.mid(blank + 1);
        QString type;
        for (const QString &fact : line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (fact.startsWith(QLatin1String("type="), Qt::CaseInsensitive))
                type = fact.mid(5).toLower();
        }
        if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || isSelfOrParent(name))
            continue;
        entries << FtpEntry{name, type == QLatin1String("dir")};
    }
    return entries;
}

QList<FtpEntry> parseListListing(const QByteArray &text)
{
    static const QRegularExpression unixForm(QStringLiteral("^[-dlbcps][-rwxsStTl+.@]{9}"));
    static const QRegularExpression dosForm(QStringLiteral("^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}(AM|PM)?\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nonBlank(QStringLiteral("\\S"));
    QList<FtpEntry> entries;
    for (const QByteArray &raw : linesOf(text)) {
        const QString line = QString::fromUtf8(raw);
        FtpEntry entry;
        if (unixForm.match(line).hasMatch()) {
            // Mode, links, owner, group, size and three words of date come before the name.
            entry.name = afterWords(line, 8);
            entry.folder = line.startsWith(QLatin1Char('d'));
            if (line.startsWith(QLatin1Char('l'))) {
                const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
                if (arrow >= 0)
                    entry.name.truncate(arrow);
            }
        } else if (dosForm.match(line).hasMatch()) {
            const QString sizeOrDir = line.section(QLatin1Char(' '), 2, 2, QString::SectionSkipEmpty);
            entry.folder = sizeOrDir.compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
            // The columns are padded with blanks: the name starts at the first character after them.
            entry.name = afterWords(line, 3);
            const qsizetype start = entry.name.indexOf(nonBlank);
            entry.name = start < 0 ? QString() : entry.name.mid(start);
        } else {
            continue;
        }
        if (entry.name.isEmpty() || isSelfOrParent(entry.name))
            continue;
        entries << entry;
    }
    return entries;
}

bool usableRemoteName(const QString &name)
{
    if (name.isEmpty() || isSelfOrParent(name))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}
