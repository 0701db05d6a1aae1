/*
 * Defines the shared list printout host: its configuration, the program-wide pointer to it and the
 * call that prepares it for one record. PrepareForm leaves the host in FFastReport3, where a later
 * print run picks it up.
 */
#include "hosts/TFFastReport3.h"

#include "hosts/AlanTablosu.h"
#include "hosts/RaporFonksiyonlari.h"

#include <QCoreApplication>

QPointer<TFFastReport3> FFastReport3;

namespace {

// The field table of the list printout hosts, kept for the whole run.
AlanTablosu &alanTablosu()
{
    // Created on first use and shared by the hosts built from this configuration.
    static AlanTablosu table;
    return table;
}

} // namespace

ReportHostConfig TFFastReport3::ayar()
{
    ReportHostConfig config;
    config.name = QStringLiteral("FFastReport3");
    config.dataLinks = 7;
    config.spareLinks = {QStringLiteral("frxDBDataset1")};
    config.functions = ListeCiktisiFonksiyonlari();
    config.editButtonFromSetting = true;
    config.fieldTable = &alanTablosu();
    return config;
}

TFFastReport3::TFFastReport3(QObject *parent) : ReportHost(ayar(), parent) {}

TFFastReport3 *TFFastReport3::PrepareForm(int ACurrentRecordId)
{
    if (!FFastReport3)
        FFastReport3 = new TFFastReport3(QCoreApplication::instance());
    // Replaces the whole list, so a reused host does not keep the ids of an earlier record.
    FFastReport3->recordIds = {QString::number(ACurrentRecordId)};
    return FFastReport3;
}
