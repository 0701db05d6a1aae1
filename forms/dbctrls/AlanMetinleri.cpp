/*
 * Converts text typed for a field into a value of the field's kind, using the program's own date
 * and number formats. MetniDegereCevir chooses the conversion by field type and leaves dates to
 * tarihOku. Text that does not fit returns false and leaves the value untouched.
 */
#include "dbctrls/AlanMetinleri.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "text/Formats.h"

namespace {

// With withTime set, date and time are tried together first; a date alone is still accepted and
// gets the time 00:00.
bool tarihOku(const QString &text, bool withTime, QDateTime *out)
{
    const ProgramFormatlari &f = Formatlar();
    const QString t = text.trimmed();
    if (withTime) {
        const QDateTime dt = QDateTime::fromString(t, f.kisaTarih + QLatin1Char(' ') + f.uzunSaat);
        if (dt.isValid()) {
            *out = dt;
            return true;
        }
    }
    const QDate d = QDate::fromString(t, f.kisaTarih);
    if (!d.isValid())
        return false;
    *out = QDateTime(d, QTime(0, 0));
    return true;
}

} // namespace

bool MetniDegereCevir(const FieldDef &def, const QString &text, QVariant *value, QString *error)
{
    const QString t = text.trimmed();
    // Blank input becomes null, except that spaces alone count as content in text and memo fields.
    if (text.isEmpty() || (t.isEmpty() && !isTextField(def.dataType) && !isMemoField(def.dataType))) {
        *value = QVariant();
        return true;
    }
    // The message quotes the text as typed, before trimming; the caller may pass null for error.
    const auto refuse = [&](const char *what) {
        if (error)
            *error = QLatin1Char('\'') + text + QStringLiteral("' ") + QString::fromUtf8(what);
        return false;
    };
    if (isIntegerField(def.dataType)) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            return refuse("geçerli bir tam sayı değil.");
        *value = n;
        return true;
    }
    if (isDecimalField(def.dataType)) {
        double d = 0;
        if (!MetniSayiyaCevir(t, &d))
            return refuse("geçerli bir sayı değil.");
        *value = d;
        return true;
    }
    if (isDateTimeField(def.dataType)) {
        QDateTime dt;
        // Only ftDate excludes a time part; the other date-time types take a date with or without
        // one.
        if (!tarihOku(t, def.dataType != TFieldType::ftDate, &dt))
            return refuse("geçerli bir tarih değil.");
        *value = dt;
        return true;
    }
    if (def.dataType == TFieldType::ftBoolean) {
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) {
            *value = true;
            return true;
        }
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
            *value = false;
            return true;
        }
        return refuse("geçerli bir mantıksal değer değil.");
    }
    *value = text;
    // The remaining types receive the untrimmed text, so leading and trailing spaces are kept.
    return true;
}
