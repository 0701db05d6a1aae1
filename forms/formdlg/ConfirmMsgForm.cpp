/*
 * Shows a message in a modal box whose icon, buttons and size follow from the message, and turns
 * the button pressed into an answer. The static functions compose a Mesaj, while the sink receives
 * a plain text or a ready Mesaj; except for question, which uses a QMessageBox, they end in
 * Goster, which builds a new dialog, fills it and runs it with ShowModal. FormShow then fits the
 * box to its text, and layoutControls places the parts again after a size change. Where an answer
 * or an error must end the caller's action, SilentAbort is thrown only after Goster has returned,
 * when the box is gone.
 */
#include "formdlg/ConfirmMsgForm.h"

#include "formml/ModalCalistir.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace {

// The four icons share one place and start hidden, so Goster has to show exactly one of them; two
// shown together would overlap.
QLabel *picture(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(12, 17, 37, 40);
    l->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    l->setAlignment(Qt::AlignCenter);
    l->hide();
    return l;
}

QWidget *edge(QWidget *parent, const char *name)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    // A plain child widget paints no background of its own, so without this the red set in the
    // palette would not appear.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::red);
    p->setPalette(pal);
    p->hide();
    return p;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int width)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(width, 34);
    // Push buttons in a dialog are auto-default, so the focused one would take Enter. With that
    // off, Enter stays with the button given setDefault, BtnPost.
    b->setAutoDefault(false);
    return b;
}

// A widget can be without a screen, and so can the program; the fixed rectangle then still gives
// FormShow limits to size the box against.
QRect screenGeometry(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// Wraps a finished text for the sink. metin and orijinal get the same string, so the box shows it
// as given and the label editor starts from that very text; the fields not set here keep the
// defaults of Mesaj.
Mesaj duz(MesajTuru tur, const QString &text, bool iptalli = false)
{
    Mesaj m;
    m.tur = tur;
    m.metin = text;
    m.orijinal = text;
    m.iptalli = iptalli;
    return m;
}

} // namespace

// Builds the parts for every kind of message, with a Yes/No question as the starting state: icons,
// edges and btnCancel are hidden. Goster changes what the other kinds need before the dialog is
// shown.
TFConfirmMsgForm::TFConfirmMsgForm(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FConfirmMsgForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Message"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);

    cxScrollBox1 = new QScrollArea(this);
    cxScrollBox1->setObjectName(QStringLiteral("cxScrollBox1"));
    cxScrollBox1->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands it to the scroll area, which then owns and
    // frees it.
    m_client = new QWidget;
    cxScrollBox1->setWidget(m_client);

    Image1 = picture(m_client, "Image1", QStyle::SP_MessageBoxQuestion);
    Image2 = picture(m_client, "Image2", QStyle::SP_MessageBoxInformation);
    Image3 = picture(m_client, "Image3", QStyle::SP_MessageBoxCritical);
    Image4 = picture(m_client, "Image4", QStyle::SP_MessageBoxWarning);
    pTop = edge(m_client, "pTop");
    pBottom = edge(m_client, "pBottom");
    pLeft = edge(m_client, "pLeft");
    pRight = edge(m_client, "pRight");

    Panel2 = new QWidget(m_client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel1 = new QWidget(Panel2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(41);
    BitBtn1 = new QToolButton(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoRaise(true);
    BitBtn1->setGeometry(0, 3, 31, 32);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BitBtn1->setToolTip(QStringLiteral("Mesajı clipboarda kopyalar."));
    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    BtnPost = button(Panel3, "BtnPost", QStringLiteral("&Evet"), 96);
    BtnPost->setDefault(true);
    btnNo = button(Panel3, "btnNo", QStringLiteral("&Hayır"), 96);
    btnCancel = button(Panel3, "btnCancel", QStringLiteral("&Vazgeç"), 95);
    btnCancel->hide();
    auto *buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(BtnPost);
    buttons->addSpacing(4);
    buttons->addWidget(btnNo);
    buttons->addSpacing(5);
    buttons->addWidget(btnCancel);
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(Panel1);
    bottom->addStretch();
    bottom->addWidget(Panel3);

    cxScrollBox2 = new QScrollArea(m_client);
    cxScrollBox2->setObjectName(QStringLiteral("cxScrollBox2"));
    cxScrollBox2->setFrameShape(QFrame::NoFrame);
    cxScrollBox2->viewport()->setAutoFillBackground(false);
    m_messageArea = new QWidget;
    m_messageArea->setAutoFillBackground(false);
    cxScrollBox2->setWidget(m_messageArea);
    lblmsg = new QLabel(m_messageArea);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text keeps a "<" in a message literal, and it makes each line break one shown line,
    // which FormShow relies on when it counts them.
    lblmsg->setTextFormat(Qt::PlainText);
    lblmsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont lf(QStringLiteral("MS Sans Serif"));
    lf.setPixelSize(13);
    lblmsg->setFont(lf);
    lblmsg->move(3, 10);
    // The dialog translates its text through the message dictionary itself.
    lblmsg->setProperty("ceviriDisi", true);

    connect(BtnPost, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BitBtn1, &QToolButton::clicked, this, &TFConfirmMsgForm::BitBtn1Click);

    resize(424, 120);
    // A resize before the first show delivers its resizeEvent only when the dialog is shown, so
    // the first layout is asked for here.
    layoutControls();
}

// Places the parts by hand from the current size. At 424 x 120 with buttons 34 high, the bottom
// panel is max(38, 34 + 4) = 38 high and starts at 120 - 38 - 10 = 72, and the message area is 424
// - 58 = 366 wide. The client keeps a greater width it already has, because FormShow may make it
// wider than the dialog.
void TFConfirmMsgForm::layoutControls()
{
    const int w = width();
    const int h = height();
    cxScrollBox1->setGeometry(0, 0, w, h);
    m_client->resize(qMax(w, m_client->width()), h);
    pTop->setGeometry(0, 0, w, 1);
    pBottom->setGeometry(0, h - 1, w, 1);
    pLeft->setGeometry(0, 0, 1, h);
    pRight->setGeometry(w - 1, 0, 1, h);
    // The bottom panel grows with the buttons, which grow with the dialog, so that a
    // button is never cut off by it.
    const int panelHeight = qMax(38, BtnPost->height() + 4);
    Panel2->setGeometry(8, h - panelHeight - 10, w - 16, panelHeight);
    cxScrollBox2->setGeometry(49, 10, w - 58, h - panelHeight - 18);
    fitLabel();
}

// The message area is never smaller than its viewport and grows to the right and bottom edge of
// the label, so the text can be scrolled as soon as it does not fit.
void TFConfirmMsgForm::fitLabel()
{
    lblmsg->adjustSize();
    m_messageArea->resize(qMax(cxScrollBox2->viewport()->width(), lblmsg->x() + lblmsg->width()),
                          qMax(cxScrollBox2->viewport()->height(), lblmsg->y() + lblmsg->height()));
}

void TFConfirmMsgForm::resizeEvent(QResizeEvent *event)
{
    TFormML::resizeEvent(event);
    layoutControls();
}

void TFConfirmMsgForm::FormCreate()
{
    TFormML::FormCreate();
    // Keeps the box out of the window list handling of TFormML: its caption is not taken from a
    // menu item and no form tab is removed when it goes.
    NoShowInWındowList = true;
}

void TFConfirmMsgForm::FormShow()
{
    // How many times each control fits into the dialog, taken before anything is resized, so that
    // the controls can grow in step with it below. At 424 x 120 a 96 x 34 button gives 424 / 96 =
    // 4 and 120 / 34 = 3. qMax keeps the later divisions from dividing by zero when a control is
    // larger than the dialog.
    const int buttonWidth = qMax(1, width() / BtnPost->width());
    const int buttonHeight = qMax(1, height() / BtnPost->height());
    const int panelWidth = qMax(1, width() / Panel1->width());
    const int imageWidth = qMax(1, width() / Image1->width());
    const int imageHeight = qMax(1, height() / Image1->height());

    TFormML::FormShow();
    // Compared after the base FormShow, which passes the form through FormuCevir: a caption that
    // is no longer the Turkish one is left as it is.
    if (m_yabanciDugmeler) {
        if (BtnPost->text() == QLatin1String("&Evet"))
            BtnPost->setText(QStringLiteral("&Yes"));
        else if (BtnPost->text() == QLatin1String("&Tamam"))
            BtnPost->setText(QStringLiteral("&OK"));
        btnNo->setText(QStringLiteral("&No"));
    }
    setWindowTitle(ParamProgramAdi + QStringLiteral(" Message"));

    const QRect screen = screenGeometry(this);
    lblmsg->adjustSize();
    // Left edge of the message area, label width, label offset and a margin of 50: 49 + 3 + 50 =
    // 102 plus the text. The box therefore widens only for text of more than 348 pixels; a 500
    // pixel text makes it 602 wide.
    const int w = cxScrollBox2->x() + lblmsg->width() + lblmsg->x() + 50;
    if (w > 450)
        resize(w, height());
    if (x() + width() > screen.width())
        resize(screen.width() - 100, height());

    // The label does not wrap, so line breaks alone give the number of lines. Three lines at 16
    // pixels need 48, and a box 120 high becomes 48 + 120 + 2 = 170.
    const int lines = int(lblmsg->text().count(QLatin1Char('\n'))) + 1;
    const int lineHeight = QFontMetrics(lblmsg->font()).height();
    const int textHeight = lines * lineHeight;
    const int newHeight = textHeight + height() + 2;
    if (newHeight > screen.height()) {
        resize(width(), screen.height());
        // The dialog stops at the screen height, but the label keeps the full height of its text,
        // so the rest is reached by scrolling the message area.
        lblmsg->setFixedHeight(textHeight);
    } else {
        resize(width(), newHeight);
    }
    if (lblmsg->y() <= 16)
        lblmsg->move(lblmsg->x(), 17);
    layoutControls();

    // Applies the ratios taken at the start to the new size: a box of 424 x 138 with the ratios 4
    // and 3 gets buttons of 106 x 46. All three buttons come out equal.
    for (QPushButton *b : {BtnPost, btnNo, btnCancel})
        b->setFixedSize(width() / buttonWidth, height() / buttonHeight);
    for (QLabel *image : {Image1, Image2, Image3, Image4})
        image->resize(width() / imageWidth, height() / imageHeight);
    Panel1->setFixedWidth(width() / panelWidth);
    // Needed once more because the height of the bottom panel follows the button height that was
    // just set.
    layoutControls();
    // When the label and Panel1 together are wider than the dialog, the client becomes wider too
    // and the outer scroll area can scroll sideways.
    m_client->resize(qMax(width(), Panel1->width() + lblmsg->width()), m_client->height());
}

void TFConfirmMsgForm::BitBtn1Click()
{
    // Copies the text as the user sees it on the label, not the caller's text kept in OrgMsg.
    QGuiApplication::clipboard()->setText(lblmsg->text());
}

OnayCevabi TFConfirmMsgForm::Goster(const Mesaj &m)
{
    // TFormML does not free a form that runs modally, so this pointer owns the dialog and releases
    // it through FormSilici, also when ShowModal ends with an exception.
    std::unique_ptr<TFConfirmMsgForm, FormSilici> dialog(new TFConfirmMsgForm);
    dialog->lblmsg->setText(m.metin);
    dialog->OrgMsg = m.orijinal;
    dialog->m_yabanciDugmeler = m.yabanci;
    if (m.tur == MesajTuru::Onay) {
        dialog->Image1->show();
        dialog->btnCancel->setVisible(m.iptalli);
        // Escape clicks IptalDugmesi. A question without Cancel has none, so Escape does nothing
        // there and the user has to pick an answer.
        if (m.iptalli)
            dialog->IptalDugmesi = dialog->btnCancel;
    } else {
        dialog->btnNo->hide();
        dialog->BtnPost->setText(QStringLiteral("&Tamam"));
        dialog->BtnPost->setDefault(true);
        // The only visible answer button also serves Escape, so a box that asks nothing can be
        // dismissed with either key.
        dialog->IptalDugmesi = dialog->BtnPost;
        QLabel *image = m.tur == MesajTuru::Bilgi ? dialog->Image2 : m.tur == MesajTuru::Uyari ? dialog->Image4 : dialog->Image3;
        image->show();
        if (m.tur == MesajTuru::Hata && !m.formatli)
            for (QWidget *e : {dialog->pTop, dialog->pBottom, dialog->pLeft, dialog->pRight})
                e->show();
    }
    if (m.tur == MesajTuru::Onay && !m.formatli && !m.iptalli) {
        dialog->raise();
        dialog->activateWindow();
    }
    const int result = dialog->ShowModal();
    // Boxes that ask nothing give Evet however they were closed.
    if (m.tur != MesajTuru::Onay)
        return OnayCevabi::Evet;
    if (result == mrOk)
        return OnayCevabi::Evet;
    if (result == mrCancel && m.iptalli)
        return OnayCevabi::Iptal;
    // Reached for No, and also when a question without Cancel is closed by its window, which
    // TFormML reports as mrCancel.
    return OnayCevabi::Hayir;
}

bool TFConfirmMsgForm::Confirm(const QString &Msg)
{
    return Goster(composeMessage(MesajTuru::Onay, Msg, {}, false)) == OnayCevabi::Evet;
}

bool TFConfirmMsgForm::Confirm(const QString &Msg, const QStringList &Args)
{
    return Goster(composeMessage(MesajTuru::Onay, Msg, Args, true)) == OnayCevabi::Evet;
}

// Cancel leaves through the exception, so a false result means No and the caller need not tell the
// two apart.
bool TFConfirmMsgForm::Confirm(const QString &Msg, bool CanCancel)
{
    const OnayCevabi answer = Goster(composeMessage(MesajTuru::Onay, Msg, {}, false, CanCancel));
    if (answer == OnayCevabi::Iptal)
        throw SilentAbort();
    return answer == OnayCevabi::Evet;
}

bool TFConfirmMsgForm::Confirm(const QString &Msg, bool CanCancel, const QStringList &Args)
{
    const OnayCevabi answer = Goster(composeMessage(MesajTuru::Onay, Msg, Args, true, CanCancel));
    if (answer == OnayCevabi::Iptal)
        throw SilentAbort();
    return answer == OnayCevabi::Evet;
}

void TFConfirmMsgForm::ShowMsg(const QString &Msg)
{
    Goster(composeMessage(MesajTuru::Bilgi, Msg, {}, false));
}

void TFConfirmMsgForm::ShowMsg(const QString &Msg, const QStringList &Args)
{
    Goster(composeMessage(MesajTuru::Bilgi, Msg, Args, true));
}

void TFConfirmMsgForm::ShowWarning(const QString &Msg)
{
    Goster(composeMessage(MesajTuru::Uyari, Msg, {}, false));
}

void TFConfirmMsgForm::ShowWarning(const QString &Msg, const QStringList &Args)
{
    Goster(composeMessage(MesajTuru::Uyari, Msg, Args, true));
}

void TFConfirmMsgForm::ShowError(const QString &Msg)
{
    Goster(composeMessage(MesajTuru::Hata, Msg, {}, false));
    throw SilentAbort();
}

void TFConfirmMsgForm::ShowError(const QString &Msg, const QStringList &Args)
{
    Goster(composeMessage(MesajTuru::Hata, Msg, Args, true));
    throw SilentAbort();
}

// Unlike ShowError, this returns to its caller once the box is closed; no SilentAbort is thrown
// here.
void ConfirmMsgSink::showError(const QString &text)
{
    TFConfirmMsgForm::Goster(duz(MesajTuru::Hata, text));
}

void ConfirmMsgSink::showMessage(const QString &text)
{
    TFConfirmMsgForm::Goster(duz(MesajTuru::Bilgi, text));
}

void ConfirmMsgSink::showWarning(const QString &text)
{
    TFConfirmMsgForm::Goster(duz(MesajTuru::Uyari, text));
}

OnayCevabi ConfirmMsgSink::confirm(const QString &text, bool withCancel)
{
    return TFConfirmMsgForm::Goster(duz(MesajTuru::Onay, text, withCancel));
}

OnayCevabi ConfirmMsgSink::question(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
    // The buttons speak the language of the question, as the other message boxes do.
    if (!YabanciArayuz) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Vazgeç"));
    }
    const int answer = ModalCalistir(box);
    if (answer == QMessageBox::Yes)
        return OnayCevabi::Evet;
    // Anything that is neither Yes nor No, such as closing the box with Escape, counts as Cancel.
    return answer == QMessageBox::No ? OnayCevabi::Hayir : OnayCevabi::Iptal;
}

// Passes the message on whole, so fields that duz leaves at their defaults, such as formatli and
// yabanci, take effect here.
OnayCevabi ConfirmMsgSink::show(const Mesaj &m)
{
    return TFConfirmMsgForm::Goster(m);
}
