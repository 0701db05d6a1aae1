#include "export/CsvFile.h"

#include "export/ExportTable.h"

#include <QSaveFile>

namespace {

void appendValue(QString &line, const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QLatin1Char('"') + quoted + QStringLiteral("\";");
}

} // namespace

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
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
