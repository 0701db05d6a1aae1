// The endpoint and page-size settings, the older-database copy and the preparation of
// particular tables.
#include "MigrationFixture.h"

#include "db/TCorvanaDB.h"
#include "sdm/Settings.h"
#include "webedition/Endpoints.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Drives the transfer form through its handlers and widgets, then checks what reached the
// settings, the company database and the peer that stands in for the web edition. The first tests
// cover the endpoint chooser and the page size, where a value shown in a field, one held by the
// form and one stored are separate things. The later ones copy tables from an older database and
// transfer tables that need preparation, and there the order of steps matters: source data first,
// then login, the table list and the transfer.
class Settings : public MigrationFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the base one has to be called here,
        // before the form is shown.
        MigrationFixture::SetUp();
        show();
    }
    // Reads the settings store and not the form, so a test can tell a saved value from one that is
    // merely displayed.
    QString stored(const char *section, const char *key)
    {
        return ParamGetir(QString::fromLatin1(section), QString::fromUtf8(key), QStringLiteral("?"));
    }
};

} // namespace

TEST_F(Settings, TheProgramChooserFillsTheEndpointAndOnlyKaydetStoresIt)
{
    // Each step selects a different item from the one before it, so an endpoint left over from the
    // previous step cannot satisfy the check.
    const struct {
        int item;
        QString url;
    } choices[] = {{1, spaEndpoint()}, {2, kpzEndpoint()}, {0, corvanaEndpoint()}};
    for (const auto &c : choices) {
        form->cbProgram->setCurrentIndex(c.item);
        // Selecting an item from code opens and closes no list, so the close-up handler is called
        // by hand here; the popup steps further down reach it through the widget.
        form->cbProgramPropertiesCloseUp(form->cbProgram);
        EXPECT_EQ(form->txtURL->text(), c.url) << c.item;
    }
    EXPECT_TRUE(spaEndpoint().contains(QStringLiteral(".example.com/"))) << "placeholders on a reserved domain";
    form->txtURL->setText(QStringLiteral("http://kendi/"));
    // Item 3 has no endpoint of its own, so the handler must leave the typed address alone.
    form->cbProgram->setCurrentIndex(3);
    form->cbProgramPropertiesCloseUp(form->cbProgram);
    EXPECT_EQ(form->txtURL->text(), QStringLiteral("http://kendi/")) << "Personel keeps the text";
    // Five handler calls have changed the field at most; the stored address and the form's
    // EndPointURL must still be the peer's.
    EXPECT_EQ(stored("CorvanaWeb", "End Point URL"), peer.url()) << "nothing stored without Kaydet";
    EXPECT_EQ(form->EndPointURL, peer.url());

    form->cbProgram->setCurrentIndex(1);
    form->cbProgram->showPopup();
    form->cbProgram->hidePopup();
    // Lets events queued by closing the popup run before the field is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->txtURL->text(), spaEndpoint()) << "closing the list runs the handler";

    form->spnKayitSayisi->setValue(150);
    // One save covers both settings: the endpoint chosen above and the page size, which the form
    // keeps as text.
    form->btnURLKaydetClick(form->btnURLKaydet);
    EXPECT_EQ(stored("CorvanaWeb", "End Point URL"), spaEndpoint());
    EXPECT_EQ(form->EndPointURL, spaEndpoint());
    EXPECT_EQ(stored("Corvanaweb", "Her Adimda Aktarilacak Kayit Sayisix"), QStringLiteral("150"));
    EXPECT_EQ(form->KayitSayisi, QStringLiteral("150"));
}

TEST_F(Settings, OnlyClosingTheListPutsItsEndpointIntoTheField)
{
    // The form has to be really visible, or changing pages would send the combo box no hide events
    // and the test would prove nothing.
    form->show();
    QCoreApplication::processEvents();
    const QString own = QStringLiteral("https://kendi-sunucum.example.net/api/");
    form->txtURL->setText(own);
    // Leaves the first page, visits another and comes back, so the chooser is both hidden and
    // shown again without its list having been opened.
    for (int page : {1, 2, 0}) {
        form->PC->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(form->txtURL->text(), own) << "hiding the first page closed no list";
    // Goes through the button's click signal, so the connection to the handler is tested along
    // with the handler.
    form->btnURLKaydet->click();
    EXPECT_EQ(stored("CorvanaWeb", "End Point URL"), own);
    EXPECT_EQ(form->EndPointURL, own);

    QAbstractItemView *list = form->cbProgram->view();
    // The three ways of closing must all end with item 1, the spa endpoint. The mouse click starts
    // from item 0 and has to choose item 1 itself; the other two open with item 1 already current
    // and only close the list.
    const struct {
        const char *how;
        int shown;  // the item chosen when the list opens
        std::function<void()> close;
    } closes[] = {
        {"the user clicks an item", 0,
         [&] {
             // The item's rectangle is valid only once the list is laid out, which is why this
             // runs after showPopup and the event loop. It is in viewport coordinates, so the
             // click goes to the viewport.
             const QPoint spa = list->visualRect(list->model()->index(1, 0)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, spa);
         }},
        {"the list closes on a choice", 1, [&] { form->cbProgram->hidePopup(); }},
        {"the list closes on a click outside it", 1, [&] { list->window()->hide(); }},
    };
    for (const auto &c : closes) {
        // Puts the user's address back each round; otherwise the endpoint from the previous round
        // would let a handler that did not run pass.
        form->txtURL->setText(own);
        form->cbProgram->setCurrentIndex(c.shown);
        form->cbProgram->showPopup();
        QCoreApplication::processEvents();
        c.close();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->txtURL->text(), spaEndpoint()) << c.how;
    }
}

TEST_F(Settings, ThePageSizeStaysWithinZeroAndThreeHundred)
{
    // The rows depend on their order, because a refused value falls back to the last accepted one:
    // 301 returns to 300, -1 returns to 0 and 100000 returns to 120. Both limits, 0 and 300, are
    // themselves allowed.
    const struct {
        int typed;
        bool accepted;
    } cases[] = {{300, true}, {301, false}, {0, true}, {-1, false}, {120, true}, {100000, false}};
    for (const auto &c : cases) {
        // Messages accumulate in the sink, so it is emptied to keep one round's refusal out of the
        // next round's check.
        program.sink().clear();
        const int before = form->spnKayitSayisi->value();
        form->spnKayitSayisi->setFocus();
        form->spnKayitSayisi->setValue(c.typed);
        // Setting the value from code does not signal the end of editing, so the signal is raised
        // by name to make the form check the value.
        click([&] { QMetaObject::invokeMethod(form->spnKayitSayisi, "editingFinished"); }, program.sink());
        EXPECT_EQ(form->spnKayitSayisi->value(), c.accepted ? c.typed : before) << c.typed;
        EXPECT_EQ(errors(), c.accepted ? QStringList() : QStringList{QStringLiteral("Lütfen 0 - 300 arasında bir değer giriniz.")})
            << c.typed;
    }
}

TEST_F(Settings, KiboTablesAreCopiedFromTheOlderDatabase)
{
    // The older database is built in a block of its own, so that the connection object is
    // destroyed before the form reads the same database.
    program.createCompanyDatabase(QStringLiteral("KIBO_ESKI"));
    {
        TCorvanaDB kibo(QStringLiteral("kibo"));
        kibo.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=KIBO_ESKI;Data Source=DB"));
        // The column types, the non-ASCII name and the NULL amount give the copy something to
        // lose: DECIMAL(19,2) and Ömer are checked after it.
        kibo.Execute(QStringLiteral("CREATE TABLE KMUSTERI (ID INTEGER PRIMARY KEY, AD VARCHAR(20) COLLATE TURKISH_CI_AS, "
                                    "BAKIYE DECIMAL(19,2))"));
        kibo.Execute(QStringLiteral("INSERT INTO KMUSTERI VALUES (1, 'Ömer', 10.5), (2, 'Ayşe', NULL)"));
        kibo.Execute(QStringLiteral("CREATE TABLE KODA (KOD VARCHAR(5) PRIMARY KEY)"));
        kibo.Execute(QStringLiteral("INSERT INTO KODA VALUES ('101')"));
    }
    login();
    // The database name is still empty here, which must stop the copy with a message.
    click([&] { form->btnKiboTabloAlClick(form->btnKiboTabloAl); }, program.sink());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Aktarım Yapılacak KIBO Veritabanı Adını Yazınız!")});

    program.sink().clear();
    form->txtKiboDb->setText(QStringLiteral("KIBO_ESKI"));
    form->btnKiboTabloAlClick(form->btnKiboTabloAl);
    EXPECT_EQ(errors(), QStringList()) << "no Kibo tables listed: nothing to do";

    peer.setTableList({listRow(QStringLiteral("KMUSTERI"), QStringLiteral("ID"), QStringLiteral("SP_K"),
                               QStringLiteral("Kibo Müşteri"), 1),
                       listRow(QStringLiteral("KODA"), QStringLiteral("KOD"), QStringLiteral("SP_O"),
                               QStringLiteral("Kibo Oda"), 2)},
                      2);
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    // The copy works from this list, so the test stops here if fetching the table list did not
    // fill it.
    ASSERT_EQ(form->KiboTablolari, (QStringList{QStringLiteral("KMUSTERI"), QStringLiteral("KODA")}));
    form->btnKiboTabloAlClick(form->btnKiboTabloAl);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KMUSTERI")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD FROM KMUSTERI WHERE ID = 1")).toString(), QStringLiteral("Ömer"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT type FROM pragma_table_info('KMUSTERI') WHERE name = 'BAKIYE'")).toString(),
              QStringLiteral("DECIMAL(19,2)")) << "the copy keeps the column types";
    // KODA was created with KOD alone, so this column can only have been added on the receiving
    // side.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('KODA') WHERE name = 'WEBAKTARILDI'")), 1);

    // A second run meets tables that already exist: it must report one error and leave the two
    // KMUSTERI rows as they are.
    click([&] { form->btnKiboTabloAlClick(form->btnKiboTabloAl); }, program.sink());
    ASSERT_EQ(errors().size(), 1) << "the tables exist now";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KMUSTERI")), 2) << "nothing copied twice";

    program.sink().clear();
    form->txtKiboDb->setText(QStringLiteral("YOK_BOYLE"));
    click([&] { form->btnKiboTabloAlClick(form->btnKiboTabloAl); }, program.sink());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Database 'YOK_BOYLE' does not exist. Make sure that the name is "
                                                   "entered correctly.")});
    // SQLite by default creates a missing file when it opens a database, so a mistyped name could
    // leave an empty one that later looks real.
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("DB/YOK_BOYLE.sqlite")))) << "no empty file is left behind";
}

TEST_F(Settings, TablesArePreparedBeforeTheirPagesAreRead)
{
    // Agencies 1 and 3 lack a name, one by NULL and one by empty text, and both have their own
    // number in FACENTASTDID. Agency 2 points to 9, so only its ACENTA_FIYAT row below can earn it
    // a rate code.
    exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU, UNVANI, FACENTASTDID) VALUES (1, 'A1', NULL, 1), "
                        "(2, 'A2', 'İki', 9), (3, 'A3', '', 3)"));
    exec(QStringLiteral("INSERT INTO ACENTA_FIYAT (ACENTAID) VALUES (2)"));
    exec(QStringLiteral("INSERT INTO ODATIP VALUES ('DBL', NULL), ('SGL', 'Tek')"));
    // These further GYRAP columns default to 1, so the insert below names only the columns whose
    // values matter to the test.
    QStringList gyrap;
    for (const char *c : {"ODAOOI", "ODAOOO", "DCCK", "DBBK", "DAYUSEODA", "SDODA", "CDODA", "HDODA", "GHOGIR", "GHKGIR",
                          "GHOAYR", "GHKAYR", "XDODAY", "TAHSILAT", "KREDI", "INDIRIM", "FBYIYECEK", "FBICECEK", "DIGER",
                          "FBYIYECEKNET", "FBICECEKNET", "DIGERNET", "SDKISI", "CDKISI", "HDKISI", "GHONSW", "DCCK1",
                          "DCCK2", "DFREE"})
        gyrap << QString::fromLatin1(c) + QStringLiteral(" INT DEFAULT 1");
    exec(QStringLiteral("CREATE TABLE GYRAP (TARIH DATETIME, ODASAYISI INT, DODA INT, KISISAYISI INT, DKISI INT, "
                        "ODA DECIMAL(19,2), ODANET DECIMAL(19,2), %1)")
             .arg(gyrap.join(QStringLiteral(", "))));
    exec(QStringLiteral("INSERT INTO GYRAP (TARIH, ODASAYISI, DODA, KISISAYISI, DKISI, ODA, ODANET) VALUES "
                        "('2024-01-01', 100, 50, 200, 90, 1000, 900), ('2024-01-02', 100, 80, 200, 150, 2000, 1800)"));
    TFCorvanaWebeAktar restart;
    // Runs the form's opening steps again now that GYRAP exists, before rows are put into
    // HOTEL_DAILY.
    restart.FormShow(nullptr);
    // One row lies before the condition's date and must keep its ADULT of 7; the other lies inside
    // it and its ADULT of 1 must be replaced.
    exec(QStringLiteral("INSERT INTO HOTEL_DAILY (HOTELID, [DATE], ADULT) VALUES (1, '2023-12-31', 7), (1, '2024-01-02', 1)"));
    login();
    for (const char *sp : {"SP_A", "SP_R", "SP_O", "SP_H"})
        peer.addTable({QString::fromLatin1(sp), QString::fromLatin1(sp), QStringLiteral("ID")});
    // The date in the HOTEL_DAILY condition arrives with doubled quotes, as inside an SQL literal,
    // and has to become a plain quoted date before it can be used.
    peer.setTableList({listRow(QStringLiteral("ACENTA"), QStringLiteral("ACENTAID"), QStringLiteral("SP_A"),
                               QStringLiteral("Acente"), 1),
                       listRow(QStringLiteral("ACENTA_RATE_CODE"), QStringLiteral("ACENTAID"), QStringLiteral("SP_R"),
                               QStringLiteral("Fiyat Kodu"), 2, QString(), QStringLiteral("RateCode"), QStringLiteral("Id")),
                       listRow(QStringLiteral("ODATIP"), QStringLiteral("ODATIP"), QStringLiteral("SP_O"),
                               QStringLiteral("Oda Tipi"), 3),
                       listRow(QStringLiteral("HOTEL_DAILY"), QStringLiteral("ID"), QStringLiteral("SP_H"),
                               QStringLiteral("Günlük"), 4, QStringLiteral(" AND DATE >= ''2024-01-01''"))},
                      4);
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    ASSERT_EQ(form->tTablolar->count(), 4);
    // Transfers the tables one at a time in list order, so the agencies have been handled before
    // the rate codes that refer to them.
    for (int i = 0; i < 4; ++i) {
        form->tTablolar->setCurrent(i);
        click([&] { form->btnSecileniAktarClick(form->btnSecileniAktar); }, program.sink());
    }
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACENTA WHERE ISNULL(UNVANI, '') = ''")), 0);
    // The missing name is filled from KODU, so agency 3 becomes A3; the room type DBL gets its own
    // code as its name in the same way.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UNVANI FROM ACENTA WHERE ACENTAID = 3")).toString(), QStringLiteral("A3"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACENTA_RATE_CODE")), 3)
        << "agencies 1 and 3 (their own standard) and 2 (prices)";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACENTA_RATE_CODE WHERE WEBAKTARILDI = 0")), 3)
        << "made with empty flags, then checked: the web edition holds none";
    EXPECT_EQ(scalar(QStringLiteral("SELECT ODATIPADI FROM ODATIP WHERE ODATIP = 'DBL'")).toString(), QStringLiteral("DBL"));
    // The three rows are the one kept from 2023-12-31 and one for each of the two GYRAP days.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HOTEL_DAILY")), 3) << "the day before the condition stays";
    // The helper returns the first column as an integer, so here it reads a value and counts
    // nothing: 150 is DKISI of the second day.
    EXPECT_EQ(count(QStringLiteral("SELECT ADULT FROM HOTEL_DAILY WHERE [DATE] = '2024-01-02'")), 150) << "rebuilt from GYRAP";
    EXPECT_EQ(count(QStringLiteral("SELECT AVAILABLEROOM FROM HOTEL_DAILY WHERE [DATE] = '2024-01-01'")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT ISMIGRATE FROM HOTEL_DAILY WHERE [DATE] = '2024-01-01'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT ADULT FROM HOTEL_DAILY WHERE [DATE] = '2023-12-31'")), 7);
    EXPECT_EQ(peer.rowCount(QStringLiteral("SP_H")), 2) << "only the rows of the condition are sent";
    // The figure equals ODA of that day, 2000, and not ODANET, 1800.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT REVENUEACCANDBOARD FROM HOTEL_DAILY WHERE [DATE] = '2024-01-02'")).toDouble(),
                     2000.0);
}
