/*
 * Builds and runs the parameterised statements that carry one dataset row to and from its table.
 * Fields are matched to catalog columns by name, through writableColumn for writing and directly
 * for reading. update, remove and reread find their row with keyCondition, and the first two throw
 * through expectOneRow when no row was hit. Field lists and value lists run in parallel, one value
 * per field index, and each list of parameters must follow the order of the '?' marks in its
 * statement.
 */
#include "db/RowWriter.h"

#include "db/DbError.h"
#include "db/FieldType.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"

#include <QSqlQuery>
#include <QStringList>

// Tests run from the special to the general: nulls, numbers, two date-times, byte arrays, then
// plain text. An integer 1 and a double 1.0 are equal because one floating-point side makes both
// compare as doubles. A byte array on either side makes both compare as bytes.
bool sameFieldValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumberValue(a) && isNumberValue(b)) {
        if (isFloatingPointValue(a) || isFloatingPointValue(b))
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

namespace {

// The data field that shows a column (the last one, should two carry its name), or -1.
int fieldOfColumn(const QList<FieldDef> &fields, const QString &column)
{
    int found = -1;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].fieldKind == TFieldKind::fkData && fields[i].name.compare(column, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

} // namespace

RowWriter::RowWriter(TCorvanaDB &db, const QString &table) : m_db(db), m_schema(TableCatalog::cached(db, table))
{
    // Refusing an unknown table here lets the other methods rely on a filled schema.
    if (!m_schema.exists())
        throw EDatabaseError(QStringLiteral("Kaydın yazılacağı tablo bulunamadı: %1").arg(table));
}

// Gives the column's index in the schema, or -1 when the field must not be written.
int RowWriter::writableColumn(const FieldDef &field) const
{
    if (field.fieldKind != TFieldKind::fkData)
        return -1;
    const int c = m_schema.indexOf(field.name);
    if (c < 0 || m_schema.columns[c].identity || m_schema.columns[c].computed)
        return -1;
    return c;
}

RowWriter::Condition RowWriter::keyCondition(const QList<FieldDef> &fields, const QVariantList &values) const
{
    QStringList keyColumns = m_schema.primaryKey();
    if (keyColumns.isEmpty()) {
        // No primary key: the row is the one whose comparable columns all hold these values.
        for (const FieldDef &f : fields) {
            const int c = f.fieldKind == TFieldKind::fkData ? m_schema.indexOf(f.name) : -1;
            // Float and blob columns are left out because an equality test on them is unreliable
            // or not supported, and the row would then not be found.
            if (c >= 0 && !m_schema.columns[c].computed && !isBlobField(m_schema.columns[c].type.fieldType) &&
                !isFloatField(m_schema.columns[c].type.fieldType))
                keyColumns << m_schema.columns[c].name;
        }
    }
    if (keyColumns.isEmpty())
        throw EDatabaseError(QStringLiteral("Kaydı bulmak için yeterli anahtar alan bilgisi yok: %1").arg(m_schema.name.table));
    Condition where;
    QStringList terms;
    for (const QString &column : keyColumns) {
        const int fieldIndex = fieldOfColumn(fields, column);
        // Leaving out a missing key column would widen the condition to other rows, so it is an
        // error instead.
        if (fieldIndex < 0)
            throw EDatabaseError(
                QStringLiteral("Kaydı bulmak için yeterli anahtar alan bilgisi yok: %1 alanı veri kümesinde değil").arg(column));
        const QVariant v = values.value(fieldIndex);
        // In SQL "= NULL" is never true, so a null needs IS NULL and takes no parameter. A = 5
        // with B null gives "[A] = ? AND [B] IS NULL" and one parameter.
        if (v.isNull()) {
            terms << SqlDialect::quoteIdentifier(column) + QStringLiteral(" IS NULL");
        } else {
            terms << SqlDialect::quoteIdentifier(column) + QStringLiteral(" = ?");
            where.params << v;
        }
    }
    where.sql = terms.join(QStringLiteral(" AND "));
    return where;
}

void RowWriter::expectOneRow(int affected) const
{
    // Only a count of 0 is refused; the -1 that Qt reports for an unknown count passes.
    if (affected == 0)
        throw EDatabaseError(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı tarafından değiştirilmiş veya "
                                            "silinmiş olabilir (%1).")
                                 .arg(m_schema.name.table));
}

QHash<int, QVariant> RowWriter::insert(const QList<FieldDef> &fields, const QVariantList &values)
{
    QStringList columns, marks;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = writableColumn(fields[i]);
        // A null value is left out of the statement rather than sent, so the column's database
        // default applies.
        if (c < 0 || values.value(i).isNull())
            continue;
        columns << SqlDialect::quoteIdentifier(m_schema.columns[c].name);
        marks << QStringLiteral("?");
        params << values.value(i);
    }
    QString sql = QStringLiteral("INSERT INTO ") + m_schema.name.quoted();
    // With nothing to list, "() VALUES ()" would be invalid SQL.
    if (columns.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');

    QHash<int, QVariant> generated;
    const QString identity = m_schema.identityColumn();
    // The generated value is fetched only when a data field shows the identity column; otherwise
    // the plain INSERT runs and the result is empty.
    const int identityField = identity.isEmpty() ? -1 : fieldOfColumn(fields, identity);
    if (identityField < 0) {
        m_db.Execute(sql, params);
        return generated;
    }
    QSqlQuery q = m_db.Execute(m_db.dialect().insertReturningIdentitySql(sql, identity), params);
    if (q.next() && !q.value(0).isNull())
        generated.insert(identityField, q.value(0).toLongLong());
    return generated;
}

void RowWriter::update(const QList<FieldDef> &fields, const QVariantList &oldValues, const QVariantList &values)
{
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = writableColumn(fields[i]);
        if (c < 0 || sameFieldValue(oldValues.value(i), values.value(i)))
            continue;
        sets << SqlDialect::quoteIdentifier(m_schema.columns[c].name) + QStringLiteral(" = ?");
        params << values.value(i);
    }
    // Returns before the key is built, so an unchanged row does not fail over missing key fields.
    if (sets.isEmpty())
        return;
    // The old values locate the row, because the key itself may be among the changed columns.
    const Condition where = keyCondition(fields, oldValues);
    // The SET marks come before the WHERE marks, so the key's parameters go last.
    params << where.params;
    QSqlQuery q = m_db.Execute(QStringLiteral("UPDATE ") + m_schema.name.quoted() + QStringLiteral(" SET ") +
                                   sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where.sql,
                               params);
    expectOneRow(q.numRowsAffected());
}

void RowWriter::remove(const QList<FieldDef> &fields, const QVariantList &oldValues)
{
    const Condition where = keyCondition(fields, oldValues);
    QSqlQuery q = m_db.Execute(QStringLiteral("DELETE FROM ") + m_schema.name.quoted() + QStringLiteral(" WHERE ") + where.sql,
                               where.params);
    expectOneRow(q.numRowsAffected());
}

bool RowWriter::reread(const QList<FieldDef> &fields, const QVariantList &keyValues, QVariantList *values)
{
    QStringList columns;
    QList<int> fieldOf;
    for (int i = 0; i < fields.size(); ++i) {
        // writableColumn is not used here, because identity and computed columns have to be read
        // back too.
        const int c = fields[i].fieldKind == TFieldKind::fkData ? m_schema.indexOf(fields[i].name) : -1;
        if (c < 0)
            continue;
        columns << SqlDialect::quoteIdentifier(m_schema.columns[c].name);
        fieldOf << i;
    }
    if (columns.isEmpty())
        return false;
    const Condition where = keyCondition(fields, keyValues);
    QSqlQuery q = m_db.Execute(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                                   m_schema.name.quoted() + QStringLiteral(" WHERE ") + where.sql,
                               where.params);
    if (!q.next())
        return false;
    *values = keyValues;
    // Fields without a column keep what keyValues held. If fields 0 and 2 have columns, fieldOf is
    // {0, 2} and result column 1 goes to values[2]. keyValues needs an entry for each field, as
    // this indexing does not extend the list. When false is returned, *values is left untouched.
    for (int k = 0; k < fieldOf.size(); ++k)
        (*values)[fieldOf[k]] = q.value(k);
    return true;
}
