/*
 * Exercises the link a report keeps between a dataset name and the dataset bound to it: reading
 * fields and rows, opening on demand, rebinding, and outliving the dataset. The tests work on the
 * link directly, without preparing a report.
 */
#include "ReportTestSupport.h"

#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportPage.h"

using namespace report;

using DataSetLinkTest = GuestData;

TEST_F(DataSetLinkTest, ALinkShowsTheFieldsCountAndRowsOfItsDataset)
{
    Report r;
    DataSetLink *link = r.bindDataSet(QStringLiteral("MasterDataSet"), &guests);
    ASSERT_TRUE(link->open());
    EXPECT_EQ(link->fieldNames(), QStringList({QStringLiteral("ID"), QStringLiteral("ADI"), QStringLiteral("TUTAR"),
                                              QStringLiteral("ADET"), QStringLiteral("TARIH"), QStringLiteral("MÜŞTERİ ADI"),
                                              QStringLiteral("NOTLAR")}));
    // Positions count from 0, in the order of fieldNames().
    EXPECT_EQ(link->fieldIndex(QStringLiteral("MÜŞTERİ ADI")), 5);
    EXPECT_EQ(link->fieldType(QStringLiteral("TUTAR")), TFieldType::ftFloat);
    // Asking the type of a missing field gives ftUnknown, while reading its value throws, as
    // checked below.
    EXPECT_EQ(link->fieldType(QStringLiteral("YOK")), TFieldType::ftUnknown);
    EXPECT_EQ(link->recordCount(), 2);
    QStringList names;
    for (link->first(); !link->eof(); link->next())
        names << link->value(QStringLiteral("MÜŞTERİ ADI")).toString();
    EXPECT_EQ(names, QStringList({QStringLiteral("Ayşe Işık"), QStringLiteral("Ömer Çelik")}));
    EXPECT_THROW(link->value(QStringLiteral("YOK")), EvaluationError);

    Band *master = r.addPage()->addBand(Kind::MasterData);
    // The name is written in another case than at binding and must still find the link.
    master->setDataSetName(QStringLiteral("masterdataset"));
    EXPECT_EQ(master->dataSetLink(), link);
}

TEST_F(DataSetLinkTest, ALinkOpensAClosedDatasetUnlessToldNotToAndNeverClosesOne)
{
    Report r;
    // The false argument forbids the link to open the dataset: open() fails, and the link has no
    // records to count or read.
    DataSetLink *frDB = r.bindDataSet(QStringLiteral("frDB"), &guests, false);
    EXPECT_FALSE(frDB->open());
    EXPECT_FALSE(guests.Active());
    EXPECT_EQ(frDB->recordCount(), 0);
    EXPECT_THROW(frDB->value(QStringLiteral("ADI")), EvaluationError);

    DataSetLink *frDB2 = r.bindDataSet(QStringLiteral("frDB2"), &guests);
    EXPECT_TRUE(frDB2->open());
    EXPECT_TRUE(guests.Active());
    // Both links share one dataset. Once frDB2 has opened it, frDB finds it active and open()
    // succeeds.
    EXPECT_TRUE(frDB->open());

    // The name matches regardless of case, so this empties the existing link instead of adding a
    // third.
    r.bindDataSet(QStringLiteral("FRDB"), nullptr);
    EXPECT_EQ(r.links().size(), 2);
    EXPECT_FALSE(frDB->open());
    r.clear();
    EXPECT_TRUE(guests.Active());
}

TEST_F(DataSetLinkTest, ALinkWhoseDatasetIsGoneIsEmpty)
{
    Report r;
    // Made on the heap so that it can be destroyed while the link still refers to it.
    auto *temporary = new DataSet;
    temporary->setConnection(&db);
    temporary->setCommandText(QStringLiteral("SELECT * FROM KONUK"));
    DataSetLink *link = r.bindDataSet(QStringLiteral("frDB"), temporary);
    ASSERT_TRUE(link->open());
    delete temporary;
    EXPECT_EQ(link->dataSet(), nullptr);
    EXPECT_FALSE(link->isActive());
    // An empty link stands at its end, so a loop over its rows stops at once.
    EXPECT_TRUE(link->eof());
    EXPECT_THROW(link->value(QStringLiteral("ADI")), EvaluationError);
}
