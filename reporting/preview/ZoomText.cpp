/*
 * Converts between the text of a zoom box and the factor or fit it stands for. The two fit names
 * are shared by the list and the reader, so a listed fit reads back as itself. Neither direction
 * applies the zoom limits.
 */
#include "preview/ZoomText.h"

#include <cmath>

namespace report {
namespace {

const QString kPageWidth = QStringLiteral("Sayfa Genişliği");
const QString kWholePage = QStringLiteral("Tam Sayfa");

} // namespace

QStringList zoomChoices()
{
    return {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
            QStringLiteral("150%"), QStringLiteral("200%"), kPageWidth, kWholePage};
}

std::optional<ZoomChoice> readZoomText(const QString &text)
{
    if (text.trimmed() == kPageWidth)
        return ZoomChoice{ZoomMode::PageWidth, 0};
    if (text.trimmed() == kWholePage)
        return ZoomChoice{ZoomMode::WholePage, 0};
    QString number;
    // Percent signs and blanks go wherever they stand: "12,5 %" becomes "12.5" and gives 0.125.
    for (const QChar c : text)
        if (c != QLatin1Char('%') && !c.isSpace())
            number += c;
    // The program's decimal separator is a comma; a point is read too.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double percent = number.toDouble(&ok);
    if (!ok || !std::isfinite(percent) || percent <= 0)
        return std::nullopt;
    return ZoomChoice{ZoomMode::Factor, percent / 100};
}

QString zoomText(double factor)
{
    // A factor of 0.333 shows as "33%".
    return QString::number(std::lround(factor * 100)) + QLatin1Char('%');
}

} // namespace report
