#pragma once

#include <QDate>

// The business date: the date stored in PTARIH for the hotel and point-of-sale program
// kinds while "Program Tarihi Gece Raporu Alınca Değişsin" is on (today's date is stored
// when the table is empty), and today's date otherwise.
QDate ProgramTarihiGetir();
