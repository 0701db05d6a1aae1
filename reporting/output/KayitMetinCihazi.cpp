/*
 * Records text output in memory by appending lines and page ends to one list, each with the bold
 * state and size in force at that moment.
 */
#include "output/MetinCihazi.h"

#include <QStringList>

bool KayitMetinCihazi::isBaslat(QString *)
{
    basladi = true;
    return true;
}

void KayitMetinCihazi::satirYaz(const QString &line)
{
    kayitlar.append({line, m_kalin, boyut, false});
}

void KayitMetinCihazi::sayfaBitir()
{
    kayitlar.append({{}, m_kalin, boyut, true});
}

QStringList KayitMetinCihazi::satirlar() const
{
    QStringList out;
    for (const Kayit &k : kayitlar) {
        if (!k.sayfaSonu)
            out << k.metin;
    }
    return out;
}

// Page ends are counted as entries themselves, so these indexes don't match positions in
// satirlar().
QList<int> KayitMetinCihazi::sayfaSonlari() const
{
    QList<int> out;
    for (int i = 0; i < kayitlar.size(); ++i) {
        if (kayitlar[i].sayfaSonu)
            out << i;
    }
    return out;
}
