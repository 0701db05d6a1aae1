#pragma once

#include "formml/FormMLU.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class TPrnComboBox;

// The printer choice for raw text printing: PCB names the printer the list output and the
// text window print on. "Ya&zdir" closes with OK, "&Vazgeç" with Cancel. A double click
// opens the form's language file (Lng/ + the first 8 characters of its name + ".Lng") in
// the text editor.
class TFDosCikti : public TFormML {
    Q_OBJECT
public:
    explicit TFDosCikti(QWidget *parent = nullptr);

    QLabel *Label1;
    TPrnComboBox *PCB;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QProgressBar *ProgressBar1;

    void FormDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The open printer choice, when one is.
extern QPointer<TFDosCikti> FDosCikti;
