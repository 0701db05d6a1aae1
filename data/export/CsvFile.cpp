/*
 * Builds an export table's text in two delimited forms and writes bytes to disk as a whole file.
 * Both forms take each cell's text from `exportCellText` in column order and return a string,
 * leaving the encoding to the caller.
 */
#include "export/CsvFile.h"

#include "export/ExportTable.h"

#include <QSaveFile>
#include <QStringList>

namespace {

void appendValue(QString &line, const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QLatin1Char('"') + quoted + QStringLiteral("\";");
}

// With ";" as separator, a;b becomes "a;b" and 5" becomes "5""", while an empty value stays empty,
// without quotes.
QString quotedWhereNeeded(const QString &value, QChar separator)
{
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString separatedText(const ExportTable &table, QChar separator, bool header)
{
    QString text;
    const auto appendLine = [&](const QStringList &values) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += separator;
            text += quotedWhereNeeded(values.at(i), separator);
        }
        text += QStringLiteral("\r\n");
    };
    if (header) {
        QStringList titles;
        for (const ExportColumn &column : table.columns)
            titles << column.title;
        appendLine(titles);
    }
    for (const QVariantList &row : table.rows) {
        QStringList values;
        // The columns set the width: a row with fewer values yields an invalid QVariant for each
        // one lacking, so the line keeps its number of fields.
        for (int c = 0; c < table.columns.size(); ++c)
            values << exportCellText(table.columns.at(c), row.value(c));
        appendLine(values);
    }
    return text;
}

QString csvText(const ExportTable &table)
{
    QString text;
    for (const ExportColumn &column : table.columns)
        appendValue(text, column.name);
    text += QStringLiteral("\r\n");
    for (const QVariantList &row : table.rows) {
        for (int c = 0; c < table.columns.size(); ++c)
            appendValue(text, exportCellText(table.columns.at(c), row.value(c)));
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // The order matters: permissions are narrowed before any content is written, and commit, which
    // replaces the target, is reached only after a full write. On an earlier failure QSaveFile
    // discards its temporary file when destroyed.
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
