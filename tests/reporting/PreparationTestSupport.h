#pragma once

#include "ReportTestSupport.h"

#include "engine/Band.h"
#include "engine/Preparation.h"
#include "engine/PreparedReport.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Units.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// Sales of two regions in four cities, in a SQLite table, and a report on A4 with 10 mm
// margins whose dataset "frDB" reads them in the order of their ids (by region and city).
// One sale has no amount (NULL), which totals, averages and minimums leave out.
class SalesReport : public ReportDatabase {
protected:
    void SetUp() override
    {
        ReportDatabase::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE SATIS (ID INTEGER PRIMARY KEY, BOLGE NVARCHAR(20), SEHIR NVARCHAR(20), "
                                  "ADI NVARCHAR(40), TUTAR FLOAT, ADET INT)"));
        db.Execute(QStringLiteral("INSERT INTO SATIS VALUES (1, 'Ege', 'İzmir', 'Ali', 100.5, 2), (2, 'Ege', 'İzmir', 'Veli', 0, 1), "
                                  "(3, 'Ege', 'Manisa', 'Ayşe', 250, 3), (4, 'Marmara', 'Bursa', 'Can', 75.25, 1), "
                                  "(5, 'Marmara', 'İstanbul', 'Deniz', 300, 4), (6, 'Marmara', 'İstanbul', 'Ece', 20, 2), "
                                  "(7, 'Marmara', 'İstanbul', 'Fatma', NULL, 5)"));
        sales.setConnection(&db);
        sales.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY ID"));
        report.bindDataSet(QStringLiteral("frDB"), &sales);
        page = report.addPage();
        page->setMargins(10, 10, 10, 10);
    }

    report::Band *band(report::Kind kind, double height, const QString &text = {})
    {
        report::Band *b = page->addBand(kind);
        b->setHeight(height);
        if (kind == report::Kind::MasterData)
            b->setDataSetName(QStringLiteral("frDB"));
        if (!text.isEmpty())
            addText(b, text);
        return b;
    }

    report::TextObject *addText(report::Band *b, const QString &text, double left = 0, double width = 300)
    {
        auto *t = b->add<report::TextObject>(report::Kind::Text);
        t->setGeometry(left, 0, width, b->height());
        t->setText(text);
        return t;
    }

    // Prepares the report; expects it to finish.
    std::shared_ptr<const report::PreparedReport> prepare()
    {
        report::ReportPreparation preparation(report);
        preparation.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        const report::PreparationOutcome outcome = preparation.run();
        EXPECT_EQ(outcome, report::PreparationOutcome::Finished) << preparation.errorText().toStdString();
        return preparation.result();
    }

    double top() const { return report::millimetresToUnits(10); }

    DataSet sales;
    report::Report report;
    report::ReportPage *page = nullptr;
};

// The texts of a page in the order they were placed.
inline QStringList textsOf(const report::PreparedPage &page)
{
    QStringList out;
    for (const report::PageItem &item : page.items)
        if (item.kind == report::ItemKind::Text)
            out << item.text;
    return out;
}

inline QStringList textsOf(const report::PreparedReport &prepared)
{
    QStringList out;
    for (const report::PreparedPage &p : prepared.pages)
        out << textsOf(p);
    return out;
}

// The first text item of a page that shows the text, or null.
inline const report::PageItem *itemWithText(const report::PreparedPage &page, const QString &text)
{
    for (const report::PageItem &item : page.items)
        if (item.kind == report::ItemKind::Text && item.text == text)
            return &item;
    return nullptr;
}
