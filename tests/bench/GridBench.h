#pragma once

#include <QString>

class DataGrid;
class QApplication;
class QElapsedTimer;

// The parts of the grid benchmark, each printing its figures.
int benchMemoryMode(QApplication &app, int rows, const QString &screenshot);
int benchServerMode(QApplication &app, int rows, const QString &screenshot);
// A report's statement bound to server mode over `rows` rows.
void benchReportServerMode(QApplication &app, int rows);
void benchOutput(QApplication &app);
int outputScreenshots(QApplication &app, const QString &folder);

void report(const char *step, double ms, const char *target);
// Lets queued events run, then paints the rows at once.
void paint(DataGrid &grid);
// Paints a server-mode grid until the rows on the screen have arrived; the time from `t`
// to then, in milliseconds.
double untilShown(DataGrid &grid, QElapsedTimer &t);
