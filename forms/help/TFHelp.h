#pragma once

#include "formml/FormMLU.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;

// The help viewer: for the form named in LDosya, its manual (the file Help/<name> beside
// the program) and the users' notes on it (Help/<name>Ek), both rich text. The manual is
// read-only until "Yazılabilir Yap"; "Kaydet" (Ctrl+S) saves both after a question;
// "&Kapat" saves the notes (asking first when they were changed) and closes; Esc closes
// without saving. Its captions are Turkish, or English with a foreign interface. A file that cannot be written is reported and the viewer stays open.
// The program has one viewer, FHelp, created on first use and kept for the run.
class TFHelp : public TFormML {
    Q_OBJECT
public:
    explicit TFHelp(QWidget *parent = nullptr);

    QLabel *LDosya;
    QTabWidget *PageControl1;
    QTextEdit *HelpText;
    QTextEdit *KullaniciText;
    QPushButton *BtnKapat;
    QMenu *PM;
    QAction *Kaydet;
    QAction *Yazlabilir1;

    void KaydetClick();
    void Yazlabilir1Click();
    void BtnKapatClick();

    // Shows FHelp (created when there is none) for the form with this component name.
    static TFHelp *Goster(const QString &formName);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void basliklariYaz();
    QString notlarDosyasi() const;
};

// The manual path of the form whose help was shown last.
extern QString YardimDosyasi;
