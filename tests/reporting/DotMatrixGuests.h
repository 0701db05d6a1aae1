#pragma once

#include "ReportTestSupport.h"

#include "engine/Preparation.h"
#include "engine/PreparedReport.h"
#include "engine/Report.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <memory>

// The guest list of the fixture design dotmatrix-guests.xml: a dot-matrix page of 70
// characters and 18 lines with a page header, the guests (one name longer than its box),
// a summary and a page footer, over sixteen guests in a SQLite table: two pages.
class DotMatrixGuests : public ReportDatabase {
protected:
    void SetUp() override
    {
        ReportDatabase::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE MISAFIR (ID INTEGER PRIMARY KEY, ADI NVARCHAR(60), SEHIR NVARCHAR(30), TUTAR FLOAT)"));
        db.Execute(QStringLiteral(
            "INSERT INTO MISAFIR VALUES (1, 'Ayşe Işık', 'İzmir', 1250.5), (2, 'Ömer Çelik', 'Muğla', 980), "
            "(3, 'Şükrü Gündoğdu Çağlayan Öztürk', 'Çanakkale', 12500.75), (4, 'Gülşen Ağaoğlu', 'Iğdır', 75.25), "
            "(5, 'İsmail Yılmaz', 'Eskişehir', 0), (6, 'Zeynep Kılıç', 'Şanlıurfa', 310), (7, 'Çağrı Uçar', 'Bursa', 45.5), "
            "(8, 'Hülya Öz', 'Düzce', 1999.99), (9, 'Ünal Ekşi', 'Ağrı', 600), (10, 'Ece Doğan', 'Aydın', 120), "
            "(11, 'Barış Güneş', 'Kütahya', 88.8), (12, 'Nur Şahin', 'Niğde', 1000), (13, 'Oğuz Tekin', 'Çorum', 250), "
            "(14, 'Pınar Ertuğrul', 'Tekirdağ', 432.1), (15, 'Rıza Koç', 'Iğdır', 5), (16, 'Selin Işıkçı', 'İstanbul', 2750)"));
        guests.setConnection(&db);
        guests.setCommandText(QStringLiteral("SELECT * FROM MISAFIR ORDER BY ID"));
        report.loadFromFile(QStringLiteral(CORVANA_REPORT_FIXTURES "/dotmatrix-guests.xml"));
        report.bindDataSet(QStringLiteral("frDB"), &guests);
    }

    std::shared_ptr<const report::PreparedReport> prepared()
    {
        report::ReportPreparation preparation(report);
        preparation.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        EXPECT_EQ(preparation.run(), report::PreparationOutcome::Finished) << preparation.errorText().toStdString();
        return preparation.result();
    }

    // The text form the report must give, byte for byte (Windows-1254, a form feed between
    // the pages); CORVANA_REWRITE_GOLDENS=1 writes it from `actual` instead.
    static QByteArray goldenText(const QByteArray &actual)
    {
        const QString path = QStringLiteral(CORVANA_REPORT_GOLDEN "/dotmatrix-guests.txt");
        QFile file(path);
        if (qEnvironmentVariableIntValue("CORVANA_REWRITE_GOLDENS") == 1) {
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(actual);
            return actual;
        }
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    DataSet guests;
    report::Report report;
};
