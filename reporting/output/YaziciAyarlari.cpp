/*
 * Ties both accessors to the "Printer" section, so callers pass a key without it.
 */
#include "output/YaziciAyarlari.h"

#include "sdm/Settings.h"

QString YaziciAyariGetir(const QString &key, const QString &def)
{
    return PCParamGetir(YaziciAyari::Bolum, key, def);
}

void YaziciAyariYaz(const QString &key, const QString &value)
{
    PCParamYaz(YaziciAyari::Bolum, key, value);
}
