// The designer's work on the design: running line 1, the template, the scratch design and
// the query form, design files, the guided sequence, the table structure, the field
// chooser and the English translation.
#include "raportas/TFRaporTas.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/TDataSource.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridDizaynKolonlari.h"
#include "opener/FormAc.h"
#include "raportas/CeviriKaydi.h"
#include "raportas/RaporSablonu.h"
#include "raportas/SablonCevirisi.h"
#include "raportas/TFRaporAlanSec.h"
#include "raportas/TabloYapisi.h"
#include "sdm/Bekleme.h"
#include "sdm/FileLogs.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryRunners.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

// The query form's class, registered by the program that has it.
const QString kSorguFormu = QStringLiteral("TFFilitre");

// Enables the dataset's controls again when the step is over, whatever happened.
struct KontrollerKapali {
    explicit KontrollerKapali(DataSet &d) : d(d) { d.DisableControls(); }
    ~KontrollerKapali() { d.EnableControls(); }
    // A copy would call EnableControls() a second time for a single DisableControls().
    KontrollerKapali(const KontrollerKapali &) = delete;
    KontrollerKapali &operator=(const KontrollerKapali &) = delete;
    DataSet &d;
};

} // namespace

// Asks for one file and returns an empty text when the dialog is cancelled, so callers test for
// that before using the path. Saving accepts a name that does not exist yet; opening requires an
// existing file.
QString TFRaporTas::dosyaSec(const QString &name, const QString &folder, const QString &filter, bool save,
                             const QString &proposed)
{
    QFileDialog dialog(this, QString(), folder, filter);
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool TFRaporTas::acikSorguVar() const
{
    // The grid's dataset is asked, not q, because TabloYapisiClick opens q while the grid is
    // detached from it.
    const DataSet *d = DBG->dataSet();
    return d && d->Active();
}

void TFRaporTas::kolonlariYenile()
{
    // Removed from the end, so no remaining column changes its index. Changes the user made to the
    // old columns do not carry over to the new ones.
    while (DBG->columnCount() > 0)
        DBG->removeColumn(DBG->columnCount() - 1);
    DBG->createColumnsForFields();
}

// ---- F1 and F5: design files ---------------------------------------------------------------

void TFRaporTas::RaporSecClick()
{
    const QString path = dosyaSec(QStringLiteral("FOD"), ProgramYolu(QStringLiteral("Rpr")),
                                  QStringLiteral("Rapor Dosyaları (*)"), false);
    // Done before the cancel test, so the font is set even when no file is chosen; the point size
    // is kept.
    ekranFontunuKoy(QFont(QStringLiteral("Lucida Console"), MM->font().pointSize()));
    if (path.isEmpty())
        return;
    // Read into a local, so that a failed load does not overwrite the layout and path held by the
    // form.
    RprTasarim design;
    QString error;
    if (!RprYukle(path, &design, &error))
        HataVer(QDir::toNativeSeparators(path) + QStringLiteral(" : ") + error);
    // Both are needed later: saving merges the edited lines with m_duzen, and m_sonDosya supplies
    // the name the save dialog proposes.
    m_duzen = design;
    m_sonDosya = path;
    metniKoy(RprSatirlari(design));
    if (design.kayipliOkundu)
        MesajVer(QStringLiteral("Tasarım dosyasında kodlamasına uymayan baytlar var; kaydedilirse bu baytlar değişecek."));
}

// Used for real saves and for the scratch design of RaporGosterClick. It leaves m_sonDosya alone,
// so showing a report does not change the name proposed for saving.
void TFRaporTas::tasarimDosyasinaYaz(const QString &path)
{
    const RprTasarim design = RprSatirlardan(Satirlar(), m_duzen);
    QString error;
    if (!RprKaydet(path, design, &error))
        HataVer(QDir::toNativeSeparators(path) + QStringLiteral(" : ") + error);
}

void TFRaporTas::TasarimKaydetClick()
{
    const QString folder = ProgramYolu(RaporKlasoruAdi);
    QDir().mkpath(folder);
    // With no design opened yet, m_sonDosya is empty and dosyaSec proposes no name.
    const QString path = dosyaSec(QStringLiteral("SD"), folder, QStringLiteral("Rapor Dosyaları (*)"), true,
                                  QFileInfo(m_sonDosya).fileName());
    if (!path.isEmpty())
        tasarimDosyasinaYaz(path);
}

// ---- F2: running line 1 --------------------------------------------------------------------

void TFRaporTas::SQLCalistirClick()
{
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    sorguyuYenidenYarat();
    const QString line = ilkSatir();
    // Tested on the line as typed, before the macros are filled in and before anything is
    // executed.
    if (RaporSqlReddedilir(line))
        HataVer(QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
    const Bekleme bekle;
    q->Close();
    const QString sql = RaporMakrolariniUygula(line, Makrolar());
    // Only a query goes on to the dataset and the grid. A command ends here, without new columns,
    // count or title.
    if (!RaporSorgusuMu(sql)) {
        // A command that failed was reported by the runner; success is told only when it ran.
        if (QCalistir(sql))
            MesajVer(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        return;
    }
    q->setCommandText(sql);
    q->CommandTimeout = RaporZamanAsimi();
    // The log gets the first 100 characters of the statement with its macros already replaced.
    LogTablosunaYaz(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), sql.left(100));
    // These columns belong to the previous result, whose fields the new one may not have, so they
    // go before it opens. The new ones can be created only after Open(), when the fields are
    // known.
    while (DBG->columnCount() > 0)
        DBG->removeColumn(DBG->columnCount() - 1);
    DBG->setDataSource(ds);
    try {
        q->Open();
    } catch (const EDatabaseError &e) {
        HataVer(e.message());
    }
    DBG->createColumnsForFields();
    RCLABEL->setText(QStringLiteral(" Listelenen  : ") + QString::number(q->RecordCount()));
    // Only an empty title is filled, so one the user typed survives. For a table CARI it becomes
    // "CARI Listesi".
    if (EBaslik->text().isEmpty())
        EBaslik->setText(q->TableNameFind() + QStringLiteral(" Listesi"));
    MM->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// ---- F3: the template ----------------------------------------------------------------------

void TFRaporTas::SablonOlusturClick()
{
    // HataVer must not return here, because the dataset is dereferenced below without another
    // test.
    if (!acikSorguVar())
        HataVer(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    // An empty editor counts as one block, so the SQL with up to two more lines passes without a
    // question. A template generated earlier adds twelve lines and always leads to it. Agreeing
    // removes nothing: the new lines are appended below the old.
    if (MM->document()->blockCount() >= 4 && !OnayAl(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    const DataSet &data = *DBG->dataSet();
    QList<SablonKolonu> kolonlar;
    for (const DizaynKolonu &k : DizaynKolonlari(*DBG)) {
        // A column whose field is not in the dataset gets ftUnknown, and its name then enters the
        // template without marker or suffix.
        const int i = data.fieldIndex(k.alanAdi);
        kolonlar.append({k, i >= 0 ? data.fieldDefs().at(i).dataType : TFieldType::ftUnknown});
    }
    for (const QString &line : RaporSablonu(kolonlar))
        MM->appendPlainText(line);
}

// ---- F4: the scratch design through the query form -----------------------------------------

void TFRaporTas::RaporGosterClick()
{
    const Bekleme bekle;
    // Declared before the form, so it is destroyed after it: the controls come back only once the
    // query form is gone.
    const KontrollerKapali kapali(*q);
    if (FSDM->User.isEmpty())
        FSDM->User = QStringLiteral("Rapor");
    // At most eight characters of the user name make the file name: MUHASEBECI writes to MUHASEBE.
    // Each showing writes the current lines there again, so the form sees edits that were never
    // saved.
    const QString scratch = FSDM->User.left(8);
    tasarimDosyasinaYaz(RPRKlasoruGetir() + scratch);
    const FormSinifi *sinif = FormSinifiBul(kSorguFormu);
    if (!sinif) {
        MesajVer(QStringLiteral("Sorgu formu bu programda bulunmuyor."));
        return;
    }
    // The query form reads the design named by its RaporAdi property.
    std::unique_ptr<QWidget, FormSilici> form(sinif->olustur());
    form->setProperty("RaporAdi", scratch);
    // A TFormML is run by its own ShowModal, a plain dialog through ModalCalistir. A widget of
    // neither kind is not shown.
    if (auto *base = qobject_cast<TFormML *>(form.get()))
        base->ShowModal();
    else if (auto *dialog = qobject_cast<QDialog *>(form.get()))
        ModalCalistir(*dialog);
}

// ---- the guided sequence, the table structure and the field chooser -------------------------

void TFRaporTas::AlanlariSecClick()
{
    QPointer<QWidget> chooser;
    // The result is not needed here, unlike in SQLOlusturClick, where the next steps depend on it.
    ModalFormAc(FormSinifi::of<TFRaporAlanSec>(), chooser, 0, this);
}

void TFRaporTas::SQLOlusturClick()
{
    const QString table = TabloAdi();
    // MatchFixedString ignores case, so a typed "cari" finds CARI. A name that is not in the list
    // ends the sequence silently.
    if (table.isEmpty() || tableCB->findText(table, Qt::MatchFixedString) < 0)
        return;
    if (!MM->toPlainText().isEmpty()) {
        if (!OnayAl(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
            return;
        // Cleared before the chooser opens, so the chooser starts with an empty editor.
        MM->clear();
    }
    QPointer<QWidget> chooser;
    if (ModalFormAc(FormSinifi::of<TFRaporAlanSec>(), chooser, 0, this) != mrOk)
        return;
    // Each step builds on the one before: the run needs the SQL, the template needs the open
    // result, and the report needs the template. A refusal ends the sequence but keeps what has
    // been made so far. Only the last question differs, since refusing it just skips the showing
    // and the reminder still follows.
    if (!OnayAl(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?")))
        return;
    SQLCalistirClick();
    if (!OnayAl(QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?")))
        return;
    SablonOlusturClick();
    if (OnayAl(QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")))
        RaporGosterClick();
    MesajVer(QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

void TFRaporTas::TabloYapisiClick()
{
    if (!OnayAl(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?")))
        return;
    // The grid and its source are detached first, so that opening the whole table for its field
    // definitions does not fill the grid. A query has to be run again before SablonOlusturClick
    // accepts the grid.
    DBG->setDataSource(nullptr);
    ds->setDataSet(nullptr);
    q->Close();
    q->eTableName = TabloAdi();
    try {
        q->Open();
    } catch (const EDatabaseError &e) {
        HataVer(e.message());
    }
    metniKoy(TabloYapisiMetni(TabloAdi(), q->fieldDefs()));
}

// ---- F6: the English translation -----------------------------------------------------------

QString TFRaporTas::ingilizceCeviri(const QString &text)
{
    // The same cleaned key serves the lookup and the save, so a translation stored now is proposed
    // the next time the sentence comes up.
    const QString key = TurkceKarakterTemizle(text.trimmed());
    QString translation = LangSentCevir(key, QStringLiteral("EN"));
    bool all = false;
    // Cancelling keeps the text as it is and stores nothing.
    if (!DegistirSor(QStringLiteral("EN Translation"), text, translation, all))
        return text;
    // An empty answer means the text stays the same in English, and it is stored that way.
    if (translation.isEmpty())
        translation = text;
    try {
        CumleCevirisiniKaydet(*FSDM->DBSetup, key, QStringLiteral("EN"), translation);
    } catch (const EDatabaseError &e) {
        HataVer(e.message());
    }
    return translation;
}

void TFRaporTas::DilDegistirClick()
{
    // ingilizceCeviri is called back for the texts to translate and may ask the user about each.
    // The editor is given the result only after SablonuCevir has returned, so it keeps the old
    // lines while the questions are open.
    metniKoy(SablonuCevir(Satirlar(), [this](const QString &text) { return ingilizceCeviri(text); }));
}
