/*
 * Stores one sentence translation across two tables: the sentence row is found or created first,
 * because its number is needed to reach the language row.
 */
#include "raportas/CeviriKaydi.h"

#include "db/TCorvanaDB.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QVariant cumleNumarasi(TCorvanaDB &db, const QString &key)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ?"), {key});
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

void CumleCevirisiniKaydet(TCorvanaDB &setup, const QString &key, const QString &langCode,
                           const QString &translation)
{
    QVariant id = cumleNumarasi(setup, key);
    // The insert does not hand back the new number, so the row is looked up again by its key.
    if (id.isNull()) {
        setup.Execute(QStringLiteral("INSERT INTO LANGSENT (FORMNAME, COMPNAME, LANGSENT) VALUES ('', '', ?)"), {key});
        id = cumleNumarasi(setup, key);
    }
    const int changed = setup.ExecuteCommand(
        QStringLiteral("UPDATE LANGSENTD SET TRANSLATION = ?, TRANSLATED = 1 WHERE LANGSENTID = ? AND LANGCODE = ?"),
        {translation, id, langCode});
    // No row changed means the sentence has no row for this language yet.
    if (changed == 0)
        setup.Execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION, TRANSLATED) "
                                     "VALUES (?, ?, ?, 1)"),
                      {id, langCode, translation});
}
