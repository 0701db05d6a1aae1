#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/SqliteExtensions.h"
#include "db/TCorvanaDB.h"

#include <QSqlField>
#include <QSqlRecord>

const FieldDef &Field::def() const
{
    return m_ds->fieldDefs().at(m_index);
}

QVariant Field::Value() const
{
    return m_ds->currentValue(m_index);
}

void Field::setValue(const QVariant &v)
{
    m_ds->setCurrentValue(m_index, v);
}

bool Field::IsNull() const
{
    return Value().isNull();
}

QString Field::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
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
    const double d = v.toDouble(&ok);
    if (ok)
        return qlonglong(d);
    throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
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
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return parseSqliteDateTime(v.toString());
}

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::Open()
{
    if (m_active)
        return;
    DoBeforeOpen();
    if (!m_connection)
        throw EDatabaseError(tr("Bağlantı tanımlanmamış."));
    fetch();
    m_active = true;
    m_cursor = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    DoAfterOpen();
}

void DataSet::fetch()
{
    QSqlQuery q = m_connection->ExecuteNamed(m_commandText, Parameters, CommandTimeout);
    m_fields.clear();
    m_rows.clear();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef d;
        d.name = f.name();
        d.type = QMetaType::Type(f.metaType().id());
        d.size = f.length();
        d.precision = f.precision();
        d.required = f.requiredStatus() == QSqlField::Required;
        d.readOnly = f.isReadOnly();
        d.autoValue = f.isAutoValue();
        m_fields.append(d);
    }
    const int n = rec.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        m_rows.append(std::move(row));
    }
}

void DataSet::Close()
{
    if (!m_active)
        return;
    DoBeforeClose();
    m_active = false;
    m_rows.clear();
    m_cursor = -1;
    m_eof = m_bof = true;
    DoAfterClose();
}

int DataSet::ExecSQL()
{
    if (!m_connection)
        throw EDatabaseError(tr("Bağlantı tanımlanmamış."));
    QSqlQuery q = m_connection->ExecuteNamed(m_commandText, Parameters, CommandTimeout);
    return q.numRowsAffected();
}

void DataSet::moveTo(int row)
{
    if (m_rows.isEmpty()) {
        m_cursor = -1;
        m_eof = m_bof = true;
        return;
    }
    const int target = qBound(0, row, int(m_rows.size()) - 1);
    if (target != m_cursor) {
        DoBeforeScroll();
        m_cursor = target;
        DoAfterScroll();
    }
}

void DataSet::First()
{
    moveTo(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void DataSet::Next()
{
    if (m_cursor + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    moveTo(m_cursor + 1);
    m_bof = false;
}

void DataSet::Prior()
{
    if (m_cursor <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_cursor - 1);
    m_eof = false;
}

void DataSet::Last()
{
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void DataSet::setRecNo(int recNo)
{
    moveTo(recNo - 1);
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
}

int DataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field DataSet::FieldByName(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw EDatabaseError(tr("%1: Field '%2' not found").arg(objectName(), name));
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
        throw EDatabaseError(tr("%1: Field '%2' not found").arg(objectName(), fieldName));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant &v = m_rows[r][col];
        const bool hit = caseInsensitive
                             ? turkishFold(v.toString()) == turkishFold(value.toString())
                             : (v.isNull() ? value.isNull() : v.toString() == value.toString());
        if (hit) {
            moveTo(r);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[row][column];
}

QVariant DataSet::currentValue(int column) const
{
    return value(m_cursor, column);
}

void DataSet::setCurrentValue(int column, const QVariant &v)
{
    if (m_cursor < 0 || column < 0 || column >= m_fields.size())
        throw EDatabaseError(tr("Dataset not in edit or insert mode"));
    m_rows[m_cursor][column] = v;
}
