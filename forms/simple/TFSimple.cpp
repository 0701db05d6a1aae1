/*
 * Gives small dialogs a common frame and behaviour: a title band, an empty middle panel for
 * derived forms and a bar with two buttons. Clicks reach ModalSonucuVer through handlers that
 * derived forms override. When shown, the form is centred once, copies its caption to the band,
 * applies the user's rights if a setting asks for it and may record its caption. Closing a form
 * that is not modal takes away its tab and frees it.
 */
#include "simple/TFSimple.h"

#include "formml/ModalCalistir.h"
#include "grid/DataAware.h"
#include "help/TFHelp.h"
#include "opener/FormSekmeleri.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kBantYuksekligi = 41;

bool veriIzgarasi(const QWidget *w)
{
    // A cross-cast from the widget to the DataAware interface; a null widget gives false, which
    // FormKeyDown needs when nothing has the focus.
    const auto *aware = dynamic_cast<const DataAware *>(w);
    return aware && aware->isDataGrid();
}

} // namespace

TFSimple::TFSimple(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FSimple"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kBantYuksekligi);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::StyledPanel);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(19);
    title.setBold(true);
    Panel2->setFont(title);
    SBHelp = new QToolButton(Panel2);
    SBHelp->setObjectName(QStringLiteral("SBHelp"));
    SBHelp->setText(QStringLiteral("&Help"));
    SBHelp->setFocusPolicy(Qt::NoFocus);
    // The button lies left of the band's visible area but is not hidden, so its mnemonic can still
    // trigger it.
    SBHelp->setGeometry(-200, 8, 60, 25);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kBantYuksekligi);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel44 = new QWidget(Panel1);
    Panel44->setObjectName(QStringLiteral("Panel44"));
    BtnPost = new QPushButton(QStringLiteral("&Kaydet"), Panel44);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), Panel44);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    for (QPushButton *b : {BtnPost, BtnVazgec}) {
        // Enter moves the focus through the fields; a button that took focus would be a stop on
        // that way, and with autoDefault on, Enter could press it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    IptalDugmesi = BtnVazgec;

    auto *group = new QHBoxLayout(Panel44);
    group->setContentsMargins(0, 0, 0, 0);
    group->addWidget(BtnPost);
    group->addWidget(BtnVazgec);
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addStretch();
    bar->addWidget(Panel44);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Panel2);
    outer->addWidget(Panel3, 1);
    outer->addWidget(Panel1);

    connect(BtnPost, &QPushButton::clicked, this, [this] { BtnPostClick(); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { BtnVazgecClick(); });
    connect(SBHelp, &QToolButton::clicked, this, &TFSimple::SBHelpClick);
}

void TFSimple::ModalSonucuVer(int result)
{
    // done() hides the window. A form that is not modal stays open and only keeps the result.
    if (isModal())
        done(result);
    else
        setResult(result);
}

void TFSimple::BtnPostClick()
{
    ModalSonucuVer(mrOk);
}

void TFSimple::BtnVazgecClick()
{
    ModalSonucuVer(mrCancel);
}

void TFSimple::SBHelpClick()
{
    // The object name is the help key, so a derived form that sets its own, such as "FRPFSec",
    // gets its own topic.
    TFHelp::Goster(objectName());
}

void TFSimple::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, for example on restoring a minimised window,
    // and must not move it. The flag keeps a form that is shown again where the user left it.
    if (!m_ortalandi && !event->spontaneous()) {
        m_ortalandi = true;
        // Qt sets this attribute once a size has been given, so the 520 x 400 of TFMailForm is
        // kept. The size has to be settled before centring, which depends on it.
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        EkranOrtasinaAl(this);
    }
    TFormML::showEvent(event);
}

void TFSimple::FormShow()
{
    // Read at show time, so the band gets the title a derived constructor set after the base had
    // run.
    Panel2->setText(windowTitle());
    TFormML::FormShow();
    // Rights are applied only when the setting is exactly "1". Section and key must match the
    // stored setting letter for letter.
    if (ParamGetir(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("0")) ==
        QLatin1String("1"))
        Yetkilendirme(FSDM ? FSDM->UserG : QString(), windowTitle());
    CaptionKaydet();
}

void TFSimple::Yetkilendirme(const QString &ug, const QString &fc)
{
    if (!YetkiKontroluAktif)
        return;
    DurumCubuguYaz(QStringLiteral("User : ") + ug + QStringLiteral("    Form : ") + fc + QStringLiteral("  ve  ") + fc +
                       QStringLiteral(" Menu "),
                   0);
    // Rights are looked up by the caption, so changing a form's window title also changes which
    // USERD row applies to it.
    const QString form = TurkceKarakterTemizle(fc).toUpper();
    // The level decides only when the query gives no row. A row overrides it both ways: level 5
    // with EKLE false is refused, level 0 with EKLE true is allowed.
    bool allowed = KullaniciSeviyesi >= 1;
    if (QRaporAc(QStringLiteral("SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY FROM USERD "
                                "WHERE KODU=") +
                 TirnakEkle(ug) + QStringLiteral(" AND FORM=") + TirnakEkle(form)))
        allowed = FSDM->qRapor->FieldByName(QStringLiteral("EKLE")).AsBoolean();
    BtnPost->setEnabled(allowed);
    // Searches all descendants, not just direct children. Widgets that are not DataAware keep
    // their state; a grid has only its editing switched and is not disabled as a widget.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == BtnPost || w == BtnVazgec)
            continue;
        auto *aware = dynamic_cast<DataAware *>(w);
        if (!aware)
            continue;
        // An exception from one control is dropped here so that the remaining ones still get their
        // state.
        try {
            if (aware->isDataGrid())
                aware->setGridEditing(allowed);
            else
                w->setEnabled(allowed);
        } catch (...) {
        }
    }
    BtnVazgec->setEnabled(true);
}

void TFSimple::CaptionKaydet()
{
    // Any value but "0" turns recording on, unlike the rights setting, which needs "1".
    if (ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")) ==
        QLatin1String("0"))
        return;
    KullaniciListesineYaz(windowTitle(), Qt::CaseInsensitive);
}

void TFSimple::FormClose(TCloseAction &action)
{
    // The caller of a modal form still reads its result and fields after it closes, so it must not
    // be freed here.
    if (Modal)
        return;
    FormSekmesiniKaldir(this);
    action = TCloseAction::caFree;
}

void TFSimple::FormDestroy()
{
    TFormML::FormDestroy();
    // FormClose leaves modal forms alone and need not have run before destruction, so the tab is
    // removed here too.
    FormSekmesiniKaldir(this);
}

void TFSimple::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // A data grid keeps the focus and handles Enter itself; from other fields Enter moves on as
    // Tab does.
    if (!veriIzgarasi(focusWidget()))
        focusNextChild();
}

void TFSimple::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // The key is passed by reference: a handler that sets it to 0 has used it up, and the event
    // goes no further. The handler above leaves Enter unchanged, so it still reaches TFormML.
    FormKeyDown(key, event->modifiers());
    if (key == 0)
        return;
    TFormML::keyPressEvent(event);
}
