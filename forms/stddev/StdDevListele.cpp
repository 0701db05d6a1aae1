// The generic list form's printouts without report templates: the grid printout with its
// paper setting, and the older text-list path with the text designs it reads.
#include "stddev/TFStdDev.h"

#include "db/DataSet.h"
#include "grid/DataGrid.h"
#include "grid/GridPageSettings.h"
#include "opener/CiktiTuruSecimi.h"
#include "opener/SifreSor.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/ListeCiktisi.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TasarimMetni.h"

#include <QAction>
#include <QScopeGuard>

namespace {

// Text that is not a plain whole number within int range gives def: " 210000 " reads as 210000,
// while "" and "210.5" fall back.
int tamSayi(const QString &text, int def)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : def;
}

} // namespace

// ---- the grid printout ------------------------------------------------------------------------

void TFStdDev::dxStdPrinterBeforePreview(GridPageSettings &page)
{
    const QString paper =
        PCParamGetir(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu(A4,A5,Letter,Custom)"),
                     QStringLiteral("A4"));
    // The same number is the default twice: once for a setting that does not exist, once for a
    // stored one that cannot be read as a number.
    const int width = tamSayi(
        PCParamGetir(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu Yatay"), QStringLiteral("210000")),
        210000);
    const int height = tamSayi(
        PCParamGetir(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu Dikey"), QStringLiteral("297000")),
        297000);
    // The sizes are handed over with every paper name, not only with Custom.
    page.setPaperByName(paper, width, height);
}

void TFStdDev::AListeleExecute()
{
    // Printing walks the rows without the list's own scrolling work.
    DataSet *list = tGrid;
    std::function<void(DataSet &)> afterScroll;
    if (list) {
        // The handler has to be copied before it is cleared, as the guard below puts back this
        // copy.
        afterScroll = list->AfterScroll;
        list->AfterScroll = nullptr;
    }
    // Runs on every way out, including the return when the active page has no grid and an
    // exception from the preview. The QPointer becomes null if the data set is destroyed while the
    // preview is open, and nothing is restored then.
    const auto restore = qScopeGuard([list = QPointer<DataSet>(list), afterScroll] {
        if (list)
            list->AfterScroll = afterScroll;
    });
    DataGrid *grid = AktifGridBul();
    if (!grid)
        return;
    GridPageSettings page = GridPageSettings::listDefaults(SistemDiliTurkceMi());
    page.title = windowTitle();
    page.titleFont = QFont(QStringLiteral("Arial"), 14);
    // Comes after the defaults so that the user's paper setting replaces theirs, and before
    // setPageSettings, which must have the finished page when the preview opens.
    dxStdPrinterBeforePreview(page);
    grid->setPageSettings(page);
    grid->showPrintPreview();
}

// ---- the text-list print path ------------------------------------------------------------------

void TFStdDev::ReportClick()
{
    if (!CiktiTuruSecildi(this))
        return;
    // The rest of the method needs an open list with rows, so it counts on HataVer leaving by an
    // exception.
    if (!tGrid || !tGrid->Active() || tGrid->IsEmpty())
        HataVer(QStringLiteral("Yazdırılacak Kayıt Yok ! "));
    const QString caption = mnuFormCaption->text();
    if (!SoruSor(caption + QLatin1Char(' ') + MetniCevir(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    // Done only after the last question, so a refusal leaves the controls untouched. The guard
    // enables them again even when the printing throws.
    tGrid->DisableControls();
    const auto enable = qScopeGuard([list = QPointer<DataSet>(tGrid)] {
        if (list)
            list->EnableControls();
    });
    RaporBasligi = caption;
    // Only the first eight characters of the form's name count: FUretimTalep gives "FUretimT.Lst".
    // RaporFormat1Click builds the same name to open the design, so the two must change together.
    ListeCiktisiAl(objectName().left(8) + QStringLiteral(".Lst"), tGrid, tGrid, QString());
}

void TFStdDev::tasarimDosyasiniAc(const QString &fileName)
{
    if (!SistemSifresiSor())
        return;
    NotePadAc(TsrDosyasi(fileName));
}

void TFStdDev::RaporFormat1Click()
{
    tasarimDosyasiniAc(objectName().left(8) + QStringLiteral(".Lst"));
}

void TFStdDev::YazdrFormat1Click()
{
    tasarimDosyasiniAc(objectName().left(8) + QStringLiteral(".Rpf"));
}

// The D stands before the eight characters and is not one of them: FUretimTalep gives
// "DFUretimT.Lst".
void TFStdDev::DetayRaporFormu1Click()
{
    tasarimDosyasiniAc(QLatin1Char('D') + objectName().left(8) + QStringLiteral(".Lst"));
}

void TFStdDev::DetayYazdrFormu1Click()
{
    tasarimDosyasiniAc(QLatin1Char('D') + objectName().left(8) + QStringLiteral(".Rpf"));
}

// Unlike the print designs, this one opens without the system password and uses the form's full
// name.
void TFStdDev::LanguageDesign1Click()
{
    NotePadAc(ProgramYolu(QStringLiteral("Lng/") + objectName() + QStringLiteral(".Lng")));
}
