/*
 * Builds the text template of a list report from grid columns. RaporSablonu walks the columns once
 * and extends the caption, ruler and detail lines together, taking each field's marked name from
 * IsaretliAlanAdi. The three lines are then set under a fixed heading.
 */
#include "raportas/RaporSablonu.h"

namespace {

constexpr int kEnDarKolon = 8;     // pixels: a narrower column is not printed
constexpr int kEnGenisKolon = 20;  // characters, unless the marked name needs more

} // namespace

QString IsaretliAlanAdi(const QString &alan, TFieldType tur)
{
    switch (tur) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return QLatin1Char('>') + alan + QStringLiteral(":N");
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return QLatin1Char('$') + alan + QStringLiteral(":N");
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return alan + QStringLiteral(":D");
    default:
        return alan;
    }
}

QStringList RaporSablonu(const QList<SablonKolonu> &kolonlar)
{
    // This blank stands above the detail line's opening brace, which keeps the three lines in
    // step.
    QString basliklar = QStringLiteral(" ");
    QString cetvel = QStringLiteral(" ");
    QString alanlar;
    for (const SablonKolonu &k : kolonlar) {
        if (k.kolon.genislik < kEnDarKolon)
            continue;
        const QString isaretli = IsaretliAlanAdi(k.kolon.alanAdi, k.tur);
        // For a float field TUTAR the marked name "$TUTAR:N" has 8 characters, so w is at least
        // 10. At 240 pixels, 30 is capped to 20; at 40 pixels, 5 is raised to 10.
        const int w = qMax(qMin(k.kolon.genislik / kEnDarKolon, kEnGenisKolon), int(isaretli.size()) + 2);
        basliklar += QLatin1Char(' ') + k.kolon.baslik.leftJustified(w);
        cetvel += QLatin1Char(' ') + QString(w, QLatin1Char('-'));
        // The brackets take two of the w characters, so field and ruler both advance by w + 1.
        alanlar += QStringLiteral(" [") + isaretli.leftJustified(w - 2) + QLatin1Char(']');
    }
    const QString sag(78, QLatin1Char(' '));
    return {QString(),
            QStringLiteral("Corvana"),
            sag + QStringLiteral("Tarih       : [BUGUN   ]"),
            sag + QStringLiteral("Saat        :   [BUSAAT]"),
            sag + QStringLiteral("Alındığı T. : [GTARIH  ]"),
            QString(),
            QString(25, QLatin1Char(' ')) + QStringLiteral("............      LİSTESİ  "),
            QString(),
            QString(),
            basliklar,
            cetvel,
            QLatin1Char('{') + alanlar + QLatin1Char('}')};
}
