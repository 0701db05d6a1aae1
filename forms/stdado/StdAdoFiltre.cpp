// The older list form's search, filters and dates: every filter becomes part of the list's
// SELECT (ListeSorgusu), the search box only moves to a record.

#include "stdado/TFStdAdo.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/SqliteExtensions.h"
#include "db/UserCondition.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "opener/IslemSifreleri.h"
#include "opener/SifreSor.h"
#include "sdm/Bekleme.h"
#include "sdm/EConvertError.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "stdado/ListeSorgusu.h"
#include "stdado/TarihMetni.h"
#include "text/Formats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace {

// These colours are state as well as paint. sorguGirdisi finds the sort column by comparing
// contentColour with kSiralamaRengi, and DBGTitleClick passes over columns in the other two.
// Changing a colour where columns are painted but not here breaks both.
const QColor kSiralamaRengi(255, 255, 187);
const QColor kAramaRengi(255, 255, 128);
const QColor kHesapRengi(128, 255, 255);

// There are two fallbacks: def is handed to ParamGetir, while unreadable is returned when the text
// that comes back is no whole number. With "2000" and 2500, a setting of "abc" gives 2500.
int sayiAyari(const QString &key, const QString &def, int unreadable)
{
    bool ok = false;
    const int n = ParamGetir(QStringLiteral("Genel Tanimlar"), key, def).trimmed().toInt(&ok);
    return ok ? n : unreadable;
}

} // namespace

// ---- the list statement ----------------------------------------------------------------------

QLineEdit *TFStdAdo::filtreKutusu(const QString &name) const
{
    // Boxes are known by object name, which is the field name, and must be direct children of the
    // panel. Returns null when there is none.
    return PFilter->findChild<QLineEdit *>(name, Qt::FindDirectChildrenOnly);
}

QWidget *TFStdAdo::tarihSecici(const QString &name) const
{
    return PFilter->findChild<QDateEdit *>(QStringLiteral("dtp") + name, Qt::FindDirectChildrenOnly);
}

// Takes a snapshot of the form for listeSorgusuKur. ListeVeriSeti() must not be null here;
// Filitrele checks that before calling.
ListeSorguGirdisi TFStdAdo::sorguGirdisi() const
{
    ListeSorguGirdisi g;
    TDDSet *t = ListeVeriSeti();
    // Only as many columns take part as the filter panel holds boxes.
    int kutular = 0;
    for (QObject *child : PFilter->children())
        if (child->isWidgetType() && child != PFilitreSil)
            ++kutular;
    for (int i = 0; i < DBG->columnCount() && i < kutular; ++i) {
        const GridColumn &c = DBG->column(i);
        ListeKolonu k;
        k.alanAdi = c.fieldName;
        k.siralama = c.contentColour == kSiralamaRengi;
        // The box of the HESAPKODU column goes by the name KODU, the same swap that sqlAlanAdi and
        // siralamaAlani make for the statement.
        const QString kutuAdi =
            c.fieldName.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) == 0 ? QStringLiteral("KODU") : c.fieldName;
        if (const QLineEdit *box = filtreKutusu(kutuAdi))
            k.kutuMetni = box->text();
        // A column without a field in the dataset keeps alan empty, so its box adds no condition,
        // though its sort colour still counts.
        if (const int index = t->fieldIndex(c.fieldName); index >= 0) {
            k.alan = t->fieldDefs()[index];
            if (k.alan->fieldKind == TFieldKind::fkLookup && k.alan->lookupDataSet) {
                const DataSet *arama = k.alan->lookupDataSet;
                const auto *aramaT = qobject_cast<const TDDSet *>(arama);
                // The subselect needs a table name. A TDDSet gives its own; for another dataset it
                // is taken from the command text after FROM.
                k.aramaTablosu = aramaT ? aramaT->TableNameFind() : tableNameAfterFrom(arama->CommandText());
            }
        }
        g.kolonlar << k;
    }
    g.tabFiltresi = TabFilitresi;
    g.ekFiltre = EkFilitre->text();
    g.madi2Var = t->fieldIndex(QStringLiteral("MADI2")) >= 0;
    if (g.madi2Var)
        g.isimleriBirlikteAra = ParamGetir(QStringLiteral("Onburo"),
                                           QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                                           QStringLiteral("1")) == QLatin1String("1");
    g.tarihFiltresiAktif = TarihFiltresiAktif;
    g.tarihAlani = TarihFilitrelemeAlani;
    g.tarihAlaniSaatIceriyor = TarihFiltreAlanSaatIceriyor;
    g.eTableName = t->eTableName;
    g.eColumns = t->eColumns;
    g.eOrder = t->eOrder;
    g.eFilter = t->eFilter;
    g.eDistinct = t->eDistinct;
    g.standartKayitSayisi = StandartKayitSayisi;
    return g;
}

// Goes over the enabled boxes whether refused or not, so that one corrected since the last run
// gets back its black text and its usual hint, kept in the "ipucu" property.
void TFStdAdo::gecersizKutulariGoster(const QList<QPair<QString, QString>> &kutular)
{
    for (QLineEdit *box : PFilter->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        if (!box->isEnabled())
            continue;
        QString neden;
        for (const auto &[alan, sebep] : kutular)
            if (alan.compare(box->objectName(), Qt::CaseInsensitive) == 0)
                neden = sebep;
        QPalette p = box->palette();
        p.setColor(QPalette::Text, neden.isEmpty() ? QColor(Qt::black) : QColor(Qt::red));
        box->setPalette(p);
        box->setToolTip(neden.isEmpty() ? box->property("ipucu").toString()
                                        : QStringLiteral("Filtre uygulanmadı: ") + neden);
    }
}

// The point where the box, tab, date, title and extra condition handlers meet: they change the
// form's state and then call this, which rebuilds the statement from that state and reopens the
// list if the text differs.
void TFStdAdo::Filitrele()
{
    TDDSet *t = ListeVeriSeti();
    if (!t)
        return;
    Bekleme bekleme;
    // Pending changes are posted first, because the dataset may be closed further down.
    if (AP == 0 && t->isEditing() && t->Modified()) {
        try {
            t->Post();
        } catch (const EDatabaseError &e) {
            HataVer(MetniCevir(QStringLiteral("Kayıt yapılamadı : ")) + e.message());
        }
    }
    // The dialect comes from the list's own connection, then from the shared database, and without
    // either SQL Server is assumed.
    const SqlDialect &dialect = t->Connection() ? t->Connection()->dialect()
                                : FSDM          ? FSDM->DB->dialect()
                                                : SqlDialect::forEngine(DbEngine::SqlServer);
    const ListeSorgusu sorgu = listeSorgusuKur(sorguGirdisi(), dialect);
    gecersizKutulariGoster(sorgu.gecersizKutular);
    // Both are set ahead of the comparison below, so they match the present filters even when the
    // list is not reopened. RecordNoShow reads eTop.
    AllFilter = sorgu.allFilter;
    t->eTop = sorgu.eTop;
    DurumCubuguYaz(sorgu.komut, 0);
    // An unchanged statement leaves the open list and its current record alone. This method
    // therefore cannot serve to reload the data.
    if (sorgu.komut == t->CommandText())
        return;
    t->Close();
    t->setCommandText(sorgu.komut);
    t->Open();
    RecordNoShow();
}

void TFStdAdo::RecordNoShow()
{
    const DataSet *ds = DBG->dataSet();
    const int n = ds && ds->Active() ? ds->RecordCount() : 0;
    const QString sayi = SayiBicimle(n, 0);
    QString metin = YabanciArayuz ? QStringLiteral("Total : ") + sayi + QStringLiteral(" Records")
                                  : QStringLiteral("Toplam : ") + sayi + QStringLiteral(" Kayıt");
    // As many rows as the limit means the list may be cut short: with eTop "1000" and 1000 rows
    // the text says "first 1000". A lifted limit is empty and reads as 0, which the n != 0 test
    // keeps from matching an empty list.
    if (const TDDSet *t = ListeVeriSeti(); t && n != 0 && t->eTop.toInt() == n)
        metin = MetniCevir(QStringLiteral("İlk ")) + t->eTop +
                MetniCevir(QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    LCount->setText(metin);
}

// ---- the search box ------------------------------------------------------------------------------

void TFStdAdo::Bul()
{
    DataSet *ds = DBG->dataSet();
    if (!ds || !ds->Active())
        return;
    // The field to search is named by the text of LBul, a label that stays hidden; an unknown name
    // ends the search.
    const int column = ds->fieldIndex(LBul->text());
    if (column < 0)
        return;
    const FieldDef def = ds->fieldDefs()[column];
    const QString text = EAra->text();
    const bool tarih = isDateTimeField(def.dataType);
    QDate gun;
    if (tarih) {
        // Typing searches on each change, so a half-typed date must not bring up the message. Only
        // the lengths of "15.07" and "15.07.2024" are tried.
        if (text.size() != 5 && text.size() != 10)
            return;
        if (!TarihOku(text, &gun))
            HataVer(QStringLiteral("Tarihi Lütfen Tam Giriniz !"));
    }
    QItemSelectionModel *selection = DBG->view()->selectionModel();
    const int current = DBG->focusedRow();
    if (current >= 0)
        selection->select(DBG->model()->index(current, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);

    // Both sides are folded the same way before comparing. An empty text would match the first
    // row, which is why the callers test for it.
    const QString aranan = turkishFold(text);
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const QVariant v = ds->value(r, column);
        // A date matches on its day, whatever its time, and a null one does not match. Other
        // values match when their displayed text begins with the search text.
        const bool bulundu = tarih ? !v.isNull() && v.toDateTime().date() == gun
                                   : turkishFold(fieldValueText(def, v)).startsWith(aranan);
        if (!bulundu)
            continue;
        // Record numbers start at 1 while r starts at 0. The grid may show the record on another
        // row, or on none, hence the separate lookup for the selection.
        ds->setRecNo(r + 1);
        const int shown = DBG->rows().displayRowOf(r);
        if (shown >= 0)
            selection->select(DBG->model()->index(shown, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    // Without a match the current record stays where it was and only the highlight goes.
    selection->clearSelection();
}

// The button searches whatever the size of the list; the record limit in EAraChange holds for
// typing only.
void TFStdAdo::BBulClick()
{
    EAra->setFocus();
    if (!EAra->text().isEmpty())
        Bul();
}

void TFStdAdo::EAraChange()
{
    DataSet *ds = DBG->dataSet();
    if (!ds || !ds->Active())
        return;
    // The limit keeps a scan per keystroke off long lists. It defaults to 2000 records in SecModu
    // (2500 if the setting is unreadable) and to 100 otherwise.
    const int sinir = SecModu ? sayiAyari(QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi"),
                                          QStringLiteral("2000"), 2500)
                              : sayiAyari(QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
                                          QStringLiteral("100"), 100);
    if (ds->RecordCount() > sinir)
        return;
    if (!EAra->text().isEmpty()) {
        Bul();
        return;
    }
    if (const int current = DBG->focusedRow(); current >= 0)
        DBG->view()->selectionModel()->select(DBG->model()->index(current, 0),
                                              QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    ds->First();
}

// True means the key was taken, which also holds when the dataset is closed and nothing moved. The
// keys move the dataset's record while the focus can stay in the search box.
bool TFStdAdo::EAraKeyUp(int key)
{
    DataSet *ds = DBG->dataSet();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!EAra->text().isEmpty())
            Bul();
        return true;
    case Qt::Key_End:
        if (ds && ds->Active())
            ds->Last();
        return true;
    case Qt::Key_Home:
        if (ds && ds->Active())
            ds->First();
        return true;
    case Qt::Key_Up:
        if (ds && ds->Active())
            ds->Prior();
        return true;
    case Qt::Key_Down:
        if (ds && ds->Active())
            ds->Next();
        return true;
    default:
        return false;
    }
}

// ---- sorting ------------------------------------------------------------------------------------

void TFStdAdo::DBGTitleClick(int column)
{
    DataSet *ds = DBG->dataSet();
    // This is a copy: a colour change takes effect only through setColumn.
    GridColumn clicked = DBG->column(column);
    const int index = ds ? ds->fieldIndex(clicked.fieldName) : -1;
    const bool veriAlani = index >= 0 && ds->fieldDefs()[index].fieldKind == TFieldKind::fkData;
    // Only real columns can stand in ORDER BY. HESAPKODU is let through because siralamaAlani
    // writes it as KODU.
    if (!veriAlani && clicked.fieldName.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) != 0)
        return;
    // A second click on the sorted column takes the mark away, and eOrder decides the order again.
    if (clicked.contentColour == kSiralamaRengi) {
        clicked.contentColour = Qt::white;
        DBG->setColumn(column, clicked);
    } else {
        for (int i = 0; i < DBG->columnCount(); ++i) {
            GridColumn c = DBG->column(i);
            if (c.contentColour == kAramaRengi || c.contentColour == kHesapRengi)
                continue;
            // Marking one column whitens the others it may touch, so the sort mark moves instead
            // of piling up.
            c.contentColour = i == column ? kSiralamaRengi : QColor(Qt::white);
            DBG->setColumn(i, c);
        }
    }
    Filitrele();
}

// Sorts through eOrder and reopens the dataset itself, without going through Filitrele. An empty
// sort list clears eOrder.
void TFStdAdo::GridDataControllerSortingChanged(DataGrid &view)
{
    auto *t = qobject_cast<TDDSet *>(view.dataSet());
    if (!t)
        return;
    if (!t->Active())
        t->Open();
    QStringList order;
    for (const DataGrid::SortItem &item : view.sortItems()) {
        const int index = t->fieldIndex(item.fieldName);
        if (index < 0 || t->fieldDefs()[index].fieldKind != TFieldKind::fkData)
            continue;
        // ORDER BY takes positions counted from 1: the third field descending and then the first
        // give "3 DESC,1".
        order << QString::number(index + 1) + (item.descending ? QStringLiteral(" DESC") : QString());
    }
    t->Close();
    t->eOrder = order.join(QLatin1Char(','));
    t->Open();
}

// ---- group tabs ------------------------------------------------------------------------------------

void TFStdAdo::TabGChange(int index)
{
    // QTabBar reports -1 when its last tab goes away.
    if (index < 0)
        return;
    Bekleme bekleme;
    const QString caption = TabG->tabText(index);
    const bool ciftIkiNokta = caption.contains(QLatin1String("::"));
    QString deger = caption.mid(caption.indexOf(QLatin1Char(' ')) + 1);
    // The caption is cut from the first blank to the colon: "1 ANKARA: 7" gives "ANKARA". ":: "
    // has to be tried first, since cutting "12:: 5" at ": " would leave "12:".
    for (const QLatin1String cut : {QLatin1String(":: "), QLatin1String(": ")}) {
        const qsizetype at = deger.indexOf(cut);
        if (at >= 0)
            deger.truncate(at);
    }
    const QString buyuk = deger.toUpper();
    if (buyuk.startsWith(QLatin1String("HEPS")) || buyuk.startsWith(QLatin1String("ALL"))) {
        TabFilitresi.clear();
    } else if (FilitrelemeAlani == QLatin1String("TARIH")) {
        QDate gun;
        // Throws before TabFilitresi is assigned, so the previous tab condition stays in force.
        if (!TarihOku(deger, &gun))
            throw EConvertError(QStringLiteral("'%1' geçerli bir tarih değil").arg(deger));
        TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + SQLTarih(gun);
    } else {
        // A double colon in the caption marks a value that goes in without quotes, so "1 12:: 5"
        // compares with 12 and "1 12: 5" with quoted text.
        TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + (ciftIkiNokta ? deger : TirnakEkle(deger));
    }
    Filitrele();
}

// ---- the date filter --------------------------------------------------------------------------

void TFStdAdo::cbTarihFiltreVarClick()
{
    if (!TarihFiltresiAktif)
        return;
    QLineEdit *box = filtreKutusu(TarihFilitrelemeAlani);
    auto *picker = qobject_cast<QDateEdit *>(tarihSecici(TarihFilitrelemeAlani));
    if (!box || !picker)
        return;
    if (cbTarihFiltreVar->isChecked()) {
        picker->show();
        QDateTime an;
        // A date already in the box is only copied to the picker. Its condition is not changed, so
        // there is nothing to query again.
        if (!box->text().isEmpty() && TarihSaatOku(box->text(), &an)) {
            picker->setDate(an.date());
            return;
        }
        box->setText(KisaTarihMetni(QDate::currentDate()));
        picker->setDate(QDate::currentDate());
        Filitrele();
    } else {
        picker->hide();
        // The list is queried again only if the box held something to take away.
        if (!box->text().isEmpty()) {
            box->clear();
            Filitrele();
        }
    }
}

// The box, not the picker, feeds the statement, so the picked date is written there first, and
// only while the switch is on.
void TFStdAdo::dtpEFiltreCloseUp()
{
    if (!TarihFiltresiAktif)
        return;
    QLineEdit *box = filtreKutusu(TarihFilitrelemeAlani);
    if (!box)
        return;
    if (cbTarihFiltreVar->isChecked())
        if (auto *picker = qobject_cast<QDateEdit *>(tarihSecici(TarihFilitrelemeAlani)))
            box->setText(KisaTarihMetni(picker->date()));
    Filitrele();
}

bool TFStdAdo::FiltreKutusuTusu(QWidget *box, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto *picker = qobject_cast<QDateEdit *>(box);
        // Cuts the "dtp" that tarihSecici puts in front: "dtpTARIH" leads back to the box TARIH.
        if (picker)
            if (QLineEdit *target = filtreKutusu(picker->objectName().mid(3)))
                target->setText(KisaTarihMetni(picker->date()));
        auto *edit = qobject_cast<QLineEdit *>(box);
        Filitrele();
        // Enter in an empty box still refilters, but is reported as not taken.
        return picker || (edit && !edit->text().isEmpty());
    }
    // Arrow keys step the date only in boxes whose Tag is 99: Up goes a day back, Down a day
    // forward, and an empty box starts at today. The text alone changes; the list waits for Enter.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && box->property("Tag").toInt() == 99) {
        auto *edit = qobject_cast<QLineEdit *>(box);
        if (!edit)
            return false;
        QDate gun;
        if (edit->text().isEmpty()) {
            gun = QDate::currentDate();
        } else if (TarihOku(edit->text(), &gun)) {
            gun = gun.addDays(key == Qt::Key_Up ? -1 : 1);
        } else {
            return true;
        }
        edit->setText(KisaTarihMetni(gun));
        return true;
    }
    return false;
}

// ---- the extra condition ------------------------------------------------------------------

void TFStdAdo::SBEkFilitreClick()
{
    const QString key = QStringLiteral("Ek Filitre Şifresi");
    // Without a password of its own the extra condition asks the system password: it goes
    // into the list's statement.
    if (IslemSifresiOku(key, QString()).isEmpty() ? !SistemSifresiSor() : !SifreSor(key))
        return;
    EkFilitre->setVisible(!EkFilitre->text().isEmpty());
    QString yeni = EkFilitre->text();
    if (!GirdiSor(this, MetniCevir(QStringLiteral("Ek Filitreyi Giriniz")), MetniCevir(QStringLiteral("Ek Filitre")), yeni))
        return;
    yeni = yeni.trimmed();
    if (yeni == EkFilitre->text())
        return;
    // A refused text is reported and the condition in force stays as it was.
    if (const QString sorun = userConditionProblem(yeni); !sorun.isEmpty()) {
        MesajVer(sorun);
        return;
    }
    EkFilitre->setText(yeni);
    // Text and visibility must be set before gbAltYerlestir, which measures the one and asks for
    // the other.
    EkFilitre->setVisible(!yeni.isEmpty());
    gbAltYerlestir();
    Filitrele();
}

// ---- clearing, selecting and the statements -----------------------------------------------------

void TFStdAdo::SBSilClick()
{
    // Empties the column boxes only; the group tab and the extra condition go on filtering.
    for (QLineEdit *box : PFilter->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        box->clear();
    Filitrele();
}

// Selects from the current record to the last one and adds to what is already selected. The rows
// are gathered in one selection, so the model is changed once and not per row.
void TFStdAdo::HepsiniSe1Click()
{
    DataSet *ds = DBG->dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const int from = ds->RecNo() - 1;
    QItemSelection selection;
    for (int r = from; r < ds->RecordCount(); ++r) {
        const int shown = DBG->rows().displayRowOf(r);
        if (shown >= 0)
            selection.select(DBG->model()->index(shown, 0), DBG->model()->index(shown, 0));
    }
    DBG->view()->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ds->Last();
}

void TFStdAdo::LOGOClick()
{
    QString metin = ListeKomutMetni();
    // Walks the children by hand because findChild compares names by exact case.
    const bool detayVar = [this] {
        for (const QObject *o : findChildren<QObject *>())
            if (o->objectName().compare(QLatin1String("dbd"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }();
    if (detayVar) {
        const DataSet *detay = detayVeriSeti();
        metin += QLatin1Char('\r') +
                 (detay && detay->Active() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) ")) +
                 (detay ? detay->CommandText() : QString());
    }
    MesajVer(metin);
}
