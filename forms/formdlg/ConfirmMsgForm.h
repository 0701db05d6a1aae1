#pragma once

#include "formml/FormMLU.h"
#include "messages/MessageSink.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The program's message box: questions (Yes/No, optionally Cancel), information,
// warnings and errors, each for a plain text and for a format text with arguments. Texts
// are written in Turkish by the callers and translated through the message dictionary in
// a foreign interface; OrgMsg keeps the caller's text for the label editor. An error box
// ends the current action with the silent abort once it is closed, and so does a question
// answered with Cancel.
class TFConfirmMsgForm : public TFormML {
    Q_OBJECT
public:
    explicit TFConfirmMsgForm(QWidget *parent = nullptr);

    static bool Confirm(const QString &Msg);
    static bool Confirm(const QString &Msg, const QStringList &Args);
    static bool Confirm(const QString &Msg, bool CanCancel);
    static bool Confirm(const QString &Msg, bool CanCancel, const QStringList &Args);
    static void ShowMsg(const QString &Msg);
    static void ShowMsg(const QString &Msg, const QStringList &Args);
    static void ShowWarning(const QString &Msg);
    static void ShowWarning(const QString &Msg, const QStringList &Args);
    [[noreturn]] static void ShowError(const QString &Msg);
    [[noreturn]] static void ShowError(const QString &Msg, const QStringList &Args);

    // One box for a message of the data module's routines: shows it and returns the
    // answer (Evet for the boxes that ask nothing). Raises nothing.
    static OnayCevabi Goster(const Mesaj &m);

    QScrollArea *cxScrollBox1;
    QLabel *Image1;  // question
    QLabel *Image2;  // information
    QLabel *Image3;  // error
    QLabel *Image4;  // warning
    QWidget *pTop;
    QWidget *pBottom;
    QWidget *pLeft;
    QWidget *pRight;
    QWidget *Panel2;
    QWidget *Panel1;
    QToolButton *BitBtn1;
    QWidget *Panel3;
    QPushButton *BtnPost;
    QPushButton *btnNo;
    QPushButton *btnCancel;
    QScrollArea *cxScrollBox2;
    QLabel *lblmsg;

    void BitBtn1Click();

protected:
    void FormCreate() override;
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();
    void fitLabel();
    QWidget *m_client;
    QWidget *m_messageArea;
    // The text is in the foreign interface language: the buttons read Yes, No, OK.
    bool m_yabanciDugmeler = false;
};

// The message sink that shows every message of the program in this dialog.
class ConfirmMsgSink : public MessageSink {
public:
    void showError(const QString &text) override;
    void showMessage(const QString &text) override;
    void showWarning(const QString &text) override;
    OnayCevabi confirm(const QString &text, bool withCancel) override;
    OnayCevabi question(const QString &text) override;
    OnayCevabi show(const Mesaj &m) override;
};
