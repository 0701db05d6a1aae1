#pragma once

#include <QString>

class QWidget;

// The application's top-level window of the given component name ("FMain", "FFilitre"),
// or none. The data module finds the program's forms this way without knowing their classes.
QWidget *UygulamaBileseni(const QString &name);
