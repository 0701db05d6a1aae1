#include "FormlariHazirla.h"

#include "chart/TFGrafik.h"
#include "dialogs/DiyalogServisleri.h"
#include "formdlg/ConfirmMsgForm.h"
#include "formdlg/LoadingForm.h"
#include "lang/LangDict.h"
#include "lang/TFLangDict.h"
#include "lang/WS_LangExport.h"
#include "opener/FormAc.h"
#include "sdm/MessageSink.h"
#include "sdm/Messages.h"
#include "yetki/TFYetkiTDev.h"

void FormlariHazirla()
{
    static ConfirmMsgSink sink;
    setMessageSink(&sink);
    MetinCevirmeniAyarla(&SozluktenCevir);
    BeklemePenceresiKapatmaAyarla(&TFLoadingForm::CloseWait);
    DiyalogServisleriniKur();
    FormSinifiKaydet<TFYetkiTDev>();
    FormSinifiKaydet<TFLangDict>();
    WS_LangExport();
    // The reporting subsystem's query form opens the chart by its class name.
    FormSinifiKaydet<TFGrafik>();
}
