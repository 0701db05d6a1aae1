#pragma once

#include "hosts/ReportHost.h"

#include <vector>

// The suite's script functions, as each kind of host declares them.

// The list printout host's eight.
const std::vector<HostFunction> &ListeCiktisiFonksiyonlari();
// The database picker's host's fourteen.
const std::vector<HostFunction> &VeritabaniSeciciFonksiyonlari();

// A date as reports take it: no date is day 0, 30 December 1899.
QDateTime RaporTarihi(const QDateTime &date);
