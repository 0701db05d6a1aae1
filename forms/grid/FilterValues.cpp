/*
 * Turns the text a user types for a grid filter into a typed value, and that value back into text
 * for an editor or for SQL. The column's editor and the field's type together pick how the text is
 * read; a text that does not fit is refused with a Turkish message instead of being guessed at.
 * filterRowCondition builds on readFilterValue to make a whole condition, while the last three
 * functions take the stored QVariant and depend on the type it was given. The functions keep no
 * state of their own.
 */
#include "grid/FilterValues.h"

#include "db/DataSet.h"
#include "db/SqliteExtensions.h"
#include "sdm/SqlLiterals.h"
#include "text/Formats.h"

#include <QDateTime>

#include <cmath>

namespace {

enum class Reading { Text, Number, Boolean, Date, DateTime };

// The field's type decides whenever there is a field, and the editor kind only stands in without
// one. A lookup field is read as text whatever its data type.
Reading readingOf(const GridColumn &column, const FieldDef *field)
{
    if (field) {
        if (field->fieldKind == TFieldKind::fkLookup)
            return Reading::Text;
        const TFieldType t = field->dataType;
        if (t == TFieldType::ftBoolean)
            return Reading::Boolean;
        if (isNumberField(t))
            return Reading::Number;
        if (t == TFieldType::ftDate)
            return Reading::Date;
        // A time-only field is left out and so ends as Text. A date-time field whose editor has
        // dateKind 0 is read as a date alone, so its time part is dropped.
        if (isDateTimeField(t) && t != TFieldType::ftTime)
            return column.editor.kind == GridEditorKind::Date && column.editor.dateKind == 0 ? Reading::Date
                                                                                              : Reading::DateTime;
        return Reading::Text;
    }
    switch (column.editor.kind) {
    case GridEditorKind::Number:
    case GridEditorKind::Currency:
        return Reading::Number;
    case GridEditorKind::Date:
        return column.editor.dateKind == 0 ? Reading::Date : Reading::DateTime;
    default:
        return Reading::Text;
    }
}

bool sameText(const QString &a, const QString &b)
{
    return turkishFold(a.trimmed()) == turkishFold(b.trimmed());
}

// Tries the short date with seconds, with minutes, then alone, which gives midnight; each format
// has to fit the whole text. What none fits goes to parseSqliteDateTime, and the result can still
// be invalid, so the caller has to test it.
QDateTime readMoment(const QString &text)
{
    const QString t = text.trimmed();
    const QString date = Formatlar().kisaTarih;
    for (const QString &format : {date + QStringLiteral(" HH:mm:ss"), date + QStringLiteral(" HH:mm"), date}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    return parseSqliteDateTime(t);
}

} // namespace

// Check boxes and picture items are settled by their editor before the field's type is looked at.
// `value` is written only on success and `reason` only on refusal, so a caller's old value
// survives a failed read.
bool readFilterValue(const GridColumn &column, const FieldDef *field, const QString &text, QVariant *value,
                     QString *reason)
{
    const GridEditor &e = column.editor;
    if (e.kind == GridEditorKind::CheckBox) {
        // Either the shown text or the stored value is accepted, but the condition gets the
        // editor's stored value. The checked side is tested first and wins if both sides match.
        if (sameText(text, e.displayChecked) || sameText(text, e.checkedValue.toString())) {
            *value = e.checkedValue;
            return true;
        }
        if (sameText(text, e.displayUnchecked) || sameText(text, e.uncheckedValue.toString())) {
            *value = e.uncheckedValue;
            return true;
        }
        *reason = QStringLiteral("'%1' bu sütunun seçeneklerinden biri değil; filtre uygulanmadı.").arg(text);
        return false;
    }
    if (e.kind == GridEditorKind::PictureCombo) {
        // The first item that matches by text or by value wins, so the order of the items matters
        // when two share a text.
        for (const PictureItem &item : e.items) {
            if (sameText(text, item.text) || sameText(text, item.value.toString())) {
                *value = item.value;
                return true;
            }
        }
        *reason = QStringLiteral("'%1' bu sütunun seçeneklerinden biri değil; filtre uygulanmadı.").arg(text);
        return false;
    }
    switch (readingOf(column, field)) {
    case Reading::Text:
        *value = text;
        return true;
    case Reading::Number: {
        double d = 0;
        if (!MetniSayiyaCevir(text, &d)) {
            *reason = QStringLiteral("'%1' sayı olarak okunamadı; filtre uygulanmadı.").arg(text);
            return false;
        }
        // For an integer field 2.5 is refused, since trunc gives 2, while 3 passes and is still
        // stored as a double. Without a field any number that reads is accepted.
        if (field && isIntegerField(field->dataType) && d != std::trunc(d)) {
            *reason = QStringLiteral("'%1' tam sayı değil; filtre uygulanmadı.").arg(text);
            return false;
        }
        *value = d;
        return true;
    }
    case Reading::Boolean:
        for (const QString &yes : {QStringLiteral("1"), QStringLiteral("true"), e.displayChecked}) {
            if (sameText(text, yes)) {
                *value = true;
                return true;
            }
        }
        for (const QString &no : {QStringLiteral("0"), QStringLiteral("false"), e.displayUnchecked}) {
            if (sameText(text, no)) {
                *value = false;
                return true;
            }
        }
        *reason = QStringLiteral("'%1' bu sütunun seçeneklerinden biri değil; filtre uygulanmadı.").arg(text);
        return false;
    case Reading::Date:
    case Reading::DateTime: {
        // One parse serves both kinds; the reading then decides what is stored. A text with 14:30
        // in it keeps the time for DateTime and becomes a plain QDate for Date.
        const QDateTime dt = readMoment(text);
        if (!dt.isValid()) {
            *reason = QStringLiteral("'%1' tarih olarak okunamadı (%2); filtre uygulanmadı.")
                          .arg(text, Formatlar().kisaTarih.toLower());
            return false;
        }
        *value = readingOf(column, field) == Reading::Date ? QVariant(dt.date()) : QVariant(dt);
        return true;
    }
    }
    return false;
}

// The counterpart of readFilterValue for numbers and dates: it uses the same decimal separator and
// short date, so that an edited value can be read again.
QString filterValueEditText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3 with the
        // program's separator, not as 0.30000000000000004.
        QString s = QString::number(value.toDouble(), 'g', 15);
        return s.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    }
    case QMetaType::QDate:
        return KisaTarihMetni(value.toDate());
    case QMetaType::QDateTime:
        // Midnight is shown as the date alone; readMoment reads such a text as midnight again, so
        // nothing is lost.
        return value.toDateTime().time() == QTime(0, 0) ? KisaTarihMetni(value.toDateTime().date())
                                                        : TarihSaatMetni(value.toDateTime());
    default:
        return value.toString();
    }
}

// Has three outcomes: nothing set for a blank text, `condition` set, or `rejected` set.
// displayTexts keeps the trimmed text as typed, without the wildcard or any conversion.
FilterRowResult filterRowCondition(const GridColumn &column, const FieldDef *field, const QString &text,
                                   QChar wildcard)
{
    FilterRowResult result;
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return result;
    FilterCondition c;
    c.fieldName = column.fieldName;
    c.displayTexts = {typed};
    // The two choice editors are ruled out by name because readingOf does not treat them apart and
    // can answer Text for them; they need equality with a stored value, not a prefix search.
    const bool textLike = column.editor.kind != GridEditorKind::CheckBox &&
                          column.editor.kind != GridEditorKind::PictureCombo &&
                          readingOf(column, field) == Reading::Text;
    if (textLike) {
        c.op = FilterOperator::Like;
        // With % as the wildcard, "abc" becomes "abc%" and "abc%" stays as it is, so the wildcard
        // is not doubled.
        c.values = {typed.endsWith(wildcard) ? typed : typed + wildcard};
        result.condition = c;
        return result;
    }
    QVariant value;
    if (!readFilterValue(column, field, typed, &value, &result.rejected))
        return result;
    c.op = FilterOperator::Equal;
    c.values = {value};
    result.condition = c;
    return result;
}

// Goes by the variant's type: a string that looks like a date gives none, as does an invalid date.
std::optional<QDateTime> filterValueMoment(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    return std::nullopt;
}

// Anything but a Boolean is judged by its text, so a number 1 is true and 0 false, while 2 gives
// none.
std::optional<bool> filterValueTruth(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString t = value.toString().trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Independent of the program's display formats, unlike filterValueEditText. No quotes are added
// here; that is left to the caller.
QString filterValueSqlText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return SQLSayi(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // Spelled out because Qt::ISODate would put a T between date and time where this has a
        // blank.
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}
