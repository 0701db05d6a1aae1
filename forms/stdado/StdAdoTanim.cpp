/*
 * Small stateless helpers behind the definition file: they shorten names, split entries and share
 * out column widths.
 */
#include "stdado/StdAdoTanim.h"

QString TanimAdi(const QString &ad)
{
    return ad.left(8);
}

QString AlanTanimAdi(const QString &componentName, const QString &caption)
{
    return TanimAdi(componentName.compare(QLatin1String("FGeneric"), Qt::CaseInsensitive) == 0 ? caption
                                                                                               : componentName);
}

AlanGirdisi AlanGirdisiOku(const QString &value)
{
    AlanGirdisi g;
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    g.baslik = comma < 0 ? QString() : value.left(comma);
    bool ok = false;
    const int width = value.mid(comma + 1).trimmed().toInt(&ok);
    g.genislik = ok ? width : 30;
    return g;
}

QList<int> SecilenKolonGenislikleri(int gridWidth, int count)
{
    // The 1 for no fields avoids a division by zero. Three fields on a grid 639 wide: (639 - 39) /
    // 3 = 200 for the first two, and 639 - 45 - 400 = 194 for the last.
    const int d = count == 0 ? 1 : count > 15 ? 20 : count;
    const int sized = qMin(count, 20);
    const int share = (gridWidth - 39) / d;
    QList<int> widths;
    int sum = 0;
    for (int i = 0; i + 1 < sized; ++i) {
        widths << share;
        sum += share;
    }
    if (sized > 0)
        widths << gridWidth - 45 - sum;
    return widths;
}
