/*
 * Reads the e-invoice working mode from the settings into one program-wide byte. The value of the
 * older integrator setting is read first and handed to the lookup of the newer one.
 */
#include "EFaturaCalismaYontemi.h"

#include "sdm/Messages.h"
#include "sdm/Settings.h"

quint8 EFaturaCalismaYontemi = 0;

void EFaturaCalismaYontemiOku()
{
    const QString eskiAyar =
        ParamGetir(QStringLiteral("EFaturaEnt"), QStringLiteral("Entegratör Kullanılıyor"), QStringLiteral("0"), {});
    const QString deger = ParamGetir(QStringLiteral("EFatura"),
                                     QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"),
                                     eskiAyar, {});
    bool sayi = false;
    const int yontem = deger.toInt(&sayi);
    // Text that toInt cannot read, empty text included, sets mode 0 and tells the user instead of
    // stopping the program.
    if (!sayi) {
        EFaturaCalismaYontemi = 0;
        MesajVer(QStringLiteral("E-Fatura çalışma yöntemi ayarı bir sayı değil: \"%1\". Çalışma yöntemi 0 (Yok) olarak alındı.")
                     .arg(deger));
        return;
    }
    EFaturaCalismaYontemi = quint8(yontem & 0xFF);
}
