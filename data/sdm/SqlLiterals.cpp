#include "sdm/SqlLiterals.h"

#include "db/TCorvanaDB.h"
#include "sdm/TFSDM.h"

namespace {

bool onSqlite()
{
    return FSDM && FSDM->DB->engine() == DbEngine::Sqlite;
}

} // namespace

QString SQLTarih(const QDateTime &d)
{
    return QLatin1Char('\'') + d.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString SQLTarihSaat(const QDateTime &dt)
{
    const QString format = onSqlite() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("MM.dd.yyyy HH:mm:ss");
    return QLatin1Char('\'') + dt.toString(format) + QLatin1Char('\'');
}
