#pragma once

class TCorvanaDB;

// The demo's hotel: a few agencies with their prices, guests, room and board types, so
// that a user of the embedded default has tables to transfer. Tables that exist are left
// alone. The web edition's endpoint is set to the local demo web edition when unset.
void OrnekOtelHazirla(TCorvanaDB &company);

// The endpoint of the local demo web edition (scripts/webpeer.sh).
inline constexpr const char *kDemoEndpoint = "http://127.0.0.1:8088/api/";
