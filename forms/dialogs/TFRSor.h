#pragma once

#include "formml/FormMLU.h"

class QPushButton;
class QToolButton;

// Asks how a report goes out: "&Ekranda Göster" 11, "&Vazgeç" 12, "&Dizayn" 13, "&Yazdır"
// 14, "E-&Mail" 15; the window's close box gives the platform's cancel, 2. The design
// button names the design about to run. The FTP button fetches that design from the FTP
// site after the system password; "&Upload" (Alt+U, out of sight) sends it there after the
// report access code.
class TFRSor : public TFormML {
    Q_OBJECT
public:
    static constexpr int mrEkran = 11;
    static constexpr int mrVazgec = 12;
    static constexpr int mrDizayn = 13;
    static constexpr int mrYazdir = 14;
    static constexpr int mrMail = 15;

    explicit TFRSor(QWidget *parent = nullptr);

    QPushButton *btnEkran;
    QPushButton *BtnVazgec;
    QPushButton *BtnDizayn;
    QPushButton *SBYazdir;
    QPushButton *SBMail;
    QToolButton *btnftpguncelle;
    QPushButton *btnUpload;

    void btnftpguncelleClick();
    void btnUploadClick();

protected:
    void FormShow() override;
};
