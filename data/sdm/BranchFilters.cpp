/*
 * Turns comma lists of codes into SQL text: two functions build conditions for a caller's WHERE
 * clause, and the others build the branch picker's query and run the picker on it. Codes pass
 * through TirnakEkle before they enter a statement, while field expressions are inserted as given.
 * SubeSec ties the parts together by handing the query to CokluSecim in the main connection's
 * dialect.
 */
#include "sdm/BranchFilters.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/CokluSecim.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/TFSDM.h"

#include <QStringList>

QString SubeFiltresi(const QString &codes)
{
    if (codes.trimmed().isEmpty())
        return QStringLiteral(" 1=1 ");
    QString list = codes;
    // One comma is removed at each end, so ",A,B," becomes "A,B" and splits into two codes.
    if (list.startsWith(QLatin1Char(',')))
        list.remove(0, 1);
    if (list.endsWith(QLatin1Char(',')))
        list.chop(1);
    if (list.isEmpty())
        return QStringLiteral(" 1=1 ");
    QStringList literals;
    for (const QString &code : list.split(QLatin1Char(',')))
        literals << TirnakEkle(code);
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (") +
           literals.join(QLatin1Char(',')) + QStringLiteral(") )) ");
}

QString VirgulListesiFiltresi(const QString &codes, const QString &field)
{
    if (codes.isEmpty())
        return {};
    QString list = codes;
    if (!list.startsWith(QLatin1Char(',')))
        list.prepend(QLatin1Char(','));
    if (!list.endsWith(QLatin1Char(',')))
        list.append(QLatin1Char(','));
    QStringList terms;
    const QStringList items = list.mid(1, list.size() - 2).split(QLatin1Char(','));
    // A list of just "," has size 1 and adds no term, which leaves only the empty-column test.
    if (list.size() > 1)
        for (const QString &item : items)
            terms << QLatin1Char('(') + field + QStringLiteral(" LIKE ") +
                         TirnakEkle(QStringLiteral("%,") + item + QStringLiteral(",%")) + QLatin1Char(')');
    QString out = terms.join(QStringLiteral(" OR "));
    if (!terms.isEmpty())
        out += QStringLiteral(" OR ");
    return out + QStringLiteral(" ISNULL(") + field + QStringLiteral(",'')=''");
}

QString SubeSecimSorgusu(const SqlDialect &dialect, const QString &userCodes)
{
    const QString comma = QStringLiteral("','");
    QString sql = QStringLiteral("SELECT ") +
                  dialect.concat({QStringLiteral("SUBEKODU"), QStringLiteral("' '"), QStringLiteral("SUBEADI")}) +
                  QStringLiteral(" FROM SUBELER ");
    // The commas on both sides make the match whole: code 1 is sought as ",1," and is not found in
    // ",10,12,". The user's list therefore needs its outer commas.
    if (!userCodes.isEmpty())
        sql += QStringLiteral("WHERE CHARINDEX(") + dialect.concat({comma, QStringLiteral("SUBEKODU"), comma}) +
               QLatin1Char(',') + TirnakEkle(userCodes) + QStringLiteral(")>0");
    return sql;
}

QString SubeSec(const QString &current)
{
    QString chosen;
    CokluSecim(SubeSecimSorgusu(mainConnection().dialect(), KullaniciSubeKodlari), current, chosen);
    return chosen;
}
