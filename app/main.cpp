// The program's start-up block: program-wide values, the data module, the main form and
// the message loop.
#include "CorvanaWebeAktar.h"
#include "FormlariHazirla.h"
#include "sdm/CorvanaApplication.h"
#include "sdm/Globals.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

int main(int argc, char **argv)
{
    CorvanaApplication app(argc, argv);
    ProgramAdi = QStringLiteral("Hotel");
    ParamProgramAdi = QStringLiteral("HOTEL");
    ProgramTuru = ProgramTuruOtel;
    VersiyonMetni = VersiyonGetir();
    QApplication::setApplicationDisplayName(QStringLiteral("Corvana Otel Yönetim Sistemi"));
    FormlariHazirla();

    TFSDM dataModule;
    if (!dataModule.DB->Connected())
        return 1;
    TFCorvanaWebeAktar FCorvanaWebeAktar;
    FCorvanaWebeAktar.show();
    return app.exec();
}
