#include "engine/TextExport.h"

#include "engine/DotMatrix.h"
#include "engine/ExportFiles.h"
#include "engine/PageRows.h"
#include "engine/TextLayout.h"

#include "export/CsvFile.h"
#include "text/CodePage.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

// The width of a character column: an average character of the font most texts use.
double characterWidth(const PreparedReport &report, const std::vector<PageRow> &rows)
{
    QMap<quint16, int> uses;
    for (const PageRow &row : rows)
        for (const PageItem *item : row.texts)
            ++uses[item->font];
    quint16 font = 0;
    int most = -1;
    for (auto it = uses.constBegin(); it != uses.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            font = it.key();
        }
    const double width = report.fonts.empty() ? 0 : averageCharacterWidth(report.fonts[font]);
    return width > 0 ? width : 6;
}

// A paragraph broken at blanks into lines of at most `room` characters (a longer word
// stands on a line of its own).
QStringList wrapped(const QString &paragraph, int room)
{
    QStringList lines;
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
    return lines;
}

void put(QString &line, int at, const QString &text)
{
    if (line.size() < at + text.size())
        line.resize(at + text.size(), QLatin1Char(' '));
    line.replace(at, text.size(), text);
}

// The lines of one row: each text's lines at their columns.
QStringList rowLines(const PageRow &row, double charWidth)
{
    QStringList lines;
    std::vector<int> used;   // per line, the first column still free
    for (const PageItem *item : row.texts) {
        QString text = item->text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int first = int(std::lround((item->rect.left() + kTextPaddingX) / charWidth));
        const int room = std::max(0, int(std::floor((item->rect.width() - 2 * kTextPaddingX) / charWidth)));
        QStringList parts;
        for (const QString &paragraph : text.split(QLatin1Char('\n')))
            parts << (item->wordWrap && room > 0 ? wrapped(paragraph, room) : QStringList{paragraph});
        for (qsizetype l = 0; l < parts.size(); ++l) {
            const QString part = parts.at(l).trimmed();
            if (lines.size() <= l) {
                lines << QString();
                used.push_back(0);
            }
            if (part.isEmpty())
                continue;
            int at = first;
            const int spare = room - int(part.size());
            if (spare > 0 && HAlign(item->hAlign) == HAlign::Right)
                at += spare;
            else if (spare > 0 && HAlign(item->hAlign) == HAlign::Center)
                at += spare / 2;
            // What stands before it is never overwritten: a long text pushes on.
            if (used[size_t(l)] > 0)
                at = std::max(at, used[size_t(l)] + 1);
            put(lines[l], at, part);
            used[size_t(l)] = at + int(part.size());
        }
    }
    return lines;
}

// Removes the blank columns: those left of every text, and within the lines every run of
// columns blank in all lines down to one.
QStringList withoutBlankColumns(const QStringList &lines)
{
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, int(line.size()));
    std::vector<bool> blank(size_t(width), true);
    for (const QString &line : lines)
        for (qsizetype c = 0; c < line.size(); ++c)
            if (line.at(c) != QLatin1Char(' '))
                blank[size_t(c)] = false;
    std::vector<bool> keep(size_t(width), false);
    bool textSeen = false;
    for (int c = 0; c < width; ++c) {
        if (!blank[size_t(c)]) {
            keep[size_t(c)] = true;
            textSeen = true;
        } else if (textSeen && c > 0 && !blank[size_t(c - 1)]) {
            keep[size_t(c)] = true;   // the first blank of a run
        }
    }
    QStringList out;
    for (const QString &line : lines) {
        QString kept;
        for (qsizetype c = 0; c < line.size(); ++c)
            if (keep[size_t(c)])
                kept += line.at(c);
        while (kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        out << kept;
    }
    return out;
}

} // namespace

QString reportText(const PreparedReport &report)
{
    if (isDotMatrix(report))
        return dotMatrixText(report);
    const std::vector<PageRow> rows = pageRows(report);
    const double charWidth = characterWidth(report, rows);
    QStringList lines;
    for (const PageRow &row : rows)
        for (const QString &line : rowLines(row, charWidth))
            if (!line.trimmed().isEmpty())
                lines << line;
    QString text;
    for (const QString &line : withoutBlankColumns(lines))
        text += line + QStringLiteral("\r\n");
    return text;
}

ExportResult writeText(const PreparedReport &report, const QString &path)
{
    ExportResult result{{path}};
    const QByteArray bytes = encodeWindows1254Replacing(reportText(report), &result.replacedCharacters);
    QString error;
    if (!writeWholeFile(path, bytes, &error))
        throw cannotWrite(path, error);
    return result;
}

} // namespace report
