// The fields of a result as their engine describes them, values in their fields' kinds and as
// text, and the Field handle.

#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/SqliteExtensions.h"
#include "text/Formats.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace {

// Turns what a database driver reports about a result into FieldDef entries, then uses those
// entries to bring raw driver values into the type each field promises. resultFields picks the
// SQLite or the ODBC description; fieldValue converts by the dataType found there, and
// fieldValueText writes a value as display text. Numbers and dates go through shared helpers that
// accept text as well as native types. The Field methods forward to the DataSet by column index,
// and the As... readers convert whatever currentValue returns at that moment.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    // The handle is a QVariant holding the pointer itself, so data() points to a sqlite3_stmt*.
    // The type name is compared first because the cast would misread another driver's handle.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.data());
    return nullptr;
}

// Field definitions of a SQLite result: declared types, and for columns taken straight
// from a table, whether they are the row id (auto-increment) and whether they are required.
QList<FieldDef> describeSqlite(const QSqlRecord &rec, sqlite3_stmt *stmt)
{
    QList<FieldDef> out;
    sqlite3 *db = stmt ? sqlite3_db_handle(stmt) : nullptr;
    for (int i = 0; i < rec.count(); ++i) {
        FieldDef d;
        d.name = rec.fieldName(i);
        const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
        bool autoInc = false;
        bool notNull = false;
        const char *table = stmt ? sqlite3_column_table_name(stmt, i) : nullptr;
        const char *origin = stmt ? sqlite3_column_origin_name(stmt, i) : nullptr;
        const char *schema = stmt ? sqlite3_column_database_name(stmt, i) : nullptr;
        if (db && table && origin) {
            const char *type = nullptr;
            const char *coll = nullptr;
            int nn = 0, pk = 0, ai = 0;
            if (sqlite3_table_column_metadata(db, schema, table, origin, &type, &coll, &nn, &pk, &ai) == SQLITE_OK) {
                notNull = nn != 0;
                // An INTEGER primary key counts as automatic even without AUTOINCREMENT, because
                // SQLite gives it the row id when no value is supplied. A key declared INT fails
                // the comparison.
                autoInc = ai != 0 || (pk != 0 && type && qstricmp(type, "INTEGER") == 0);
            }
        }
        const SqlColumnType t = decl ? parseSqlType(QString::fromUtf8(decl), autoInc) : SqlColumnType();
        d.dataType = t.fieldType;
        d.currency = d.dataType == TFieldType::ftCurrency;
        d.size = t.size;
        d.precision = t.precision;
        d.sqlTypeName = t.typeName;
        d.heldAsDecimal = t.heldAsDecimal;
        d.heldAsByte = t.heldAsByte;
        d.autoValue = autoInc;
        d.readOnly = autoInc;
        // The engine fills an automatic column itself, so it is not marked as required even when
        // declared NOT NULL.
        d.notNull = notNull && !autoInc;
        d.type = metaTypeOf(d.dataType);
        out << d;
    }
    return out;
}

QList<FieldDef> describeOdbc(const QSqlRecord &rec)
{
    QList<FieldDef> out;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef d;
        d.name = f.name();
        const SqlColumnType t = odbcColumnType(f.typeID(), f.length(), f.precision(), f.isAutoValue());
        d.dataType = t.fieldType;
        d.currency = d.dataType == TFieldType::ftCurrency;
        d.size = t.size;
        d.precision = t.fieldType == TFieldType::ftBCD ? t.precision : f.precision();
        d.sqlTypeName = t.typeName;
        d.heldAsDecimal = t.heldAsDecimal;
        d.heldAsByte = t.heldAsByte;
        d.autoValue = f.isAutoValue();
        d.readOnly = f.isReadOnly() || f.isAutoValue();
        d.notNull = f.requiredStatus() == QSqlField::Required && !f.isAutoValue();
        // When the type id maps to no known field type, the driver's own meta type is kept, so the
        // value's type is still described.
        d.type = t.fieldType == TFieldType::ftUnknown ? QMetaType::Type(f.metaType().id()) : metaTypeOf(t.fieldType);
        out << d;
    }
    return out;
}

// Reads a variant as a number. Text that fails as it stands is tried again with commas turned into
// points: "12,5" gives 12.5, while "1.234,5" becomes "1.234.5" and fails. On failure *out is left
// untouched, so callers must check the result.
bool asNumber(const QVariant &v, double *out)
{
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok && v.typeId() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        d = t.toDouble(&ok);
    }
    if (ok)
        *out = d;
    return ok;
}

// A date alone becomes midnight of that day. Text is tried in the SQLite form first, then as short
// date with long time, then as short date alone; if none fits, or for another type, the result is
// invalid.
QDateTime asDateTime(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        QDateTime dt = parseSqliteDateTime(v.toString());
        if (!dt.isValid())
            dt = QDateTime::fromString(v.toString().trimmed(), Formatlar().kisaTarih + QLatin1Char(' ') + Formatlar().uzunSaat);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(v.toString().trimmed(), Formatlar().kisaTarih), QTime(0, 0));
        return dt;
    }
    default:
        return {};
    }
}

} // namespace

// A live SQLite statement decides on its own, whatever engine is given. With the SQLite engine but
// no statement, the fields get only their names and default types.
QList<FieldDef> resultFields(const QSqlQuery &query, DbEngine engine)
{
    sqlite3_stmt *stmt = sqliteStatement(query);
    return stmt || engine == DbEngine::Sqlite ? describeSqlite(query.record(), stmt) : describeOdbc(query.record());
}

// A number or date that can't be converted comes back unchanged rather than replaced by a default,
// and null of any type becomes an invalid QVariant.
QVariant fieldValue(const FieldDef &def, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    const TFieldType t = def.dataType;
    if (def.fieldKind != TFieldKind::fkData && t == TFieldType::ftUnknown)
        return v;
    if (t == TFieldType::ftBoolean) {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
                return false;
        }
        double d = 0;
        return asNumber(v, &d) ? QVariant(d != 0) : v;
    }
    if (isIntegerField(t)) {
        if (v.typeId() == QMetaType::Int && t != TFieldType::ftLargeint)
            return v;
        double d = 0;
        bool ok = false;
        qlonglong n = v.toLongLong(&ok);
        if (!ok) {
            if (!asNumber(v, &d))
                return v;
            // Fractions are cut toward zero, so "12,7" gives 12 and "-3.9" gives -3.
            n = qlonglong(std::trunc(d));
        }
        // int is used only where the value fits and the kind is neither ftLargeint nor ftLongWord;
        // 3000000000 in another integer field stays a qlonglong instead of wrapping.
        if (t == TFieldType::ftLargeint || t == TFieldType::ftLongWord ||
            n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return n;
        return int(n);
    }
    if (isDecimalField(t)) {
        if (v.typeId() == QMetaType::Double)
            return v;
        double d = 0;
        return asNumber(v, &d) ? QVariant(d) : v;
    }
    if (t == TFieldType::ftDate) {
        const QDateTime dt = asDateTime(v);
        return dt.isValid() ? QVariant(dt.date()) : v;
    }
    if (t == TFieldType::ftTime) {
        if (v.typeId() == QMetaType::QTime)
            return v;
        if (v.typeId() == QMetaType::QString) {
            // Eight characters cover HH:mm:ss, so a fraction is dropped: "08:15:30.250" reads as
            // 08:15:30.
            const QTime tm = QTime::fromString(v.toString().trimmed().left(8), QStringLiteral("HH:mm:ss"));
            if (tm.isValid())
                return tm;
        }
        const QDateTime dt = asDateTime(v);
        return dt.isValid() ? QVariant(dt.time()) : v;
    }
    if (isDateTimeField(t)) {
        const QDateTime dt = asDateTime(v);
        return dt.isValid() ? QVariant(dt) : v;
    }
    if (isTextField(t) || isMemoField(t) || t == TFieldType::ftGuid) {
        if (v.typeId() == QMetaType::QString)
            return v;
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, not
        // 0.30000000000000004.
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }
    return v;
}

QString fieldValueText(const FieldDef &def, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return KisaTarihMetni(v.toDate());
    case QMetaType::QTime:
        return UzunSaatMetni(v.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight is shown as a date alone, so a column holding whole days
        // shows no time part.
        if (def.dataType == TFieldType::ftDate || dt.time() == QTime(0, 0))
            return KisaTarihMetni(dt.date());
        if (def.dataType == TFieldType::ftTime)
            return UzunSaatMetni(dt.time());
        return TarihSaatMetni(dt);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Names compare without case, and of two columns with the same name the first is found; -1 means
// none.
int fieldIndexIn(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into the caller's list, so it holds only while that list lives and isn't
// changed.
const FieldDef *fieldNamed(const QList<FieldDef> &fields, const QString &name)
{
    const int i = fieldIndexIn(fields, name);
    return i < 0 ? nullptr : &fields[i];
}

QString tableNameAfterFrom(const QString &sql)
{
    const qsizetype at = sql.indexOf(QLatin1String("FROM "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // The 5 skips "FROM " itself: "SELECT Ad FROM Stok WHERE Id = 1" leaves "Stok WHERE Id = 1",
    // which is cut at the blank to "Stok".
    const QString rest = sql.mid(at + 5, 1000);
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

const FieldDef &Field::def() const
{
    return m_ds->fieldDefs().at(m_index);
}

QString Field::DisplayLabel() const
{
    return def().displayLabel.isEmpty() ? def().name : def().displayLabel;
}

void Field::setDefaultExpression(const QString &expression)
{
    m_ds->setFieldDefaultExpression(m_index, expression);
}

void Field::setRequired(bool on)
{
    m_ds->setFieldRequired(m_index, on);
}

QVariant Field::Value() const
{
    return m_ds->currentValue(m_index);
}

void Field::setValue(const QVariant &v)
{
    m_ds->setCurrentValue(m_index, v);
}

QVariant Field::OldValue() const
{
    return m_ds->oldValue(m_ds->RecNo() - 1, m_index);
}

bool Field::IsNull() const
{
    return Value().isNull();
}

QString Field::AsString() const
{
    return fieldValueText(def(), Value());
}

int Field::AsInteger() const
{
    return int(AsLargeInt());
}

// Null reads as 0. Text such as "12,7" fails toLongLong, passes asNumber and is cut to 12; text
// that is no number throws.
qlonglong Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n;
    double d = 0;
    if (asNumber(v, &d))
        return qlonglong(d);
    throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    double d = 0;
    if (!asNumber(v, &d))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    return d;
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Text is true when it reads "true" in any case or as a whole number other than 0; "0",
        // "abc" and empty text are false.
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    return v.toBool();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    // A time has no day of its own; 30 December 1899 is day zero of the TDateTime convention, so
    // the date part counts as zero.
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return asDateTime(v);
}
