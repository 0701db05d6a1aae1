/*
 * Keeps one wait window for the program and counts how many operations have asked for it. The
 * static functions work on a single TLoadingFormTh, created by the first ShowWait and destroyed by
 * the CloseWait that brings the count to zero, so its existence is what "showing" means. Because
 * the caller is usually busy and runs no event loop, the window is painted by explicit
 * processEvents calls. The idle timer and a double-click go through CloseWait as well and each use
 * up one level.
 */
#include "formdlg/LoadingForm.h"

#include "sdm/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

// A turning arc, the window's animated picture.
class Donen : public QWidget {
public:
    explicit Donen(QWidget *parent) : QWidget(parent)
    {
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // 30 degrees every 80 ms makes 12 steps, so a full turn takes about one second.
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    void start() { m_timer.start(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 5, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree: the arc spans 270 degrees and leaves a gap of
        // 90 that shows the turning. The inset of 8 keeps the 5 pixel pen inside the widget.
        p.drawArc(rect().adjusted(8, 8, -8, -8), m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// Holds the one state object; it is empty while no wait window is in use.
std::unique_ptr<TLoadingFormTh> &instance()
{
    static std::unique_ptr<TLoadingFormTh> i;
    return i;
}

} // namespace

TFLoadingForm::TFLoadingForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FLoadingForm"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(324, 53);
    cxGroupBox1 = new QGroupBox(this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    cxGroupBox1->setGeometry(0, 0, 324, 53);
    Image1 = new Donen(cxGroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(3, 1, 50, 50);
    lblMessage = new QLabel(cxGroupBox1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(70, 20, 250, 16);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TFLoadingForm::Timer1Timer);
    // The children cover the window and receive the mouse first, so a double-click is caught on
    // them.
    for (QObject *o : {static_cast<QObject *>(cxGroupBox1), static_cast<QObject *>(lblMessage), static_cast<QObject *>(Image1)})
        o->installEventFilter(this);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    FormCreate();
}

void TFLoadingForm::FormCreate()
{
    static_cast<Donen *>(Image1)->start();
}

void TFLoadingForm::Timer1Timer()
{
    CloseWait();
}

void TFLoadingForm::cxGroupBox1DblClick()
{
    CloseWait();
}

bool TFLoadingForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        cxGroupBox1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// CloseWait clears the pointer beforehand, so this deletes the window only if the state ends while
// still holding it, as at program exit.
TLoadingFormTh::~TLoadingFormTh()
{
    delete FLoadingForm.data();
}

void TLoadingFormTh::setCaption(const QString &text)
{
    FCaption = text;
    if (FLoadingForm) {
        FLoadingForm->lblMessage->setText(text);
        // Lets the new text be painted while the caller is working; user input stays queued, so no
        // click starts another action in between.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TLoadingFormTh::SetOnTop(bool AValue)
{
    if (!FLoadingForm)
        return;
    FLoadingForm->setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing a window flag hides a window, hence the show below; the attribute above keeps it
    // from taking the focus from the active form.
    FLoadingForm->setWindowFlag(Qt::WindowStaysOnTopHint, AValue);
    FLoadingForm->show();
}

void TFLoadingForm::ShowWait(const QString &s, bool AInc)
{
    if (!instance())
        instance() = std::make_unique<TLoadingFormTh>();
    TLoadingFormTh &th = *instance();
    // With no window yet this only stores the caption, which the new window's label takes below.
    th.setCaption(MetniCevir(s, false));
    if (!th.FLoadingForm) {
        th.FLoadingForm = new TFLoadingForm;
        th.FLoadingForm->lblMessage->setText(th.FCaption);
        th.FLoadingForm->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        th.FSay = 0;
    }
    th.FLoadingForm->Timer1->stop();
    // Without AInc the count stays as it is: a window opened that way has count 0 and goes with
    // the first CloseWait.
    if (AInc)
        ++th.FSay;
}

void TFLoadingForm::CloseWait()
{
    if (!instance())
        return;
    TLoadingFormTh &th = *instance();
    // After two counted ShowWait calls the first CloseWait goes from 2 to 1 and returns; the
    // second reaches 0 and closes the window.
    if (th.FSay > 0)
        --th.FSay;
    if (th.FSay > 0)
        return;
    // Freed once the current event is done: CloseWait may run inside the window's own
    // timer or double-click handler.
    if (th.FLoadingForm) {
        th.FLoadingForm->hide();
        th.FLoadingForm->deleteLater();
        // Cleared before the state is reset, otherwise its destructor would delete the window at
        // once, inside the handler that may be running.
        th.FLoadingForm = nullptr;
    }
    instance().reset();
}

void TFLoadingForm::SetOnTop(bool AValue)
{
    if (instance())
        instance()->SetOnTop(AValue);
}

void TFLoadingForm::IdleApp()
{
    if (instance() && instance()->FLoadingForm)
        instance()->FLoadingForm->Timer1->start();
}

bool TFLoadingForm::isShowing()
{
    return bool(instance());
}

TFLoadingForm *TFLoadingForm::Current()
{
    return instance() ? instance()->FLoadingForm.data() : nullptr;
}

int TFLoadingForm::Nesting()
{
    return instance() ? instance()->FSay : 0;
}
