/*
 * Turns the text typed on the keypad into a number. A missing keypad, a cancel and unreadable text
 * give 0, just as a typed 0 does.
 */
#include "sdm/TFSDM.h"

#include "sdm/FormKancalari.h"
#include "text/Formats.h"

double TFSDM::GirilenRakamiGetir(const QString &)
{
    const auto &keypad = formKancalari().rakamGir;
    QString typed;
    if (!keypad || !keypad(typed))
        return 0;
    double value = 0;
    return MetniSayiyaCevir(typed, &value) ? value : 0;
}
