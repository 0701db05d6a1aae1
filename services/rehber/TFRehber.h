#pragma once

#include "stddev/TFStdDev.h"

class QPushButton;
class TDBComboBox;

// The address book: a list and record form on REHBER. Besides the generic form's commands it
// prints labels and envelopes of the listed rows, sends SMS and mail to the selected rows,
// adds the accounting customers that are not in the book yet, and opens a record's web
// address or a mail to it. Its group and gender lists come from the choice files
// TelGrup.txt and Cins.txt.
//
// While it is open, the SMS form finds it under the name "FRehber" and reads the mobile
// numbers of the selected rows from its list.
class TFRehber : public TFStdDev {
    Q_OBJECT
public:
    explicit TFRehber(QWidget *parent = nullptr);

    TDBComboBox *cbCinsiyeti, *cbYazisma, *cbGrubu;
    QPushButton *SpeedButton1;   // edits the group list
    QPushButton *btnWeb, *btnEMail;
    QAction *ekEtiketBas1, *KkZarfBas1, *BykZarfBas1;
    QAction *F2SMSGnder1, *MCari, *F4EMailAt1;

    // "F2 SMS Gönder": the SMS form for the selected rows.
    void F2SMSGnder1Click();
    // "F3 Cari Kartları Ekle": the accounting accounts whose title is no name of the book yet.
    void MCariClick();
    // "F4 EMail At": a mail to the addresses of the selected rows.
    void F4EMailAt1Click();
    void ekEtiketBas1Click();
    void KkZarfBas1Click();
    void BykZarfBas1Click();
    void btnWebClick();
    void btnEMailClick();
    void SpeedButton1Click();

protected:
    void FormShow() override;

private:
    void kayitSayfasiniKur();
    void menuyuKur();
    void adresYazdir(const QString &onay, const QString &tasarim);
};
