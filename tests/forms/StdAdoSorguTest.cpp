/*
 * Checks how the texts in the filter boxes, the group tabs, the sorting and the extra condition of
 * a list become its SQL statement, and which rows that statement returns. The fixture opens
 * TFDeneme on a test database, yaz fills the boxes of the form, and girdi builds the same input by
 * hand for listeSorgusuKur, so the form and the statement builder can be compared. After the boxes
 * change, most steps call Filitrele before they look at the dataset. Date reading and the keys of
 * the filter boxes are covered as well.
 */
#include "StdAdoFixture.h"
#include "TestDay.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "opener/IslemSifreleri.h"
#include "sdm/StartupValues.h"
#include "stdado/ListeSorgusu.h"
#include "stdado/TarihMetni.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace stdadotest;

namespace {

// Fixes the dialect of the expected statements, independent of the test database, whose rows come
// from SQLite.
const SqlDialect &sqlServer()
{
    return SqlDialect::forEngine(DbEngine::SqlServer);
}

// Boxes typed in: field name -> text.
using Kutular = QList<QPair<QString, QString>>;

// An opened list of DENEME; its definition file has been written once, so its columns
// and filter boxes come from the file.
class StdAdoSorgu : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.ilkAcilis(QStringLiteral("TFDeneme"));
        p.ac(QStringLiteral("TFDeneme"), f);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // form() without checking it again.
        ASSERT_TRUE(form());
    }
    TFDeneme *form() { return qobject_cast<TFDeneme *>(f.data()); }
    // Gives null for a field without a box; the callers dereference the result, so the name has to
    // be that of a shown column.
    QLineEdit *kutu(const QString &name) { return form()->PFilter->findChild<QLineEdit *>(name); }
    void yaz(const Kutular &kutular)
    {
        // Every box is emptied first, so a condition from the previous case cannot slip into the
        // next statement.
        for (QLineEdit *box : form()->PFilter->findChildren<QLineEdit *>())
            box->clear();
        for (const auto &[alan, metin] : kutular)
            kutu(alan)->setText(metin);
    }
    // The statement the boxes make, as written for SQL Server.
    ListeSorguGirdisi girdi(const Kutular &kutular, bool tarihFiltresi = false)
    {
        ListeSorguGirdisi g;
        // Walks the live columns of the grid, so conditions come out in column order, whatever the
        // order in kutular: ADI stands before ADET in the two-box case.
        for (int i = 0; i < form()->DBG->columnCount(); ++i) {
            ListeKolonu k;
            k.alanAdi = form()->DBG->column(i).fieldName;
            k.alan = form()->tDBG->fieldDefs()[form()->tDBG->fieldIndex(k.alanAdi)];
            // A column that is not named in kutular keeps the default text; if a field were named
            // twice, the last text would count.
            for (const auto &[alan, metin] : kutular)
                if (alan == k.alanAdi)
                    k.kutuMetni = metin;
            // TURADI belongs to another table, so its condition has to become a subselect on TUR
            // instead of a comparison in DENEME.
            if (k.alanAdi == QLatin1String("TURADI"))
                k.aramaTablosu = QStringLiteral("TUR");
            g.kolonlar << k;
        }
        // With this set, a text for MADI1 is searched in MADI2 too, as the "first and second
        // person together" case expects.
        g.madi2Var = true;
        g.tarihFiltresiAktif = tarihFiltresi;
        g.tarihAlani = QStringLiteral("TARIH");
        g.tarihAlaniSaatIceriyor = true;
        g.eTableName = QStringLiteral("DENEME");
        g.eOrder = QStringLiteral("ID");
        // Read at call time from the shared setting; the expected statements below count on it
        // being 1000.
        g.standartKayitSayisi = StandartKayitSayisi;
        return g;
    }

    StdAdoProgram p;
    QPointer<QWidget> f;
};

} // namespace

TEST_F(StdAdoSorgu, FilterBoxesBecomeTheStatementOnBothEngines)
{
    // Each row gives the typed texts, the condition they must become and the rows left of five.
    // Input that does not fit its column is dropped and reported, not turned into a condition:
    // "2,5" fails for the integer ADET, while "12,5" in the currency column TUTAR becomes 12.5. A
    // lone "%" gets the usual "%" behind it, and the resulting LIKE '%%' excludes no row here but
    // counts as a condition, which removes the row limit. With the date filter on, the time of day
    // is cut off, so 05.01.2024 finds two rows.
    const struct {
        const char *name;
        Kutular kutular;
        bool tarihFiltresi;
        const char *where;  // the SQL Server condition; empty: no WHERE and the row limit
        int rows;           // on SQLite
        QStringList gecersiz;
    } cases[] = {
        {"no filter keeps the row limit", {}, false, "", 5, {}},
        {"percent alone lifts the limit", {{"ADI", "%"}}, false, "[ADI]  LIKE '%%'", 5, {}},
        {"operator on an integer", {{"ADET", ">=3"}}, false, "[ADET]  >= 3", 3, {}},
        {"letters in an integer column add nothing", {{"ADET", "abc"}}, false, "", 5, {"ADET"}},
        {"decimals in an integer column add nothing", {{"ADET", "2,5"}}, false, "", 5, {"ADET"}},
        {"an operator alone adds nothing", {{"ADET", ">="}}, false, "", 5, {"ADET"}},
        {"text is a prefix", {{"ADI", "ahmet"}}, false, "[ADI]  LIKE 'ahmet%'", 2, {}},
        {"text behind = is equal", {{"ADI", "=Ahmet"}}, false, "[ADI]  = 'Ahmet'", 1, {}},
        {"Turkish letters fold", {{"ADI", "I"}}, false, "[ADI]  LIKE 'I%'", 2, {}},
        {"apostrophe is quoted", {{"ADI", "o'b"}}, false, "[ADI]  LIKE 'o''b%'", 1, {}},
        {"decimal comma in a currency column", {{"TUTAR", "12,5"}}, false, "[TUTAR]  = 12.5", 2, {}},
        {"decimal point in a currency column", {{"TUTAR", ">12.5"}}, false, "[TUTAR]  > 12.5", 1, {}},
        {"a day of a field with a time of day", {{"TARIH", "05.01.2024"}}, true,
         "CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  = '2024-01-05'", 2, {}},
        {"a day without the date filter is a moment", {{"TARIH", "06.01.2024"}}, false, "[TARIH]  = '2024-01-06'", 1, {}},
        {"no date", {{"TARIH", "31.02.2024"}}, false, "", 5, {"TARIH"}},
        {"first and second person together", {{"MADI1", "ali"}}, false,
         "((MADI1 LIKE '%ali%') OR (MADI2 LIKE '%ali%'))", 2, {}},
        {"lookup through its table", {{"TURADI", "su"}}, false,
         "(TURID IN (SELECT TURID FROM TUR WHERE [TURADI]  LIKE 'su%'))", 2, {}},
        {"two boxes", {{"ADI", "Ahmet"}, {"ADET", ">=3"}}, false, "[ADI]  LIKE 'Ahmet%' AND [ADET]  >= 3", 1, {}},
    };
    for (const auto &c : cases) {
        const QString where = QString::fromUtf8(c.where);
        const QString expected = where.isEmpty()
                                     ? QStringLiteral("SELECT TOP 1000  * FROM [DENEME] ORDER BY ID ")
                                     : QStringLiteral("SELECT  * FROM [DENEME] WHERE ") + where + QStringLiteral(" ORDER BY ID ");
        // The builder is tested alone first, so a wrong statement can be told from a form that
        // passes the wrong input.
        const ListeSorgusu sorgu = listeSorgusuKur(girdi(c.kutular, c.tarihFiltresi), sqlServer());
        EXPECT_EQ(sorgu.komut, expected) << c.name;
        QStringList gecersiz;
        for (const auto &k : sorgu.gecersizKutular)
            gecersiz << k.first;
        EXPECT_EQ(gecersiz, c.gecersiz) << c.name;

        // These three must match what girdi sets in its result, or the comparison with the form's
        // own statement would fail for reasons outside the boxes.
        form()->TarihFiltresiAktif = c.tarihFiltresi;
        form()->TarihFilitrelemeAlani = QStringLiteral("TARIH");
        form()->TarihFiltreAlanSaatIceriyor = true;
        yaz(c.kutular);
        form()->Filitrele();
        EXPECT_EQ(form()->tDBG->CommandText(),
                  listeSorgusuKur(girdi(c.kutular, c.tarihFiltresi), p.db().dialect()).komut)
            << c.name << ": the form asks what the boxes say";
        EXPECT_EQ(form()->tDBG->RecordCount(), c.rows) << c.name;
        // The limit follows the finished condition, not the typed text: "abc" in ADET makes no
        // condition, so the limit of 1000 stays.
        EXPECT_EQ(form()->tDBG->eTop, where.isEmpty() ? QStringLiteral("1000") : QString()) << c.name;
        for (const QString &alan : c.gecersiz)
            EXPECT_EQ(kutu(alan)->palette().color(QPalette::Text), QColor(Qt::red)) << c.name << ": the box shows it";
    }
}

TEST_F(StdAdoSorgu, TheCounterTellsAFullFirstPageAndWritesLargeCountsPlainly)
{
    // Set below the five rows of the table, so that the first page comes out exactly full and the
    // counter has to say that more may follow.
    StandartKayitSayisi = 3;
    yaz({});
    form()->Filitrele();
    EXPECT_EQ(form()->tDBG->RecordCount(), 3);
    EXPECT_EQ(form()->LCount->text(), QStringLiteral("İlk 3 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    yaz({{"ADI", "%"}});
    form()->Filitrele();
    EXPECT_EQ(form()->LCount->text(), QStringLiteral("Toplam : 5 Kayıt"));

    // Counts x from 6, just behind the five existing rows, to 123456, which adds 123456 - 6 + 1 =
    // 123451 rows. All of them are named 'Ek', so the filter "e" below finds exactly these.
    p.db().Execute(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 6 UNION ALL SELECT x + 1 FROM n WHERE x < 123456) "
        "INSERT INTO DENEME (ID, KODU, ADI) SELECT x, 'K', 'Ek' FROM n"));
    yaz({{"ADI", "e"}});
    form()->Filitrele();
    EXPECT_EQ(form()->LCount->text(), QStringLiteral("Toplam : 123.451 Kayıt")) << "not 1,2345E5";
    p.dil(QStringLiteral("en"));
    // Rewrites the counter in the new language without another query; the dot between the
    // thousands stays.
    form()->RecordNoShow();
    EXPECT_EQ(form()->LCount->text(), QStringLiteral("Total : 123.451 Records"));
}

TEST_F(StdAdoSorgu, GroupTabsSortingAndReloads)
{
    int opens = 0;
    // Counts how often the dataset is opened from here on; the opening done by SetUp is not
    // included.
    form()->tDBG->AfterOpen = [&opens](DataSet &) { ++opens; };
    yaz({});
    form()->Filitrele();
    EXPECT_EQ(opens, 0) << "the statement did not change: nothing is reloaded";
    // The first call sends a changed statement and opens once, the second finds it unchanged,
    // which leaves the count at 1.
    kutu(QStringLiteral("ADI"))->setText(QStringLiteral("A"));
    form()->Filitrele();
    form()->Filitrele();
    EXPECT_EQ(opens, 1);

    // Sorting by a title click, and back to the dataset's own order.
    yaz({});
    const int adi = form()->DBG->columnOfField(QStringLiteral("ADI"));
    const int tur = form()->DBG->columnOfField(QStringLiteral("TURADI"));
    form()->DBGTitleClick(adi);
    EXPECT_TRUE(form()->tDBG->CommandText().endsWith(QStringLiteral(" ORDER BY ADI ")));
    EXPECT_EQ(form()->DBG->column(adi).contentColour, QColor(255, 255, 187));
    EXPECT_EQ(form()->DBG->column(tur).contentColour, QColor(255, 255, 128)) << "a lookup column keeps its colour";
    form()->DBGTitleClick(tur);
    EXPECT_TRUE(form()->tDBG->CommandText().endsWith(QStringLiteral(" ORDER BY ADI "))) << "no sort on a lookup";
    // The second click on the same title ends the sort. The click on the lookup column in between
    // did not disturb this sequence.
    form()->DBGTitleClick(adi);
    EXPECT_TRUE(form()->tDBG->CommandText().endsWith(QStringLiteral(" ORDER BY ID ")));

    // A grid view of a descendant orders its dataset by the sorted columns' field numbers.
    form()->DBG->sortBy(adi, GridSortOrder::Descending);
    // The last argument adds the column to the sort instead of replacing it. ADI descending gives
    // "3 DESC" and KODU ascending gives "2", in the order in which they were added.
    form()->DBG->sortBy(form()->DBG->columnOfField(QStringLiteral("KODU")), GridSortOrder::Ascending, true);
    form()->DBG->sortBy(tur, GridSortOrder::Ascending, true);
    form()->GridDataControllerSortingChanged(*form()->DBG);
    EXPECT_EQ(form()->tDBG->eOrder, QStringLiteral("3 DESC,2")) << "a lookup column has no field number";
    EXPECT_TRUE(form()->tDBG->Active());
    form()->DBG->clearSorting();
    // The sort handler has overwritten eOrder, so the original order is put back by hand before
    // the tabs are tried.
    form()->tDBG->eOrder = QStringLiteral("ID");

    // Group tabs: a number behind "::" is compared bare, others quoted; "ALL" clears.
    form()->FilitrelemeAlani = QStringLiteral("GRUP");
    QTabBar *tabs = form()->TabG;
    {
        // Adding the first tab to an empty QTabBar changes its current index. Without the blocker
        // that signal could start a filter run before the tabs are complete.
        const QSignalBlocker block(tabs);
        tabs->addTab(QStringLiteral("&0 ALL"));
        tabs->addTab(QStringLiteral("&1 5:: Beşler"));
        tabs->addTab(QStringLiteral("&2 7"));
    }
    // Calls the handler with the index directly. For index 1 the leading "&1 " is dropped and the
    // part before "::" is 5, which gives GRUP=5.
    form()->TabGChange(1);
    EXPECT_EQ(form()->TabFilitresi, QStringLiteral("GRUP=5"));
    EXPECT_EQ(form()->tDBG->RecordCount(), 2);
    EXPECT_EQ(form()->tDBG->eTop, QString()) << "a tab lifts the limit";
    form()->TabGChange(2);
    EXPECT_EQ(form()->TabFilitresi, QStringLiteral("GRUP='7'"));
    EXPECT_EQ(form()->tDBG->RecordCount(), 2);
    form()->TabGChange(0);
    EXPECT_TRUE(form()->TabFilitresi.isEmpty());
    EXPECT_EQ(form()->tDBG->RecordCount(), 5);
}

TEST_F(StdAdoSorgu, TheExtraConditionAsksThePasswordAndOnlyNarrowsTheList)
{
    // At first just the system password exists, so the extra condition has to fall back on it.
    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("sistem"));
    QString asked;
    // Queues both answers in the order of the questions: first the password, whose prompt is
    // stored in asked, then the condition. The condition is copied into the inner lambda because
    // that runs later, when the input box is open.
    const auto cevapla = [&asked](const QString &password, const QString &condition) {
        sifreGir(password, &asked);
        SonrakiModaliCevapla([condition](QDialog &d) {
            auto &box = static_cast<QInputDialog &>(d);
            box.setTextValue(condition);
            box.accept();
        });
    };

    // A separator, a comment, an unclosed quote or a bracket that closes too early is refused.
    // "1=1) OR (1=1" has as many opening as closing brackets, so counting them would not be
    // enough. The last row has a semicolon inside a quoted text and must pass.
    const struct {
        const char *condition;
        bool accepted;
        int rows;
    } cases[] = {
        {"ADET > 2; DELETE FROM DENEME", false, 5},
        {"ADET > 2 -- the rest", false, 5},
        {"ADET > 2 /* x */", false, 5},
        {"1=1) OR (1=1", false, 5},
        {"ADI = 'x", false, 5},
        {"ADET > 2 OR ADI LIKE '%;%'", true, 3},
    };
    for (const auto &c : cases) {
        p.sink().clear();
        // Emptied for each case, so an empty box after the click can be taken as the sign of a
        // refusal.
        form()->EkFilitre->clear();
        cevapla(QStringLiteral("sistem"), QString::fromUtf8(c.condition));
        form()->SBEkFilitreClick();
        EXPECT_EQ(asked, QStringLiteral("Sistem Şifresini Giriniz")) << c.condition;
        EXPECT_EQ(form()->EkFilitre->text(), c.accepted ? QString::fromUtf8(c.condition) : QString()) << c.condition;
        EXPECT_EQ(p.sink().messages().isEmpty(), c.accepted) << c.condition;
        form()->Filitrele();
        EXPECT_EQ(form()->tDBG->RecordCount(), c.rows) << c.condition;
    }
    // Counted directly in the table, past the filters of the form: the DELETE in the first
    // condition did not run.
    EXPECT_EQ(p.deger(p.db(), QStringLiteral("SELECT COUNT(*) FROM DENEME")), QStringLiteral("5"));
    // The brackets keep the OR inside the extra condition; without them it could let in rows that
    // the other conditions exclude.
    EXPECT_TRUE(form()->AllFilter.endsWith(QStringLiteral("(ADET > 2 OR ADI LIKE '%;%')")));

    // With a password of its own, that one is asked.
    IslemSifresiKaydet(QStringLiteral("Ek Filitre Şifresi"), QStringLiteral("ek"));
    cevapla(QStringLiteral("ek"), QStringLiteral("ADET = 1"));
    form()->SBEkFilitreClick();
    EXPECT_EQ(asked, QStringLiteral("Ek Filitre Şifresi Giriniz"));
    // Filitrele is not called here: the click itself has to apply the condition.
    EXPECT_EQ(form()->tDBG->RecordCount(), 1);
    EXPECT_TRUE(form()->EkFilitre->isVisibleTo(form()));
}

TEST(StdAdoTarih, DatesAreReadInTheShortDateOrder)
{
    // An empty date marks a text that has to be refused. The day and month may lack their zero and
    // a year of 24 is read as 2024, but a time behind the date is not accepted by TarihOku.
    const struct {
        const char *text;
        QDate date;
    } dates[] = {
        {"05.01.2024", {2024, 1, 5}},
        {"5/1/2024", {2024, 1, 5}},
        {"05.01.24", {2024, 1, 5}},
        {"31.02.2024", {}},
        {"05.01.2024 10:00", {}},
        {"a.b.c", {}},
    };
    for (const auto &d : dates) {
        QDate read;
        EXPECT_EQ(TarihOku(QString::fromUtf8(d.text), &read), d.date.isValid()) << d.text;
        if (d.date.isValid()) {
            EXPECT_EQ(read, d.date) << d.text;
        }
    }
    const TestDay day;
    QDate yearless;
    ASSERT_TRUE(TarihOku(QStringLiteral("5.1"), &yearless));
    // A date without a year takes the current one, so the expected value has to be worked out from
    // the day of the run.
    EXPECT_EQ(yearless, day.expected(yearless, [](QDate today) { return QDate(today.year(), 1, 5); })) << "this year";
    QDateTime moment;
    ASSERT_TRUE(TarihSaatOku(QStringLiteral("14:30"), &moment));
    // A time alone is put on 30 December 1899, the zero day of OLE and Delphi date values.
    EXPECT_EQ(moment, QDateTime(QDate(1899, 12, 30), QTime(14, 30)));
    ASSERT_TRUE(TarihSaatOku(QStringLiteral("5.1.2024 14:30"), &moment));
    EXPECT_EQ(moment, QDateTime(QDate(2024, 1, 5), QTime(14, 30)));
}

TEST_F(StdAdoSorgu, KeysOfTheFilterBoxes)
{
    QLineEdit *adi = kutu(QStringLiteral("ADI"));
    adi->setText(QStringLiteral("ahmet"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent handles the key before it returns and does not take ownership, so an event on the
    // stack is fine and the result can be checked at once.
    QCoreApplication::sendEvent(adi, &enter);
    EXPECT_EQ(form()->tDBG->RecordCount(), 2) << "Enter filters";

    QLineEdit *tarih = kutu(QStringLiteral("TARIH"));
    // Asserted, since the arrow keys tried below act on a date box and mean nothing for another
    // kind.
    ASSERT_EQ(tarih->property("Tag").toInt(), 99);
    tarih->clear();
    const TestDay day;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tarih, &down);
    EXPECT_EQ(tarih->text(), day.expected(tarih->text(), [](QDate today) { return today.toString(QStringLiteral("dd.MM.yyyy")); }))
        << "an empty box gets today";
    // One day back from 1 March 2024 is 29 February, as it is a leap year; two days forward from
    // there pass 1 March and end on 2 March.
    tarih->setText(QStringLiteral("01.03.2024"));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(tarih, &up);
    EXPECT_EQ(tarih->text(), QStringLiteral("29.02.2024"));
    QCoreApplication::sendEvent(tarih, &down);
    QCoreApplication::sendEvent(tarih, &down);
    EXPECT_EQ(tarih->text(), QStringLiteral("02.03.2024"));
}
