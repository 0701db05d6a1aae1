// The program's start-up block: program-wide values, the data module, the main form and
// the message loop.
#include "ClientUnits.h"
#include "CorvanaWebeAktar.h"
#include "FormlariHazirla.h"
#include "SuiteLogin.h"
#include "ftp/StdFtp.h"
#include "hosts/RaporServisleriKur.h"
#include "login/TFDYSec.h"
#include "login/TFLogin2.h"
#include "webedition/WebPassword.h"
#include "output/MetinCiktiFormlari.h"
#include "raportas/RaporTasarimcisi.h"
#include "rehber/RehberFormlari.h"
#include "sdm/CorvanaApplication.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/Globals.h"
#include "sdm/TFSDM.h"
#include "sdm/Termination.h"
#include "sdm/Utilities.h"

// Program-wide values and registrations come first, then the data module, then the main form, so
// whatever the later two look up at start is already in place. New registrations belong before the
// data module.
int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is created.
    CorvanaApplication app(argc, argv);
    registerClientUnits();
    ProgramAdi = QStringLiteral("Hotel");
    ParamProgramAdi = QStringLiteral("HOTEL");
    ProgramTuru = ProgramTuruOtel;
    VersiyonMetni = VersiyonGetir();
    QApplication::setApplicationDisplayName(QStringLiteral("Corvana Otel Yönetim Sistemi"));
    FormlariHazirla();
    FtpAktarimlariniKur();
    // The key matches the one under which btnLoginClick stores the web password, in any letter
    // case, and names the same protecting function for it.
    GizliAyarTanimla(
        QStringLiteral("Corvanaweb"),
        [](const QString &key) { return key.compare(QStringLiteral("Kullanıcı Sifre"), Qt::CaseInsensitive) == 0; },
        &protectWebPassword);
    MetinCiktiFormlariniKur();
    RaporHostlariniKur();
    RaporTasarimcisiniKur();
    RehberFormlariniKur();
    setSuiteLoginOpener([] { SirketliGirisiAc(); });
    VeritabaniSecimDiyalogunuKur();

    // Declared before the form, so it is destroyed after it and outlives the form's use of the
    // database.
    TFSDM dataModule;
    if (!dataModule.DB->Connected())
        return 1;
    TFCorvanaWebeAktar FCorvanaWebeAktar;
    FCorvanaWebeAktar.show();
    // The login shown by the main form may have ended the program already.
    return AnaDonguyuCalistir();
}
