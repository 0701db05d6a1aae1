// TFStdAdo: what the form opener asks of the list, creating, showing and closing the form, and
// its keys.

#include "stdado/TFStdAdo.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "grid/GridTableView.h"
#include "messages/MessageSink.h"
#include "opener/FormSekmeleri.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "stdado/StdAdoTanim.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// Used by listeyiAcGosterirken to colour the caption bar after the list could only be opened
// through a reconnect.
const QColor kBordo(128, 0, 0);

// Setting the palette alone is not enough: a plain child widget does not paint its Window colour
// until autoFillBackground is on.
void arkaPlan(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The hourglass from construction to destruction.
struct Kum {
    // Qt keeps override cursors on a stack, so each construction must be matched by one
    // destruction; tying the pair to a scope keeps that true when an exception leaves it.
    Kum() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Kum() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFStdAdo::TFStdAdo(QWidget *parent) : TFormML(parent)
{
    // The object name is more than a label: the definition file paths are built from it, so a
    // different name reads different files.
    setObjectName(QStringLiteral("FStdAdo"));
    setWindowTitle(QStringLiteral("Formun Adı"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    resize(788, 542);

    tDBG = new TDDSet(this);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    dsDBG = new TDataSource(tDBG, this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));

    // The grid and panel pointers have no initial value in the class, and the methods below use
    // DBG without a null check, so nothing may touch them before this call.
    tasarimiKur();
}

TFStdAdo::~TFStdAdo() = default;

TDDSet *TFStdAdo::ListeVeriSeti() const
{
    return qobject_cast<TDDSet *>(DBG->dataSet());
}

// The filter exists only on a TDDSet. With any other dataset behind the grid this returns an empty
// string, and ListeFiltresiYaz silently does nothing.
QString TFStdAdo::ListeFiltresi() const
{
    const TDDSet *t = ListeVeriSeti();
    return t ? t->eFilter : QString();
}

void TFStdAdo::ListeFiltresiYaz(const QString &filter)
{
    if (TDDSet *t = ListeVeriSeti())
        t->eFilter = filter;
}

QString TFStdAdo::ListeKomutMetni() const
{
    const DataSet *ds = DBG->dataSet();
    return ds ? ds->CommandText() : QString();
}

bool TFStdAdo::ListeAcik() const
{
    const DataSet *ds = DBG->dataSet();
    return ds && ds->Active();
}

// A grid without a dataset counts as empty, so callers need no separate check for it.
bool TFStdAdo::ListeBos() const
{
    const DataSet *ds = DBG->dataSet();
    return !ds || ds->IsEmpty();
}

void TFStdAdo::ListeyiKapat()
{
    if (DataSet *ds = DBG->dataSet()) {
        ds->Close();
        // The command text is dropped as well, so a later ListeyiAc needs it set again first.
        ds->setCommandText(QString());
    }
}

void TFStdAdo::ListeyiAc()
{
    DataSet *ds = DBG->dataSet();
    if (!ds)
        return;
    // A failed open is tried once more after EksikAlanlariEkle has worked on the table. That
    // repair needs a TDDSet; for other datasets the first error goes on to the caller, as does any
    // error from the second attempt.
    try {
        ds->Open();
    } catch (const EDatabaseError &) {
        TDDSet *t = ListeVeriSeti();
        if (!t)
            throw;
        EksikAlanlariEkle(*t);
        // The repair may already leave the dataset open, hence the check before opening again.
        if (!t->Active())
            t->Open();
    }
}

bool TFStdAdo::ListeDuzenlenebilir() const
{
    const DataSet *ds = DBG->dataSet();
    if (!ds || ds->LockType() == TLockType::ltReadOnly)
        return false;
    // The update kinds can only be asked of a TDDSet; for another dataset class the lock type
    // alone decides.
    const TDDSet *t = ListeVeriSeti();
    return !t || t->eAllowedUpdateKinds.testFlag(ukModify);
}

void TFStdAdo::ListeDuzenle()
{
    if (DataSet *ds = DBG->dataSet())
        ds->Edit();
}

void TFStdAdo::ListeEkle()
{
    if (DataSet *ds = DBG->dataSet())
        ds->Insert();
}

QString TFStdAdo::YetkiAnahtari() const
{
    // Once FormShow has replaced the window title, the title no longer identifies the form, so the
    // key saved before the change is returned. Until then the live title is the key.
    return m_baslikDegisti ? m_yetkiAnahtari : windowTitle();
}

QString TFStdAdo::TanimDosyasi() const
{
    // The name depends on the rights key as well as the object name, so this must go through
    // YetkiAnahtari and not windowTitle, which can change after the first showing.
    // PencereTanimDosyasi depends on the object name alone.
    return TanimDosyasiYolu(AlanTanimAdi(objectName(), YetkiAnahtari()));
}

QString TFStdAdo::PencereTanimDosyasi() const
{
    return TanimDosyasiYolu(TanimAdi(objectName()));
}

void TFStdAdo::FormCreate()
{
    // Wheel events of a scroll area arrive at its viewport, so the filter goes there and not on
    // the grid; eventFilter compares against the same viewports.
    for (DataGrid *g : {DBG, DBD.data(), RDBD.data()})
        g->view()->viewport()->installEventFilter(this);
    EkranOrtasinaAl(this);
    const QString ad = TanimAdi(objectName());
    if (TanimDosyasiOku(ad, QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"),
                        QStringLiteral("1")) == QLatin1String("2"))
        setWindowState(windowState() | Qt::WindowMaximized);
    // The current limit is the default passed to the read. Text that is not a whole number leaves
    // it unchanged: " 500 " gives 500, while "abc" clears ok and the old value stays.
    bool ok = false;
    const int limit = TanimDosyasiOku(ad, QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"),
                                      QString::number(StandartKayitSayisi))
                          .trimmed()
                          .toInt(&ok);
    if (ok)
        StandartKayitSayisi = limit;
}

void TFStdAdo::FormShow()
{
    // Must come before the title is replaced at the end of this method. A form that is only hidden
    // on closing can be shown again, and its title is then no longer the key.
    if (!m_baslikDegisti)
        m_yetkiAnahtari = windowTitle();
    {
        // The inner block ends the hourglass before the title and the status images are set.
        Kum kum;
        TabFilitresi.clear();
        TarihFilitresi.clear();
        AllTab = YabanciArayuz ? QStringLiteral("&0 ALL") : QStringLiteral("&0 HEPSI");
        if (BtnVazgec)
            BtnVazgec->setVisible(true);
        // The definitions are read before the list opens, because the query built on opening
        // depends on the filter fields and date settings.
        AlanlariOku();
        listeyiAcGosterirken();

        // AP is the page to start on, numbered as in SayfaGoster. isHidden asks only about the box
        // itself, so a box on a page that is not in front yet still qualifies.
        if (AP == 0 && !EAra->isHidden())
            EAra->setFocus();
        else if (AP == 2 && EAraD && !EAraD->isHidden())
            EAraD->setFocus();
        else if (AP == 1 && Panel3)
            Panel3->nextInFocusChain()->setFocus();
        Secildi = false;

        // removeTab only takes the page out of the tab widget, so it is deleted separately. The
        // deletion also clears the QPointers to the page and its child controls, which is why
        // later code tests TSD, DBD and TSR before using them.
        if (DBD && !DBD->dataSource() && TSD) {
            PC->removeTab(PC->indexOf(TSD));
            delete TSD.data();
        }
        if (TSR && !tasarimKontroluVar(Panel3, {QStringLiteral("SCB"), QStringLiteral("RDBD"), QStringLiteral("PAltToplam")})) {
            PC->removeTab(PC->indexOf(TSR));
            delete TSR.data();
        }
        if (TSR && RDBD)
            RDBD->setVisible(RDBD->dataSource() != nullptr);

        // Runs after the page removal above.
        SayfaGoster(AP);
        if (AP == 0 && !CTSG.isEmpty())
            baslikYaz(CTSG);
        else if (AP == 1 && !CTSR.isEmpty())
            baslikYaz(CTSR);
        else if (AP == 2)
            baslikYaz(CTSD_Olustur());
        if (AP == 2) {
            BtnDetayClick();
        } else if (AP == 1) {
            TDDSet *t = ListeVeriSeti();
            // Cleared first so that no values of an earlier record remain. The copy stops at the
            // array's size: with 310 fields, only indexes 0 to 300 are kept. An insert has no
            // earlier values and leaves the array empty.
            OldRecord.fill(QVariant());
            if (t && t->State() == TDataSetState::dsInsert) {
                IslemMode = QStringLiteral("EKLE");
            } else if (t) {
                IslemMode = QStringLiteral("YENILE");
                try {
                    for (int i = 0; i < t->FieldCount() && i < int(OldRecord.size()); ++i)
                        OldRecord[size_t(i)] = t->Fields(i).Value();
                } catch (const EDatabaseError &e) {
                    MesajVer(e.message());
                }
            }
        }
        Yetkilendirme(FSDM ? FSDM->UserG : QString(), YetkiAnahtari(), StdMenu);
        PCResize();

        // The first grid column becomes the initial search field: LBul carries its field name,
        // while the button shows its caption, or the field name when the caption is empty.
        if (DBG->columnCount() > 0) {
            const GridColumn &first = DBG->column(0);
            LBul->setText(first.fieldName);
            const QString title = first.caption.isEmpty() ? first.fieldName : first.caption;
            BBul->setText((YabanciArayuz ? QStringLiteral("&Find ") : QStringLiteral("&Bul  ")) + title);
        }
        CaptionKaydet();
        PC->tabBar()->hide();
    }
    if (YabanciArayuz) {
        setWindowTitle(QStringLiteral("DELVO"));
        // From here on YetkiAnahtari returns the saved key; without this flag the next showing
        // would store the replaced title as the rights key.
        m_baslikDegisti = true;
    }
    if (TDDSet *t = ListeVeriSeti())
        OrgEFilter = t->eFilter;
    GuvenlikImage->setVisible(YetkiKontroluAktif);
    LogImage->setVisible(FSDM && FSDM->DB && !FSDM->DB->eUserCode.isEmpty());
}

void TFStdAdo::listeyiAcGosterirken()
{
    DataSet *ds = DBG->dataSet();
    if (!ds)
        return;
    // tAcik remembers whether the list was open before the form showed. FormClose closes the list
    // only when it was not, so a dataset opened by someone else stays open.
    if (ds->Active()) {
        tAcik = true;
    } else {
        tAcik = false;
        ds->setFiltered(false);
        TDDSet *t = ListeVeriSeti();
        // Old command text is dropped so that the query is built afresh, unless the dataset asks
        // to keep it through eNotClrCT or its filter is exactly " 1=1 ", spaces included.
        if (t && !t->eNotClrCT && t->eFilter != QLatin1String(" 1=1 "))
            t->setCommandText(QString());
        // Returns the error text, with empty meaning that nothing needs repair. A SilentAbort also
        // gives empty text, so a deliberate stop leads to neither a reconnect nor the repair
        // question.
        const auto hataMetni = [this, ds]() -> QString {
            try {
                if (ListeVeriSeti())
                    Filitrele();
                else
                    ds->Open();
                return {};
            } catch (const EDatabaseError &e) {
                return e.message();
            } catch (const SilentAbort &) {
                return {};
            }
        };
        QString hata = hataMetni();
        // A lost connection is recognised by the message text alone. The second test ignores case,
        // so "Connection failure" matches; the Turkish word must appear exactly as written, with
        // its trailing space.
        if (!hata.isEmpty() && (hata.contains(QLatin1String("Bağlantı ")) ||
                                hata.toUpper().contains(QLatin1String("CONNECTION")))) {
            try {
                FSDM->DB->Close();
                FSDM->DB->Open();
                DurumCubuguYaz(QStringLiteral("Bağlantı Açılıp Kapatıldı"), 0);
                arkaPlan(Panel1, kBordo);
                ds->Open();
                RecordNoShow();
                // Cleared only after the reopening has succeeded, which skips the repair question
                // below. A failure on the way puts its own message here instead, and the question
                // then shows that one.
                hata.clear();
            } catch (const EDatabaseError &e) {
                hata = e.message();
            }
        }
        if (!hata.isEmpty() &&
            SoruSor(MetniCevir(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
                    QLatin1Char('\n') + MetniCevir(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + hata)) {
            if (TDDSet *t2 = ListeVeriSeti()) {
                try {
                    EksikAlanlariEkle(*t2);
                } catch (const EDatabaseError &e) {
                    messageSink().showError(e.message());
                } catch (const SilentAbort &) {
                }
            }
        }
    }
    kayitSatirlariniAc();
}

void TFStdAdo::kayitSatirlariniAc()
{
    DataSet *satirlar = kayitSatirlariVeriSeti();
    if (!satirlar)
        return;
    // The earlier state is noted before opening. The lines are opened only when the record page is
    // in front or is the starting page; an already open dataset is otherwise left as it is.
    tAcikRD = satirlar->Active();
    try {
        if (AktifSayfa() == 1 || AP == 1)
            satirlar->Open();
        else if (!tAcikRD)
            satirlar->Close();
    } catch (const EDatabaseError &e) {
        MesajVer(e.message() + QStringLiteral(" :  Table Açılamadı"));
    }
}

void TFStdAdo::FormClose(TCloseAction &action)
{
    DataSet *ds = DBG->dataSet();
    // A pending edit is saved on closing. If that fails the user is told, but the form closes all
    // the same; action is never set to refuse it.
    if (ds && ds->isEditing()) {
        try {
            ds->Post();
        } catch (const EDatabaseError &e) {
            MesajVer(e.message() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        } catch (const SilentAbort &) {
        }
    }
    if (ds && ds->Filtered()) {
        // Turning the filter off can move the cursor, so the current record is marked first and
        // returned to afterwards.
        const TBookmark current = ds->GetBookmark();
        ds->setFiltered(false);
        ds->GotoBookmark(current);
    }
    try {
        if (ds && !tAcik)
            ds->Close();
        DurumCubuguYaz(QString(), 0);
        // Unlike the list, whose edit is posted above, the detail discards its unsaved work: first
        // the open edit, then the batch of changes held back under batch optimistic locking. It is
        // closed only if tAcikD says it was not open before.
        if (DataSet *detay = TSD ? detayVeriSeti() : nullptr) {
            if (detay->isEditing())
                detay->Cancel();
            if (detay->LockType() == TLockType::ltBatchOptimistic)
                detay->CancelBatch();
            if (!tAcikD)
                detay->Close();
        }
    } catch (const EDatabaseError &e) {
        MesajVer(e.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
    SecModu = false;
    // With MDI the form is freed and its tab removed; otherwise it is only hidden, so its fields
    // keep their values until the next FormShow.
    if (MDISistemAktif) {
        FormSekmesiniKaldir(this);
        action = TCloseAction::caFree;
    } else {
        action = TCloseAction::caHide;
    }
}

void TFStdAdo::BtnPostClick()
{
    close();
}

void TFStdAdo::Yetkilendirme(const QString &, const QString &, QMenuBar *) {}

bool TFStdAdo::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // The pages holding DBD and RDBD may have been deleted, so the pointers are tested here.
        // The event is not consumed and goes on to the base class.
        for (DataGrid *g : {DBG, DBD.data(), RDBD.data()})
            if (g && watched == g->view()->viewport())
                DBGridMouseWheel(g, static_cast<QWheelEvent *>(event)->angleDelta().y());
        break;
    case QEvent::Resize:
        if (watched == PC || watched == TSR) {
            // Keeps Panel5 across the bottom of the record page: with a page height of 500 and a
            // panel height of 40 its top is at 460.
            if (TSR && Panel5)
                Panel5->setGeometry(0, TSR->height() - Panel5->height(), TSR->width(), Panel5->height());
            PCResize();
        } else if (watched == Panel8) {
            Panel8Resize();
        } else if (watched == GBALt) {
            gbAltYerlestir();
        } else if (watched == PFilter) {
            // Keeps the control at the right edge: a 600 wide PFilter and a 20 wide PFilitreSil
            // give x = 580.
            PFilitreSil->move(PFilter->width() - PFilitreSil->width(), 0);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == PFilter)
            PFilterDblClick();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == LOGO) {
            // Labels marked with the LClick property consume the release, whereas the logo click
            // still passes to the base class.
            LOGOClick();
        } else if (auto *label = qobject_cast<QLabel *>(watched); label && label->property("LClick").toBool()) {
            LClickEvent(label);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == EAra) {
            // Enter is handled on press and the other keys on release, where the matching test
            // leaves Enter out, so no key reaches EAraKeyUp twice. A used Enter stops here and
            // does not reach the base class.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && EAraKeyUp(key->key()))
                return true;
        } else if (auto *w = qobject_cast<QWidget *>(watched); w && w->parentWidget() == PFilter) {
            if (FiltreKutusuTusu(w, key->key()))
                return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (watched == EAra) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                EAraKeyUp(key);
        }
        break;
    default:
        break;
    }
    return TFormML::eventFilter(watched, event);
}
