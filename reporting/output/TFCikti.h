#pragma once

#include "formml/FormMLU.h"
#include "output/SatirlariYazdir.h"

#include <QPointer>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTextEdit;
class QToolBar;

// The text report window: shows a finished text report and lets the user save it, load an
// older one, change the screen font, print it on a page printer (page headers and footers)
// or raw on a line printer, mail it and change the print settings. F1 to F9 run the tool
// bar's buttons; a double click on the tool bar estimates the raw-printed page count.
class TFCikti : public TFormML {
    Q_OBJECT
public:
    explicit TFCikti(QWidget *parent = nullptr);

    QTextEdit *M;
    QToolBar *ToolBar1;
    QGroupBox *WinCikti;
    QLineEdit *ESS;
    QLineEdit *EFB;
    QStatusBar *StatusBar;
    QMenu *PopupMenu1;

    QAction *ToolButton6;   // F1 : Kaydet
    QAction *ToolButton9;   // F2 : Büyüt
    QAction *ToolButton1;   // F3 : Aç
    QAction *ToolButton7;   // F4 : Grafik
    QAction *ToolButton4;   // F5 : Text
    QAction *SendMail1;     // F7 EMail...
    QAction *ToolButton10;  // F8 : Ayarlar
    QAction *ToolButton2;   // F9 : Kapat

    QStringList Satirlar() const;
    void SatirlariKoy(const QStringList &lines);

    void ToolButton6Click();   // save
    void ToolButton9Click();   // font, starting from the current one
    void FontuDeitir1Click();  // font from the pop-up menu
    void ToolButton1Click();   // open
    void ToolButton7Click();   // page printer
    void ToolButton4Click();   // raw line printer
    void ToolButton5Click();   // the hint for Excel output
    // Hands the text, as it was when the window was shown, to the mail program.
    void SendMail1Execute();
    void ToolButton10Click();  // settings
    void ToolButton2Click();   // close
    void ToolBar1DblClick();   // page estimate

    // The font dialog (fixed-pitch fonts); true with the chosen font.
    bool FontSor(QFont *font);
    // After the settings changed: the screen font and the print fields again.
    void AyarlariYenile();
    // What printing on a page printer reads: the print fields and the "Printer" settings.
    MetinYazdirmaAyarlari YazdirmaAyarlari() const;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ekranFontunuUygula(const QString &name, int size);
    void fontSec(bool fromCurrent);

    QString m_mailMetni;
};

// The open text report window, when one is.
extern QPointer<TFCikti> FCikti;
