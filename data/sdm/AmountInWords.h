#pragma once

#include <QString>

// The amount in Turkish words that reports print: the lira, " TL", and when there are
// kuruş, "-", the kuruş and " KR" ("Bin ikiyüz otuz dört TL- elli altı KR"). The lira are
// the amount truncated toward zero; the kuruş are rounded half to even, and 100 kuruş
// carry into the lira. The first letter is upper-cased by Turkish rules ("iki" → "İki").
QString TutariYaziyaCevir(double amount);
