// Recordset XML files as other programs write them: a file that reads is written back
// (unless a value holds a character XML cannot carry) and reads again as the same table,
// column kinds, sizes and values in their kinds.
#include "FuzzCheck.h"

#include "export/ExportTable.h"
#include "export/RecordsetXml.h"

#include <cmath>

namespace {

QString describe(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::Double && std::isnan(v.toDouble()))
        return QStringLiteral("double:nan");
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
}

QStringList describe(const ExportTable &t)
{
    QStringList out;
    for (const ExportColumn &c : t.columns)
        out << QStringLiteral("%1:%2:%3").arg(c.name).arg(int(c.kind)).arg(c.size);
    for (const QVariantList &row : t.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << describe(v);
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ExportTable table;
    QString error;
    if (!parseRecordsetXml(fuzzBytes(data, size), &table, &error)) {
        FUZZ_CHECK(!error.isEmpty(), "a refusal without its reason");
        return 0;
    }
    QByteArray written;
    if (!recordsetXml(table, &written, &error))
        return 0;
    ExportTable again;
    FUZZ_CHECK(parseRecordsetXml(written, &again, &error), QStringLiteral("a written table does not read: ") + error);
    const QStringList before = describe(table);
    const QStringList after = describe(again);
    FUZZ_CHECK(before == after, QStringLiteral("read [%1], wrote and read [%2]").arg(before.join(QLatin1Char('/')), after.join(QLatin1Char('/'))));
    return 0;
}
