/*
 * Hands the finished lines or a dataset to the chosen output channel. ListeKanalinaGonder picks
 * the function: screen, line printer and text file take the lines, while Excel, XML and the report
 * channels work from a dataset and ignore them. Windows and dialogs are reached through the hooks
 * of formKancalari, so each function that uses one tests it before the call.
 */
#include "sdm/ListeCiktisi.h"

#include "db/DataSet.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "sdm/DosOutput.h"
#include "sdm/ExcelExport.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TasarimMetni.h"

#include <QDir>

// The channels of the list output. A window that another library shows is reached through
// its form hook; a hook nobody installed says that the output is not available here.

namespace {

void kullanilamiyor(const QString &output)
{
    MesajVer(output + QStringLiteral(" bu programda kullanılamıyor."));
}

void ekran(const QString &DesignFile, const QStringList &lines)
{
    const auto &pencere = formKancalari().metinCiktisi;
    if (!pencere) {
        kullanilamiyor(QStringLiteral("Ekran çıktısı"));
        return;
    }
    pencere(DesignFile, lines);
}

void dos(const QString &DesignFile, QStringList &lines, const QString &PrinterName)
{
    const auto &secim = formKancalari().dosYazicisi;
    // The hook works on a copy of the name, which is what gets printed to afterwards. A missing
    // hook or a refusal ends the output without a message.
    QString printer = PrinterName;
    if (!secim || !secim(printer))
        return;
    // The setting is read only when the program type and the design fit. The design has to be
    // given as a bare file name; with a folder in front it would not match.
    const bool uzunAdisyon =
        ProgramTuru == ProgramTuruPos && DesignFile.toUpper() == QLatin1String("ADISYON.RPF") &&
        ParamGetir(QStringLiteral("Adisyon"), QStringLiteral("Epson TMU Printerda Uzun Adisyon Bas"), QStringLiteral("0")) ==
            QLatin1String("1");
    if (uzunAdisyon)
        UzunAdisyonYazdir(lines, DokumBaslik1, DokumBaslik2, printer);
    else
        DosCiktisiYazdir(lines, DokumBaslik1, DokumBaslik2, printer);
}

void dosya(const QStringList &lines)
{
    const auto &diyalog = formKancalari().kayitDosyasi;
    const QString folder = ProgramYolu(QStringLiteral("Text"));
    // The folder is made first because the dialog is given it. Cancelling writes no file but
    // leaves the folder.
    QDir().mkpath(folder);
    QString path;
    if (!diyalog || !diyalog(folder, QStringLiteral("Text|*.txt"), QStringLiteral("Txt"), path) || path.isEmpty())
        return;
    QString error;
    if (!TasarimSatirlariniYaz(path, lines, &error))
        HataVer(error);
}

void xml(DataSet &data)
{
    // The file name is appended directly, so the export folder has to end with a separator.
    const QString path = ExportKlasoruGetir() + QStringLiteral("XMLDosya.XML");
    QString error;
    if (!writeRecordsetXml(path, tableFromDataSet(data, false), &error))
        HataVer(error);
}

void fastReport(const QString &DesignFile, DataSet *HeaderData)
{
    const auto &host = formKancalari().listeRaporu;
    if (!host || !HeaderData) {
        kullanilamiyor(QStringLiteral("Fast Report çıktısı"));
        return;
    }
    host(DesignFile, *HeaderData);
}

void fastReportTasarimi(const QString &DesignFile, DataSet *DetailData)
{
    const auto &tasarim = formKancalari().raporTasarimi;
    if (!tasarim) {
        kullanilamiyor(QStringLiteral("Fast Report tasarımı"));
        return;
    }
    // Upper-casing first lets ".lst" match too: "Stok.lst" becomes "STOK.FR3". A name without
    // ".LST" is passed on in upper case.
    tasarim(DesignFile.toUpper().replace(QLatin1String(".LST"), QLatin1String(".FR3")), DetailData);
}

} // namespace

void ListeKanalinaGonder(ListeKanali kanal, const QString &DesignFile, QStringList &lines, DataSet *HeaderData,
                         DataSet *DetailData, const QString &PrinterName)
{
    // The table for Excel and XML; with neither dataset given, both channels do nothing.
    DataSet *tablo = DetailData ? DetailData : HeaderData;
    switch (kanal) {
    case ListeKanali::Yok: return;
    case ListeKanali::Ekran: ekran(DesignFile, lines); return;
    case ListeKanali::Dos: dos(DesignFile, lines, PrinterName); return;
    case ListeKanali::FastReport: fastReport(DesignFile, HeaderData); return;
    case ListeKanali::Excel:
        if (tablo)
            ExceleAktar(*tablo, DesignFile);
        return;
    case ListeKanali::Dosya: dosya(lines); return;
    case ListeKanali::Xml:
        if (tablo)
            xml(*tablo);
        return;
    case ListeKanali::FastReportTasarimi: fastReportTasarimi(DesignFile, DetailData); return;
    }
}
