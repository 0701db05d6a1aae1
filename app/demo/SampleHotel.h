#pragma once

class TCorvanaDB;

// The demo's hotel: a few agencies with their prices, guests, room and board types, so
// that a user of the embedded default has tables to transfer, and a few people in the
// address book (REHBER must exist). Tables that exist are left alone, and so is an address
// book that has rows. The web edition's endpoint and the SMS gateways' addresses and account
// are set to the local demo web edition when unset.
void OrnekOtelHazirla(TCorvanaDB &company);

// The endpoint of the local demo web edition (scripts/webpeer.sh).
inline constexpr const char *kDemoEndpoint = "http://127.0.0.1:8088/api/";
