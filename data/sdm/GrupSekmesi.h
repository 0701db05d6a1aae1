#pragma once

#include <QString>

// A group tab of a list form as its caption gives it: "&1 Ankara" filters on the text
// "Ankara", "&2 3:: Ankara" on the number 3 (a value written as a number, "::" and a
// label), "&0 HEPSI" or "&0 ALL" on nothing. The "&" and number in front are cut off up
// to the first blank, and everything from ":: " and from ": " on.
struct GrupSekmesi {
    bool hepsi = false;     // the tab that removes the tab condition
    bool sayisal = false;   // the caption held "::"
    QString deger;          // the value the tab filters on
};

GrupSekmesi GrupSekmesiOku(const QString &caption);
