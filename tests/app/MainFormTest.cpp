// The main form of issue 7: layout, start-up, transfer log, web login and table list.
#include "MigrationFixture.h"

#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "webedition/LogClock.h"
#include "webedition/WebPassword.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using MainForm = MigrationFixture;

// One expected control: its object name, its parent's object name, the position inside that
// parent, and the text. An empty text means that the text isn't compared.
struct Placement {
    const char *name;
    const char *parent;
    int left, top, width, height;  // -1: not fixed
    const char *text;
};

// Returns what the user reads on a control. Buttons, check boxes, labels and group boxes have a
// text or title; for the rest, such as the input fields, it is the tooltip, so "Otel Id giriniz"
// is expected as the tooltip of txtTenant.
QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return w->toolTip();
}

} // namespace

// Looks at the form as constructed, without the start-up step, so the states checked after the
// table are the initial ones.
TEST_F(MainForm, ControlsStandWhereTheLayoutPutsThem)
{
    const Placement placements[] = {
        {"btnAktarim", "pnlMain", 422, 17, 291, 43, "Aktarımı Başlat"},
        {"cxGroupBox2", "pnlMain", 11, 94, 286, 198, "Corvana Web Login"},
        {"cxLabel1", "cxGroupBox2", 11, 32, -1, -1, "Otel Id"},
        {"txtTenant", "cxGroupBox2", 112, 31, 161, -1, "Otel Id giriniz"},
        {"cxLabel2", "cxGroupBox2", 11, 68, -1, -1, "Kullanıcı Kodu"},
        {"txtUserCode", "cxGroupBox2", 112, 67, 161, -1, "Kullanıcı kodu giriniz"},
        {"cxLabel3", "cxGroupBox2", 11, 100, -1, -1, "Şifre"},
        {"txtPassword", "cxGroupBox2", 112, 99, 161, -1, "Şifre giriniz"},
        {"btnLogin", "cxGroupBox2", 144, 143, 129, 34, "Login"},
        {"btnKapat", "pnlMain", 719, 19, 129, 41, "Kapat"},
        {"Lmsg", "pnlMain", 422, 66, -1, -1, ""},
        {"btnSPATabloGetir", "pnlMain", 11, 298, 286, 42, "Aktarım Tablolarını Getir"},
        {"cxLabel5", "pnlMain", 22, 19, -1, -1, "Webe Aktarılacak Program"},
        {"cbProgram", "pnlMain", 22, 43, 275, -1, ""},
        {"cxGroupBox3", "pnlMain", 11, 346, 286, 143, "Aktarım Parametreleri"},
        {"cxLabel4", "cxGroupBox3", 3, 24, -1, -1, "API Servis URL"},
        {"txtURL", "cxGroupBox3", 3, 48, 280, -1, "API Servis URL"},
        {"cxLabel6", "cxGroupBox3", 3, 77, -1, -1, "Her İstekte Gönd. Kayıt Sayısı"},
        {"spnKayitSayisi", "cxGroupBox3", 3, 104, 207, -1, ""},
        {"btnURLKaydet", "cxGroupBox3", 210, 104, 75, 25, "Kaydet"},
        {"cxGroupBox4", "pnlMain", 11, 492, 286, 69, "Kibo Aktarım"},
        {"txtKiboDb", "cxGroupBox4", 3, 20, 135, -1, "KIBO vertabanı"},
        {"btnKiboTabloAl", "cxGroupBox4", 144, 20, 139, 25, "KIBO Tablolarını Al"},
        {"btnSecileniAktar", "cxGroupBox1", 16, 19, 257, 35, "Sadece Seçileni Aktar"},
        {"cbKontrol", "cxGroupBox1", 279, 21, -1, -1, "Aktarılmışları Kontrol Et"},
        {"btnAktarimKontrol", "cxGroupBox1", 855, 24, 178, 35, "Aktarım Kontrol"},
        {"cbSureLogaYaz", "FCorvanaWebeAktar", 928, 1, -1, -1, "Aktarım sürelerini loga yaz"},
    };
    for (const Placement &p : placements) {
        // Controls are found by object name, so renaming one in the form breaks this test even if
        // the layout is unchanged.
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(p.name));
        // Stops the test, as the lines below would use the missing control.
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.parent)) << p.name;
        // Positions are relative to the direct parent, which is why the parent is checked first.
        EXPECT_EQ(w->pos(), QPoint(p.left, p.top)) << p.name;
        if (p.width >= 0) {
            EXPECT_EQ(w->width(), p.width) << p.name;
        }
        if (p.height >= 0) {
            EXPECT_EQ(w->height(), p.height) << p.name;
        }
        if (*p.text) {
            EXPECT_EQ(textOf(w), QString::fromUtf8(p.text)) << p.name;
        }
    }
    EXPECT_EQ(form->PC->count(), 3);
    EXPECT_EQ(form->PC->tabText(0), QStringLiteral("Aktarım Bilgileri"));
    EXPECT_EQ(form->PC->tabText(1), QStringLiteral("Aktarılacak Tablolar"));
    EXPECT_EQ(form->PC->tabText(2), QStringLiteral("Aktarım Logları"));
    EXPECT_EQ(form->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->cbSureLogaYaz->isChecked());
    EXPECT_FALSE(form->cbKontrol->isChecked());
    // The start button is both hidden and disabled at first, and the two states are checked
    // separately.
    EXPECT_TRUE(form->btnAktarim->isHidden());
    EXPECT_FALSE(form->btnAktarim->isEnabled());
    EXPECT_TRUE(form->btnKapat->isHidden());
    EXPECT_TRUE(form->cbKontrol->isHidden());
    EXPECT_EQ(form->cbProgram->currentText(), QStringLiteral("Corvana"));
    EXPECT_EQ(form->cbProgram->count(), 4);
    // These columns hold data for the program and aren't meant for the user, but they stay in the
    // model.
    for (int hidden : {TablolarTablosu::RecNo, TablolarTablosu::WEBTABLENAME, TablolarTablosu::WEBFIELD})
        EXPECT_TRUE(form->dbgTablolar->isColumnHidden(hidden));
}

TEST_F(MainForm, ShowLoadsTheWebSettingsAndKeepsAPageSizeThatIsNotANumber)
{
    // The name has to be written exactly as the form reads it, including its last letter;
    // otherwise KayitSayisi below would not receive "12x".
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Her Adimda Aktarilacak Kayit Sayisix"), QStringLiteral("12x"));
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Tenant"), QStringLiteral("42"));
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Kodu"), QStringLiteral("RESEPSIYON"));
    // Both values are set to something unusual before the start: 77 has to survive because "12x"
    // can't be shown, and page 2 has to give way to page 0.
    form->spnKayitSayisi->setValue(77);
    form->PC->setCurrentIndex(2);
    show();
    EXPECT_EQ(form->EndPointURL, peer.url());
    EXPECT_EQ(form->txtURL->text(), peer.url());
    // The raw text is kept even though the number field ignores it.
    EXPECT_EQ(form->KayitSayisi, QStringLiteral("12x"));
    EXPECT_EQ(form->spnKayitSayisi->value(), 77) << "a stored page size that is not a whole number is not shown";
    EXPECT_EQ(form->txtTenant->text(), QStringLiteral("42"));
    EXPECT_EQ(form->txtUserCode->text(), QStringLiteral("RESEPSIYON"));
    EXPECT_EQ(form->PC->currentIndex(), 0);
}

TEST_F(MainForm, StartCreatesTheMigrationSchemaAndTwoStartsLeaveEveryTitleOnce)
{
    // The three agencies have a missing, a filled and an empty name. Only agency 2 gets prices,
    // and it gets two rows, so the check also shows that repeated prices still mark one agency.
    exec(QStringLiteral("INSERT INTO ACENTA VALUES (1, 'A1', NULL, 1), (2, 'A2', 'İki', 1), (3, 'A3', '', 3)"));
    exec(QStringLiteral("INSERT INTO ACENTA_FIYAT (ACENTAID) VALUES (2), (2)"));
    // Five guests give three titles: Bay and BAY fall together, the NULL is left out, and Bayan
    // and Dr. are added.
    exec(QStringLiteral("INSERT INTO MISAFIR (ADI, KUNVAN) VALUES ('a', 'Bay'), ('b', 'BAY'), ('c', 'Bayan'), "
                        "('d', NULL), ('e', 'Dr.')"));
    show();
    // The start leaves a marker with the value 1 in the parameters once the procedure step is
    // done; 0 is the default given for a missing entry.
    EXPECT_EQ(ParamGetir(QStringLiteral("Guncelleme"), QStringLiteral("SP_LUMORIX_MIGRATE 13 Olusturuldu"),
                         QStringLiteral("0")),
              QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACENTA WHERE KONTRATIVAR = 1")), 1);
    // The agencies without prices must hold 0, not NULL, or this count would miss them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACENTA WHERE KONTRATIVAR = 0")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MISUNVAN")), 3) << "Bay and BAY are one title";

    exec(QStringLiteral("INSERT INTO MISAFIR (ADI, KUNVAN) VALUES ('f', 'Prof.')"));
    // A second form on the same database plays the part of a second program start; the first form
    // still exists.
    auto second = std::make_unique<TFCorvanaWebeAktar>();
    second->FormShow(nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MISUNVAN")), 4) << "a second start adds only the new title";
    // Together with the total of 4 above, 4 distinct titles prove that none was stored twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT UNVAN) FROM MISUNVAN")), 4);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainForm, HotelDailyComputesItsColumnsAsTheServerDoes)
{
    show();
    // The figures are chosen so that each rule can be seen: a net below the gross, a zero dollar
    // rate, a missing board revenue, and rates that divide evenly.
    exec(QStringLiteral("INSERT INTO HOTEL_DAILY (HOTELID, [DATE], REVENUEACCOMMODATION, REVENUEACCOMMODATION_NET, "
                        "REVENUEACCOMMODATION_EUR, REVENUEFOOD, EURRATE, USDRATE, REVENUEBOARD, REVENUEBOARD_NET, "
                        "REVENUEBOARD_EUR, REVENUETAX, GBPRATE) VALUES (1, '2024-05-01', 100, 90, 50, 33, 2.0, 0, "
                        "NULL, NULL, NULL, 10, 4.0)"));
    // Reads one column of the only row. The name is put into the text because a column name can't
    // be bound as a parameter.
    const auto value = [&](const char *column) {
        return scalar(QStringLiteral("SELECT %1 FROM HOTEL_DAILY").arg(QLatin1String(column)));
    };
    EXPECT_DOUBLE_EQ(value("REVENUEACCOMMODATION_NET_EUR").toDouble(), 45.0) << "90/100*50 without integer division";
    // 33 divided by the euro rate of 2.0.
    EXPECT_DOUBLE_EQ(value("REVENUEFOOD_EUR").toDouble(), 16.5);
    EXPECT_TRUE(value("REVENUEFOOD_USD").isNull()) << "a zero rate divides to NULL";
    EXPECT_DOUBLE_EQ(value("REVENUEACCANDBOARD").toDouble(), 100.0) << "a NULL board counts as 0";
    // The net euro value of 45 from above plus a missing board value that counts as 0.
    EXPECT_DOUBLE_EQ(value("REVENUEACCANDBOARD_NET_EUR").toDouble(), 45.0);
    // On its own the missing board value stays NULL; it is replaced by 0 only inside the sums.
    EXPECT_TRUE(value("REVENUEBOARD_NET_EUR").isNull());
    // 10 divided by the pound rate of 4.0.
    EXPECT_DOUBLE_EQ(value("REVENUETAX_GBP").toDouble(), 2.5);
    // Neither this column nor LASTUPDATE_DATE was named in the insert, so both values come from
    // the table's defaults.
    EXPECT_EQ(value("ISMIGRATE").toInt(), 0);
    EXPECT_FALSE(value("LASTUPDATE_DATE").toString().isEmpty());
}

TEST_F(MainForm, TheLogKeepsTheNewestHundredLinesOnTopAndEveryLineInTheDaysFile)
{
    for (int i = 1; i <= 105; ++i)
        form->LogaYaz(QStringLiteral("satır %1").arg(i), false);
    const QStringList lines = memoLines();
    EXPECT_EQ(lines.size(), 101);
    EXPECT_EQ(lines.first(), QStringLiteral("satır 105"));
    EXPECT_EQ(lines.last(), QStringLiteral("satır 5"));

    // From here on, the second argument decides what reaches the memo: true marks a failure, which
    // is shown regardless of the box.
    form->cbSureLogaYaz->setChecked(false);
    form->LogaYaz(QStringLiteral("sessiz"), false);
    form->LogaYaz(QStringLiteral("Hata:bozuk"), true);
    EXPECT_EQ(memoLines().first(), QStringLiteral("Hata:bozuk"));
    EXPECT_FALSE(memoLines().contains(QStringLiteral("sessiz"))) << "with the box unticked only failures reach the memo";
    const QString file = actionsFile(QStringLiteral("AktarimLog_2026_12_16.log"));
    EXPECT_TRUE(file.contains(QStringLiteral("=sessiz\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("=satır 1\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("=Hata:bozuk\r\n")));

    // Tokens are masked in the transfer log as well, before the line reaches the memo.
    form->LogaYaz(QStringLiteral("{\"LoginToken\":\"gizli\"}"), true);
    EXPECT_EQ(memoLines().first(), QStringLiteral("{\"LoginToken\":\"***\"}"));
}

TEST_F(MainForm, TheLogPageIsDrawnAFewTimesASecondWhileLinesPourInAndShowsTheLastOne)
{
    // Paint events come only to a visible widget, so the window is really shown, with the log page
    // in front, and the test waits until it is exposed.
    form->show();
    form->PC->setCurrentWidget(form->tbLog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    int paints = 0;
    // Counts the paint events and returns false, so that each event still reaches the widget and
    // the page is drawn as usual.
    struct PaintCounter : QObject {
        int &count;
        explicit PaintCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } counter(paints);
    // A scrolling text widget draws on its viewport, so a filter on the widget itself would miss
    // these events.
    form->mmLog->viewport()->installEventFilter(&counter);

    // A burst of lines, each followed by the event loop: however fast the machine writes them,
    // the page is drawn by the clock, not once a line.
    QElapsedTimer burst;
    burst.start();
    const int lines = 300;
    for (int line = 1; line <= lines; ++line) {
        form->LogaYaz(QStringLiteral("satır %1").arg(line), false);
        // Gives a waiting repaint its chance after each line; without this, the count would stay
        // low whatever the form did.
        QCoreApplication::processEvents();
    }
    // The limit grows with the time taken, so a slow machine doesn't fail: a burst of 250 ms
    // allows 2 + 2 = 4 drawings for 300 lines.
    EXPECT_LE(paints, burst.elapsed() / 100 + 2) << "drawn at most every tenth of a second, not for every line";

    // Taken right after the burst, so the wait below succeeds only if one more drawing follows
    // without a new line to set it off.
    const int before = paints;
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > before; }, 10000))
        << "the newest lines are drawn once the burst is over";
    EXPECT_EQ(memoLines().first(), QStringLiteral("satır %1").arg(lines));
    // Lines are added and dropped all the time, so an undo history would keep growing with text
    // that the memo no longer shows.
    EXPECT_EQ(form->mmLog->document()->availableUndoSteps(), 0) << "no undo history of the log";
}

TEST_F(MainForm, ADayChangeStartsNewLogFiles)
{
    // Two seconds lie between the two lines, with midnight in between. The file is therefore
    // chosen anew for each line, not once when the form is made.
    setLogClock([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)); });
    form->LogaYaz(QStringLiteral("eski gün"), false);
    setLogClock([] { return QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)); });
    form->LogaYaz(QStringLiteral("yeni gün"), false);
    // Clears the fixed clock before the files are read.
    setLogClock({});
    EXPECT_TRUE(actionsFile(QStringLiteral("AktarimLog_2026_12_31.log")).contains(QStringLiteral("eski gün")));
    EXPECT_FALSE(actionsFile(QStringLiteral("AktarimLog_2026_12_31.log")).contains(QStringLiteral("yeni gün")));
    EXPECT_TRUE(actionsFile(QStringLiteral("AktarimLog_2027_01_01.log")).contains(QStringLiteral("yeni gün")));
}

// The grid always shows the table that "Sadece Seçileni Aktar" would transfer: after the
// list arrives that is the last row, and a click on another row moves it there.
TEST_F(MainForm, TheGridShowsTheCurrentRowAndAClickMovesIt)
{
    const QJsonArray rows{listRow("ACENTA", "ACENTAID", "SP_A", "Acenteler", 1),
                          listRow("MISAFIR", "MISAFIRID", "SP_M", "Misafirler", 2),
                          listRow("ODATIP", "ODATIP", "SP_O", "Oda Tipleri", 3)};
    peer.setTableList(rows, int(rows.size()));
    show();
    login();
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    ASSERT_EQ(form->tTablolar->count(), 3);
    // Collects the rows that have a background colour in at least one cell; the break lists such a
    // row once.
    const auto shaded = [this] {
        QList<int> rows;
        for (int r = 0; r < form->tTablolar->count(); ++r)
            for (int c = 0; c < TablolarTablosu::ColumnCount; ++c)
                if (form->tTablolar->index(r, c).data(Qt::BackgroundRole).isValid()) {
                    rows << r;
                    break;
                }
        return rows;
    };
    // Rows count from 0, so 2 is the last of the three.
    EXPECT_EQ(form->tTablolar->current(), 2);
    EXPECT_EQ(shaded(), QList<int>{2}) << "the current row is shown, every column of it";

    // The cell's place on the screen is known only once the table is visible and laid out, so the
    // page is brought to the front and the event loop run before asking for it.
    form->resize(1405, 645);
    form->PC->setCurrentIndex(1);
    form->PC->show();
    form->dbgTablolar->show();
    QApplication::processEvents();
    const QRect cell = form->dbgTablolar->visualRect(form->tTablolar->index(0, TablolarTablosu::TabloAdi));
    ASSERT_TRUE(cell.isValid());
    // The cell's rectangle is given in the coordinates of the viewport, so the click has to go
    // there and not to the table itself.
    QTest::mouseClick(form->dbgTablolar->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(form->tTablolar->current(), 0) << "a click moves the current row";
    // The old row must lose its colour as well; otherwise the list would hold both 0 and 2.
    EXPECT_EQ(shaded(), QList<int>{0});
    // The row handed to the transfer has moved too, not just the colouring.
    EXPECT_EQ(form->tTablolar->currentRow().TabloAdi, QStringLiteral("ACENTA"));
}
