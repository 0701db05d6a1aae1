#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QTimer;

// The counting wait window: a small borderless window with a turning picture and one line
// of text, shown during long operations. Calls nest: each ShowWait(text, true) is closed
// by one CloseWait, and the window goes when the outermost level closes.
class TFLoadingForm : public QWidget {
    Q_OBJECT
public:
    explicit TFLoadingForm(QWidget *parent = nullptr);

    QGroupBox *cxGroupBox1;
    QLabel *lblMessage;
    QWidget *Image1;
    QTimer *Timer1;

    static void ShowWait(const QString &s, bool AInc);
    static void CloseWait();
    // While the window is shown: a topmost window (true) or a normal one (false).
    static void SetOnTop(bool AValue);
    // While the window is shown: two seconds from now (and every two seconds after) one
    // level closes, unless ShowWait comes first.
    static void IdleApp();
    static bool isShowing();
    // The window while it is shown, for the program's own checks.
    static TFLoadingForm *Current();
    // The nesting counter of the shown window (0 when closed).
    static int Nesting();

    void FormCreate();
    void Timer1Timer();
    void cxGroupBox1DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The state of the shown wait window; the unit keeps at most one.
class TLoadingFormTh {
public:
    ~TLoadingFormTh();

    int FSay = 0;
    QPointer<TFLoadingForm> FLoadingForm;
    QString FCaption;

    // Stores the message and puts it into the window's label, then lets the window paint.
    void setCaption(const QString &text);
    void SetOnTop(bool AValue);
};
