#pragma once

#include "TestProgram.h"

#include <QString>
#include <QVariantList>

class TCorvanaDB;

// A started test program with the tables the form framework reads: LANGDICT (with its
// unique index) in the setup database, USERD, FORMLAR and FORMDETAY in the company database.
class FormsProgram : public TestProgram {
public:
    FormsProgram();
    ~FormsProgram();

    TCorvanaDB &setup();
    // Switches the interface language ("en": foreign; "tr": Turkish).
    void dil(const QString &code);
    // One LANGDICT row: kind 0 caption (of this program) or 1 message.
    void sozlukSatiri(int type, const QString &tr, const QString &en, const QString &appName = QStringLiteral("CORVANAV4"));
    int sozlukSatirSayisi(const QString &where = QStringLiteral("1=1"));
    QString deger(TCorvanaDB &db, const QString &sql);
};
