#pragma once

#include <QString>

// Whether the operating system's default language is Turkish: its name contains one of
// "TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE", "Turkish", "Turkey", "Türkiye", "Türkçe".
// Captions and a few messages of the login and database dialogs follow it.
bool SistemDiliTurkceMi();

// Replaces the language name the system reports (tests run the dialogs in both
// languages); an empty name goes back to the system's.
void SistemDiliAdiniAyarla(const QString &name);
