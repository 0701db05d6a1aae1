/*
 * Defines the program-wide e-invoice records that the header declares extern.
 */
#include "EFaturaAyarlari.h"

TWSDL EFaturaWSDL;
TAksiyonlar EFaturaAksiyonlari;
TAksiyon EFaturaAksiyonu;
