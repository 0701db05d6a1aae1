// A result read elsewhere, taken into a dataset's row buffer.

#include "db/DataSet.h"
#include "db/PackedRow.h"

void DataSet::takeRows(const QList<FieldDef> &fields, QList<QByteArray> rows)
{
    m_fields = fields;
    // A column without a declared type (an expression) takes the kind of its first value,
    // a text when it has none, as fetch() gives it.
    for (int i = 0; i < m_fields.size(); ++i) {
        FieldDef &d = m_fields[i];
        if (d.fieldKind != TFieldKind::fkData || d.dataType != TFieldType::ftUnknown)
            continue;
        QVariant first = QString();
        for (const QByteArray &row : rows) {
            const QVariant v = PackedRow::valueAt(row, i);
            if (!v.isNull()) {
                first = v;
                break;
            }
        }
        takeKindOfValue(d, first);
    }
    m_rows.reserve(rows.size());
    for (QByteArray &packed : rows) {
        Row row;
        row.id = m_nextId++;
        row.stored = std::move(packed);
        m_rows.append(std::move(row));
    }
}
