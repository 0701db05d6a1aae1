// The generic list form's filtering: the filter row and sorting of the list view, the date
// bar, the group tabs and the branch selector become the list dataset's SELECT.
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "db/TDataSource.h"
#include "db/TableCatalog.h"
#include "grid/DataGrid.h"
#include "grid/FilterSql.h"
#include "messages/MessageSink.h"
#include "sdm/Bekleme.h"
#include "sdm/BranchFilters.h"
#include "sdm/DateHelpers.h"
#include "sdm/EConvertError.h"
#include "sdm/GrupSekmesi.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "stddev/TarihAraliklari.h"
#include "text/Formats.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Tables whose date field the date bar compares directly (their dates carry no time).
const QStringList kTarihiDogrudanKarsilastirilanTablolar = {QStringLiteral("QACENTA_FIYAT"),
                                                            QStringLiteral("QACENTA_INDIRIM")};

// Gives null for a null pointer or another kind of dataset, so callers test the result before
// using it.
TDDSet *ddset(DataSet *d)
{
    return qobject_cast<TDDSet *>(d);
}

// Adds no parentheses of its own, so a part that holds an OR has to bring them. An empty part
// leaves the condition unchanged, which spares callers a test.
QString ekle(const QString &kosul, const QString &parca)
{
    if (parca.isEmpty())
        return kosul;
    return kosul.isEmpty() ? parca : kosul + QStringLiteral(" AND ") + parca;
}

// A day as the style-121 text of CONVERT(NVARCHAR(10), F, 121) compares with it.
QString gunMetni(const QDate &d)
{
    // Year first with leading zeros makes text order the same as date order, which BETWEEN on
    // texts relies on.
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

} // namespace

// Posts a pending edit, builds the date condition, joins it with the grid's and the tab's
// conditions and hands the result to the dataset. The handlers for filter, sorting, tabs and
// branches store their part first and then come here.
void TFStdDev::Filitrele()
{
    Bekleme bekle;
    tGrid = DBG->dataSet();
    if (!tGrid)
        return;
    TDDSet *grid = ddset(tGrid);
    // A changed record on the list is posted before the new conditions can close the dataset under
    // it.
    if (AP == 0 && DBG->dataSource() && tGrid->Modified() && tGrid->isEditing()) {
        try {
            tGrid->Post();
        } catch (const SilentAbort &) {
            // This catch must stand before the general one, so that a silent abort passes on
            // without being turned into an error message.
            throw;
        } catch (const std::exception &e) {
            HataVerFmt(QStringLiteral("Kayıt yapılamadı : %s"), {QString::fromUtf8(e.what())});
        }
    }

    // isVisibleTo(this) tells whether the controls would show once the form does, so the date bar
    // also counts while the form itself is still hidden.
    if (TarihFiltresiAktif && PStdT->isVisibleTo(this) && SDTP1->isVisibleTo(this) && SDTP2->isVisibleTo(this) &&
        SDTP1->date().isValid() && SDTP2->date().isValid()) {
        const QString table = grid ? grid->eTableName.toUpper() : QString();
        // Elsewhere the field is cut to its day: 2024-03-05 14:30 compares as '2024-03-05', so
        // records from any hour of the last day are included. Both the table names here and
        // `table` are in capitals.
        if (kTarihiDogrudanKarsilastirilanTablolar.contains(table))
            TarihFilitresi = QStringLiteral(" (") + TarihFilitrelemeAlani + QStringLiteral("  BETWEEN ") +
                             SQLTarih(SDTP1->date()) + QStringLiteral(" AND ") + SQLTarih(SDTP2->date()) +
                             QLatin1Char(')');
        else
            TarihFilitresi = QStringLiteral(" (CONVERT(NVARCHAR(10),") + TarihFilitrelemeAlani +
                             QStringLiteral(",121) BETWEEN ") + gunMetni(SDTP1->date()) + QStringLiteral(" AND ") +
                             gunMetni(SDTP2->date()) + QLatin1Char(')');
    }
    const QString kullanici = ekle(ekle(FGridFilter, TarihFilitresi), TabFilitresi);

    if (grid) {
        // The row limit holds only while there is no user condition; any condition lifts it. The
        // branch condition does not count for this.
        grid->eTop = kullanici.trimmed().isEmpty() ? FormMaxKayitSayisi : QString();
        const QString sube = subeKosulu(BESubeler->text());
        // The list is read again only when a condition changed. A caller that needs a fresh read
        // with the same conditions closes the dataset first, and the open below then does the
        // work.
        if (kullanici != grid->eFilterUser || sube != grid->eFilterSube) {
            grid->eFilterUser = kullanici;
            grid->eFilterSube = sube;
            grid->CloseOpen();
        }
    }
    if (!tGrid->Active()) {
        try {
            tGrid->Open();
        } catch (const SilentAbort &) {
            throw;
        } catch (const std::exception &e) {
            // A failed open is shown instead of passed on, and a TDDSet then gets AlterTable; the
            // open is not tried again here.
            MesajVer(QString::fromUtf8(e.what()));
            if (grid)
                grid->AlterTable();
        }
    }
    RecordNoShow();
}

// Whether the list has the field; before the list first opens, by its design-time fields or
// else by its table's columns.
bool TFStdDev::listedeAlanVar(const QString &field) const
{
    // tGrid must be set; Filitrele returns before reaching this when the list has no dataset.
    if (tGrid->Active())
        return tGrid->FindField(field).isValid();
    if (tGrid->hasDesignFields()) {
        for (const FieldDef &f : tGrid->designFields())
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return true;
        // Design-time fields decide alone: when there are some, the table's columns are not asked.
        return false;
    }
    const auto *grid = qobject_cast<const TDDSet *>(tGrid);
    if (!grid || !grid->Connection())
        return false;
    try {
        return TableCatalog::cached(*grid->Connection(), grid->TableNameFind()).indexOf(field) >= 0;
    } catch (const std::exception &) {
        // Columns that cannot be read count as the field not being there.
        return false;
    }
}

// The branch condition of the list: from the selector's codes when it is shown, else from
// the user's branch list; on the list's KSKODU, SKODU or (when branches are compulsory)
// SUBEID.
QString TFStdDev::subeKosulu(const QString &kodlar) const
{
    const TDDSet *grid = qobject_cast<const TDDSet *>(tGrid);
    const auto var = [this](const char *field) { return listedeAlanVar(QString::fromLatin1(field)); };
    // SUBEID counts only when the list has the field and its TDDSet marks branches as compulsory.
    const bool subeZorunlu = var("SUBEID") && grid && grid->eSubeZorunlu;
    QString kosul;
    // Each match replaces the one before, so SUBEID wins over SKODU, and SKODU over KSKODU.
    if (BESubelerItem->isVisible()) {
        if (var("KSKODU"))
            kosul = VirgulListesiFiltresi(kodlar, QStringLiteral("KSKODU"));
        if (var("SKODU"))
            kosul = VirgulListesiFiltresi(kodlar, QStringLiteral("SKODU"));
        if (subeZorunlu)
            kosul = SubeFiltresi(kodlar);
    }
    // With no codes chosen the user's own branches apply, even when the selector is shown. Here
    // the fields are combined with AND instead of replacing one another.
    if (kodlar.isEmpty() && !KullaniciSubeKodlari.isEmpty()) {
        QStringList parcalar;
        if (var("KSKODU"))
            parcalar << VirgulListesiFiltresi(KullaniciSubeKodlari, QStringLiteral("KSKODU"));
        if (var("SKODU"))
            parcalar << VirgulListesiFiltresi(KullaniciSubeKodlari, QStringLiteral("SKODU"));
        if (subeZorunlu)
            parcalar << SubeFiltresi(KullaniciSubeKodlari);
        // Empty parts have to go before the join, or a bare AND would be left in the condition.
        parcalar.removeAll(QString());
        // Two parts become "(x) AND (y)", so an OR inside one cannot reach into the other; a
        // single part needs no parentheses.
        if (parcalar.size() > 1)
            for (QString &p : parcalar)
                p = QLatin1Char('(') + p + QLatin1Char(')');
        kosul = parcalar.join(QStringLiteral(" AND "));
    }
    return kosul;
}

void TFStdDev::AFilitreExecute()
{
    // Page 2 is the detail list, which is read again by itself without touching the main list.
    if (AktifSayfa() == 2) {
        if (auto *detay = ddset(tDetay))
            detay->CloseOpen();
        return;
    }
    // Closing first forces a fresh read, since Filitrele leaves an open list alone when its
    // conditions are unchanged.
    if (tGrid)
        tGrid->Close();
    Filitrele();
}

void TFStdDev::DBGDataControllerFilterBeforeChange(const GridFilter &filter, const QString &filterText)
{
    if (filterText.isEmpty() || !filter.active) {
        FGridFilter.clear();
    } else {
        FilterSqlOptions options;
        const auto fields = filterSqlFieldsOf(tGrid);
        // A field without a display format borrows the one of its column's editor, so the
        // conversion knows the format the user sees in the cells.
        options.fieldOf = [this, fields](const QString &name) {
            FieldDef f = fields(name);
            const int column = DBG->columnOfField(name);
            if (f.displayFormat.isEmpty() && column >= 0)
                f.displayFormat = DBG->column(column).editor.displayFormat;
            return f;
        };
        // The default "1" turns the contains search on for these two fields unless the setting
        // says otherwise.
        if (ParamGetir(QStringLiteral("Rezervasyon"),
                       QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                       QStringLiteral("1")) == QLatin1String("1"))
            options.containsFields = {QStringLiteral("MADI1"), QStringLiteral("VNO")};
        FGridFilter = FiltreKriterleriniSQLeCevir(filter, options);
    }
    Filitrele();
}

void TFStdDev::DBGDataControllerSortingChanged()
{
    if (!tGrid)
        return;
    // The loop below looks fields up in the dataset, so the list has to be open.
    if (!tGrid->Active())
        tGrid->Open();
    QStringList order;
    for (const DataGrid::SortItem &item : DBG->sortItems()) {
        const int i = tGrid->fieldIndex(item.fieldName);
        // Only stored fields go into the order; calculated and lookup fields are no columns the
        // SELECT could sort by.
        if (i < 0 || tGrid->fieldDefs().at(i).fieldKind != TFieldKind::fkData)
            continue;
        order << tGrid->fieldDefs().at(i).name + (item.descending ? QStringLiteral(" DESC") : QString());
    }
    // When no sort item can be used, the list stays open with the order it had.
    if (order.isEmpty())
        return;
    // Filitrele compares conditions, not the order, so without this close a new order such as
    // "ADI,TARIH DESC" would not be read.
    tGrid->Close();
    if (TDDSet *grid = ddset(tGrid))
        grid->eOrder = order.join(QLatin1Char(','));
    Filitrele();
}

// ---- date bar -------------------------------------------------------------------------------

void TFStdDev::tarihleriAyarla(const QDate &baslangic, const QDate &bitis)
{
    // Holds back the start date's signals so that no handler reacts between the two assignments,
    // while the end date is still the old one.
    const QSignalBlocker quiet(SDTP1);
    SDTP1->setDate(baslangic);
    SDTP2->setDate(bitis);
}

void TFStdDev::SetTarihAralik()
{
    const TarihAraligi r = BaslangicAraligi(sdtp1Tag(), QDate::currentDate());
    tarihleriAyarla(r.baslangic, r.bitis);
}

void TFStdDev::mnuDatePeriodsClick(int index)
{
    // One index picks both the range and the button text, so DonemAraligi and TarihDonemleri must
    // keep the same order. The shortcuts below pass fixed indexes and depend on it too.
    const TarihAraligi r = DonemAraligi(index, QDate::currentDate());
    tarihleriAyarla(r.baslangic, r.bitis);
    mnuDateSetter->setText(TarihDonemleri().value(index));
    AFilitreExecute();
}

void TFStdDev::BBBuayClick()
{
    mnuDatePeriodsClick(2);
}

void TFStdDev::bbOncekGunClick()
{
    mnuDatePeriodsClick(1);
}

void TFStdDev::bbSonrakiGunClick()
{
    // Moves only the end date: a start of 5 March gives an end of 6 March. The list is not
    // filtered from here.
    SDTP2->setDate(SDTP1->date().addDays(1));
}

void TFStdDev::SDTP1Change()
{
    // Keeps the range from turning round: a start moved to 10 March with the end on 5 March pulls
    // the end to 10 March.
    if (SDTP1->date() > SDTP2->date())
        SDTP2->setDate(SDTP1->date());
}

void TFStdDev::mnuTarihEsitleClick()
{
    SDTP2->setDate(SDTP1->date());
}

void TFStdDev::mnuilktarihesitleClick()
{
    // The reverse of mnuTarihEsitleClick: the start takes the end's day, with its signals held
    // back.
    const QSignalBlocker quiet(SDTP1);
    SDTP1->setDate(SDTP2->date());
}

void TFStdDev::HepsiniSe1Click()
{
    DBG->selectAll();
}

// ---- group tabs and branches ------------------------------------------------------------------

void TFStdDev::TabGChange()
{
    Bekleme bekle;
    const GrupSekmesi sekme = GrupSekmesiOku(TabG->tabText(TabG->currentIndex()));
    // Cleared first, so the tab for all records, and a tab whose date or number cannot be read,
    // leave no condition behind.
    TabFilitresi.clear();
    if (!sekme.hepsi) {
        if (FilitrelemeAlani == QLatin1String("TARIH")) {
            try {
                TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + SQLTarih(MetniTariheCevir(sekme.deger));
            } catch (const EConvertError &) {
                // A tab whose value is no date filters on nothing.
            }
        } else if (sekme.sayisal) {
            double sayi = 0;
            // Numbers are read and written again through SQLSayi, so the tab's own text never
            // enters the SQL in this branch.
            if (MetniSayiyaCevir(sekme.deger.trimmed(), &sayi))
                TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + SQLSayi(sayi);
        } else {
            TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + TirnakEkle(sekme.deger);
        }
    }
    Filitrele();
}

void TFStdDev::BESubelerPropertiesButtonClick()
{
    BESubeler->setText(SubeSec(BESubeler->text()));
    // The new codes reach the list through subeKosulu inside Filitrele. On the record page nothing
    // is read again; the list picks them up at its next Filitrele.
    if (AktifSayfa() == 0)
        Filitrele();
    else if (AktifSayfa() == 2)
        if (auto *detay = ddset(DBD ? DBD->dataSet() : nullptr))
            detay->CloseOpen();
}

// ---- SQL view and view options ----------------------------------------------------------------

void TFStdDev::AShowSQLExecute()
{
    QString text = tGrid ? tGrid->CommandText() : QString();
    // Adds one line per view to the shared text and skips a view that is missing or has no
    // dataset.
    const auto ekli = [&text](DataGrid *view, const QString &label) {
        DataSet *d = view ? view->dataSet() : nullptr;
        if (!d)
            return;
        text += QLatin1Char('\n') + label + (d->Active() ? QStringLiteral("(Acık) ") : QStringLiteral("(Kapalı) ")) +
                d->CommandText();
    };
    ekli(DBD, QStringLiteral("Detay : "));
    ekli(RDBD, QStringLiteral("Record : "));
    text += QStringLiteral("\nDB: ") + (tGrid && tGrid->Connection() ? tGrid->Connection()->DefaultDatabase() : QString());
    text += QStringLiteral("\nFormName ") + objectName();
    messageSink().showMessage(text);
}

void TFStdDev::AGruplamaExecute()
{
    const bool on = AGruplama->isChecked();
    DBG->setGroupByBoxVisible(on);
    if (!on) {
        // The grouped columns are shown again before the grouping is cleared, because afterwards
        // groupedColumns would no longer name them.
        for (int column : DBG->groupedColumns())
            DBG->setColumnVisible(column, true);
        DBG->clearGrouping();
    }
    AHizliModUpdate();
}

void TFStdDev::AAltBilgiExecute()
{
    const bool on = AAltBilgi->isChecked();
    DBG->setFooterVisible(on);
    // The footer and grid mode exclude each other here, so the grid mode action has to be brought
    // in line afterwards.
    DBG->setGridMode(!on);
    AHizliModUpdate();
}

void TFStdDev::AGrupAltBilgiExecute()
{
    DBG->setGroupFooterMode(AGrupAltBilgi->isChecked() ? GroupFooterMode::Always : GroupFooterMode::Never);
}

void TFStdDev::AGFilitreExecute()
{
    // Switched off, the filter box still appears while a filter is set.
    DBG->setFilterBoxMode(AGFilitre->isChecked() ? FilterBoxMode::Always : FilterBoxMode::WhenFiltered);
}

void TFStdDev::AHizliModExecute()
{
    // Flips the grid's own state, not the action's check mark, which is then set from the result.
    DBG->setGridMode(!DBG->gridMode());
    AHizliModUpdate();
}

void TFStdDev::AHizliModUpdate()
{
    // The mark is the reverse of grid mode: checked means grid mode is off.
    AHizliMod->setChecked(!DBG->gridMode());
}

void TFStdDev::AOtoKolonGenisExecute()
{
    if (DataGrid *view = AktifTblViewBul())
        view->bestFitAll();
}

void TFStdDev::AEkranaSigExecute()
{
    // The new value comes from the view in front, so each view keeps its own setting; without a
    // view nothing happens.
    if (DataGrid *view = AktifTblViewBul())
        view->setColumnAutoWidth(!view->options().columnAutoWidth);
}

void TFStdDev::ATumunuSecExecute()
{
    // Works on the view in front, unlike HepsiniSe1Click, which selects in the main list.
    if (DataGrid *view = AktifTblViewBul())
        view->selectAll();
}

void TFStdDev::ATumBirakExecute()
{
    if (DataGrid *view = AktifTblViewBul())
        view->clearSelection();
}
