#pragma once

#include "documents/DocumentFolderDialog.h"

#include <QImage>

class QLabel;
class QPushButton;

// "İlgili Dökümanlar": the documents of one record. Lists the record's folder, adds a file
// by copying it in ("&Ekle"), deletes the selected items ("&Sil"), scans a paper document
// into the folder ("&Tara"), shows the folder's path as a QR code and writes every
// addition and deletion into LOG ("BELGE -> " and the file's path) once it has happened.
class TFStdBelge : public DocumentFolderDialog {
    Q_OBJECT
public:
    explicit TFStdBelge(QWidget *parent = nullptr);

    // Set by the opener before showing: the table and record of the log rows (may stay
    // empty) and the mask of the record's files ("DOC12*"; empty: every file).
    QString TableName;
    QString RecordID;
    QString HdfFilterFileExt;

    QLabel *QrCode;
    QPushButton *BBEkle;
    QPushButton *BBSil;
    QPushButton *BBTara;

    void BBEkleClick();
    void BBSilClick();
    void BBTaraClick();

    // Creates the folder when missing and shows it: the list with the mask, the view
    // choice's hint and the QR code.
    void KlasoruGoster();
    // The LOG row of an addition ("EKLE") or deletion ("SIL") of the file at `path`.
    void BelgeLogla(const QString &islem, const QString &path);
    // The QR code as drawn, one pixel per module and the quiet zone.
    const QImage &QrResmi() const { return m_qr; }

protected:
    void FormShow() override;

private:
    QImage m_qr;
};

// The documents action of a list form: the one "FStdBelge" of the program (created when
// there is none) shows the folder `hedefDizin`, listing only names that match `dosyaMaskesi`
// when it is set, and logs its changes for `tableName` / `recordID`; modeless. A folder
// that cannot be created is reported and nothing is shown.
TFStdBelge *BelgeFormunuGoster(const QString &hedefDizin, const QString &dosyaMaskesi,
                               const QString &tableName = {}, const QString &recordID = {});
