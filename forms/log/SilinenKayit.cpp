/*
 * Turns the text dump of a deleted record into one INSERT statement. SilinenKaydiGeriAlSQL splits
 * the dump into lines, matches each name to a column and collects names and values side by side,
 * while GeriAlmaDegeri writes each value as a literal that suits the column's type. Nothing is run
 * here; the caller executes the text.
 */
#include "log/SilinenKayit.h"

#include "db/SqlDialect.h"
#include "sdm/EConvertError.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SqlLiterals.h"
#include "text/Formats.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// A date, or a date and a time, in the program's short date and long time formats.
QString tarihDegeri(const QString &value)
{
    const ProgramFormatlari &f = Formatlar();
    if (!value.contains(QLatin1Char(' '))) {
        const QDate d = QDate::fromString(value, f.kisaTarih);
        if (!d.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(value));
        return SQLTarih(d);
    }
    // Tried with the long time format first and then with hours and minutes alone, so a value
    // without seconds still reads.
    QDateTime dt = QDateTime::fromString(value, f.kisaTarih + QLatin1Char(' ') + f.uzunSaat);
    if (!dt.isValid())
        dt = QDateTime::fromString(value, f.kisaTarih + QStringLiteral(" HH:mm"));
    if (!dt.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value));
    // The time of day is kept: a date-only literal would lose it.
    return SQLTarihSaat(dt);
}

} // namespace

QString GeriAlmaDegeri(TFieldType type, const QString &value)
{
    if (isNumberField(type)) {
        double x = 0;
        // A number that does not read is written as 0 and the restore goes on, unlike a date,
        // which throws.
        if (!MetniSayiyaCevir(value, &x))
            x = 0;
        return SQLSayi(x);
    }
    if (type == TFieldType::ftBoolean) {
        if (value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
        if (value.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        return TirnakEkle(value);
    }
    if (isDateTimeField(type)) {
        // A time of day ("14:05:00") goes as it was written.
        if (value.indexOf(QLatin1Char(':')) == 2)
            return TirnakEkle(value);
        return tarihDegeri(value);
    }
    return TirnakEkle(value);
}

QString SilinenKaydiGeriAlSQL(const QString &table, const QString &dump, const QList<FieldDef> &columns)
{
    QString names, values;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : dump.split(lineBreak)) {
        // Only the first colon separates, so "SAAT : 14:05:00" gives the name SAAT and the value
        // 14:05:00.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = line.left(colon).trimmed();
        QString value = line.mid(colon + 1).trimmed().left(1000);
        // For example "30.12.1899 14:05:00" leaves "14:05:00", which GeriAlmaDegeri then takes as
        // a time of day; the bare empty date leaves nothing and its column is skipped.
        value = value.remove(QStringLiteral("30.12.1899")).trimmed();
        if (value.isEmpty())
            continue;
        const FieldDef *f = fieldNamed(columns, name);
        // A name the table does not have is passed over, so a dump taken before a column was
        // dropped can still be used.
        if (!f || f->dataType == TFieldType::ftAutoInc || f->autoValue)
            continue;
        names += SqlDialect::quoteIdentifier(name) + QLatin1Char(',');
        values += GeriAlmaDegeri(f->dataType, value) + QLatin1Char(',');
    }
    names.chop(1);
    values.chop(1);
    return QStringLiteral(" INSERT INTO ") + SqlDialect::quoteIdentifier(table) + QLatin1Char('(') + names +
           QLatin1Char(')') + QStringLiteral(" VALUES (") + values + QStringLiteral(") ");
}
