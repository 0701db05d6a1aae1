#pragma once

#include "stddev/TFStdDev.h"

class QPushButton;
class TDBMemo;

// The change-log list: the rows of LOG newest first (through the view LOGLISTESI), read
// only. Its record page shows one row's change summary and its field dump; from a delete
// row it puts the deleted record back into its table (after the system password), and
// from a row holding an SQL text it hands that text to the ad-hoc report designer.
class TFLog : public TFStdDev {
    Q_OBJECT
public:
    explicit TFLog(QWidget *parent = nullptr);

    QPushButton *SpeedButton1;   // "Silinen Kayıdı Geri Al"
    TDBMemo *DBMemo1;            // the field dump ICERIK1
    QAction *RaporTasarmaGnder1; // "SQL Rapor Tasarıma Gönder"

    void SpeedButton1Click();
    void RaporTasarmaGnder1Click();
    void SelectRecClick();
    void EditRecClick();

protected:
    void FormShow() override;
};
