#pragma once

#include "stddev/TFStdDev.h"

class TDDSet;

// The rights editor: the USERD rows of one form (the form whose caption the opener left
// in YetkiFormBasligi) and of its menu, one per user group or user, with a Boolean column
// per right. Its menu adds every group (or user) without a row for the form, and grants or
// takes all rights of the current row.
class TFYetkiTDev : public TFStdDev {
    Q_OBJECT
public:
    explicit TFYetkiTDev(QWidget *parent = nullptr);

    TDDSet *tUSER;   // the users and groups, for the group names of the list
    // The caption of the form whose rights this editor edits: YetkiFormBasligi when it was
    // created (a rights editor opened from this one changes YetkiFormBasligi, not this).
    QString DuzenlenenForm;
    QAction *KullanclarEkle1, *GruplarEkle1, *HepsiniVer1, *mYetkileriAl1, *KullancTanmlarFormu1;

    void GruplarEkle1Click();
    void KullanclarEkle1Click();
    void HepsiniVer1Click();
    void mYetkileriAl1Click();

    // The commands that add the rows of the groups (users) that have none for form key C.
    static QString GruplariEkleSQL(const QString &C);
    static QString KullanicilariEkleSQL(const QString &C);

protected:
    void FormCreate() override;
    void FormShow() override;
    void tDBGNewRecord(DataSet &d) override;

private:
    void tumYetkiler(bool ver, const QString &bosListeMesaji);
    void satirlariEkle(const QString &soru, QString (*sql)(const QString &));
};
