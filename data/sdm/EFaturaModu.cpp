/*
 * Fills the global mode through a two-step lookup: the older setting is read first and serves as
 * the default of the newer one.
 */
#include "sdm/EFaturaModu.h"

#include "sdm/Messages.h"
#include "sdm/Settings.h"

quint8 EFaturaCalismaYontemi = 0;

void EFaturaCalismaYontemiOku()
{
    const QString eski =
        ParamGetir(QStringLiteral("EFaturaEnt"), QStringLiteral("Entegratör Kullanılıyor"), QStringLiteral("0"));
    const QString key = QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");
    const QString value = ParamGetir(QStringLiteral("EFatura"), key, eski);
    bool ok = false;
    const int mode = value.toInt(&ok);
    if (!ok) {
        EFaturaCalismaYontemi = 0;
        MesajVerFmt(QStringLiteral("EFatura / %s ayarı sayı değil (\"%s\"); e-fatura çalışma yöntemi 0 (Yok) "
                                   "olarak kabul edildi."),
                    {key, value});
        return;
    }
    // Keeping the low eight bits wraps rather than clamps: 258 becomes 2 and -1 becomes 255.
    EFaturaCalismaYontemi = quint8(mode & 0xFF);
}
