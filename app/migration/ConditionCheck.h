#pragma once

#include <QString>

// The where-condition of a table-list row reaches the page procedure, the transfer check
// and the preparation statements inside "(1=1 <condition>)". Its job is to filter rows,
// so only a fragment that is one condition is used: it must stay inside those
// parentheses, hold no statement separator and no comment, and name no statement keyword
// (nor an xp_/sp_ procedure) outside a string literal.
//
// Why `condition` (quotes already single) is refused, or empty when it is accepted.
QString conditionRefusal(const QString &condition);
