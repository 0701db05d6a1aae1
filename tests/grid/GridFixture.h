#pragma once

#include "TestProgram.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// A started program with a small table of accounts on SQLite, a TDDSet over it and a grid
// showing it (offscreen), the model watched by QAbstractItemModelTester.
//
//  CARIID KODU ADI            SEHIR   TUTAR  ADET TARIH             AKTIF DURUM
//  1      K1   İSMAİL YILMAZ  ANKARA  100.5  3    2024-03-01        1     1
//  2      K2   ismet kaya     İZMİR   20     1    2024-03-01 14:35  0     2
//  3      K3   Çağla Demir    ANKARA  50     2    2024-02-15        1     1
//  4      K4   Cemil Öz       BURSA   NULL   5    NULL              1     0
//  5      K5   Irmak Işık     izmir   75.25  2    2024-03-02        0     1
//  6      K6   Şule Ün        BURSA   10     NULL 2023-12-31        1     2
//  7      K7   Can Acar       ANKARA  5      1    2024-01-10        0     NULL
//  8      K8   Ümit Ekin      ÇORUM   300    4    2024-03-05        1     1
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.start();
        exec(QStringLiteral("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY AUTOINCREMENT, KODU VARCHAR(10), "
                            "ADI VARCHAR(30), SEHIR VARCHAR(20), TUTAR FLOAT, ADET INT, TARIH DATETIME, AKTIF BIT, "
                            "DURUM INT)"));
        exec(QStringLiteral(
            "INSERT INTO CARI (KODU, ADI, SEHIR, TUTAR, ADET, TARIH, AKTIF, DURUM) VALUES "
            "('K1', 'İSMAİL YILMAZ', 'ANKARA', 100.5, 3, '2024-03-01 00:00:00.000', 1, 1), "
            "('K2', 'ismet kaya', 'İZMİR', 20, 1, '2024-03-01 14:35:00.000', 0, 2), "
            "('K3', 'Çağla Demir', 'ANKARA', 50, 2, '2024-02-15 00:00:00.000', 1, 1), "
            "('K4', 'Cemil Öz', 'BURSA', NULL, 5, NULL, 1, 0), "
            "('K5', 'Irmak Işık', 'izmir', 75.25, 2, '2024-03-02 00:00:00.000', 0, 1), "
            "('K6', 'Şule Ün', 'BURSA', 10, NULL, '2023-12-31 00:00:00.000', 1, 2), "
            "('K7', 'Can Acar', 'ANKARA', 5, 1, '2024-01-10 00:00:00.000', 0, NULL), "
            "('K8', 'Ümit Ekin', 'ÇORUM', 300, 4, '2024-03-05 00:00:00.000', 1, 1)"));
        ds.eTableName = QStringLiteral("CARI");
        ds.eOrder = QStringLiteral("CARIID");
        ds.Open();
        grid = std::make_unique<DataGrid>();
        grid->setObjectName(QStringLiteral("DBG"));
        grid->resize(900, 400);
        tester = std::make_unique<QAbstractItemModelTester>(grid->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->setDataSet(&ds);
        grid->show();
    }
    void TearDown() override
    {
        tester.reset();
        grid.reset();
    }

    TCorvanaDB &db() { return program.db(); }
    void exec(const QString &sql) { db().Execute(sql); }
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q = db().Execute(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    int col(const QString &field) const { return grid->columnOfField(field); }
    // The values of a field down the grid's rows; group rows and footers as "[G]" and "[F]".
    QStringList shown(const QString &field) const
    {
        QStringList out;
        const DisplayRows &rows = grid->rows();
        const int f = ds.fieldIndex(field);
        for (int r = 0; r < rows.count(); ++r) {
            switch (rows.kind(r)) {
            case DisplayRowKind::Group:
                out << QStringLiteral("[G]");
                break;
            case DisplayRowKind::GroupFooter:
                out << QStringLiteral("[F]");
                break;
            case DisplayRowKind::Data:
                out << ds.value(rows.dataRow(r), f).toString();
                break;
            }
        }
        return out;
    }
    QString cell(int displayRow, const QString &field) const
    {
        return grid->model()->index(displayRow, col(field)).data().toString();
    }

    TestProgram program;
    TDDSet ds;
    std::unique_ptr<DataGrid> grid;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
