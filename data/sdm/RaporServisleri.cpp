/*
 * Runs report designs through hooks that another library installs, and prepares the design before
 * showing or printing it. One process-wide set of hooks is shared by the three services. A service
 * checks its hook first, then does its preparation, then calls the hook.
 */
#include "sdm/RaporServisleri.h"

#include "sdm/FormYetkileri.h"
#include "sdm/Messages.h"
#include "sdm/RaporDosyalari.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

namespace {

// The set is built at the first call, so installing the hooks does not depend on the order in
// which static objects are constructed.
RaporServisleri &servisler()
{
    static RaporServisleri s;
    return s;
}

// What every run of a design does first: the copy of the interface language's folder,
// the refresh from the FTP site and the right to run it.
void raporBaslangici(const QString &fileName)
{
    DilTasarimDosyasiHazirla(fileName, QStringLiteral("FR3"));
    FTPdenRaporGuncelle(fileName, FR3KlasoruAdi, QStringLiteral("1.0"));
    if (ParamGetir(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("0")) ==
            QLatin1String("1") &&
        !AcmaYetkisiVarmi(dataModule().UserG, fileName))
        HataVerFmt(QStringLiteral("%s raporunu almaya yetkili degilsiniz."), {fileName});
}

bool kullanilabilir(const auto &servis, const QString &output)
{
    if (servis)
        return true;
    MesajVer(output + QStringLiteral(" bu programda kullanılamıyor."));
    return false;
}

} // namespace

void RaporServisleriniKaydet(RaporServisleri s)
{
    // Replaces the three hooks together; one left empty in the new set makes its service
    // unavailable.
    servisler() = std::move(s);
}

void FR3RaporGoster(const QString &fileName, DataSet *data)
{
    const auto &goster = servisler().goster;
    if (!kullanilabilir(goster, QStringLiteral("Fast Report çıktısı")))
        return;
    // Runs after the hook test, so no file is copied or fetched for a report that cannot be shown.
    raporBaslangici(fileName);
    goster(fileName, data);
}

void FR3RaporYazdir(const QString &fileName, DataSet *data1, DataSet *data2, DataSet *data3, DataSet *data4,
                    DataSet *data5, DataSet *data6, bool printAtOnce, bool mail)
{
    const auto &yazdir = servisler().yazdir;
    if (!kullanilabilir(yazdir, QStringLiteral("Fast Report çıktısı")))
        return;
    raporBaslangici(fileName);
    yazdir(fileName, {data1, data2, data3, data4, data5, data6}, printAtOnce, mail);
}

void TFSDM::FRExport(const QString &FRName, const QString &FlName, const QString &ExportType, DataSet *tFR,
                     DataSet *tFR2, DataSet *tFR3)
{
    const auto &disaAktar = servisler().disaAktar;
    if (!kullanilabilir(disaAktar, QStringLiteral("Fast Report dışa aktarımı")))
        return;
    // The export goes straight to the hook: no language copy, FTP refresh or right check happens
    // on this path.
    disaAktar(FRName, FlName, ExportType, tFR, tFR2, tFR3);
}
