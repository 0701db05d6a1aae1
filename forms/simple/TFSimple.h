#pragma once

#include "formml/FormMLU.h"
#include "opener/ListeFormu.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The base of the small dialogs: a title band that shows the caption (Panel2, with the
// help button SBHelp out of sight until a descendant moves it in), a work area that
// descendants fill (Panel3) and a bottom bar (Panel1) whose right-hand group (Panel44)
// holds the save button BtnPost and the cancel button BtnVazgec. Enter moves to the next
// control except in a data grid. On show the rights of the user's group on the dialog are
// applied (when "Sipmle Formlar" / "Yetkilendirme" is on) and the caption is recorded in
// Users.Cfg (when "Sistem" / "Form Adı Kaydet Modu" is on).
//
// Modal (set by whoever shows the dialog modally, the form opener among them) decides what
// closing does: a modeless dialog removes its tab and frees itself, a modal one is only
// hidden and freed by whoever showed it.
class TFSimple : public TFormML, public DiyalogFormu {
    Q_OBJECT
public:
    explicit TFSimple(QWidget *parent = nullptr);

    QLabel *Panel2;
    QToolButton *SBHelp;
    QWidget *Panel3;
    QFrame *Panel1;
    QWidget *Panel44;
    QPushButton *BtnPost;
    QPushButton *BtnVazgec;

    // Sets the modal result OK (1), or Cancel (2); a dialog running modally closes with it.
    // Descendants that handle the buttons themselves call these first.
    virtual void BtnPostClick();
    virtual void BtnVazgecClick();
    // Opens the help viewer for this dialog (by its component name).
    void SBHelpClick();

    // Applies the rights of user group `ug` on the form captioned `fc`: BtnPost is enabled
    // when the group's USERD row for the folded caption grants EKLE (without a row: when
    // the user's level is 1 or more); data-aware controls follow it (a data grid only stops
    // editing); BtnVazgec is enabled.
    void Yetkilendirme(const QString &ug, const QString &fc);
    // Records the caption in Users.Cfg, once whatever its case.
    void CaptionKaydet();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void FormDestroy() override;
    virtual void FormKeyDown(int &key, Qt::KeyboardModifiers shift);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Sets the modal result; a dialog running modally closes with it.
    void ModalSonucuVer(int result);

private:
    bool m_ortalandi = false;
};
