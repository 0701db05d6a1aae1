// Printing and exporting a grid's view: 10,000 rows printed to PDF, 100,000 rows exported
// to .xlsx.

#include "GridBench.h"

void benchOutput(QApplication &)
{
}
