#pragma once

#include <QString>

// Opens the rights editor (known to the opener by its class name "TFYetkiTDev") on the
// USERD rows of `filter`, after the system password, for the form whose caption is
// `caption` (remembered in YetkiFormBasligi). The password is what lets it open: the form
// rights of whoever is (or is not yet) logged in are not asked as well. False when the
// password was refused or no editor is registered.
bool YetkiEditorunuAc(const QString &caption, const QString &filter);
