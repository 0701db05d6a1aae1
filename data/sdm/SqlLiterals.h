#pragma once

#include <QDateTime>
#include <QString>

// SQL literals of dates and times for the main connection's engine.
QString SQLTarih(const QDateTime &d);
QString SQLTarihSaat(const QDateTime &dt);
