#pragma once

#include "formml/FormMLU.h"

class MemoryDataSet;
class QPushButton;
class TDataSource;
class TDBEdit;

// The old-lira to new-lira converter: an amount typed into one edit is converted into the
// other on Enter or "Çevir" (ETL: old lira, field KUR1; EYTL: new lira, field KUR2). The
// amounts live in a row of its own in memory; nothing is written to the database.
class TFYTLCevir : public TFormML {
    Q_OBJECT
public:
    explicit TFYTLCevir(QWidget *parent = nullptr);

    MemoryDataSet *q;
    TDataSource *DataSource1;
    TDBEdit *ETL;
    TDBEdit *EYTL;
    QPushButton *Btncevir;
    QPushButton *BtnKapat;

    void BtncevirClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
};

// New lira from old lira: the remainder R of the amount (rounded to a whole number, ties
// to even) modulo 10000 is cut off, the rest divided by 1,000,000, and a kuruş added when
// R is 5000 or more. Whole amounts are taken in 64 bits.
double YeniLiraHesapla(double eskiLira);
// Old lira from new lira: × 1,000,000.
double EskiLiraHesapla(double yeniLira);
