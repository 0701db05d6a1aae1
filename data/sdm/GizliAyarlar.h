#pragma once

#include <QString>

#include <functional>

// Settings that hold a secret (passwords, keys). Whoever owns such a setting names it here
// with the routine that turns a typed value into the form in which the setting is stored
// (a hash, a sealed value, or the text itself where the suite's other programs read it
// so). The settings editor shows these settings masked and stores what is typed for them
// through that routine.

using AyarKoruyucu = std::function<QString(const QString &typed)>;

// The secret settings of a section (any case): a test of the key and the routine. A
// section has one such rule; naming it again replaces it.
void GizliAyarTanimla(const QString &section, std::function<bool(const QString &key)> keyTest, AyarKoruyucu protect);
// The routine of a secret setting; empty when the setting holds no secret.
AyarKoruyucu GizliAyarKoruyucusu(const QString &section, const QString &key);

// What a secret shows as wherever it would be shown.
QString GizliAyarMaskesi();
