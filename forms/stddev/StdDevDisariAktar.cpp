// The generic list form's exports: the grid in front to a file of the user's folder, the
// datasets to the data module's workbooks, rows to the clipboard.
#include "stddev/TFStdDev.h"

#include "export/ExportTable.h"
#include "grid/DataGrid.h"
#include "grid/GridGibiGorunur.h"
#include "grid/GridOutput.h"
#include "sdm/Bekleme.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/ExcelExport.h"
#include "sdm/FileLogs.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "stddev/ListeDosyaAdlari.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QRandomGenerator>

void TFStdDev::gridDisariAktar(TableFileFormat format)
{
    DataGrid *grid = AktifGridBul();
    if (!grid)
        return;
    QString name;
    // A page and a text file show the cells as the grid does; the XML file keeps the values
    // in their kinds, written neutrally.
    bool shownTexts = format != TableFileFormat::Xml;
    if (format == TableFileFormat::Xlsx) {
        const bool xls = ParamGetir(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"), QString()) ==
                         QLatin1String("0");
        if (xls)
            format = TableFileFormat::SpreadsheetMl;
        shownTexts = ParamGetir(QStringLiteral("Excel"), QStringLiteral("Sayi Formati Griddeki Gibi Olsun"),
                                QStringLiteral("0")) != QLatin1String("0");
        name = ListeExcelDosyaAdi(windowTitle(), QDate::currentDate(), QRandomGenerator::global()->bounded(100), xls);
    } else {
        name = ListeDosyaAdi(windowTitle(), format);
    }
    KullaniciKlasoruHazirla();
    const QString path = KullaniciKlasoru + name;
    QString error;
    if (!grid->exportToFile(format, path, shownTexts, &error))
        HataVer(error);
    MasaustundeAc(path);
}

void TFStdDev::AExceleGonderExecute()
{
    gridDisariAktar(TableFileFormat::Xlsx);
}

void TFStdDev::AHTMLGonderExecute()
{
    gridDisariAktar(TableFileFormat::Html);
}

void TFStdDev::AXMLGonderExecute()
{
    gridDisariAktar(TableFileFormat::Xml);
}

void TFStdDev::ATextGonderExecute()
{
    gridDisariAktar(TableFileFormat::Text);
}

void TFStdDev::AElExcelExecute()
{
    DataGrid *view = AktifTblViewBul();
    DataSet *data = AktifTableBul();
    if (!view || !data)
        return;
    const Bekleme bekle;
    const GridGibiGorunur gorunur(*data, *view, KolonsuzAlan::Kalir);
    ExceleAktar(*data, mnuFormCaption->text());
}

void TFStdDev::ADexcelExecute()
{
    if (tDetay)
        ExceleAktar(*tDetay, mnuFormCaption->text());
}

void TFStdDev::BtnDExcelClick()
{
    if (!tDetay || !tDetay->Active() || tDetay->IsEmpty())
        HataVer(QStringLiteral("Gönderilecek Kayıt Yok ! "));
    DogrudanExceleAktar(*tDetay, mnuFormCaption->text());
}

void TFStdDev::ACopyClipExecute()
{
    // The selected rows of the list; every row of the record lines and of the detail list.
    const int page = AktifSayfa();
    DataGrid *grid = page == 0 ? DBG : page == 1 ? RDBD.data() : DBD.data();
    if (!grid || !grid->dataSet())
        return;
    ExportTable table;
    QString error;
    if (!GridOutput(*grid, page == 0).toExportTable(&table, true, &error))
        HataVer(error);
    QGuiApplication::clipboard()->setText(plainTableText(table, {QStringLiteral("\t"), QString(), QString()}));
}
