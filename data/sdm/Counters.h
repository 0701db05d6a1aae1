#pragma once

#include <QString>

class TCorvanaDB;

// The next number of a table's counter in SAYACLAR (TABLENAME, SIRANO): the stored number
// is handed out and the stored one raised by one in the same transaction, so two clients
// never get the same number; a table without a counter starts at 1 (2 is stored). On
// failure the error channel is told and the result is today's day number (days since
// 30 December 1899). A null connection means FSDM->DB.
qint64 SiradakiNoAl(const QString &tableName, TCorvanaDB *connection = nullptr);
