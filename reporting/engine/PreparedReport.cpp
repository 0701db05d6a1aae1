/*
 * Turns a prepared page's millimetres into report units and sums up, as a number or a text, what
 * the engine left undrawn.
 */
#include "engine/PreparedReport.h"

#include "engine/Units.h"

#include <QStringList>

namespace report {

QSizeF PreparedPage::size() const
{
    return {millimetresToUnits(widthMm), millimetresToUnits(heightMm)};
}

int PreparedReport::notDrawnCount() const
{
    int n = 0;
    for (int count : notDrawn)
        n += count;
    return n;
}

QString PreparedReport::notDrawnText() const
{
    QStringList parts;
    // QMap iterates in key order, so the parts follow Kind's order, not the order of counting.
    for (auto it = notDrawn.constBegin(); it != notDrawn.constEnd(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.value()).arg(QString::fromLatin1(vocabulary::kindInfo(it.key()).element));
    return parts.join(QStringLiteral(", "));
}

} // namespace report
