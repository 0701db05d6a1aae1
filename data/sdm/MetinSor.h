#pragma once

#include <QString>

// Asks one text under a heading (the text question form). `answer` is the typed text when
// the user confirmed, empty otherwise.
void MetinSor(const QString &heading, QString &answer);
