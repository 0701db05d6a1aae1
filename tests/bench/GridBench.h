#pragma once

#include <QString>

class DataGrid;
class QApplication;

// The parts of the grid benchmark, each printing its figures.
int benchMemoryMode(QApplication &app, int rows, const QString &screenshot);
int benchServerMode(QApplication &app, int rows, const QString &screenshot);
void benchOutput(QApplication &app);
int outputScreenshots(QApplication &app, const QString &folder);

void report(const char *step, double ms, const char *target);
// Lets queued events run, then paints the rows at once.
void paint(DataGrid &grid);
