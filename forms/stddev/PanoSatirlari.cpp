/*
 * Splits clipboard text into lines, and one line into cells.
 */
#include "stddev/PanoSatirlari.h"

#include "text/Karakter.h"

#include <QRegularExpression>

QStringList PanoSatirlari(const QString &text)
{
    // CR LF comes first so that the pair counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // Only one empty line is dropped: "a\n\n" still gives "a" and an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList PanoHucreleri(const QString &line)
{
    QStringList cells;
    QString rest = line;
    while (!rest.isEmpty() && cells.size() < kPanoHucreSayisi) {
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        cells << ilkKarakterler(tab < 0 ? rest : rest.left(tab), kPanoHucreUzunlugu);
        if (tab < 0)
            break;
        rest = ilkKarakterler(rest.mid(tab + 1), kPanoSatirKalani);
    }
    return cells;
}
