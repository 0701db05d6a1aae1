#pragma once

#include "TestProgram.h"

#include "login/TFLogin2.h"

#include <QPointer>
#include <QString>

class TCorvanaDB;

// A program folder with two company databases (HOTEL, the INI's database, and SIRKET2),
// both with the standard tables, and a setup database with every setup table and four
// companies: 1 "Merkez Otel" (HOTEL) and 2 "Sahil Otel" (SIRKET2) of this program kind,
// 3 "Kasa" of the point-of-sale kind and 4 "Eski Kayit" with no kind. The system language
// is Turkish and the data module is started.
class LoginProgram : public TestProgram {
public:
    LoginProgram();
    ~LoginProgram();

    TCorvanaDB &setup();
    // A person row in the company database (HOTEL or SIRKET2); extra is appended to the
    // column list and values, e.g. {"PASIF", "1"}.
    void kullaniciEkle(const QString &database, const QString &code, const QString &password, const QString &group = {},
                       const QStringList &extraColumns = {}, const QStringList &extraValues = {});
    void sql(const QString &database, const QString &statement);
    QString deger(const QString &database, const QString &query);
};

// A login dialog created and shown the way the opener shows it (not modal).
class LoginDialog {
public:
    LoginDialog();
    ~LoginDialog();
    TFLogin2 *operator->() const { return d; }
    TFLogin2 *get() const { return d; }
    bool acik() const { return d && d->isVisible(); }

    // Types the code (leaving the box runs its exit handler) and the password.
    void yaz(const QString &code, const QString &password);
    // The company list as it drops down.
    QStringList sirketler();
    // Chooses a company by its name and leaves the box.
    void sirketSec(const QString &name);
    void tamam();
    void vazgec();

private:
    QPointer<TFLogin2> d;
};
