#pragma once

#include <QString>

// The hotel's name: OTEL.OTEL of the first row, for the hotel and KPZ program kinds (empty
// for the others). An empty table gets a first row with placeholder texts; a database
// without the table answers empty.
QString OtelAdiGetir();
