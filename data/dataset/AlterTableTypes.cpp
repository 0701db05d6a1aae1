/*
 * Maps a field's data type to the column type text for adding that column, in SQL Server's or
 * Jet's wording. The two differ for strings, memos, blobs and counters; the other types share one
 * name.
 */
#include "dataset/AlterTableTypes.h"

QString alterTableColumnType(const FieldDef &field, bool jet)
{
    const QString size = QString::number(field.size);
    switch (field.dataType) {
    case TFieldType::ftGuid:
        return QStringLiteral("uniqueidentifier");
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
        // The only types that use the field's size: size 50 gives Text (50) or NVarChar (50), for
        // fixed-length kinds too.
        return jet ? QStringLiteral("Text (") + size + QLatin1Char(')') : QStringLiteral("NVarChar (") + size + QLatin1Char(')');
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftOraClob:
        return jet ? QStringLiteral("Text") : QStringLiteral("NText");
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftOraBlob:
        return jet ? QStringLiteral("Text") : QStringLiteral("IMAGE");
    case TFieldType::ftAutoInc:
        // The SQL Server form already carries NOT NULL and its own surrounding blanks.
        return jet ? QStringLiteral("COUNTER") : QStringLiteral(" INT IDENTITY(1,1) NOT NULL ");
    case TFieldType::ftSmallint:
        return QStringLiteral("SMALLINT");
    case TFieldType::ftInteger:
    // An unsigned 16-bit word reaches 65535, past SMALLINT's 32767, so it needs INTEGER.
    case TFieldType::ftWord:
    case TFieldType::ftByte:
    case TFieldType::ftShortint:
        return QStringLiteral("INTEGER");
    case TFieldType::ftLargeint:
        return QStringLiteral("BIGINT");
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        return QStringLiteral("FLOAT");
    case TFieldType::ftDateTime:
    case TFieldType::ftDate:
    case TFieldType::ftTime:
        return QStringLiteral("DATETIME");
    case TFieldType::ftBoolean:
        return QStringLiteral("BIT");
    case TFieldType::ftFMTBcd:
    case TFieldType::ftBCD:
        // Precision and scale are fixed; the field's own size is ignored.
        return QStringLiteral("DECIMAL(18,2)");
    default:
        return {};
    }
}
