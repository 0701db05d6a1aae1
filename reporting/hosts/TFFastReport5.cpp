/*
 * Defines the database picker's report host: its configuration and a factory that fills a new host
 * with a list's datasets, date range and record ids. Each call returns a separate host, with no
 * shared pointer.
 */
#include "hosts/TFFastReport5.h"

#include "hosts/AlanTablosu.h"
#include "hosts/RaporFonksiyonlari.h"

namespace {

// The field table of the database picker's hosts, kept for the whole run.
AlanTablosu &alanTablosu()
{
    // Separate from the list printout host's table, so building a list design in one kind of host
    // does not change the other's fields.
    static AlanTablosu table;
    return table;
}

} // namespace

ReportHostConfig TFFastReport5::ayar()
{
    ReportHostConfig config;
    config.name = QStringLiteral("FFastReport5");
    config.dataLinks = 6;
    config.spareLinks = {QStringLiteral("frxDBDataset1")};
    config.functions = VeritabaniSeciciFonksiyonlari();
    config.fieldTable = &alanTablosu();
    return config;
}

TFFastReport5::TFFastReport5(QObject *parent) : ReportHost(ayar(), parent) {}

std::unique_ptr<TFFastReport5> TFFastReport5::PrepareForm(const QStringList &ARecordIds, const QDateTime &SDTP1,
                                                          const QDateTime &SDTP2, DataSet *FtFR1, DataSet *FtFR2,
                                                          DataSet *FtFR3)
{
    auto host = std::make_unique<TFFastReport5>();
    // Array places 0 to 2 become links 1 to 3; a null dataset leaves its link empty, as the
    // constructor made it.
    DataSet *datasets[] = {FtFR1, FtFR2, FtFR3};
    for (int i = 0; i < 3; ++i)
        if (datasets[i])
            host->setDataSet(i + 1, datasets[i]);
    host->filterDate1 = SDTP1;
    host->filterDate2 = SDTP2;
    host->recordIds = ARecordIds;
    return host;
}
