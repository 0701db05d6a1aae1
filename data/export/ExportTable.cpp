/*
 * Fills an ExportTable from a dataset and turns single cells into text. tableFromDataSet picks the
 * fields, settles each column's kind through exportKindOf, then copies the records with each value
 * passed through normalised; exportCellText later picks the format by that kind. A row and its
 * style share an index, and a style list shorter than the rows stands for plain data rows at the
 * end.
 */
#include "export/ExportTable.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "text/DoubleText.h"
#include "text/Formats.h"


ExportColumn::Kind exportKindOf(const FieldDef &def)
{
    using Kind = ExportColumn::Kind;
    if (isIntegerField(def.dataType))
        return Kind::Integer;
    if (isDecimalField(def.dataType))
        return Kind::Number;
    switch (def.dataType) {
    case TFieldType::ftDate:
        return Kind::Date;
    case TFieldType::ftTime:
        return Kind::Time;
    case TFieldType::ftBoolean:
        return Kind::Boolean;
    default:
        // A type that none of these tests knows ends as Text, so its values are still exported, as
        // they read.
        return isDateTimeField(def.dataType) ? Kind::DateTime : Kind::Text;
    }
}

namespace {

// Exact decimals may arrive as text; a number column holds numbers.
QVariant normalised(ExportColumn::Kind kind, const QVariant &value)
{
    if (value.isNull() || (kind != ExportColumn::Kind::Integer && kind != ExportColumn::Kind::Number) ||
        value.typeId() != QMetaType::QString)
        return value;
    bool ok = false;
    const double d = value.toString().toDouble(&ok);
    // A text that does not parse is kept rather than turned into 0: "12.50" becomes 12.5, "12,50"
    // stays a string.
    return ok ? QVariant(d) : value;
}

} // namespace

ExportTable tableFromDataSet(DataSet &data, bool visibleOnly)
{
    ExportTable table;
    QList<int> fields;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const FieldDef &def = data.fieldDefs().at(i);
        if (visibleOnly && !def.visible)
            continue;
        // Remembers the dataset's index behind each column, since the two part once a field is
        // left out: with field 1 hidden, column 1 reads field 2.
        fields << i;
        ExportColumn column{def.name, data.Fields(i).DisplayLabel(), exportKindOf(def)};
        column.size = isTextField(def.dataType) ? def.size : 0;
        table.columns.append(column);
    }
    const int count = data.RecordCount();
    table.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        values.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            values << normalised(table.columns.at(c).kind, data.value(row, fields.at(c)));
        table.rows << values;
    }
    return table;
}

ExportColumn::Align ExportColumn::alignment() const
{
    if (align != Align::Default)
        return align;
    return isNumeric() ? Align::Right : Align::Left;
}

void ExportTable::appendRow(const QVariantList &values, ExportRowKind kind, int level)
{
    const ExportRowStyle style{kind, level};
    // Styles are stored from the first row that needs one. A summary row after three plain rows
    // adds three default entries and then its own at index 3; from there on plain rows add one
    // too.
    if (kind != ExportRowKind::Data || level != 0 || !rowStyles.isEmpty()) {
        while (rowStyles.size() < rows.size())
            rowStyles.append(ExportRowStyle());
        rowStyles.append(style);
    }
    // Comes last, because the padding above counts only the rows already there.
    rows.append(values);
}

QString exportCellText(const ExportColumn &column, const QVariant &value)
{
    using Kind = ExportColumn::Kind;
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    switch (column.kind) {
    case Kind::Integer:
    case Kind::Number: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // A double in an integer column takes the path below, so its fraction is not lost in a
        // whole number.
        if (column.kind == Kind::Integer && value.typeId() != QMetaType::Double)
            return QString::number(value.toLongLong());
        QString text = fixedDoubleText(d);
        text.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
        return text;
    }
    case Kind::Date:
        return KisaTarihMetni(value.toDate());
    case Kind::Time:
        return UzunSaatMetni(value.toTime());
    case Kind::DateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? KisaTarihMetni(dt.date()) : TarihSaatMetni(dt);
    }
    case Kind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Text:
        break;
    }
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}
