/*
 * Registers the address book form by its class and declares the SMS password a secret setting.
 */
#include "rehber/RehberFormlari.h"

#include "opener/FormAc.h"
#include "rehber/SmsAyarlari.h"
#include "rehber/TFRehber.h"
#include "sdm/GizliAyarlar.h"

void RehberFormlariniKur()
{
    FormSinifiKaydet<TFRehber>();
    // The two functions are handed over as pointers: one recognises the password's key within the
    // section, the other gives the form in which a typed password is stored.
    GizliAyarTanimla(QString::fromLatin1(SmsHesapBolumu), &SmsSifreAnahtariMi, &SmsSifresiniMuhurle);
}
