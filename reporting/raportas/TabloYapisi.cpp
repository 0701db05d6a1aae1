/*
 * Turns a table's field definitions into lines of plain text. The layout function writes the
 * heading first and then asks the type-name function for the right-hand part of each field's line.
 * Neither keeps any state, and a table without fields still gives the five heading lines.
 */
#include "raportas/TabloYapisi.h"

QString AlanTuruAdi(const FieldDef &field)
{
    switch (field.dataType) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
        return QStringLiteral("String(%1)").arg(field.size);
    case TFieldType::ftSmallint: return QStringLiteral("SmallInt");
    case TFieldType::ftInteger: return QStringLiteral("Integer");
    case TFieldType::ftWord: return QStringLiteral("Word");
    case TFieldType::ftBoolean: return QStringLiteral("Boolean");
    case TFieldType::ftFloat: return QStringLiteral("Float");
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return QStringLiteral("Date");
    case TFieldType::ftBytes: return QStringLiteral("Byte");
    case TFieldType::ftAutoInc: return QStringLiteral("AutoNumber");
    case TFieldType::ftMemo: return QStringLiteral("Memo");
    case TFieldType::ftLargeint: return QStringLiteral("LargeInt");
    default: return QStringLiteral("UnKnown");
    }
}

QStringList TabloYapisiMetni(const QString &table, const QList<FieldDef> &fields)
{
    QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                      QStringLiteral("---------------     ------------")};
    // Padding only lengthens: a 4-character name gets 11 spaces, while a name over 15 characters
    // stays whole and pushes its type to the right.
    for (const FieldDef &f : fields)
        lines << f.name.leftJustified(15) + QStringLiteral(" :  ") + AlanTuruAdi(f);
    return lines;
}
