#pragma once

#include "tests/reporting/PreparationTestSupport.h"

#include "preview/PageView.h"
#include "preview/ReportPreview.h"

#include <QTest>

// The sales of three regions, 40 rows each, in a list whose region header starts a new page
// from its second printing on: six pages, an outline entry per region.
class RegionSales : public SalesReport {
protected:
    void SetUp() override
    {
        SalesReport::SetUp();
        db.Execute(QStringLiteral("DELETE FROM SATIS"));
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                                  "INSERT INTO SATIS SELECT i, CASE WHEN i <= 40 THEN 'Ege' WHEN i <= 80 THEN 'İç Anadolu' "
                                  "ELSE 'Marmara' END, 'Şehir', 'Müşteri ' || i, i * 10.5, i % 4 FROM n"));
        report.setDescription(QStringLiteral("Bölge Satışları"));
        band(report::Kind::PageHeader, 24, QStringLiteral("Satışlar"));
        report::Band *group = band(report::Kind::GroupHeader, 24, QStringLiteral("Bölge: [frDB.\"BOLGE\"]"));
        group->setCondition(QStringLiteral("frDB.\"BOLGE\""));
        group->setStartNewPage(true);
        report::Band *data = band(report::Kind::MasterData, 30);
        addText(data, QStringLiteral("[frDB.\"ADI\"]"));
        band(report::Kind::PageFooter, 24, QStringLiteral("Sayfa [Page#]"));
    }

    // A preview of the report's size, prepared and shown.
    std::unique_ptr<report::ReportPreview> preparedPreview()
    {
        auto preview = std::make_unique<report::ReportPreview>();
        preview->resize(900, 700);
        preview->show();
        EXPECT_TRUE(preview->prepare(report));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isBusy(); }, 10000));
        return preview;
    }
};
