/*
 * Registers both form classes and must run before either is opened by name.
 */
#include "raportas/RaporTasarimcisi.h"

#include "opener/FormAc.h"
#include "raportas/TFRaporAlanSec.h"
#include "raportas/TFRaporTas.h"

void RaporTasarimcisiniKur()
{
    FormSinifiKaydet<TFRaporTas>();
    FormSinifiKaydet<TFRaporAlanSec>();
}
