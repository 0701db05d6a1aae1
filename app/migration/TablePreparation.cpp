/*
 * Runs the statements that ready one table for the migration, chosen by its name without regard to
 * case. The work is split into two entry points, one for each side of the caller's flag step; a
 * table without a case of its own gets only the ntext conversion of the second.
 */
#include "migration/TablePreparation.h"

#include "db/TCorvanaDB.h"
#include "migration/MigrationSchema.h"
#include "migration/TableCopy.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"

bool sameTable(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void prepareAcenta()
{
    SQLCalistir(acentaTitleSql());
}

void prepareOdaTip()
{
    SQLCalistir(odaTipNameSql());
}

void preparePansiyonTip()
{
    SQLCalistir(pansiyonTipNameSql());
}

void prepareAcentaRateCode()
{
    // The empty database name makes this a copy within the connection's own database.
    copyTableInto(*FSDM->DB, QString(), QStringLiteral("ACENTA"), QStringLiteral("ACENTA_RATE_CODE"),
                  acentaRateCodeCondition());
    AlanYoksaEkle(QStringLiteral("ACENTA_RATE_CODE"), QStringLiteral("WEBAKTARILDI"), QStringLiteral("BIT"));
    SQLCalistir(acentaRateCodeClearFlagsSql());
}

void changeNtextColumns(const QString &table)
{
    // The query yields one column name per row, and each gets its own ALTER statement.
    const auto columns = SQLAc(ntextColumnsSql(FSDM->DB->engine(), table));
    for (columns->First(); !columns->Eof(); columns->Next())
        SQLCalistir(ntextToNvarcharSql(table, columns->Fields(0).AsString()));
}

void prepareBeforeFlags(const QString &table, const QString &condition)
{
    if (sameTable(table, "ACENTA"))
        prepareAcenta();
    // Copied only while missing, since the copy fails on an existing target.
    if (sameTable(table, "ACENTA_RATE_CODE") && !TabloVarmi(table))
        prepareAcentaRateCode();
    if (sameTable(table, "HOTEL_DAILY")) {
        // All three statements get the same condition; the update comes last so that it also sees
        // the rows just inserted.
        SQLCalistir(hotelDailyDeleteSql(condition));
        SQLCalistir(hotelDailyInsertSql(condition));
        SQLCalistir(hotelDailyUpdateSql(FSDM->DB->engine(), condition));
    }
}

void prepareAfterFlags(const QString &table)
{
    if (sameTable(table, "ODATIP"))
        prepareOdaTip();
    if (sameTable(table, "PANTIPI"))
        preparePansiyonTip();
    changeNtextColumns(table);
}
