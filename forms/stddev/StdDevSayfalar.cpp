// The generic list form's showing, pages and closing.
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "db/TDataSource.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "sdm/Bekleme.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/StatementLogging.h"
#include "sdm/TFSDM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Classes whose pending list edit is not offered for saving when they close.
const QStringList kKapanistaKaydetmeyenSiniflar = {QStringLiteral("TFFolyoIslG2")};

// Tells a connection failure by its text alone. The match is case-sensitive and the Turkish word
// needs the space after it, so a message worded otherwise counts as an ordinary failure and
// listeyiAc does not reconnect.
bool bagliMi(const QString &message)
{
    return message.contains(QLatin1String("Bağlantı ")) || message.contains(QLatin1String("Connection"));
}

} // namespace

bool TFStdDev::menuHideSetting() const
{
    return ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                      QStringLiteral("1")) == QLatin1String("1");
}

void TFStdDev::FormShow()
{
    // The destructor runs however FormShow ends, also when a step throws, so the wait cursor
    // cannot stay behind. It loops because override cursors are stacked and a step may have left
    // its own.
    struct ImlecGeriAl {
        ~ImlecGeriAl()
        {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    } imlec;

    try {
        boyutuUygula();
    } catch (const SilentAbort &) {
        // A size that cannot be read (the failure was shown) leaves the window as it is.
    }
    RaporDizin = RPRTSRKlasoruGetir() + objectName() + QLatin1Char('/');

    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (BESubelerItem->isVisible() && ProgramTuru != ProgramTuruPersonel)
        BESubeler->setText(KullaniciSubeKodlari);
    PC->tabBar()->hide();

    TakipYaz(QStringLiteral("FormShow_1  "));
    // The list is opened before AlanlariOku, which makes missing columns from the data set's
    // fields and colours them by field kind.
    listeyiAc();
    TakipYaz(QStringLiteral("FormShow_2  "));
    AlanlariOku();
    TakipYaz(QStringLiteral("FormShow_3  "));
    baslangicSayfasinaOdaklan();
    TakipYaz(QStringLiteral("FormShow_4  "));
    Secildi = false;
    TakipYaz(QStringLiteral("FormShow_5  "));
    gereksizSayfalariBirak();
    TakipYaz(QStringLiteral("FormShow_6  "));
    // Chosen once more because removing tabs in the step before can change the current page. If
    // the page itself was removed, Sayfa gives null and the current one stays.
    sayfayiOneGetir(AP);
    if (AP == 0) {
        if (!CTSG.isEmpty())
            mnuFormCaption->setText(CTSG);
    } else if (AP == 1) {
        if (!CTSR.isEmpty())
            mnuFormCaption->setText(CTSR);
        // The present caption goes in as the fallback: CTSD_Olustur changes it only when it finds
        // something better.
        QString caption = mnuFormCaption->text();
        CTSD_Olustur(caption);
        mnuFormCaption->setText(caption);
        dsDBG->AutoEdit = true;
    } else if (AP == 2) {
        QString caption = mnuFormCaption->text();
        CTSD_Olustur(caption);
        mnuFormCaption->setText(caption);
        ADetayExecute();
    }
    TakipYaz(QStringLiteral("FormShow_7  "));
    Yetkilendirme(FSDM ? FSDM->UserG : QString(), YetkiAnahtari(), StdMenu);
    TakipYaz(QStringLiteral("FormShow_8  "));
    TFormML::FormShow();
    TakipYaz(QStringLiteral("FormShow_9  "));
    KullaniciListesineEkle(windowTitle());
    TakipYaz(QStringLiteral("FormShow_10  "));
}

// The window state and size of the FORMLAR row, as they are now.
void TFStdDev::boyutuUygula()
{
    if (!QCalistir(QStringLiteral("SELECT WIDTH ,HEIGHT, WSTATE FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") +
                   TirnakEkle(objectName())) ||
        !FSDM->q->Active() || FSDM->q->IsEmpty())
        return;
    // FSDM->q is shared by other queries, so the three values are copied out before the window is
    // touched.
    DataSet &q = *FSDM->q;
    const int wstate = q.FieldByName(QStringLiteral("WSTATE")).AsInteger();
    const int w = q.FieldByName(QStringLiteral("WIDTH")).AsInteger();
    const int h = q.FieldByName(QStringLiteral("HEIGHT")).AsInteger();
    if (wstate == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (w != 0 && h != 0) {
        const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, w, h);
        // A stored size is limited to the screen, and a side of 100 or less is ignored: with 1366
        // pixels available, 1600 becomes 1366 and 80 keeps the present width. A zero in either
        // side skips both.
        resize(w > 100 ? qMin(w, area.width()) : width(), h > 100 ? qMin(h, area.height()) : height());
    }
    if (yerlesimiKendindeProgram())
        formuAnaFormaYerlestir();
}

// Opens the list through Filitrele; a lost connection is reconnected once, any other
// failure shown, and then the table repair is offered.
void TFStdDev::listeyiAc()
{
    auto *grid = qobject_cast<TDDSet *>(tGrid);
    // Nothing to do for a list already open, or for one with neither a statement nor a table name
    // to build one from.
    if (!tGrid || tGrid->Active() || (tGrid->CommandText().isEmpty() && (!grid || grid->eTableName.isEmpty())))
        return;
    QString hata;
    try {
        tGrid->setFiltered(false);
        tGrid->setFilter(QString());
        // The old statement is dropped before Filitrele runs, unless the data set asks through
        // eNotClrCT to keep it.
        if (!grid || !grid->eNotClrCT)
            tGrid->setCommandText(QString());
        try {
            Filitrele();
        } catch (const SilentAbort &) {
            // Passed on before the general handler can store it: hata stays empty, so no repair is
            // offered for a failure that was already shown.
            throw;
        } catch (const std::exception &e) {
            // Stored before HataVer is called. When HataVer leaves by SilentAbort, the outer
            // handler keeps quiet but hata is still filled, and that is what leads to the repair
            // question below.
            hata = QString::fromUtf8(e.what());
            if (!bagliMi(hata))
                HataVer(hata);
            // The second and last attempt. If it succeeds, hata is cleared and the method ends
            // quietly; if it throws, the outer handler stores the new message and the repair is
            // offered for that one.
            tGrid->Connection()->Close();
            tGrid->Open();
            hata.clear();
        }
    } catch (const SilentAbort &) {
        // Nothing more than what was shown, unless it was the open's own failure.
    } catch (const std::exception &e) {
        hata = QString::fromUtf8(e.what());
    }
    if (hata.isEmpty())
        return;
    if (SoruSor(MetniCevir(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
                QLatin1Char('\n') + MetniCevir(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + hata +
                QLatin1Char(' ') + tGrid->objectName()) &&
        grid)
        EksikAlanlariEkle(*grid);
}

void TFStdDev::baslangicSayfasinaOdaklan()
{
    sayfayiOneGetir(AP);
    if (AP == 0) {
        DBG->setFocus();
        if (DBG->rows().count() > 0)
            DBG->setFocusedRow(0);
    } else if (AP == 1 && TSR) {
        // The next widget in the focus chain may lie outside the page, for example when the page
        // has no children, so it gets the focus only if it is inside.
        if (QWidget *first = TSR->nextInFocusChain(); first && TSR->isAncestorOf(first))
            first->setFocus();
    }
}

void TFStdDev::gereksizSayfalariBirak()
{
    const auto kontrolSayisi = [](QWidget *w) {
        return w ? w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size() : 0;
    };
    // removeTab takes the page out of the tabs but leaves the widget alive, hence the delete. TSD
    // reads as null from then on, which is why ADetayExecute and FormClose test it first.
    if (DETAYTABLO.isEmpty() && DBD && !DBD->dataSource() && TSD) {
        PC->removeTab(PC->indexOf(TSD));
        delete TSD.data();
    }
    // The record page goes only if all the conditions hold. Just direct child widgets are counted,
    // and a missing panel counts as 0: a fifth child in Panel3 or a third in TSR is enough to keep
    // the page.
    if (!KayitSayfasiAktif && TSR && kontrolSayisi(Panel3) <= 4 && kontrolSayisi(TSR) <= 2 && (!LC || LC->isHidden())) {
        PC->removeTab(PC->indexOf(TSR));
        delete TSR.data();
    }
    // TSR is tested again since the step above may have deleted it.
    if (TSR && RDBD) {
        RDBD->setVisible(RDBD->dataSource() != nullptr);
        RDBDGezgin->setVisible(RDBD->dataSource() != nullptr);
    }
}

QWidget *TFStdDev::Sayfa(int ap) const
{
    switch (ap) {
    case 0:
        return TSG;
    case 1:
        return TSR;
    case 2:
        return TSD;
    default:
        return nullptr;
    }
}

int TFStdDev::AktifSayfa() const
{
    return ListeSayfasi(PC, TSR, TSD);
}

void TFStdDev::sayfayiOneGetir(int ap)
{
    if (QWidget *page = Sayfa(ap))
        PC->setCurrentWidget(page);
}

// The result is also an input. The order is the text of the CTSD field in the current row, then
// the caption passed in, then CTSR if that is empty too. With no CTSD the caption comes back
// unchanged.
void TFStdDev::CTSD_Olustur(QString &result)
{
    if (CTSD.isEmpty())
        return;
    if (tGrid && tGrid->Active()) {
        const Field f = tGrid->FindField(CTSD);
        if (f.isValid() && !f.AsString().isEmpty())
            result = f.AsString();
    }
    if (result.isEmpty())
        result = CTSR;
}

// On the record page this gives null unless that page's own grid is shown, so AListeleExecute
// prints nothing there. isHidden is used because it tells whether the grid itself was hidden, even
// while its page is not on screen.
DataGrid *TFStdDev::AktifGridBul() const
{
    switch (AktifSayfa()) {
    case 0:
        return DBG;
    case 1:
        return RDBD && !RDBD->isHidden() ? RDBD.data() : nullptr;
    default:
        return DBD;
    }
}

// Differs from AktifGridBul on the record page: without a shown grid there it falls back to the
// list, so AktifTableBul still finds the list's data set.
DataGrid *TFStdDev::AktifTblViewBul() const
{
    switch (AktifSayfa()) {
    case 1:
        return RDBD && !RDBD->isHidden() ? RDBD.data() : DBG;
    case 2:
        return DBD;
    default:
        return DBG;
    }
}

DataSet *TFStdDev::AktifTableBul() const
{
    DataGrid *view = AktifTblViewBul();
    return view ? view->dataSet() : nullptr;
}

void TFStdDev::RecordShow()
{
    if (TSR) {
        PC->setCurrentWidget(TSR);
        // After the switch, never before it: PCChange reads the current page to decide what to
        // show and which data sets to open.
        PCChange();
    } else if (DBG->columnCount() > 0 && DBG->focusedRow() >= 0) {
        DBG->view()->setCurrentIndex(DBG->model()->index(DBG->focusedRow(), 0));
    }
}

void TFStdDev::RecordNoShow()
{
    if (!tGrid || !tGrid->Active())
        return;
    // A row being added counts among the rows already, and the counter shows it as the
    // last one: both numbers are the rows saved plus one.
    const int count = tGrid->RecordCount();
    const bool yeni = tGrid->State() == TDataSetState::dsInsert;
    // With 12 saved rows and a new one being added, RecordCount is 13 and the text reads "13 /
    // 13"; on the third saved row it is "3 / 12".
    mnuRecInfo->setText(QStringLiteral("%1 / %2").arg(yeni ? count : tGrid->RecNo()).arg(count));
}

void TFStdDev::tDBGAfterOpen(DataSet &)
{
    SureIzEkle(QStringLiteral("Grid After Open"), 0);
}

void TFStdDev::tDBGAfterCancel(DataSet &)
{
    CancelBatch_DigerDetayTablolar();
    // A cancelled new row is gone only now.
    RecordNoShow();
}

void TFStdDev::ADetayExecute()
{
    if (!TSD)
        return;
    PC->setCurrentWidget(TSD);
    PCChange();
}

void TFStdDev::PCChange()
{
    const int page = AktifSayfa();
    for (QAction *button : {BBGruplama, BBAltBilgi, BBGrupAltBilgi, BBGFilitre})
        button->setVisible(page == 0);
    {
        Bekleme bekle;
        // The list page shows this panel only with the date filter active, the detail page always,
        // the record page never.
        PStdT->setVisible(page == 0 ? TarihFiltresiAktif : page == 2);
        if (page == 2 && !DETAYTABLO.isEmpty())
            TDBD->CloseOpen();
        update();
        const auto ac = [](DataSet *d, bool open) {
            if (!d)
                return;
            try {
                if (!open) {
                    d->Close();
                    return;
                }
                d->Open();
            } catch (const std::exception &) {
                // A failed open is not shown. The table's missing columns are added instead, and
                // the open is not tried again here, so the data set can still be closed
                // afterwards.
                if (auto *dd = qobject_cast<TDDSet *>(d))
                    EksikAlanlariEkle(*dd);
            }
        };
        if (DBD && DBD->dataSource()) {
            // The detail is open only while its page is current and FtRec only on the record page;
            // moving to another page closes them.
            ac(tDetay, page == 2);
            if (page == 2 && tDetay && tDetay->Active())
                tDetay->Last();
        }
        ac(FtRec, page == 1);
    }
    if (page == 0) {
        mnuFormCaption->setText(CTSG);
    } else {
        QString caption = mnuFormCaption->text();
        CTSD_Olustur(caption);
        mnuFormCaption->setText(caption);
    }
}

// ---- leaving and closing ----------------------------------------------------------------------

void TFStdDev::KapatExecute()
{
    Bekleme bekle;
    switch (AktifSayfa()) {
    case 0:
        // A modal form is really closed, whatever the setting for keeping forms in memory says.
        if (Modal || !menuHideSetting())
            close();
        else
            hide();
        break;
    case 1:
        // A row being added in FtRec is given up first and the page stays. Only the next call,
        // with no such row left, goes on to BtnVazgecClick and the list's own changes.
        if (FtRec && FtRec->Active() && FtRec->State() == TDataSetState::dsInsert)
            FtRec->Cancel();
        else
            BtnVazgecClick();
        break;
    default:
        ADgeriExecute();
        break;
    }
}

void TFStdDev::ADgeriExecute()
{
    if (AP != 2) {
        PC->setCurrentWidget(TSG);
        PCChange();
        return;
    }
    if (Modal)
        done(mrOk);
    else if (menuHideSetting())
        hide();
    else
        setResult(mrOk);
}

void TFStdDev::BtnVazgecClick()
{
    // Moving the focus away and back makes the current editor lose it once, so one that writes its
    // value at that moment has done so before Modified is read.
    if (QWidget *focus = focusWidget()) {
        focusNextChild();
        focus->setFocus();
    }
    if (tGrid && tGrid->Modified() &&
        !OnayAl(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    // In batch mode changes of several rows may be pending and CancelBatch drops them together;
    // otherwise only the current row's edit is open.
    const auto vazgec = [](DataSet *d) {
        if (d->LockType() == TLockType::ltBatchOptimistic)
            d->CancelBatch();
        else
            d->Cancel();
    };
    if (RDBD && RDBD->dataSource() && FtRec && FtRec->Active()) {
        vazgec(FtRec);
        FtRec->Close();
    }
    if (tGrid && tGrid->Active())
        vazgec(tGrid);
    if (AP == 1) {
        close();
        return;
    }
    PC->setCurrentWidget(TSG);
    PCChange();
    raise();
}

void TFStdDev::BtnPostClick()
{
    close();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool TFStdDev::FormCloseQuery()
{
    // Only edits on the record page are asked about here. An edit pending on the list page passes,
    // and FormClose offers to save it.
    if (AktifSayfa() != 1 || !tGrid || !tGrid->isEditing())
        return true;
    if (!OnayAl(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")))
        return false;
    if (FtRec && FtRec->Active() && FtRec->State() == TDataSetState::dsInsert)
        FtRec->Cancel();
    else
        BtnVazgecClick();
    return true;
}

void TFStdDev::closeEvent(QCloseEvent *event)
{
    // BtnVazgecClick, called from FormCloseQuery, may itself call close() and come back here. The
    // flag lets that inner close through without asking again; it is reset before the answer is
    // used, so a refused close can be tried later.
    if (!m_kapatiliyor) {
        m_kapatiliyor = true;
        const bool kapanabilir = FormCloseQuery();
        m_kapatiliyor = false;
        if (!kapanabilir) {
            event->ignore();
            return;
        }
    }
    TFormML::closeEvent(event);
}

void TFStdDev::FormClose(TCloseAction &action)
{
    if (tGrid && tGrid->Active() && tGrid->isEditing() &&
        !kKapanistaKaydetmeyenSiniflar.contains(FormSinifi::sinifAdi(metaObject()->className())) &&
        OnayAl(QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
        // A failed save is shown but does not stop the closing: the list is closed below in either
        // case.
        try {
            tGrid->Post();
        } catch (const std::exception &e) {
            MesajVer(QString::fromUtf8(e.what()) + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        }
    }
    if (tGrid)
        tGrid->Close();
    DurumCubuguYaz(QString(), 0);
    if (TSD && tDetay) {
        try {
            // The pending edit is given up before closing; unlike the list's, it is not offered
            // for saving.
            tDetay->Cancel();
            tDetay->Close();
        } catch (const std::exception &e) {
            MesajVer(QString::fromUtf8(e.what()) + QStringLiteral(" : Table Kapatılamıyor"));
        }
    }
    SecModu = false;
    // caFree destroys the form, while caHide keeps the object, which is then shown again with its
    // data sets closed.
    action = MDISistemAktif ? TCloseAction::caFree : TCloseAction::caHide;
}

void TFStdDev::FormDestroy()
{
    FormSekmesiniKaldir(this);
}

// Over the main form's work area ("MainGB", or the main form itself).
void TFStdDev::formuAnaFormaYerlestir()
{
    QWidget *ana = AnaForm();
    if (!ana)
        return;
    QWidget *alan = ana->findChild<QWidget *>(QStringLiteral("MainGB"));
    if (!alan)
        alan = ana;
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Both branches give screen coordinates, which move() needs for a top-level window.
    const QPoint origin = alan == ana ? ana->pos() : alan->mapToGlobal(QPoint(0, 0));
    const int X = origin.x();
    const int Y = origin.y() + caption;
    const int W = alan->width();
    const int H = alan->height();
    if (ParamGetir(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("1")) !=
        QLatin1String("1")) {
        int left = (W - width()) / 2 + X;
        int top = (H - height()) / 2 + Y / 2;
        // A form wider than the area starts at its left edge: with X 0, W 1000 and a width of
        // 1200, centring gives -100, the right side ends at 1100, and left becomes 0.
        if (left + width() > X + W)
            left = X;
        if (top + height() > Y + H)
            top = Y;
        move(left, top);
        return;
    }
    // The form only grows: a side already larger than the work area keeps its size.
    resize(qMax(width(), W), qMax(height(), H));
    move(X, Y);
}
