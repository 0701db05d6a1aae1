/*
 * Turns numbers, dates and times into SQL text, leaving the date forms to the dialect of the main
 * connection, or of SQL Server while there is no data module.
 */
#include "sdm/SqlLiterals.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/BusinessDate.h"
#include "sdm/DelphiDateFormat.h"
#include "sdm/TFSDM.h"

namespace {

const SqlDialect &mainDialect()
{
    return FSDM ? FSDM->DB->dialect() : SqlDialect::forEngine(DbEngine::SqlServer);
}

} // namespace

QString SQLSayi(double x)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    return QString::number(x, 'g', 15);
}

QString SQLTarih(const QDate &d)
{
    return mainDialect().dateLiteral(d);
}

QString SQLTarih(const QDateTime &d)
{
    return SQLTarih(d.date());
}

QString ProgramTarihiSQL()
{
    return SQLTarih(ProgramTarihiGetir());
}

QString SQLSaat(const QString &format, const QDateTime &t)
{
    return QLatin1Char('\'') + formatDelphiDateTime(format, t) + QLatin1Char('\'');
}

QString SQLTarihSaat(const QDateTime &dt)
{
    return mainDialect().dateTimeLiteral(dt);
}
