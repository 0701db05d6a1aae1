#include "sdm/ListeYorumlayici.h"

#include "sdm/Globals.h"

void BaslikAlanlariniDoldur(QString &line, const QString &designName, DataSet *header)
{
    Q_UNUSED(designName);
    Q_UNUSED(header);
    if (line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}')))
        return;
}

void DetayBlokunuUret(QStringList &lines, int &i, const QString &designName, DataSet *header, DataSet *detail)
{
    Q_UNUSED(designName);
    Q_UNUSED(header);
    Q_UNUSED(detail);
    if (i < 0 || i >= lines.size())
        return;
    const QString s = lines[i];
    if (s.isEmpty() || !s.contains(QLatin1Char('{')) || !s.contains(QLatin1Char('}')))
        return;
    DokumBaslik1 = i >= 2 ? lines[i - 2] : QString();
    DokumBaslik2 = i >= 1 ? lines[i - 1] : QString();
    lines[i] = QStringLiteral(" ");
}
