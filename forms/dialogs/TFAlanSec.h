#pragma once

#include "formml/FormMLU.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The field chooser's lists and their handling: fields move between SrcList and DstList
// (">" and "<" or a double click move the selected ones, ">>" and "<<" all of them; an
// item's data moves with it), "^" and "v" order DstList, and the move buttons are enabled
// exactly while their source list has items. "&Aktar" closes with OK, "&Vazgeç" cancels.
// The show handler and the "&Aktar" handler are for descendants to replace: the report
// designer's chooser fills the lists from its query and writes the chosen fields back.
class TFAlanSec : public TFormML {
    Q_OBJECT
public:
    explicit TFAlanSec(QWidget *parent = nullptr);

    QListWidget *SrcList;
    QListWidget *DstList;
    QPushButton *IncludeBtn;
    QPushButton *IncAllBtn;
    QPushButton *ExcludeBtn;
    QPushButton *ExAllBtn;
    QPushButton *UpBtn;
    QPushButton *DownBtn;
    QLabel *Label1;
    QComboBox *cbSiralama;
    QCheckBox *Hepsi;
    QPushButton *OkBtn;
    QPushButton *BtnVazgec;

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    // Runs before the chooser closes with OK.
    virtual void OKBtnClick() {}
    // ">" and ">>" while SrcList has items, "<" and "<<" while DstList has.
    void SetButtons();

protected:
    void showEvent(QShowEvent *event) override;
    static void MoveSelected(QListWidget *from, QListWidget *to);
    static void MoveAll(QListWidget *from, QListWidget *to);
};
