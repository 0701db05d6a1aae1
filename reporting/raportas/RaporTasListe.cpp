// The designer's grid: columns, exports, printing, the recordset XML file and the grid
// designs kept with their SQL in RprX/.
#include "raportas/TFRaporTas.h"

#include "dataset/TDDSet.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "files/CaseInsensitivePath.h"
#include "grid/DataGrid.h"
#include "grid/GridGibiGorunur.h"
#include "grid/GridLayout.h"
#include "ini/IniFile.h"
#include "sdm/Bekleme.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/ExcelExport.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Saving and opening a grid design share these names; changing one makes it impossible to find
// that part of designs already saved.
const QString kGridTasarimKlasoru = QStringLiteral("RprX");
const QString kGridGorunumu = QStringLiteral("DBG");
const QString kSqlBolumu = QStringLiteral("Rapor Tasarim");
const QString kSqlAnahtari = QStringLiteral("SQL");

QString gridTasarimKlasoru()
{
    // The folder is created on first use, so both the file dialog and the writer can start from
    // it. A failure to create it is not reported here; it shows when the design is written.
    const QString folder = ProgramYolu(kGridTasarimKlasoru);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

void TFRaporTas::OtoGenislikClick()
{
    DBG->bestFitAll();
}

void TFRaporTas::RefreshColumnsClick()
{
    kolonlariYenile();
}

void TFRaporTas::gridDisariAktar(TableFileFormat format)
{
    // The title is appended directly, so the program folder's text has to end in a separator. The
    // same title and format lead to the same file name each time.
    const QString path = ProgramKlasoru() + windowTitle() + tableFileExtension(format);
    QString error;
    if (!DBG->exportToFile(format, path, false, &error))
        HataVer(error);
    MasaustundeAc(path);
}

void TFRaporTas::ExcelStdClick()
{
    gridDisariAktar(TableFileFormat::SpreadsheetMl);
}

void TFRaporTas::HTMLGonderClick()
{
    gridDisariAktar(TableFileFormat::Html);
}

void TFRaporTas::CorvanaExcelClick()
{
    // ExceleAktar is given the dataset, not the grid, so this object links the two for the export.
    // It must stay a named local: a temporary would be gone before the export starts.
    const GridGibiGorunur gorunur(*q, *DBG, KolonsuzAlan::Gizli);
    const Bekleme bekle;
    ExceleAktar(*q, windowTitle());
}

void TFRaporTas::YazdirClick()
{
    GridPageSettings &page = DBG->pageSettings();
    // Copied at each preview, so a title edited since the last one is used.
    page.headerTexts[1] = EBaslik->text();
    DBG->showPrintPreview();
}

void TFRaporTas::XMLKaydetClick()
{
    // The rows are taken from the open dataset, so a query has to have run first.
    if (!q->Active())
        HataVer(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    QString error;
    if (!writeRecordsetXml(ProgramYolu(QStringLiteral("Rapor.XML")), tableFromDataSet(*q, false), &error))
        HataVer(error);
}

// Refuses both separators on every platform, and two dots anywhere: "Satis.2024" passes,
// "Satis..2024" does not. An empty title passes, which is why the save tests for that first.
bool TFRaporTas::GridTasarimAdiGecerli(const QString &title)
{
    return !title.contains(QLatin1Char('/')) && !title.contains(QLatin1Char('\\')) &&
           !title.contains(QLatin1String(".."));
}

void TFRaporTas::GridTasarimKaydetClick()
{
    const QString title = EBaslik->text();
    if (title.isEmpty()) {
        MesajVer(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
        EBaslik->setFocus();
        return;
    }
    // The title names a file of RprX/ and must stay one.
    if (!GridTasarimAdiGecerli(title))
        HataVer(QStringLiteral("Rapor Adında \"/\", \"\\\" ve \"..\" Kullanılamaz"));
    if (!OnayAl(title + MetniCevir(QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?"))))
        return;
    // One path serves both the overwrite question and the write, so the user is asked about the
    // very file that will be replaced.
    const QString path = caseInsensitivePath(gridTasarimKlasoru(), title);
    if (QFileInfo::exists(path) &&
        !OnayAl(title + MetniCevir(QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"))))
        return;
    IniFile ini(path);
    // Columns only: the grid's filter and summaries are not part of a design.
    GridLayout layout = DBG->layout();
    // The layout is a local copy, so the grid on the screen keeps its filter and summaries.
    layout.filter = GridFilter();
    for (GridLayoutColumn &c : layout.columns)
        c.summaries = {};
    writeGridLayout(ini, kGridGorunumu, layout);
    // Only the SQL line goes with the design; the template lines below it are not stored here.
    ini.writeString(kSqlBolumu, kSqlAnahtari, ilkSatir());
    if (!ini.flush())
        HataVer(QDir::toNativeSeparators(path) + MetniCevir(QStringLiteral(" yazılamadı.")));
}

void TFRaporTas::GridTasarimAcClick()
{
    const QString path = dosyaSec(QStringLiteral("SD"), gridTasarimKlasoru(), QStringLiteral("Rapor Tasarımları (*)"),
                                  false);
    if (path.isEmpty())
        return;
    const IniFile ini(path);
    metniKoy({ini.readString(kSqlBolumu, kSqlAnahtari)});
    // The order matters. The SQL must be in the editor before it runs, and running it rebuilds the
    // columns, which would discard a layout restored earlier. The title comes last and replaces
    // whatever the run put there.
    SQLCalistirClick();
    DBG->restoreLayout(ini, kGridGorunumu);
    EBaslik->setText(QFileInfo(path).fileName());
}
