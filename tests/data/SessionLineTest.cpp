/*
 * Runs the session line through a table of cases against one started program and one main window
 * that is never shown. OturumBilgisiniGoster takes no arguments: user, level, currency, language
 * and version are set once as globals, while mode, database and branch values are rewritten for
 * each case just before the call. The text is then read back from the second label of the status
 * bar.
 */
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/SessionValues.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QLabel>
#include <QStatusBar>
#include <QWidget>
#include <gtest/gtest.h>

// The session line in status panel 1 of a suite main window: the business date (not
// today's), the user and level, the database, the branch part (a branch list, else the
// branch code, else all branches), the main currency and the language, in the layout of
// each connection mode.
TEST(SessionLine, ShowsBusinessDateBranchCodeAndCurrency)
{
    TestProgram program;
    program.start();
    // The inserted row must be the only one, because all expected lines start with its date,
    // 31.12.2023.
    program.db().Execute(QStringLiteral("DELETE FROM PTARIH"));
    program.db().Execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2023-12-31 00:00:00.000')"));

    QWidget main;
    main.setObjectName(QStringLiteral("FMain"));
    auto *sb = new QStatusBar(&main);
    sb->setObjectName(QStringLiteral("SB"));
    auto *panel0 = new QLabel(sb);
    auto *panel1 = new QLabel(sb);
    // Not read, but it makes panel1 the second label, panel 1 counting from 0.
    Q_UNUSED(panel0);

    program.fsdm().User = QStringLiteral("S");
    KullaniciSeviyesi = 7;
    AnaParaBirimi = QStringLiteral("TL");
    DilKodu = QStringLiteral("tr");
    VersiyonMetni = QStringLiteral("1.0.0.1");
    const QString database = AktifVeriKaynagiGetir();

    const struct {
        const char *fault;
        QString chosenDatabase;
        bool sqlServer;
        // Spacing is compared exactly: "A,B" runs straight into "TL", while the code "MRK" is
        // followed by a space.
        QString branchList;
        QString branchCode;
        QString line;
    } cases[] = {
        {"chosen database: the branch list and the currency", QStringLiteral("OTEL2"), false, QStringLiteral("A,B"), {},
         QStringLiteral("31.12.2023 : S (7) Logged In OTEL2 Branches : A,BTL tr")},
        {"chosen database: the branch code, not the branch id", QStringLiteral("OTEL2"), false, {}, QStringLiteral("MRK"),
         QStringLiteral("31.12.2023 : S (7) Logged In OTEL2 Branch : MRK TL tr")},
        {"server mode: no branch, the currency and the version", {}, true, {}, {},
         QStringLiteral("31.12.2023 : S (7) Logged In HOTEL All Branches  TL TR Ver : 1.0.0.1")},
        {"file mode: the data source and the currency", {}, false, {}, QStringLiteral("MRK"),
         QStringLiteral("31.12.2023 : S (7) Logged In ") + database + QStringLiteral(" TL tr")},
    };
    const bool sqlServer = SQLServerModu;
    for (const auto &c : cases) {
        SeciliVeritabaniAdi = c.chosenDatabase;
        SQLServerModu = c.sqlServer;
        KullaniciSubeKodlari = c.branchList;
        KullaniciSubeKodu = c.branchCode;
        // Set in all cases, so a line built from the id would show 4 instead of MRK.
        KullaniciSubeID = QStringLiteral("4");
        OturumBilgisiniGoster();
        EXPECT_EQ(panel1->text(), c.line) << c.fault;
    }
    SQLServerModu = sqlServer;
    // These globals outlive program, so a later test in the same process would still see them.
    SeciliVeritabaniAdi.clear();
    KullaniciSubeKodlari.clear();
    KullaniciSubeKodu.clear();
    KullaniciSubeID.clear();
    KullaniciSeviyesi = 0;
    program.fsdm().User.clear();
}
