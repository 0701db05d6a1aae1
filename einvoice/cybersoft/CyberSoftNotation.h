#pragma once

#include "soap/SoapDecl.h"

#include <vector>

// The members of a CyberSoft message type in a compact list, in wire order, separated by white
// space. Each entry is a name, optionally followed by ":" and a type name (default string), by
// flags, and by "=" and the item name of a list member:
//   "!"   required (no presence flag: always written);
//   "*"   repeated marker (inline list; on a single value: written once when set);
//   "[]"  the connector's list of texts (efaturaKullaniciListesi2), repeated, items named
//         "vergiTcKimlikNoListesi" (a name that never reaches the wire).
// Without "!" a member is optional.
//
//   Members("vergiTcKimlikNo ettnler[] veri:base64Binary arg1:int! ekBilgiler:ekBilgiler!=entry")
namespace einvoice::cybersoft {

std::vector<soap::MemberDecl> Members(const char *list);

}  // namespace einvoice::cybersoft
