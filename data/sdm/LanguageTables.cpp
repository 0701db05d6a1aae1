/*
 * Prepares the language tables in three steps: check that LANGCODE exists, index the dictionary,
 * and fill LANGCODE if it is empty. Only the missing table is reported to the user; database
 * errors in the later steps are swallowed, so they do not hold up the caller.
 */
#include "sdm/LanguageTables.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"

#include <QSqlQuery>

namespace {

bool langCodeTableExists(TCorvanaDB &db)
{
    // object_id gives NULL for an unknown table, which ISNULL turns into 0.
    if (db.engine() == DbEngine::SqlServer)
        return SQLLookupInt(QStringLiteral("SELECT ISNULL(object_id(N'VESNOSETUP.DBO.LANGCODE'),0) ")) != 0;
    // The setup database is attached to the main connection beside the company file.
    try {
        // The dialect's query returns a row only when the table exists; a query that fails counts
        // as no table.
        return db.Execute(db.dialect().tableExistsSql(QStringLiteral("VESNOSETUP.LANGCODE"))).next();
    } catch (const EDatabaseError &) {
        return false;
    }
}

// Used for the index, whose SQL Server statement has no existence test and therefore fails once
// the index is there.
void ignoringErrors(TCorvanaDB &db, const QString &sql)
{
    try {
        db.Execute(sql);
    } catch (const EDatabaseError &) {
    }
}

} // namespace

void DilTablolariniHazirla()
{
    if (!langCodeTableExists(*FSDM->DB))
        HataVer(QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız."));

    TCorvanaDB &setup = *FSDM->DBSetup;
    // With IGNORE_DUP_KEY, SQL Server drops a later duplicate row with a warning instead of
    // failing the insert. The other statement has no such option.
    ignoringErrors(setup, setup.engine() == DbEngine::SqlServer
                              ? QStringLiteral("CREATE UNIQUE INDEX LANGDICT_IDX ON [LANGDICT] ([APPNAME],[TYPE],[TR])\r"
                                               "    WITH (IGNORE_DUP_KEY = ON);")
                              : QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS LANGDICT_IDX ON [LANGDICT] "
                                               "([APPNAME],[TYPE],[TR])"));
    try {
        QSqlQuery count = setup.Execute(QStringLiteral("SELECT COUNT(*) FROM LANGCODE"));
        // A single existing row is enough to leave the table alone, so languages are not added to
        // a list that was already started.
        if (!count.next() || count.value(0).toInt() != 0)
            return;
        static const char *const languages[][2] = {{"TR", "TURKCE"},  {"EN", "ENGLISH"}, {"DE", "DEUTSCH"},
                                                   {"NL", "DUTCH"},   {"FR", "FRENCH"},  {"RU", "RUSSIAN"},
                                                   {"IT", "ITALIAN"}, {"AR", "ARABIC"},  {"TH", "THAI"},
                                                   {"FA", "PERSIAN"}};
        for (const auto &l : languages)
            setup.Execute(QStringLiteral("INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES (%1, %2)")
                              .arg(TirnakEkle(QString::fromLatin1(l[0])), TirnakEkle(QString::fromLatin1(l[1]))));
    } catch (const EDatabaseError &) {
    }
}
