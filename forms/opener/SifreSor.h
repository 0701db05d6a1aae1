#pragma once

#include <QString>

// The operation password prompt: asks the password stored in "Sistem" / key (its caption
// the translated key + " Giriniz"); allowed without asking when none is stored. A wrong
// or cancelled entry shows "Bu İşlemi Yapmak İçin Yetkiniz Yok !" and refuses.
bool SifreSor(const QString &key, const QString &def = {});
// The system password prompt ("Sistem" / "Sistem Şifresi"); always asks.
bool SistemSifresiSor();
