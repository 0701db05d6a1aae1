#pragma once

#include "FormsFixture.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "stddev/TFStdDev.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace stddevtest {

// What the design of the list of people varies in.
struct Tasarim {
    bool maximised = false;
    int tarihAraligi = 1;        // the tag of SDTP1
    QString tarihAlani;          // the date bar's caption: its date field
    bool kayitKontrolu = false;  // an edit of its own on the record page
    QString kayitBasligi;        // StdKayitFormCaption
};

// A list of people over table KISI, as a descendant of the generic list form designs it.
class TFKisiListesi : public TFStdDev {
    Q_OBJECT
public:
    explicit TFKisiListesi(const Tasarim &t = Tasarim()) : TFStdDev(nullptr)
    {
        setObjectName(QStringLiteral("FKisiListesi"));
        setWindowTitle(QStringLiteral("Kişi Listesi"));
        tDBG->eTableName = QStringLiteral("KISI");
        tDBG->eOrder = QStringLiteral("KISIID");
        if (t.maximised)
            setWindowState(Qt::WindowMaximized);
        SDTP1->setProperty("Tag", t.tarihAraligi);
        PStdT->setWindowTitle(t.tarihAlani);
        StdKayitFormCaption = t.kayitBasligi;
        if (t.kayitKontrolu) {
            auto *edit = new QLineEdit(Panel3);
            edit->setObjectName(QStringLiteral("EADI"));
            Panel3->layout()->addWidget(edit);
        }
    }
    int acilis = 0;

protected:
    void tDBGAfterOpen(DataSet &d) override
    {
        TFStdDev::tDBGAfterOpen(d);
        ++acilis;
    }
};

} // namespace stddevtest

// A forms program with the table KISI:
//
//  KISIID ADI     SOYADI  YADI  SEHIR   SEHIRNO TARIH             KSKODU  TUTAR  AKTIF MADI1
//  1      Ali     Kaya    X     Ankara  6       2024-03-01        ,A,     10     1     Ali Kaya
//  2      Veli    Demir   Y     İzmir   35      2024-03-05 10:00  ,B,     20.5   0     Veli Demir
//  3      Ayşe    Ak      NULL  Ankara  6       2024-02-28        NULL    30     1     Ayşe Ak
//  4      Fatma   Öz      NULL  Bursa   16      2024-03-10        ,A,B,   40     0     Fatma Öz
//  5      ''      Boş     NULL  Ankara  6       NULL              ,C,     50     1     NULL
class StdDevFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = std::make_unique<FormsProgram>();
        exec(QStringLiteral(
            "CREATE TABLE KISI (KISIID INTEGER PRIMARY KEY AUTOINCREMENT, ADI VARCHAR(30), SOYADI VARCHAR(30), "
            "YADI VARCHAR(30), SEHIR VARCHAR(20), SEHIRNO INT, TARIH DATETIME, KSKODU VARCHAR(50), TUTAR FLOAT, "
            "AKTIF BIT, MADI1 VARCHAR(40))"));
        exec(QStringLiteral(
            "INSERT INTO KISI (ADI, SOYADI, YADI, SEHIR, SEHIRNO, TARIH, KSKODU, TUTAR, AKTIF, MADI1) VALUES "
            "('Ali', 'Kaya', 'X', 'Ankara', 6, '2024-03-01 00:00:00.000', ',A,', 10, 1, 'Ali Kaya'), "
            "('Veli', 'Demir', 'Y', 'İzmir', 35, '2024-03-05 10:00:00.000', ',B,', 20.5, 0, 'Veli Demir'), "
            "('Ayşe', 'Ak', NULL, 'Ankara', 6, '2024-02-28 00:00:00.000', NULL, 30, 1, 'Ayşe Ak'), "
            "('Fatma', 'Öz', NULL, 'Bursa', 16, '2024-03-10 00:00:00.000', ',A,B,', 40, 0, 'Fatma Öz'), "
            "('', 'Boş', NULL, 'Ankara', 6, NULL, ',C,', 50, 1, NULL)"));
    }
    void TearDown() override
    {
        for (auto &f : forms)
            FormuSerbestBirak(f.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.reset();
    }

    void exec(const QString &sql) { p->db().Execute(sql); }
    QString deger(const QString &sql) { return p->deger(p->db(), sql); }
    // A FORMLAR row for the list of people, written before the form is created.
    void tanim(const QString &columns, const QString &values)
    {
        exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, LBASLIK, KBASLIK, DBASLIK, MAXKAYIT, ") + columns +
             QStringLiteral(") VALUES ('FKISILISTESI', 'Kişiler', 'Kişiler', 'Kişiler', 1000, ") + values +
             QLatin1Char(')'));
    }
    // Creates (and runs the create event of) a list of people; shown when asked.
    stddevtest::TFKisiListesi &form(const stddevtest::Tasarim &t = stddevtest::Tasarim(), bool show = true)
    {
        forms.emplace_back(new stddevtest::TFKisiListesi(t));
        auto &f = *forms.back();
        f.Hazirla();
        if (show)
            f.show();
        return f;
    }
    // The values of a field down the list.
    static QStringList liste(TFStdDev &f, const QString &field)
    {
        QStringList out;
        DataSet &d = *f.tGrid;
        const int column = d.fieldIndex(field);
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.value(r, column).toString();
        return out;
    }

    std::unique_ptr<FormsProgram> p;
    std::vector<QPointer<stddevtest::TFKisiListesi>> forms;
};
