/*
 * Drives a real list form with synthetic key and wheel events and checks what the grid, the
 * dataset and the database make of them. The fixture first adds a city table, because the form's
 * constructor already selects from it. A test then has the fixture build, show and activate a
 * form, puts the focus on a cell or a filter editor, and sends the event. The outcome is read from
 * the dataset's state and record number, the active page, the filter text or a direct query. Forms
 * stay alive until the end of their test, so a loop over cases piles up several and cancels
 * pending edits itself.
 */
#include "StdDevFixture.h"
#include "TestDay.h"

#include "grid/FilterValues.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "opener/FormAc.h"
#include "sdm/TFSDM.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace {

// The people with the name of their city looked up in SEHIRLER; the list's last column is
// SOYADI, its date column TARIH.
class TFSehirliListe : public stddevtest::TFKisiListesi {
    Q_OBJECT
public:
    explicit TFSehirliListe(const stddevtest::Tasarim &t) : TFKisiListesi(t)
    {
        tSehir = new TDDSet(this);
        tSehir->setConnection(FSDM->DB);
        tSehir->setCommandText(QStringLiteral("SELECT SEHIRNO, SEHIRADI FROM SEHIRLER"));
        tSehir->Open();
        tDBG->AddField(QStringLiteral("KISIID"), TFieldType::ftAutoInc).readOnly = true;
        tDBG->AddField(QStringLiteral("ADI"), TFieldType::ftWideString, 30);
        tDBG->AddField(QStringLiteral("SEHIRNO"), TFieldType::ftInteger);
        // The row's SEHIRNO is matched with SEHIRNO in tSehir and SEHIRADI is shown: 6 gives
        // Ankara. The column holds no key of its own, which is why emptying it has to act on
        // SEHIRNO.
        tDBG->AddLookupField(QStringLiteral("SEHIRADI"), TFieldType::ftWideString, 30, QStringLiteral("SEHIRNO"), tSehir,
                             QStringLiteral("SEHIRNO"), QStringLiteral("SEHIRADI"));
        tDBG->AddField(QStringLiteral("TARIH"), TFieldType::ftDateTime);
        tDBG->AddField(QStringLiteral("SOYADI"), TFieldType::ftWideString, 30);
    }
    TDDSet *tSehir;
};

class StdDevKlavye : public StdDevFixture {
protected:
    void SetUp() override
    {
        StdDevFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE SEHIRLER (SEHIRNO INT, SEHIRADI VARCHAR(30))"));
        exec(QStringLiteral("INSERT INTO SEHIRLER VALUES (6, 'Ankara'), (35, 'İzmir'), (16, 'Bursa')"));
    }
    void TearDown() override
    {
        // The forms go before the base fixture is torn down, while the datasets they own can still
        // rely on it.
        for (auto &f : sehirli)
            FormuSerbestBirak(f.data());
        StdDevFixture::TearDown();
    }
    // Each call makes one more form. The name is set before Hazirla() so that it is already in
    // place during preparation, and the window is activated because keyboard focus follows the
    // active window. The reference stays good when the vector grows, since it refers to the form
    // and not to the vector's element.
    TFSehirliListe &liste(const QString &name = QStringLiteral("FKisiListesi"),
                          const stddevtest::Tasarim &t = stddevtest::Tasarim())
    {
        sehirli.emplace_back(new TFSehirliListe(t));
        auto &f = *sehirli.back();
        f.setObjectName(name);
        f.Hazirla();
        f.show();
        QApplication::setActiveWindow(&f);
        return f;
    }
    // The list view with the focus on a cell.
    static QWidget *hucre(TFStdDev &f, int row, const char *field)
    {
        GridTableView *view = f.DBG->view();
        view->setFocus();
        // The row counts from 0 while RecNo() counts from 1, so row 3 is record 4.
        view->setCurrentIndex(f.DBG->model()->index(row, f.DBG->columnOfField(QString::fromLatin1(field))));
        return view;
    }
    // QPointer turns null when its form is destroyed, so no stale address is kept.
    std::vector<QPointer<TFSehirliListe>> sehirli;
};

} // namespace

TEST_F(StdDevKlavye, ArrowsInAnEmptyDateFilterCellFilterOnTomorrowAndYesterday)
{
    struct Case {
        const char *fault;
        Qt::Key key;
        // Signed step, used for the first press from today and again for the second from the
        // cell's date.
        int days;
    };
    const Case cases[] = {
        {"DownIsTomorrow", Qt::Key_Down, 1},
        {"UpIsYesterday", Qt::Key_Up, -1},
    };
    const TestDay testDay;
    for (const Case &c : cases) {
        auto &f = liste();
        GridHeader *header = f.DBG->header();
        header->editFilterCell(f.DBG->columnOfField(QStringLiteral("TARIH")));
        auto *editor = qobject_cast<QLineEdit *>(header->filterEditor());
        ASSERT_TRUE(editor) << c.fault;
        ASSERT_TRUE(editor->text().isEmpty()) << c.fault;
        QTest::keyClick(editor, c.key);
        const auto shownFor = [&c](QDate today) { return filterValueEditText(today.addDays(c.days)); };
        // dayOf() yields the date that counts as today, so the expected cell is that date plus the
        // step. With today as 10 March, Down shows 11 March and a second Down 12 March.
        const QDate day = testDay.dayOf(editor->text(), shownFor).addDays(c.days);
        EXPECT_EQ(editor->text(), filterValueEditText(day)) << c.fault;
        EXPECT_TRUE(f.FGridFilter.contains(QStringLiteral("TARIH"))) << c.fault << ": " << f.FGridFilter.toStdString();
        // Only the year is looked for, which leaves the filter free in how it writes the rest of
        // the date.
        EXPECT_TRUE(f.FGridFilter.contains(day.toString(QStringLiteral("yyyy"))))
            << c.fault << ": " << f.FGridFilter.toStdString();
        QTest::keyClick(editor, c.key);
        EXPECT_EQ(editor->text(), filterValueEditText(day.addDays(c.days))) << c.fault << ": from the cell's own date";
    }
}

TEST_F(StdDevKlavye, EnterInTheLastColumnStartsARecordAndInAModifiedFilterCellOnlyFilters)
{
    auto &f = liste();
    ASSERT_TRUE(f.DBG->options().editing) << "a list without a record page edits in place";

    GridHeader *header = f.DBG->header();
    header->editFilterCell(f.DBG->columnOfField(QStringLiteral("SOYADI")));
    auto *filter = qobject_cast<QLineEdit *>(header->filterEditor());
    ASSERT_TRUE(filter);
    QTest::keyClicks(filter, QStringLiteral("Kaya"));
    QTest::keyClick(filter, Qt::Key_Return);
    // Lets queued work run first; otherwise a record started late would go unnoticed by the
    // dsBrowse check.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.tGrid->RecordCount(), 1) << "the filter is applied";
    EXPECT_EQ(f.tGrid->State(), TDataSetState::dsBrowse) << "and no record is started";

    QTest::keyClick(filter, Qt::Key_Escape);
    // An empty text takes the column's filter off again, so the Enter checks below run on the
    // unfiltered list.
    f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("SOYADI")), QString());
    QWidget *view = hucre(f, 0, "ADI");
    f.DBG->view()->edit(f.DBG->view()->currentIndex());
    // Once the cell is being edited the focus may sit in its editor, so the key goes to whatever
    // has the focus, and to the view only if nothing has.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.tGrid->State(), TDataSetState::dsBrowse) << "Enter in another column starts nothing";

    // Same row and same steps as before; only the column differs, so the column alone decides
    // whether a record is started.
    hucre(f, 0, "SOYADI");
    f.DBG->view()->edit(f.DBG->view()->currentIndex());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.tGrid->State(), TDataSetState::dsInsert) << "Enter in the last column adds a record";
}

TEST_F(StdDevKlavye, CtrlInsertOnTheRecordPageSavesAndStartsARecordExceptInOrderForms)
{
    struct Case {
        const char *fault;
        const char *form;
        TDataSetState state;
        const char *stored;
    };
    const Case cases[] = {
        {"AListFormSavesTheRecordAndStartsANewOne", "FKisiListesi", TDataSetState::dsInsert, "Değişti"},
        {"TheOrderFormKeepsTheKeyToItself", "FSiparis", TDataSetState::dsEdit, "Ali"},
    };
    for (const Case &c : cases) {
        // The first case stores the changed name, so each case starts again from 'Ali'; without
        // this the second could not show that nothing was saved.
        exec(QStringLiteral("UPDATE KISI SET ADI='Ali' WHERE KISIID=1"));
        stddevtest::Tasarim t;
        t.kayitKontrolu = true;
        auto &f = liste(QString::fromLatin1(c.form), t);
        f.tGrid->First();
        f.AYenileExecute();
        ASSERT_EQ(f.AktifSayfa(), 1) << c.fault;
        f.tGrid->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Değişti"));
        QWidget *focus = f.focusWidget() ? f.focusWidget() : &f;
        QTest::keyClick(focus, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(f.tGrid->State(), c.state) << c.fault;
        // Asks the database and not the dataset: in the order form the dataset already holds the
        // new name, but unsaved, so the table still says 'Ali'.
        EXPECT_EQ(deger(QStringLiteral("SELECT ADI FROM KISI WHERE KISIID=1")), QString::fromUtf8(c.stored)) << c.fault;
        // Drops the pending insert or edit, as this form stays open while the next case runs.
        f.tGrid->Cancel();
    }
}

TEST_F(StdDevKlavye, DeleteOnALookupColumnEmptiesItsKeyAndNowhereElse)
{
    auto &f = liste();
    QWidget *view = hucre(f, 0, "ADI");
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(f.tGrid->State(), TDataSetState::dsBrowse) << "a plain column is left alone";
    EXPECT_EQ(f.tGrid->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Ali"));

    hucre(f, 0, "SEHIRADI");
    // Makes sure there is a city to empty, or the null checks below would pass without the key
    // doing anything.
    ASSERT_EQ(f.tGrid->FieldByName(QStringLiteral("SEHIRADI")).AsString(), QStringLiteral("Ankara"));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(f.tGrid->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(f.tGrid->FieldByName(QStringLiteral("SEHIRNO")).IsNull()) << "the lookup's key is emptied";
    EXPECT_TRUE(f.tGrid->FieldByName(QStringLiteral("SEHIRADI")).IsNull());
}

TEST_F(StdDevKlavye, OneWheelNotchMovesTheListLikeAnArrowKey)
{
    auto &f = liste();
    // Starts away from the top so that there is a row to move to in both directions: 4, up to 3,
    // then down twice to 5.
    QWidget *view = hucre(f, 3, "ADI");
    ASSERT_EQ(f.tGrid->RecNo(), 4);
    const auto notch = [&](int delta) {
        // Qt gives wheel angles in eighths of a degree, so 120 is one 15 degree notch. The pixel
        // delta is left empty, so only the angle can move the list.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.DBG->view()->viewport(), &wheel);
    };
    notch(120);
    EXPECT_EQ(f.tGrid->RecNo(), 3) << "away from the user: up one row";
    EXPECT_EQ(QApplication::focusWidget(), view);
    notch(-120);
    notch(-120);
    EXPECT_EQ(f.tGrid->RecNo(), 5) << "towards the user: down";
}

TEST_F(StdDevKlavye, EnterOnASelectedRowOpensItWhenTheProgramSaysSo)
{
    struct Case {
        const char *fault;
        bool enterOpens;
        // 0 is the list, 1 the record page.
        int page;
    };
    const Case cases[] = {
        {"OnTheRecordPageStaysInFront", true, 1},
        {"OffTheListStays", false, 0},
    };
    for (const Case &c : cases) {
        // The switch sits on FSDM and not on the form, so it is set before each case's form is
        // made.
        FSDM->GridEnterIleYenile = c.enterOpens;
        stddevtest::Tasarim t;
        t.kayitKontrolu = true;
        auto &f = liste(QStringLiteral("FKisiListesi"), t);
        QWidget *view = hucre(f, 1, "ADI");
        // The current cell alone is not the condition under test; the row has to be selected,
        // which the assertion confirms before Enter is sent.
        f.DBG->view()->selectRow(1);
        ASSERT_FALSE(f.DBG->selectedDataRows().isEmpty()) << c.fault;
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(f.AktifSayfa(), c.page) << c.fault;
        EXPECT_EQ(f.tGrid->State(), c.page == 1 ? TDataSetState::dsEdit : TDataSetState::dsBrowse) << c.fault;
        // Row 1 is record 2, and Enter must not move off it whether or not the page opens.
        EXPECT_EQ(f.tGrid->RecNo(), 2) << c.fault;
        f.tGrid->Cancel();
    }
    FSDM->GridEnterIleYenile = false;
}

#include "StdDevKlavyeTest.moc"
