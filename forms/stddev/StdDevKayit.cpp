// The generic list form's record operations: add, edit, show, delete, copy, select, save,
// mandatory fields, post errors, navigation, record lines, the detail page and documents.
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "dataset/TDDTransaction.h"
#include "db/DbError.h"
#include "db/ServerErrors.h"
#include "db/TDataSource.h"
#include "dialogs/TFLCSecim.h"
#include "documents/TFStdBelge.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "messages/MessageSink.h"
#include "sdm/Bekleme.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"
#include "sdm/Utilities.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

// The number of rows and a space go in front: 3 selected rows ask "3 Adet Seçili Kayıt
// Silinecektir. ...".
const QString kSilmeSorusu = QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");

// Whether copying a row leaves the field of position `index` empty in the copy.
bool kopyalanmaz(const FieldDef &f, int index, const QVariant &value, const QStringList *ignoreList, bool kpzRule)
{
    const QString name = f.name.toUpper();
    // A null is not written at all, so whatever Insert() put in the new record's field stays
    // there.
    if (f.fieldKind != TFieldKind::fkData || value.isNull())
        return true;
    if (ignoreList && ignoreList->contains(f.name, Qt::CaseInsensitive))
        return true;
    if (name == QLatin1String("ID") || name.contains(QLatin1String("OTOID")) || f.autoValue ||
        f.dataType == TFieldType::ftAutoInc)
        return true;
    // Position matters for foreign keys: MUSTERIID as field 0 is the record's own number and stays
    // out, while MUSTERIID as field 3 is copied.
    if (index == 0 && name.contains(QLatin1String("ID")))
        return true;
    // The type is tested too, so a FISNO held as text is still copied.
    return kpzRule && isSuiteIntegerField(f.dataType) &&
           (name == QLatin1String("DURUM") || name == QLatin1String("MUHFC") || name == QLatin1String("FISNO"));
}

// Sends the cached changes of a dataset in cached-batch mode through its batch.
void bekleyenleriGonder(DataSet *d)
{
    if (!d || d->LockType() != TLockType::ltBatchOptimistic)
        return;
    // Without a transaction object there is no batch to post, and the changes stay in the cache
    // without any message.
    if (auto *dd = qobject_cast<TDDSet *>(d); dd && dd->eTransaction())
        dd->eTransaction()->Post();
}

// Reads a dataset again from the start. A closed one ends up open, so callers that must leave a
// closed dataset alone test Active() first.
void yenidenAc(DataSet *d)
{
    if (!d)
        return;
    if (auto *dd = qobject_cast<TDDSet *>(d)) {
        dd->CloseOpen();
        return;
    }
    d->Close();
    d->Open();
}

// The first visible column of a grid's focused row takes the focus.
void ilkSutunaOdaklan(DataGrid *view)
{
    view->setFocus();
    // With no focused row the view reports a negative number, and row 0 is taken instead.
    const int row = qMax(0, view->focusedRow());
    for (int c = 0; c < view->columnCount(); ++c) {
        if (view->column(c).visible) {
            view->view()->setCurrentIndex(view->model()->index(row, c));
            return;
        }
    }
}

// A record number as one folder name: separators and ".." cannot lead out of the folder.
QString guvenliKlasorAdi(QString name)
{
    // A record number "2024/15" becomes "2024_15", and ".." becomes "__".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.replace(QLatin1String(".."), QLatin1String("__"));
    return name;
}

QString klasorSonu(const QString &folder)
{
    // Callers append a name directly to the result, so it has to end in a separator of either
    // kind.
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// Moves the BeforeInsert hook from the old lines dataset to the new one. The old dataset gets its
// own handler back first. The hook captures this form, so a dataset that outlives the form must be
// released, which SettRec(nullptr) does.
void TFStdDev::SettRec(DataSet *d)
{
    if (d == FtRec)
        return;
    if (FtRec)
        FtRec->BeforeInsert = tRecOrgBeforeInsert;
    FtRec = d;
    // Cleared before the null test, so that no handler of the previous dataset is kept when there
    // is no new one.
    tRecOrgBeforeInsert = nullptr;
    if (!d)
        return;
    tRecOrgBeforeInsert = d->BeforeInsert;
    d->BeforeInsert = [this](DataSet &rec) { tRecBeforeInsert(rec); };
    veriKumesiniIzle(d);
}

// The text of the first field serves as the record's number, for the selection result and for the
// documents folder. It is empty when the dataset is closed or has no rows.
QString TFStdDev::ilkAlanMetni() const
{
    return tGrid && tGrid->Active() && !tGrid->IsEmpty() ? tGrid->Fields(0).AsString() : QString();
}

// ---- add, edit, show ----------------------------------------------------------------------------

void TFStdDev::AEkleExecute()
{
    // On the page of record lines "add" means a new line, not a new record. If the record itself
    // is still being inserted, tRecBeforeInsert posts it on the way.
    if (AktifSayfa() == 1 && kayitSatirlariGorunur()) {
        RDBD->setFocus();
        if (DataSet *lines = RDBD->dataSet()) {
            lines->Append();
            ilkSutunaOdaklan(RDBD);
        }
        return;
    }
    // Unsaved input on this page is stored first, after a question; a refusal leaves everything as
    // it was.
    if (AktifSayfa() == 1 && tGrid && tGrid->Active() && tGrid->State() != TDataSetState::dsBrowse) {
        if (!OnayAl(QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        AKaydetExecute();
    }
    // AKaydetExecute reads this flag as "saving while navigating", so it must be off for an
    // ordinary edit.
    Browser = false;
    if (!tGrid)
        return;
    // Insert needs an open dataset, and the list may not have been opened yet.
    if (!tGrid->Active())
        tGrid->Open();
    if (tGrid->LockType() == TLockType::ltReadOnly) {
        MesajVer(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    tGrid->Insert();
    RecordShow();
}

void TFStdDev::AYenileExecute()
{
    Browser = false;
    // The action is off for want of the right, of a row or while editing: the two messages
    // tell the first two apart.
    if (!YetkiYenile || !degisiklikIzinli(ukModify))
        HataVer(QStringLiteral("Yetkiniz Yok"));
    // A record being inserted may not count as an existing one yet, so the insert state is
    // accepted as well. The lines below use tGrid untested and rely on HataVer not returning.
    if (!tGrid || (!mevcutKayitVar() && tGrid->State() != TDataSetState::dsInsert))
        HataVer(QStringLiteral("Kayıt Yok!"));
    if (tGrid->LockType() == TLockType::ltReadOnly) {
        messageSink().showMessage(QStringLiteral("Sadece Okuma Modu"));
        return;
    }
    tGrid->Edit();
    RecordShow();
}

void TFStdDev::AGorExecute()
{
    if (!mevcutKayitVar())
        HataVer(QStringLiteral("Kayıt Yok!"));
    // Merely looking at a record must not let typing start an edit; AOtoEditExecute switches this
    // on again.
    dsDBG->AutoEdit = false;
    RecordShow();
}

// ---- delete --------------------------------------------------------------------------------------

void TFStdDev::ASilExecute()
{
    // Lines are deleted with neither a question nor the error mapping of the list.
    if (AktifSayfa() == 1 && kayitSatirlariGorunur()) {
        secilenleriSil(RDBD, false, false);
        return;
    }
    if (!tGrid || tGrid->LockType() == TLockType::ltReadOnly || AktifSayfa() == 2)
        return;
    // With one selected row the focused row is included; with several, the user's selection stands
    // as it is.
    const bool focusedToo = DBG->selectedDataRows().size() == 1;
    secilenleriSil(DBG, focusedToo, true);
}

// Deletes from the list page alone, and includes the focused row whatever the selection is.
void TFStdDev::KayitSil()
{
    if (AktifSayfa() != 0 || !tGrid || tGrid->LockType() == TLockType::ltReadOnly)
        return;
    IslemMode = QStringLiteral("SIL");
    // One empty entry per field, with no old values filled in here.
    OldRecord = QVariantList(tGrid->FieldCount());
    secilenleriSil(DBG, true, true);
}

// Deletes the selected rows of a view after the question, with the focused row among them
// when asked; the list's deletions go through the error mapping and, in cached-batch mode,
// are sent. The record lines are deleted without a question.
void TFStdDev::secilenleriSil(DataGrid *view, bool focusedToo, bool listOfTheForm)
{
    DataSet *d = view->dataSet();
    if (!d || !d->Active())
        return;
    // Has to happen before the selected rows are read, or the focused row would be missing from
    // both the count and the deletion.
    if (focusedToo && view->focusedRow() >= 0)
        view->view()->selectionModel()->select(view->model()->index(view->focusedRow(), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> rows = view->selectedDataRows();
    const bool recordLines = view == RDBD;
    if (!recordLines &&
        !SoruSor(QString::number(rows.size()) + QLatin1Char(' ') + MetniCevir(kSilmeSorusu)))
        return;
    // Row numbers shift while deleting: once row 2 is gone, the former row 5 is row 4. Bookmarks
    // are therefore taken for all rows before the first deletion.
    QList<TBookmark> marks;
    for (int row : rows)
        marks << d->bookmarkAt(row);
    try {
        // A row whose bookmark can no longer be reached is passed over, and the rest go on.
        for (TBookmark mark : marks)
            if (d->GotoBookmark(mark))
                d->Delete();
        if (listOfTheForm)
            bekleyenleriGonder(d);
    } catch (const SilentAbort &) {
        // The user has already seen this error; letting it reach silmeHatasi would show it twice.
        throw;
    } catch (const std::exception &e) {
        // Record lines and detail rows hand their errors to the caller unchanged.
        if (!listOfTheForm)
            throw;
        silmeHatasi(e);
    }
    if (listOfTheForm)
        RecordNoShow();
}

// Turns a failed delete into a message for the user. On SQL Server, a text that names a
// referencing table becomes a sentence with that table's name; any other text is shown as it came.
void TFStdDev::silmeHatasi(const std::exception &e)
{
    const auto *db = dynamic_cast<const EDatabaseError *>(&e);
    const QString text = db ? db->message() : QString::fromUtf8(e.what());
    if (!SQLServerModu)
        HataVer(text);
    if (const auto table = referencingTableOfDelete(text))
        HataVerFmt(QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: %s"),
                   {*table});
    HataVer(text);
}

// ---- copy ----------------------------------------------------------------------------------------

void TFStdDev::ACogaltExecute()
{
    const int page = AktifSayfa();
    if (page == 0 && mevcutKayitVar()) {
        // The third argument switches on the extra exclusions of kopyalanmaz, which apply to the
        // program name KPZ.
        kopyala(*tGrid, true, ParamProgramAdi == QLatin1String("KPZ"));
        RecordShow();
    } else if (page == 1 && kayitSatirlariGorunur() && FtRec && FtRec->Active() && !FtRec->IsEmpty()) {
        kopyala(*FtRec, true, ParamProgramAdi == QLatin1String("KPZ"));
        ilkSutunaOdaklan(RDBD);
    }
}

// Names added here are compared without regard to case. ACogaltExecute honours the list,
// CloneRecClick does not.
void TFStdDev::AddCloneIgnore(const QString &field)
{
    FIgnoreList << field;
}

// Unlike ACogaltExecute, this copy uses neither the ignore list nor the KPZ exclusions, and it
// marks the operation as COGALT.
void TFStdDev::CloneRecClick()
{
    if (!mevcutKayitVar())
        return;
    IslemMode = QStringLiteral("COGALT");
    OldRecord = QVariantList(tGrid->FieldCount());
    kopyala(*tGrid, false, false);
    RecordShow();
}

void TFStdDev::kopyala(DataSet &source, bool ignoreList, bool kpzRule)
{
    // The values are read before Insert(), because afterwards the fields belong to the new record.
    // For example, ID=7, ADI="Kalem" and an integer DURUM=2 give a new record with ADI="Kalem"; ID
    // is left out, and DURUM too when kpzRule is set.
    QVariantList values;
    for (int i = 0; i < source.FieldCount(); ++i)
        values << source.Fields(i).Value();
    source.Insert();
    for (int i = 0; i < source.FieldCount(); ++i) {
        Field f = source.Fields(i);
        if (!kopyalanmaz(f.def(), i, values.value(i), ignoreList ? &FIgnoreList : nullptr, kpzRule))
            f.setValue(values.value(i));
    }
}

// ---- select and save -----------------------------------------------------------------------------

void TFStdDev::ASecExecute()
{
    // Outside selection mode the same action simply opens the record.
    if (!SecModu) {
        RecordShow();
        return;
    }
    // The number is taken before the form closes. The caller can tell a selection by result 99 and
    // Secildi, and SecModu is used up by it.
    SecilenKayit = ilkAlanMetni();
    SecModu = false;
    Secildi = true;
    done(99);
}

// Saves in a fixed order: mandatory fields, the record, its lines, then the other detail tables.
// An exception at one step keeps the later ones from running, so lines are not sent for a record
// that failed to post.
void TFStdDev::AKaydetExecute()
{
    Bekleme bekle;
    // Losing the focus gives the active editor its chance to hand over its text before the fields
    // are checked and posted.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    tGrid = DBG->dataSet();
    if (tGrid)
        tGrid->setConnection(tDBG->Connection());
    ZorunluAlanKontrol();
    if (tGrid && tGrid->Active()) {
        if (AktifSayfa() == 0) {
            // One step forward and one back makes the controls go through a focus change while the
            // focus ends where it was.
            focusNextChild();
            focusPreviousChild();
        }
        tGrid->Post();
        // Post() puts the record in the cache; in cached-batch mode this second step sends it.
        bekleyenleriGonder(tGrid);
    }
    if (FtRec && FtRec->Active()) {
        FtRec->Post();
        if (FtRec->LockType() == TLockType::ltBatchOptimistic) {
            const bool filtered = FtRec->Filtered();
            // The lines are sent with the filter off. The guard puts the earlier filter state back
            // even when sending throws, and it runs before the dataset is closed below.
            FtRec->setFiltered(false);
            const auto restore = qScopeGuard([this, filtered] {
                if (FtRec)
                    FtRec->setFiltered(filtered);
            });
            bekleyenleriGonder(FtRec);
        }
        // KaydettenSonraKapatma keeps the lines open and the form on its page for one save; it is
        // reset at the end.
        if (!KaydettenSonraKapatma)
            FtRec->Close();
    }
    UpdateBatch_DigerDetayTablolar();
    if (!KaydettenSonraKapatma) {
        // While navigating, Browser is set: the number is noted but the form stays open. With AP
        // at 1 the form closes, with mrOk when modal. In other cases the view goes back to the
        // list page.
        if (AP == 1 || Browser) {
            SecilenKayit = ilkAlanMetni();
            if (!Browser) {
                if (Modal)
                    done(mrOk);
                else
                    close();
            }
        } else {
            PC->setCurrentWidget(TSG);
            PCChange();
        }
    }
    KaydettenSonraKapatma = false;
}

// ---- mandatory fields ----------------------------------------------------------------------------

void TFStdDev::ZorunluAlanKontrol()
{
    // Commas and white space both separate, and empty parts are dropped, so "KOD, ADI," gives KOD
    // and ADI. The trailing comma is what AZorunluExecute writes.
    ZorunluAlanlar = ZorunluAlan.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    if (!isVisible() || !tGrid || !tGrid->Active())
        return;
    // Names the dataset does not have are skipped. The first empty field ends the check with its
    // message, before anything is posted.
    for (const QString &name : std::as_const(ZorunluAlanlar)) {
        const Field f = tGrid->FindField(name);
        if (f.isValid() && f.AsString().isEmpty())
            HataVerFmt(QStringLiteral("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
                       {f.DisplayLabel()});
    }
}

void TFStdDev::AZorunluExecute()
{
    if (KullaniciSeviyesi < 5)
        HataVer(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
    if (!tGrid)
        return;
    std::unique_ptr<TFLCSecim, FormSilici> picker(new TFLCSecim);
    picker->Hazirla();
    // Both lists run in field order, and the ticks come back in the same order, so index i means
    // the same field throughout.
    QStringList names;
    QList<bool> required;
    for (int i = 0; i < tGrid->FieldCount(); ++i) {
        names << tGrid->Fields(i).FieldName();
        required << tGrid->Fields(i).Required();
    }
    picker->Doldur(names, required);
    if (picker->ShowModal() != mrOk)
        return;
    const QList<bool> ticked = picker->Isaretler();
    QString list;
    for (int i = 0; i < tGrid->FieldCount(); ++i) {
        // A missing tick counts as not required, because value(i) gives false past the end of the
        // list.
        tGrid->Fields(i).setRequired(ticked.value(i));
        if (ticked.value(i))
            list += names.at(i) + QLatin1Char(',');
    }
    // The open form uses the new list from its next check on; the table row keeps it for later.
    // The UPDATE changes nothing if FORMLAR has no row for this form name.
    ZorunluAlan = list;
    QCalistir(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + TirnakEkle(list) + QStringLiteral(" WHERE FORMADI=") +
              TirnakEkle(objectName()));
}

// ---- post errors and record lines of a new record -------------------------------------------------

void TFStdDev::tDBGPostError(DataSet &d, const EDatabaseError &error, TDataAction &action)
{
    const QString text = error.message();
    bool sayacDuzeltildi = false;
    if (isPrimaryKeyViolation(text) && d.FieldCount() > 0) {
        Field first = d.Fields(0);
        const QString name = first.FieldName().toUpper();
        // The first "ID" in the name must also be its ending. STOKID has it at 4, which is 6 - 2,
        // and qualifies; IDNO has it at 0, not 2, and does not.
        const qsizetype id = name.indexOf(QLatin1String("ID"));
        auto *dd = qobject_cast<TDDSet *>(&d);
        if (dd && isSuiteIntegerField(first.DataType()) && id >= 0 && id == name.size() - 2 &&
            OnayAl(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?"))) {
            // The table's counter row is removed before SayacBul is asked for a number, which then
            // replaces the rejected one in the field.
            QCalistir(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME] = ") + TirnakEkle(dd->TableNameFind()));
            first.setValue(dd->SayacBul());
            sayacDuzeltildi = true;
        }
    }
    if (const auto field = fieldWithoutValue(text))
        messageSink().showMessage(MetniCevir(*field + QStringLiteral(" alanını doldurmak zorundasınız!")));
    else if (sayacDuzeltildi)
        messageSink().showMessage(MetniCevir(text) + QStringLiteral(" Hatası Düzeltildi"));
    else
        messageSink().showError(MetniCevir(text));
    // The post is given up even when the number was corrected, so the user has to save again with
    // the new number.
    action = TDataAction::daAbort;
}

// A line needs a stored record to belong to, so a record still being inserted is posted before the
// new line goes in.
void TFStdDev::tRecBeforeInsert(DataSet &d)
{
    if (!tGrid || tGrid->State() != TDataSetState::dsInsert)
        return;
    try {
        tGrid->Post();
        if (tRecOrgBeforeInsert)
            tRecOrgBeforeInsert(d);
    } catch (const SilentAbort &) {
        // Shown already; the insert goes on.
    } catch (const std::exception &e) {
        // The message does not stop the insert of the line.
        MesajVer(QString::fromUtf8(e.what()));
    }
}

// ---- navigation ----------------------------------------------------------------------------------

void TFStdDev::gezinmedenOnceKaydet()
{
    // Applies to the KPZ program type, on the list page, with unsaved input.
    if (ProgramTuru != ProgramTuruKpz || AktifSayfa() != 0 || !tGrid || tGrid->State() == TDataSetState::dsBrowse)
        return;
    // With Browser set, the save neither closes the form nor changes the page. The guard clears it
    // even if the save throws.
    Browser = true;
    const auto clear = qScopeGuard([this] { Browser = false; });
    AKaydetExecute();
}

// After a move the old selection would remain; it is reduced to the row that now has the focus.
void TFStdDev::odagiSecimeAl()
{
    DBG->clearSelection();
    if (DBG->focusedRow() >= 0)
        DBG->setFocusedRow(DBG->focusedRow());
}

// Shared path of the four navigation actions, with the move passed as a member function. Saving
// comes first, and if it throws the cursor does not move.
void TFStdDev::git(void (DataSet::*move)())
{
    gezinmedenOnceKaydet();
    if (tGrid)
        (tGrid->*move)();
    odagiSecimeAl();
}

void TFStdDev::AIlkKayitExecute()
{
    git(&DataSet::First);
}

void TFStdDev::ASonKayitExecute()
{
    git(&DataSet::Last);
}

void TFStdDev::AOncekiExecute()
{
    git(&DataSet::Prior);
}

void TFStdDev::ASonrakiExecute()
{
    git(&DataSet::Next);
    // The lines or the detail of the page in view are opened if they were still closed.
    if (AktifSayfa() == 1 && RDBD && RDBD->dataSet() && !RDBD->dataSet()->Active())
        RDBD->dataSet()->Open();
    if (AktifSayfa() == 2 && DBD && DBD->dataSet() && !DBD->dataSet()->Active())
        DBD->dataSet()->Open();
    QString caption = mnuFormCaption->text();
    CTSD_Olustur(caption);
    mnuFormCaption->setText(caption);
}

void TFStdDev::tDBGAfterScroll(DataSet &)
{
    // Each move reloads what the current page shows. The Active() tests matter, because yenidenAc
    // would open a dataset that was left closed.
    RecordNoShow();
    if (AktifSayfa() == 1 && FtRec && FtRec->Active())
        yenidenAc(FtRec);
    if (AktifSayfa() == 2 && tDetay && tDetay->Active())
        yenidenAc(tDetay);
}

// ---- record lines and the detail page -------------------------------------------------------------

void TFStdDev::ARecSatirSilExecute()
{
    // Deletes the one current line and asks first, in contrast to ASilExecute on the same page.
    if (!RDBD || !RDBD->dataSource() || !FtRec || !FtRec->Active() || FtRec->IsEmpty())
        return;
    if (OnayAl(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        FtRec->Delete();
}

void TFStdDev::RDBDDblClick()
{
    if (DataSet *lines = RDBD ? RDBD->dataSet() : nullptr)
        lines->Append();
}

void TFStdDev::RDBDNavigatorButtonsButtonClick(GezginDugmesi button)
{
    if (!RDBD)
        return;
    // This button toggles the automatic column width; the remaining ones toggle the filter row.
    if (button == GezginDugmesi::YerIsareti) {
        RDBD->setColumnAutoWidth(!RDBD->options().columnAutoWidth);
        return;
    }
    const bool on = !RDBD->options().filterRow;
    RDBD->setFilterRowVisible(on);
    // Grid mode is switched off when the filter row appears and is not switched back on when it
    // goes.
    if (on)
        RDBD->setGridMode(false);
    RDBD->setFilterActive(on);
}

void TFStdDev::DBDNavigatorButtonsButtonClick(GezginDugmesi button)
{
    if (DBD && button == GezginDugmesi::YerIsareti)
        DBD->setColumnAutoWidth(!DBD->options().columnAutoWidth);
}

void TFStdDev::ADYenileExecute()
{
    // A closed detail is opened by this too.
    yenidenAc(tDetay);
}

void TFStdDev::cxBtnHazirlaClick()
{
    yenidenAc(tDetay);
}

void TFStdDev::BtnDEkleClick()
{
    if (tDetay)
        tDetay->Append();
}

void TFStdDev::BtnDSilClick()
{
    // Asks before deleting, but errors are not mapped and no batch is sent, because these are not
    // the form's own list rows.
    if (DBD && tDetay)
        secilenleriSil(DBD, DBD->selectedDataRows().size() == 1, false);
}

void TFStdDev::BtnDCogaltClick()
{
    if (!tDetay || !tDetay->Active() || tDetay->IsEmpty())
        return;
    // Works like kopyala, reading the values before Insert(), but goes by field kind and type
    // alone: names and the ignore list play no part, so an ID that is not automatic is copied.
    QVariantList values;
    for (int i = 0; i < tDetay->FieldCount(); ++i)
        values << tDetay->Fields(i).Value();
    tDetay->Insert();
    for (int i = 0; i < tDetay->FieldCount(); ++i) {
        Field f = tDetay->Fields(i);
        const FieldDef &def = f.def();
        if (def.fieldKind == TFieldKind::fkData && !values.value(i).isNull() && !def.autoValue &&
            def.dataType != TFieldType::ftAutoInc)
            f.setValue(values.value(i));
    }
}

void TFStdDev::DBDExit()
{
    // Asked when something was really changed; after a "no" the edit stays pending and is not
    // cancelled.
    if (tDetay && tDetay->isEditing() && tDetay->Modified() &&
        OnayAl(QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        tDetay->Post();
}

// Stepping into the lines of a new record stores that record first. If posting fails, the focus
// goes back so that the user can correct the input.
void TFStdDev::RDBDEnter()
{
    if (!tGrid || tGrid->State() != TDataSetState::dsInsert)
        return;
    ZorunluAlanKontrol();
    try {
        tGrid->Post();
    } catch (const SilentAbort &) {
        focusPreviousChild();
        return;
    } catch (const std::exception &e) {
        MesajVer(QString::fromUtf8(e.what()));
        focusPreviousChild();
        return;
    }
    // Posting ended the insert; the record is put in edit state again so that it can still be
    // changed alongside its lines.
    tGrid->Edit();
}

void TFStdDev::KYazClick()
{
    if (tGrid && tGrid->Active() && tGrid->State() == TDataSetState::dsBrowse)
        tGrid->Edit();
    AKaydetExecute();
    // Printing comes after the save and is not reached if the save throws.
    AYazdir->trigger();
}

void TFStdDev::DBGCellDblClick()
{
    // A disabled action ignores trigger(), so its enabled state is brought up to date for the
    // clicked row first.
    AYenileUpdate();
    AYenile->trigger();
}

void TFStdDev::SpeedButton2Click()
{
    Filitrele();
}

void TFStdDev::AOtoEditExecute()
{
    dsDBG->AutoEdit = true;
    // In this one form the grid cells become editable as well; the options for inserting and
    // appending keep their values.
    if (objectName() == QLatin1String("FUrun"))
        DBG->setEditing(true, DBG->options().inserting, DBG->options().appending);
}

// ---- documents -----------------------------------------------------------------------------------

void TFStdDev::ABelgelerExecute()
{
    const QString kayitNo = ilkAlanMetni();
    // A number a descendant set stays; otherwise each record has its own.
    const QString belgeNo = FBelgeBelgeNo.isEmpty() ? kayitNo : FBelgeBelgeNo;
    QString hedef;
    QString maske;
    if (ParamGetir(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
                   QStringLiteral("0")) != QLatin1String("1")) {
        // Each record has its own folder. For form FUrun and record "2024/15" it is
        // BELGELER/FUrun/2024_15/ under the program folder, or 00 when there is no number. The
        // mask stays empty, as the folder already separates the records.
        hedef = ProgramKlasoru() + QStringLiteral("BELGELER/") + objectName() + QLatin1Char('/') +
                (kayitNo.isEmpty() ? QStringLiteral("00") : guvenliKlasorAdi(kayitNo)) + QLatin1Char('/');
    } else {
        hedef = klasorSonu(ParamGetir(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"),
                                      AltKlasorGetir(QStringLiteral("BELGELER"))));
        // In the shared folder the name does the separating: number 15 lists the files matching
        // "15*".
        maske = belgeNo + QLatin1Char('*');
    }
    BelgeFormunuGoster(hedef, maske);
}

// ---- state text ----------------------------------------------------------------------------------

QString TFStdDev::DurumMetni(TDataSetState state)
{
    switch (state) {
    case TDataSetState::dsInactive:
        return QStringLiteral("Aktif Değil");
    case TDataSetState::dsBrowse:
        // Browsing is the normal state and leaves the status panel blank.
        return QString();
    case TDataSetState::dsEdit:
        return QStringLiteral("Düzelt");
    case TDataSetState::dsInsert:
        return QStringLiteral("Yeni Kayıt");
    }
    return QString();
}

void TFStdDev::dsDBGStateChange()
{
    SBarPanel0->setText(DurumMetni(tDBG->State()));
}
