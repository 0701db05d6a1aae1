#include "output/MetinCiktiFormlari.h"

#include "opener/FormAc.h"
#include "output/TFCikti.h"
#include "output/TFDosCikti.h"
#include "output/TFLCTuru.h"
#include "output/TFPrnSetup.h"

void MetinCiktiFormlariniKur()
{
    FormSinifiKaydet<TFCikti>();
    FormSinifiKaydet<TFDosCikti>();
    FormSinifiKaydet<TFPrnSetup>();
    FormSinifiKaydet<TFLCTuru>();
}
