#pragma once

#include "sdm/Messages.h"

// The SQL-wait cursor for the length of a step.
struct Bekleme {
    Bekleme() { BeklemeBaslat(); }
    ~Bekleme() { BeklemeBitir(); }
    Bekleme(const Bekleme &) = delete;
    Bekleme &operator=(const Bekleme &) = delete;
};
