/*
 * Looks the chooser up by its registered class name, since this code has no link to its class, and
 * counts any result but mrCancel as a choice.
 */
#include "opener/CiktiTuruSecimi.h"

#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "sdm/Messages.h"

bool CiktiTuruSecildi(QWidget *sender)
{
    const FormSinifi *chooser = FormSinifiBul(QStringLiteral("TFLCTuru"));
    if (!chooser)
        HataVer(QStringLiteral("Çıktı türü seçimi bu programda kullanılamıyor."));
    QPointer<QWidget> form;
    return ModalFormAc(*chooser, form, 0, sender) != mrCancel;
}
