#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/DerivedFields.h"
#include "db/FilterExpression.h"
#include "db/PackedRow.h"
#include "db/RowWriter.h"
#include "db/SqliteExtensions.h"
#include "db/TCorvanaDB.h"
#include "db/TDataSource.h"
#include "messages/SilentAbort.h"
#include "text/Formats.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace {

const char *const kNotEditing = "Dataset not in edit or insert mode";

sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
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
        d.type = t.fieldType == TFieldType::ftUnknown ? QMetaType::Type(f.metaType().id()) : metaTypeOf(t.fieldType);
        out << d;
    }
    return out;
}

// An expression column has no declared type: it takes the kind of its first value (a
// text when it has none).
void takeKindOfValue(FieldDef &d, const QVariant &value)
{
    const SqlColumnType t = valueColumnType(value);
    d.dataType = t.fieldType;
    d.size = t.size;
    d.sqlTypeName = t.typeName;
    d.type = metaTypeOf(t.fieldType);
}

// The ":NAME" placeholders of a command text, outside strings, names and comments.
QStringList placeholderNames(const QString &sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            for (++i; i < n && sql[i] != QLatin1Char('\''); ++i) {
            }
        } else if (c == QLatin1Char('[')) {
            for (++i; i < n && sql[i] != QLatin1Char(']'); ++i) {
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n') && sql[i] != QLatin1Char('\r'); ++i) {
            }
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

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

QList<FieldDef> resultFields(const QSqlQuery &query, DbEngine engine)
{
    sqlite3_stmt *stmt = sqliteStatement(query);
    return stmt || engine == DbEngine::Sqlite ? describeSqlite(query.record(), stmt) : describeOdbc(query.record());
}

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
            n = qlonglong(std::trunc(d));
        }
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

int fieldIndexIn(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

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
    const QString rest = sql.mid(at + 5, 1000);
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

// ---- Field ----------------------------------------------------------------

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
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    return v.toBool();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return asDateTime(v);
}

// ---- DataSet: opening and closing ------------------------------------------

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::DoBeforeOpen()
{
    if (BeforeOpen)
        BeforeOpen(*this);
}

void DataSet::DoAfterOpen()
{
    if (AfterOpen)
        AfterOpen(*this);
}

void DataSet::DoBeforeClose()
{
    if (BeforeClose)
        BeforeClose(*this);
}

void DataSet::DoAfterClose()
{
    if (AfterClose)
        AfterClose(*this);
}

void DataSet::DoBeforeScroll()
{
    if (BeforeScroll)
        BeforeScroll(*this);
}

void DataSet::DoAfterScroll()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void DataSet::DoBeforeInsert()
{
    if (BeforeInsert)
        BeforeInsert(*this);
}

void DataSet::DoAfterInsert()
{
    if (AfterInsert)
        AfterInsert(*this);
}

void DataSet::DoOnNewRecord()
{
    if (OnNewRecord)
        OnNewRecord(*this);
}

void DataSet::DoBeforeEdit()
{
    if (BeforeEdit)
        BeforeEdit(*this);
}

void DataSet::DoAfterEdit()
{
    if (AfterEdit)
        AfterEdit(*this);
}

void DataSet::DoBeforePost()
{
    if (BeforePost)
        BeforePost(*this);
}

void DataSet::DoAfterPost()
{
    if (AfterPost)
        AfterPost(*this);
}

void DataSet::DoBeforeCancel()
{
    if (BeforeCancel)
        BeforeCancel(*this);
}

void DataSet::DoAfterCancel()
{
    if (AfterCancel)
        AfterCancel(*this);
}

void DataSet::DoBeforeDelete()
{
    if (BeforeDelete)
        BeforeDelete(*this);
}

void DataSet::DoAfterDelete()
{
    if (AfterDelete)
        AfterDelete(*this);
}

void DataSet::DoOnCalcFields()
{
    if (OnCalcFields)
        OnCalcFields(*this);
}

void DataSet::Open()
{
    if (m_active)
        return;
    DoBeforeOpen();
    Parameters.insert(masterParameters());
    m_rows.clear();
    m_deleted.clear();
    fetch();
    prepareDerivedFields();
    calculateFetchedRows();
    m_active = true;
    m_useView = false;
    m_view.clear();
    if (m_filtered && m_filter)
        rebuildView();
    m_cursor = visibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = visibleCount() == 0;
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    notifyReset();
    DoAfterOpen();
    notifyDetails();
}

void DataSet::fetch()
{
    requireConnection();
    QSqlQuery q = m_connection->ExecuteNamed(m_commandText, Parameters, CommandTimeout);
    const QSqlRecord rec = q.record();
    QList<FieldDef> result = resultFields(q, m_connection->engine());
    QList<int> source;
    if (hasDesignFields()) {
        bindDesignFields(result, &source);
    } else {
        m_fields = result;
        for (int i = 0; i < result.size(); ++i)
            source << i;
    }
    const int n = int(m_fields.size());
    bool typesPending = false;
    for (const FieldDef &f : m_fields)
        typesPending = typesPending || (f.fieldKind == TFieldKind::fkData && f.dataType == TFieldType::ftUnknown);

    QByteArray packed;
    while (q.next()) {
        packed.clear();
        const QVariantList values = m_connection->rowValues(q, rec);
        for (int i = 0; i < n; ++i) {
            const int c = source[i];
            const QVariant v = c >= 0 ? values[c] : QVariant();
            if (typesPending && m_fields[i].dataType == TFieldType::ftUnknown && !v.isNull() &&
                m_fields[i].fieldKind == TFieldKind::fkData)
                takeKindOfValue(m_fields[i], v);
            PackedRow::append(packed, v);
        }
        Row row;
        row.id = m_nextId++;
        row.stored = packed;
        m_rows.append(std::move(row));
    }
    for (FieldDef &f : m_fields) {
        if (f.fieldKind == TFieldKind::fkData && f.dataType == TFieldType::ftUnknown)
            takeKindOfValue(f, QString());
    }
}

void DataSet::bindDesignFields(const QList<FieldDef> &resultFields, QList<int> *sourceColumns)
{
    m_fields = m_designFields;
    sourceColumns->clear();
    for (FieldDef &f : m_fields) {
        if (f.fieldKind != TFieldKind::fkData) {
            *sourceColumns << -1;
            continue;
        }
        int found = -1;
        for (int c = 0; c < resultFields.size(); ++c)
            if (resultFields[c].name.compare(f.name, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0)
            throw fieldNotFound(f.name);
        const FieldDef &r = resultFields[found];
        f.sqlTypeName = r.sqlTypeName;
        f.heldAsDecimal = r.heldAsDecimal;
        f.heldAsByte = r.heldAsByte;
        f.autoValue = f.autoValue || r.autoValue;
        if (f.dataType == TFieldType::ftUnknown) {
            f.dataType = r.dataType;
            f.size = r.size;
            f.currency = r.currency;
        }
        f.type = metaTypeOf(f.dataType);
        *sourceColumns << found;
    }
}

FieldDef &DataSet::AddField(const QString &name, TFieldType type, int size)
{
    FieldDef d;
    d.name = name;
    d.dataType = type;
    d.size = size;
    d.currency = type == TFieldType::ftCurrency;
    d.type = metaTypeOf(type);
    d.autoValue = type == TFieldType::ftAutoInc;
    d.readOnly = type == TFieldType::ftAutoInc;
    if (type == TFieldType::ftGuid && size == 0)
        d.size = 38;
    m_designFields.append(d);
    return m_designFields.last();
}

void DataSet::changeField(int column, const std::function<void(FieldDef &)> &change)
{
    if (column < 0 || column >= m_fields.size())
        return;
    change(m_fields[column]);
    for (FieldDef &d : m_designFields)
        if (d.name.compare(m_fields[column].name, Qt::CaseInsensitive) == 0)
            change(d);
}

void DataSet::setFieldDefaultExpression(int column, const QString &expression)
{
    changeField(column, [&](FieldDef &d) { d.defaultExpression = expression; });
}

void DataSet::setFieldRequired(int column, bool required)
{
    changeField(column, [&](FieldDef &d) { d.required = required; });
}

void DataSet::setFieldDisplayFormat(int column, const QString &format)
{
    changeField(column, [&](FieldDef &d) { d.displayFormat = format; });
}

void DataSet::setFieldCurrency(int column, bool currency)
{
    changeField(column, [&](FieldDef &d) { d.currency = currency; });
}

void DataSet::setFieldVisible(int column, bool visible)
{
    changeField(column, [&](FieldDef &d) { d.visible = visible; });
}

void DataSet::Close()
{
    if (!m_active)
        return;
    DoBeforeClose();
    m_active = false;
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_useView = false;
    m_editBuffer.clear();
    m_modified = false;
    m_cursor = -1;
    m_eof = m_bof = true;
    setState(TDataSetState::dsInactive);
    notifyReset();
    DoAfterClose();
}

QString DataSet::updateTableName() const
{
    return tableNameAfterFrom(m_commandText);
}

// ---- rows and navigation ---------------------------------------------------

int DataSet::rowIndex(int visibleRow) const
{
    return m_useView ? m_view.value(visibleRow, -1) : visibleRow;
}

int DataSet::visibleCount() const
{
    return int(m_useView ? m_view.size() : m_rows.size());
}

int DataSet::RecordCount() const
{
    return m_active ? visibleCount() : 0;
}

QVariant DataSet::rowValue(const Row &row, int column) const
{
    if (isLookupColumn(column))
        return lookupValue(column, [&](int c) { return rowValue(row, c); });
    if (!row.current.isEmpty())
        return row.current.value(column);
    return fieldValue(m_fields[column], PackedRow::valueAt(row.stored, column));
}

QVariantList DataSet::rowValues(const Row &row) const
{
    if (!row.current.isEmpty())
        return row.current;
    QVariantList out = PackedRow::unpack(row.stored, FieldCount());
    for (int i = 0; i < out.size(); ++i)
        out[i] = isLookupColumn(i) ? lookupValue(i, [&](int c) { return fieldValue(m_fields[c], out[c]); })
                                   : fieldValue(m_fields[i], out[i]);
    return out;
}

QVariantList DataSet::storedValues(const Row &row) const
{
    return rowValues(Row{0, row.stored, {}, TUpdateStatus::usUnmodified});
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= visibleCount() || column < 0 || column >= m_fields.size())
        return {};
    if (row == m_cursor && isEditing())
        return m_editBuffer.value(column);
    return rowValue(m_rows[rowIndex(row)], column);
}

QVariant DataSet::oldValue(int row, int column) const
{
    if (row < 0 || row >= visibleCount() || column < 0 || column >= m_fields.size())
        return {};
    const Row &r = m_rows[rowIndex(row)];
    return fieldValue(m_fields[column], PackedRow::valueAt(r.stored, column));
}

QVariant DataSet::currentValue(int column) const
{
    if (m_calcRow)
        return m_calcRow->value(column);
    return value(m_cursor, column);
}

void DataSet::setCurrentValue(int column, const QVariant &v)
{
    if (column < 0 || column >= m_fields.size())
        throw EDatabaseError(tr("Field index out of range"));
    if (m_calcRow) {
        if (m_fields[column].fieldKind == TFieldKind::fkData)
            throw EDatabaseError(tr("%1: a data field cannot be set while calculating").arg(m_fields[column].name));
        (*m_calcRow)[column] = fieldValue(m_fields[column], v);
        return;
    }
    if (!isEditing())
        throw EDatabaseError(tr(kNotEditing));
    if (isLookupColumn(column))
        setLookupKeys(column, v);
    else
        m_editBuffer[column] = fieldValue(m_fields[column], v);
    calculateRow(m_editBuffer);
    m_modified = true;
    notifyRowChanged(m_cursor);
}

void DataSet::putCursorNear(int row)
{
    m_cursor = visibleCount() == 0 ? -1 : qBound(0, row, visibleCount() - 1);
    m_eof = m_bof = visibleCount() == 0;
}

void DataSet::moveTo(int row)
{
    if (visibleCount() == 0) {
        m_cursor = -1;
        m_eof = m_bof = true;
        return;
    }
    const int target = qBound(0, row, visibleCount() - 1);
    if (target != m_cursor) {
        DoBeforeScroll();
        m_cursor = target;
        DoAfterScroll();
        if (m_disableControls > 0)
            m_changedWhileDisabled = true;
        else
            emit currentRowChanged(m_cursor);
        notifyDetails();
    }
}

TCorvanaDB &DataSet::requireConnection() const
{
    if (!m_connection)
        throw EDatabaseError(tr("Bağlantı tanımlanmamış."));
    return *m_connection;
}

void DataSet::First()
{
    CheckBrowseMode();
    moveTo(0);
    m_bof = true;
    m_eof = visibleCount() == 0;
}

void DataSet::Next()
{
    CheckBrowseMode();
    if (m_cursor + 1 >= visibleCount()) {
        m_eof = true;
        return;
    }
    moveTo(m_cursor + 1);
    m_bof = false;
}

void DataSet::Prior()
{
    CheckBrowseMode();
    if (m_cursor <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_cursor - 1);
    m_eof = false;
}

void DataSet::Last()
{
    CheckBrowseMode();
    moveTo(visibleCount() - 1);
    m_eof = true;
    m_bof = visibleCount() == 0;
}

void DataSet::setRecNo(int recNo)
{
    CheckBrowseMode();
    moveTo(recNo - 1);
    m_eof = visibleCount() == 0;
    m_bof = visibleCount() == 0;
}

int DataSet::fieldIndex(const QString &name) const
{
    return fieldIndexIn(m_fields, name);
}

EDatabaseError DataSet::fieldNotFound(const QString &name) const
{
    return EDatabaseError(tr("%1: Field '%2' not found").arg(objectName(), name));
}

Field DataSet::FieldByName(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw fieldNotFound(name);
    return Field(this, i);
}

Field DataSet::FindField(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? Field() : Field(this, i);
}

bool DataSet::Locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw fieldNotFound(fieldName);
    CheckBrowseMode();
    const QString wanted = caseInsensitive ? turkishFold(value.toString()) : value.toString();
    const QVariant target = fieldValue(m_fields[col], value);
    for (int r = 0; r < visibleCount(); ++r) {
        const QVariant v = this->value(r, col);
        const bool hit = caseInsensitive ? turkishFold(v.toString()) == wanted
                                         : (v.isNull() ? value.isNull() : sameFieldValue(v, target) || v.toString() == wanted);
        if (hit) {
            moveTo(r);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

// ---- editing -----------------------------------------------------------------

void DataSet::setState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

QVariantList DataSet::blankValues() const
{
    QVariantList out;
    out.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        out.append(QVariant());
    return out;
}

void DataSet::CheckBrowseMode()
{
    if (!m_active)
        return;
    if (isEditing()) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void DataSet::Edit()
{
    if (!m_active)
        throw EDatabaseError(tr("Cannot perform this operation on a closed dataset"));
    if (isEditing())
        return;
    if (visibleCount() == 0) {
        Insert();
        return;
    }
    if (m_lockType == TLockType::ltReadOnly)
        throw EDatabaseError(tr("Cannot modify a read-only dataset"));
    DoBeforeEdit();
    m_editBuffer = rowValues(m_rows[rowIndex(m_cursor)]);
    m_modified = false;
    setState(TDataSetState::dsEdit);
    DoAfterEdit();
}

void DataSet::Insert()
{
    startInsert(false);
}

void DataSet::Append()
{
    startInsert(true);
}

void DataSet::startInsert(bool append)
{
    if (!m_active)
        throw EDatabaseError(tr("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    if (m_lockType == TLockType::ltReadOnly)
        throw EDatabaseError(tr("Cannot modify a read-only dataset"));
    DoBeforeInsert();
    // The hook may have moved or re-read the rows (a master posted first).
    const int at = append ? visibleCount() : qBound(0, m_cursor < 0 ? 0 : m_cursor, visibleCount());
    DoBeforeScroll();
    Row row;
    row.id = m_nextId++;
    row.status = TUpdateStatus::usInserted;
    const bool tell = m_disableControls == 0;
    if (tell)
        emit rowAboutToBeInserted(at);
    const int index = at < visibleCount() ? rowIndex(at) : int(m_rows.size());
    m_rows.insert(index, row);
    if (m_useView) {
        for (int &i : m_view)
            if (i >= index)
                ++i;
        m_view.insert(at, index);
    }
    const int previous = m_cursor;
    m_cursor = at;
    m_editBuffer = blankValues();
    calculateRow(m_editBuffer);
    m_eof = m_bof = false;
    setState(TDataSetState::dsInsert);
    if (tell)
        emit rowInserted(at);
    else
        m_changedWhileDisabled = true;
    try {
        DoOnNewRecord();
    } catch (...) {
        // The new row is not started.
        removeVisibleRow(at);
        m_editBuffer.clear();
        putCursorNear(previous);
        setState(TDataSetState::dsBrowse);
        throw;
    }
    m_modified = false;
    DoAfterInsert();
    DoAfterScroll();
}

void DataSet::removeVisibleRow(int visibleRow)
{
    const bool tell = m_disableControls == 0;
    if (tell)
        emit rowAboutToBeRemoved(visibleRow);
    const int index = rowIndex(visibleRow);
    m_rows.removeAt(index);
    if (m_useView) {
        m_view.removeAt(visibleRow);
        for (int &i : m_view)
            if (i > index)
                --i;
    }
    if (tell)
        emit rowRemoved(visibleRow);
    else
        m_changedWhileDisabled = true;
}

void DataSet::UpdateRecord()
{
    if (isEditing())
        emit updateRecordRequested();
}

void DataSet::Post()
{
    if (!isEditing())
        return;
    UpdateRecord();
    DoBeforePost();
    for (;;) {
        try {
            checkRequiredFields();
            writePost();
            break;
        } catch (const EDatabaseError &e) {
            TDataAction action = TDataAction::daFail;
            if (OnPostError)
                OnPostError(*this, e, action);
            if (action == TDataAction::daAbort)
                throw SilentAbort();
            if (action == TDataAction::daFail)
                throw;
        }
    }
    Row &row = m_rows[rowIndex(m_cursor)];
    if (m_lockType == TLockType::ltBatchOptimistic) {
        row.current = m_editBuffer;
        if (row.status == TUpdateStatus::usUnmodified)
            row.status = TUpdateStatus::usModified;
    } else {
        row.stored = PackedRow::pack(m_editBuffer);
        row.current.clear();
        row.status = TUpdateStatus::usUnmodified;
    }
    m_editBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    notifyRowChanged(m_cursor);
    DoAfterPost();
    notifyDetails();
}

void DataSet::checkRequiredFields() const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (!f.required || f.readOnly || f.autoValue || f.fieldKind != TFieldKind::fkData)
            continue;
        const QVariant v = m_editBuffer.value(i);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value")
                                     .arg(f.displayLabel.isEmpty() ? f.name : f.displayLabel));
    }
}

void DataSet::writePost()
{
    if (m_lockType == TLockType::ltBatchOptimistic)
        return;
    RowWriter writer(requireConnection(), updateTableName());
    const Row &row = m_rows[rowIndex(m_cursor)];
    if (m_state == TDataSetState::dsInsert) {
        const QHash<int, QVariant> generated = writer.insert(m_fields, m_editBuffer);
        for (auto it = generated.constBegin(); it != generated.constEnd(); ++it)
            m_editBuffer[it.key()] = fieldValue(m_fields[it.key()], it.value());
    } else {
        writer.update(m_fields, storedValues(row), m_editBuffer);
    }
}

void DataSet::Cancel()
{
    if (!isEditing())
        return;
    DoBeforeCancel();
    if (m_state == TDataSetState::dsInsert) {
        // Views that read the rows while the new row goes must not see its edit buffer in
        // place of the row that moves up into its place.
        const int row = m_cursor;
        m_editBuffer.clear();
        m_modified = false;
        setState(TDataSetState::dsBrowse);
        removeVisibleRow(row);
        putCursorNear(row);
    } else {
        notifyRowChanged(m_cursor);
    }
    m_editBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    DoAfterCancel();
}

void DataSet::Delete()
{
    if (!m_active)
        throw EDatabaseError(tr("Cannot perform this operation on a closed dataset"));
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (visibleCount() == 0)
        throw EDatabaseError(tr("Cannot perform this operation on an empty dataset"));
    if (m_lockType == TLockType::ltReadOnly)
        throw EDatabaseError(tr("Cannot modify a read-only dataset"));
    DoBeforeDelete();
    DoBeforeScroll();
    writeDelete();
    const int at = m_cursor;
    Row removed = m_rows[rowIndex(at)];
    const int index = rowIndex(at);
    removeVisibleRow(at);
    if (m_lockType == TLockType::ltBatchOptimistic && removed.status != TUpdateStatus::usInserted)
        m_deleted.append({removed, index});
    m_editBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    putCursorNear(at);
    DoAfterDelete();
    DoAfterScroll();
    notifyDetails();
}

void DataSet::writeDelete()
{
    if (m_lockType == TLockType::ltBatchOptimistic)
        return;
    RowWriter writer(requireConnection(), updateTableName());
    writer.remove(m_fields, storedValues(m_rows[rowIndex(m_cursor)]));
}

TUpdateStatus DataSet::UpdateStatus() const
{
    if (m_cursor < 0 || m_cursor >= visibleCount())
        return TUpdateStatus::usUnmodified;
    return m_rows[rowIndex(m_cursor)].status;
}

void DataSet::CancelBatch()
{
    if (!m_active)
        return;
    Cancel();
    QList<Row> kept;
    for (Row &r : m_rows) {
        if (r.status == TUpdateStatus::usInserted)
            continue;
        r.current.clear();
        r.status = TUpdateStatus::usUnmodified;
        kept << r;
    }
    m_rows = kept;
    std::sort(m_deleted.begin(), m_deleted.end(), [](const DeletedRow &a, const DeletedRow &b) { return a.index < b.index; });
    for (DeletedRow &d : m_deleted) {
        d.row.current.clear();
        d.row.status = TUpdateStatus::usUnmodified;
        m_rows.insert(qBound(0, d.index, int(m_rows.size())), d.row);
    }
    m_deleted.clear();
    rebuildView();
    putCursorNear(m_cursor);
    notifyReset();
}

void DataSet::acceptCachedChanges()
{
    for (Row &r : m_rows) {
        if (!r.current.isEmpty()) {
            r.stored = PackedRow::pack(r.current);
            r.current.clear();
        }
        r.status = TUpdateStatus::usUnmodified;
    }
    m_deleted.clear();
}

bool DataSet::HasCachedChanges() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (const Row &r : m_rows)
        if (r.status != TUpdateStatus::usUnmodified)
            return true;
    return false;
}

void DataSet::setRowFromDatabase(int row, const QVariantList &values)
{
    if (row < 0 || row >= visibleCount())
        return;
    if (row == m_cursor && isEditing())
        Cancel();
    Row &r = m_rows[rowIndex(row)];
    QVariantList calculated = values;
    calculateRow(calculated);
    r.stored = PackedRow::pack(calculated);
    r.current.clear();
    if (r.status == TUpdateStatus::usModified)
        r.status = TUpdateStatus::usUnmodified;
    notifyRowChanged(row);
}

void DataSet::setRowValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= visibleCount() || column < 0 || column >= m_fields.size())
        return;
    Row &r = m_rows[rowIndex(row)];
    const QVariant v = fieldValue(m_fields[column], value);
    if (r.current.isEmpty()) {
        QVariantList stored = PackedRow::unpack(r.stored, FieldCount());
        stored[column] = v;
        r.stored = PackedRow::pack(stored);
    } else {
        r.current[column] = v;
    }
    notifyRowChanged(row);
}

// ---- bookmarks -------------------------------------------------------------------

TBookmark DataSet::GetBookmark() const
{
    return bookmarkAt(m_cursor);
}

TBookmark DataSet::bookmarkAt(int row) const
{
    if (row < 0 || row >= visibleCount())
        return 0;
    return m_rows[rowIndex(row)].id;
}

int DataSet::rowOfBookmark(TBookmark bookmark) const
{
    if (bookmark == 0)
        return -1;
    if (m_cursor >= 0 && bookmarkAt(m_cursor) == bookmark)
        return m_cursor;
    for (int r = 0; r < visibleCount(); ++r)
        if (m_rows[rowIndex(r)].id == bookmark)
            return r;
    return -1;
}

bool DataSet::BookmarkValid(TBookmark bookmark) const
{
    return rowOfBookmark(bookmark) >= 0;
}

bool DataSet::GotoBookmark(TBookmark bookmark)
{
    const int r = rowOfBookmark(bookmark);
    if (r < 0)
        return false;
    CheckBrowseMode();
    const int again = rowOfBookmark(bookmark);
    if (again < 0)
        return false;
    moveTo(again);
    m_eof = m_bof = false;
    return true;
}

// ---- controls ----------------------------------------------------------------------

void DataSet::DisableControls()
{
    ++m_disableControls;
}

void DataSet::EnableControls()
{
    if (m_disableControls > 0)
        --m_disableControls;
    if (m_disableControls == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit dataReset();
        emit currentRowChanged(m_cursor);
    }
}

void DataSet::notifyRowChanged(int row)
{
    if (m_disableControls > 0)
        m_changedWhileDisabled = true;
    else
        emit rowChanged(row);
}

void DataSet::notifyReset()
{
    if (m_disableControls > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    emit dataReset();
    emit currentRowChanged(m_cursor);
}

// ---- master-detail -----------------------------------------------------------------

void DataSet::setDataSource(TDataSource *source)
{
    m_dataSource = source;
    if (DataSet *master = MasterDataSet()) {
        bool listed = false;
        for (const QPointer<DataSet> &d : master->m_details)
            listed = listed || d == this;
        if (!listed)
            master->m_details.append(this);
    }
}

DataSet *DataSet::MasterDataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

QVariantMap DataSet::masterParameters() const
{
    QVariantMap values;
    DataSet *master = MasterDataSet();
    if (!master)
        return values;
    for (const QString &name : placeholderNames(m_commandText)) {
        const int col = master->fieldIndex(name);
        if (col >= 0)
            values.insert(name, master->m_active ? master->currentValue(col) : QVariant());
    }
    return values;
}

void DataSet::notifyDetails()
{
    for (qsizetype i = 0; i < m_details.size(); ++i) {
        DataSet *d = m_details[i];
        if (d && d->MasterDataSet() == this)
            d->refreshFromMaster();
    }
}

void DataSet::refreshFromMaster()
{
    if (!m_active)
        return;
    if (!MasterDataSet())
        return;
    const QVariantMap before = Parameters;
    QVariantMap after = Parameters;
    after.insert(masterParameters());
    bool same = true;
    for (auto it = after.constBegin(); it != after.constEnd() && same; ++it)
        same = sameFieldValue(before.value(it.key()), it.value()) && before.contains(it.key());
    if (same)
        return;
    // Cached changes stay until their batch is sent or cancelled; the rows are not re-read
    // over them.
    if (HasCachedChanges())
        return;
    CheckBrowseMode();
    Close();
    Open();
}

// ---- filtering --------------------------------------------------------------------------

void DataSet::SetFilter(const QString &text)
{
    m_filter = text.trimmed().isEmpty() ? nullptr : std::make_shared<FilterExpression>(text);
    m_filterText = text;
    if (m_active && m_filtered)
        refilter();
}

void DataSet::SetFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_active)
        refilter();
}

void DataSet::refilter()
{
    CheckBrowseMode();
    rebuildView();
    m_cursor = visibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = visibleCount() == 0;
    notifyReset();
}

bool DataSet::rowPassesFilter(const Row &row) const
{
    return m_filter->matches([&](const QString &name) {
        const int col = fieldIndex(name);
        if (col < 0)
            throw fieldNotFound(name);
        return rowValue(row, col);
    });
}

void DataSet::rebuildView()
{
    m_view.clear();
    m_useView = m_filtered && m_filter;
    if (!m_useView)
        return;
    for (int i = 0; i < m_rows.size(); ++i)
        if (rowPassesFilter(m_rows[i]))
            m_view << i;
}
