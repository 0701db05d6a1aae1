#include "FormlariHazirla.h"
#include "sdm/CorvanaApplication.h"
#include "sdm/Globals.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    CorvanaApplication app(argc, argv);
    ProgramAdi = QStringLiteral("Hotel");
    ParamProgramAdi = QStringLiteral("HOTEL");
    ProgramTuru = ProgramTuruOtel;
    VersiyonMetni = VersiyonGetir();
    QApplication::setApplicationDisplayName(QStringLiteral("Corvana Web Aktarım"));
    FormlariHazirla();

    TFSDM dataModule;
    if (!dataModule.DB->Connected())
        return 1;
    QMainWindow main;
    main.setObjectName(QStringLiteral("FCorvanaWebeAktar"));
    main.show();
    return app.exec();
}
