#pragma once

#include "documents/DocumentFolderDialog.h"

class QPushButton;

// The older "İlgili Dökümanlar": the record's folder as a list, "Ekle" copies a chosen file
// into it and "Sil" deletes the selected items after asking; no scanning, QR code or log.
class TFBelge : public DocumentFolderDialog {
    Q_OBJECT
public:
    explicit TFBelge(QWidget *parent = nullptr);

    QPushButton *BBEkle;
    QPushButton *BBSil;

    void BBEkleClick();
    void BBSilClick();

protected:
    void FormShow() override;
};
