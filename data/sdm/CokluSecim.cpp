/*
 * Runs a query, offers its rows as a check list through a window hook, and folds the checked rows
 * back into a comma-wrapped code list.
 */
#include "sdm/CokluSecim.h"

#include "sdm/FormKancalari.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"

#include <QList>
#include <QStringList>

QString SecimKodu(const QString &item)
{
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    return blank < 0 ? item : item.left(blank);
}

void CokluSecim(const QString &sql, const QString &current, QString &result)
{
    // Set first, so that a missing window or a cancel leaves the selection as it was.
    result = current;
    QStringList items;
    if (QCalistir(sql) && FSDM->q->Active()) {
        TDDSet &q = *FSDM->q;
        for (q.First(); !q.Eof(); q.Next())
            items << q.Fields(0).AsString();
    }
    QList<bool> checked;
    for (const QString &item : items)
        checked << current.contains(QLatin1Char(',') + SecimKodu(item) + QLatin1Char(','));
    const auto &window = formKancalari().cokluSecim;
    if (!window || !window(items, checked))
        return;
    QString codes;
    // value(i) gives false past the end, so a list the window shortened counts as unchecked there.
    for (int i = 0; i < items.size(); ++i)
        if (checked.value(i))
            codes += QLatin1Char(',') + SecimKodu(items[i]);
    result = codes.isEmpty() ? QString() : codes + QLatin1Char(',');
}
