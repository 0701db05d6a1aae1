/*
 * Turns field values into text, with GosterimMetni falling back to DuzenlemeMetni whenever no
 * number pattern applies.
 */
#include "sdm/AlanGosterimi.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "text/Formats.h"
#include "text/NumberPattern.h"

#include <QLocale>

namespace {

QString sayiMetni(double d)
{
    // The shortest digits that read back as the same double, without an exponent or grouping:
    // 1234.5 becomes "1234,5" when the separator is a comma.
    QString text = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    return text;
}

} // namespace

QString DuzenlemeMetni(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isDecimalField(def.dataType) || value.typeId() == QMetaType::Double)
        return sayiMetni(value.toDouble());
    return fieldValueText(def, value);
}

QString GosterimMetni(const FieldDef &def, const QVariant &value)
{
    if (!value.isNull() && !def.displayFormat.isEmpty() && isNumberField(def.dataType))
        return formatNumberPattern(def.displayFormat, value.toDouble(), Formatlar().ondalikAyirac,
                                   Formatlar().binlikAyirac);
    return DuzenlemeMetni(def, value);
}
