/*
 * Follows the people list form from its first opening to its closing: the definition row in
 * FORMLAR, the pages it keeps, its filters, group tabs, date bar and branches, and its detail and
 * record pages. Definitions and opening settings are written first and the form is opened after
 * them, since it takes them up while it opens. The filter tests look at the SQL condition the form
 * builds and at the ids of the rows that come back, so that wrong text and wrong data both show.
 * The period functions behind the date bar are tested on fixed dates without a form.
 */
#include "StdDevFixture.h"
#include "TestDay.h"

#include "grid/GridHeader.h"
#include "opener/FormAc.h"
#include "sdm/BranchFilters.h"
#include "sdm/Globals.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "stddev/TarihAraliklari.h"

#include <QAction>
#include <QDateEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using stddevtest::TFKisiListesi;

// ---- the FORMLAR definition --------------------------------------------------------------

TEST_F(StdDevFixture, TheFirstOpenInsertsOneDefinitionRowWithTheDesignsValues)
{
    struct Case {
        const char *fault;
        // The values are, in order: maximised, date range number, date field, a control on the
        // record page, and the record title. An empty record title is stored as the list title, as
        // KBASLIK in the first row shows.
        stddevtest::Tasarim tasarim;
        const char *row;
    };
    const Case cases[] = {
        {"ANormalDesignStoresWindowStateZero", {false, 1, {}, false, {}},
         "FKISILISTESI|1|Kişi Listesi|0|1000|Kişi Listesi|Kişi Listesi|Kişi Listesi|0|0|KISI|KISIID||1"},
        {"AMaximisedDesignStoresTwoAndItsDateField", {true, 3, QStringLiteral("TARIH"), false, QStringLiteral("Kişi")},
         "FKISILISTESI|1|Kişi Listesi|2|1000|Kişi Listesi|Kişi|Kişi Listesi|0|0|KISI|KISIID|TARIH|3"},
    };
    for (const Case &c : cases) {
        // With the table emptied, the row read below and the later count can only come from this
        // form.
        exec(QStringLiteral("DELETE FROM FORMLAR"));
        form(c.tasarim, false);
        // Joining with || gives NULL as soon as one part is NULL, so a match also proves that an
        // unset TARIHALANI is stored as empty text.
        const QString row = QStringLiteral(
            "SELECT FORMADI || '|' || TASARIMAKTIF || '|' || CAPTION || '|' || WSTATE || '|' || MAXKAYIT || '|' || "
            "LBASLIK || '|' || KBASLIK || '|' || DBASLIK || '|' || LGIRIS || '|' || DGIRIS || '|' || ETABLENAME || "
            "'|' || EORDER || '|' || TARIHALANI || '|' || TARIHARALIGI FROM FORMLAR");
        EXPECT_EQ(deger(row), QString::fromUtf8(c.row)) << c.fault;
        // Opens the same design again with its row already present; the definition is inserted
        // only when it is missing.
        form(c.tasarim, false);
        EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")), QStringLiteral("1"))
            << c.fault << ": the second open inserts nothing";
    }
}

TEST_F(StdDevFixture, TheDefinitionRowGivesTitlesSizeLabelsAndMandatoryFields)
{
    // ETIKETLER is split at ';' and then at '=': Panel1 gets Adı, Label9 has no control, and the
    // third piece has no '='. ZORUNLUALAN is a comma list of field names that also ends in a
    // comma.
    tanim(QStringLiteral("WIDTH, HEIGHT, ETIKETLER, ZORUNLUALAN"),
          QStringLiteral("80, 500, 'Panel1=Adı;Label9=Yok;Panel1 olmayan parça;', 'ADI,SOYADI,'"));
    // DBASLIK is given a field name, not a title, which CTSD_Olustur is to resolve for the current
    // row.
    exec(QStringLiteral("UPDATE FORMLAR SET DBASLIK='ADI', MAXKAYIT=3"));
    auto &f = form({}, false);
    // The row holds 80, and the design's 900 remains; the height of 500 is taken over.
    EXPECT_EQ(f.width(), 900) << "a width of 100 or less keeps the designed width";
    EXPECT_EQ(f.height(), 500);
    EXPECT_EQ(f.Panel1->text(), QStringLiteral("Adı")) << "a missing control and a piece without '=' are skipped";
    EXPECT_EQ(f.CTSG, QStringLiteral("Kişiler"));
    EXPECT_EQ(f.CTSR, f.CTSG) << "a record title equal to the list title is the list title";
    EXPECT_EQ(f.CTSD, QStringLiteral("ADI"));
    EXPECT_EQ(f.FormMaxKayitSayisi, QStringLiteral("3"));

    // ReadFormValues marks the fields of tDBG as required, so the data set is opened before it
    // runs.
    f.tDBG->Open();
    f.ReadFormValues();
    const auto required = [&f](const char *field) { return f.tDBG->FieldByName(QString::fromLatin1(field)).Required(); };
    EXPECT_TRUE(required("ADI"));
    EXPECT_TRUE(required("SOYADI"));
    EXPECT_FALSE(required("YADI")) << "YADI is the tail of SOYADI, not a listed name";
    EXPECT_FALSE(required("SEHIR"));

    QString title = QStringLiteral("Kişiler");
    // The title is changed in place: it goes in as the list title and comes out as the ADI of the
    // first row.
    f.CTSD_Olustur(title);
    EXPECT_EQ(title, QStringLiteral("Ali")) << "DBASLIK names a field: its value is the record title";
    f.tDBG->Last();
    // Emptied so that the text compared below can only come from the second call. The last row has
    // an empty ADI.
    title.clear();
    f.CTSD_Olustur(title);
    EXPECT_EQ(title, f.CTSR) << "an empty value falls back to the record title";
}

TEST_F(StdDevFixture, AnUnreadableDefinitionLeavesTheDesignValues)
{
    exec(QStringLiteral("DROP TABLE FORMLAR"));
    // The design names TARIH as its date field, so the inactive date filter below is due to the
    // missing definition and not to a design without dates.
    auto &f = form({false, 1, QStringLiteral("TARIH"), false, {}}, true);
    EXPECT_TRUE(f.CTSG.isEmpty());
    EXPECT_FALSE(f.TarihFiltresiAktif) << "no definition, no date filter";
    EXPECT_TRUE(f.tGrid->Active()) << "the list opens all the same";
}

// ---- pages -------------------------------------------------------------------------------------

TEST_F(StdDevFixture, PagesTheDesignDoesNotNeedAreFreedAtTheFirstShow)
{
    // The record page survives for either of two reasons, the definition or a control of its own,
    // and each is tried alone. The detail page has neither a table nor a data source in these
    // cases.
    struct Case {
        const char *fault;
        bool kayitSayfasiAktif;
        bool kayitKontrolu;
        bool recordPageKept;
    };
    const Case cases[] = {
        {"AnEmptyRecordPageIsFreed", false, false, false},
        {"TheDefinitionKeepsTheRecordPage", true, false, true},
        {"AControlOfTheDesignKeepsTheRecordPage", false, true, true},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("DELETE FROM FORMLAR"));
        tanim(QStringLiteral("KAYITSAYFASIAKTIF"), c.kayitSayfasiAktif ? QStringLiteral("1") : QStringLiteral("0"));
        auto &f = form({false, 1, {}, c.kayitKontrolu, {}});
        // TSD and TSR are pointers that turn null when the page is freed, so they are tested
        // before use.
        EXPECT_FALSE(f.TSD) << c.fault << ": no detail table and no detail data source";
        EXPECT_EQ(bool(f.TSR), c.recordPageKept) << c.fault;
        // The list page always stays here, which makes 2 pages with the record page and 1 without
        // it.
        EXPECT_EQ(f.PC->count(), c.recordPageKept ? 2 : 1) << c.fault;
        // Asking for the detail page after it was freed must leave the list page in front.
        f.ADetayExecute();
        EXPECT_EQ(f.PC->currentWidget(), f.TSG.data()) << c.fault << ": a freed detail page is not shown";
        EXPECT_TRUE(f.PC->tabBar()->isHidden());
    }
}

TEST_F(StdDevFixture, CloseOnTheListPageHidesTheFormUnderTheMemorySetting)
{
    struct Case {
        const char *fault;
        const char *setting;
        bool modal;
        bool keptHidden;
    };
    const Case cases[] = {
        {"MemorySettingOnHides", "1", false, true},
        {"MemorySettingOffCloses", "0", false, false},
        {"AModalFormAlwaysCloses", "1", true, false},
    };
    for (const Case &c : cases) {
        ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                 QString::fromLatin1(c.setting));
        // Guarded, because Kapat may free the form; a plain reference would dangle in the checks
        // below.
        QPointer<TFKisiListesi> f = &form();
        f->Modal = c.modal;
        f->Kapat->trigger();
        // A closed form is deleted later, by a posted event. No event loop runs here, so the event
        // is sent by hand; otherwise the form would still seem to exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(bool(f), c.keptHidden) << c.fault << " (the MDI flag frees a closed form)";
        if (f) {
            EXPECT_FALSE(f->isVisible()) << c.fault;
            EXPECT_TRUE(f->tGrid->Active()) << c.fault << ": a hidden form keeps its list";
        }
    }
}

// ---- filtering ---------------------------------------------------------------------------------

TEST_F(StdDevFixture, TheRecordLimitHoldsOnlyWhileNothingFiltersAndTheListReopensOnlyOnChange)
{
    tanim(QStringLiteral("TASARIMAKTIF"), QStringLiteral("1"));
    // Two of the five people may show, so the limit is visible in the result.
    exec(QStringLiteral("UPDATE FORMLAR SET MAXKAYIT=2"));
    auto &f = form();
    EXPECT_EQ(liste(f, QStringLiteral("ADI")), (QStringList{QStringLiteral("Ali"), QStringLiteral("Veli")}));
    EXPECT_TRUE(f.tDBG->CommandText().contains(QLatin1String("TOP 2 "))) << f.tDBG->CommandText().toStdString();

    const int sehir = f.DBG->columnOfField(QStringLiteral("SEHIR"));
    // Typing Ank searches for a prefix. Three people match, more than the limit of 2, so ids 1, 3
    // and 5 appear only if TOP is gone from the statement.
    ASSERT_TRUE(f.DBG->applyFilterRowText(sehir, QStringLiteral("Ank")));
    EXPECT_EQ(f.FGridFilter, QStringLiteral(" (SEHIR  LIKE N'Ank%')"));
    EXPECT_FALSE(f.tDBG->CommandText().contains(QLatin1String("TOP"))) << "a filtered list is not limited";
    EXPECT_EQ(liste(f, QStringLiteral("KISIID")), (QStringList{"1", "3", "5"}));

    // acilis goes up when the list is opened, which makes a needless query visible even though the
    // rows would look the same.
    const int opens = f.acilis;
    f.Filitrele();
    EXPECT_EQ(f.acilis, opens) << "unchanged conditions do not reopen the list";

    f.DBG->clearFilter();
    EXPECT_TRUE(f.FGridFilter.isEmpty());
    EXPECT_TRUE(f.tDBG->CommandText().contains(QLatin1String("TOP 2 "))) << "clearing every filter restores the limit";
    // Clearing the filter costs one reopening, not one for the filter and another for the limit.
    EXPECT_EQ(f.acilis, opens + 1);
}

// Text that can't be read as the column's type is refused with false before it reaches the SQL:
// altı is no number and 31.02.x no date. The 6 that follows shows that the same column does filter
// once the value reads.
TEST_F(StdDevFixture, AFilterValueThatDoesNotReadAddsNoCondition)
{
    auto &f = form();
    const int opens = f.acilis;
    EXPECT_FALSE(f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("SEHIRNO")), QStringLiteral("altı")));
    EXPECT_FALSE(f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("TARIH")), QStringLiteral("31.02.x")));
    EXPECT_TRUE(f.FGridFilter.isEmpty());
    EXPECT_EQ(f.acilis, opens);
    ASSERT_TRUE(f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("SEHIRNO")), QStringLiteral("6")));
    EXPECT_EQ(f.FGridFilter, QStringLiteral(" (SEHIRNO ='6')"));
    EXPECT_EQ(liste(f, QStringLiteral("KISIID")), (QStringList{"1", "3", "5"}));
}

// Person 1 has Kaya in MADI1, but not at its start. The pattern %Kaya% therefore finds that row,
// while Kaya% finds none.
TEST_F(StdDevFixture, TheReservationSettingTurnsGuestNameSearchesIntoContains)
{
    struct Case {
        const char *fault;
        const char *setting;
        const char *sql;
        QStringList ids;
    };
    const Case cases[] = {
        {"SettingOnSearchesInside", "1", " (MADI1  LIKE N'%Kaya%')", {"1"}},
        {"SettingOffSearchesThePrefix", "0", " (MADI1  LIKE N'Kaya%')", {}},
    };
    for (const Case &c : cases) {
        ParamYaz(QStringLiteral("Rezervasyon"), QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                 QString::fromLatin1(c.setting));
        auto &f = form();
        ASSERT_TRUE(f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("MADI1")), QStringLiteral("Kaya")));
        EXPECT_EQ(f.FGridFilter, QString::fromUtf8(c.sql)) << c.fault;
        EXPECT_EQ(liste(f, QStringLiteral("KISIID")), c.ids) << c.fault;
    }
}

TEST_F(StdDevFixture, RemovingEverySortKeepsTheListsOrder)
{
    auto &f = form();
    f.DBG->sortBy(f.DBG->columnOfField(QStringLiteral("ADI")), GridSortOrder::Descending);
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("ADI DESC"));
    EXPECT_EQ(liste(f, QStringLiteral("ADI")).first(), QStringLiteral("Veli"));
    // The last argument adds SEHIR behind the ADI order instead of replacing it.
    f.DBG->sortBy(f.DBG->columnOfField(QStringLiteral("SEHIR")), GridSortOrder::Ascending, true);
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("ADI DESC,SEHIR"));
    // The grid no longer sorts, but eOrder keeps its last value, so the rows do not jump to
    // another order.
    f.DBG->clearSorting();
    EXPECT_EQ(f.tDBG->eOrder, QStringLiteral("ADI DESC,SEHIR"));
    EXPECT_EQ(liste(f, QStringLiteral("ADI")).first(), QStringLiteral("Veli"));
}

// ---- group tabs ----------------------------------------------------------------------------------

TEST_F(StdDevFixture, GroupTabsFilterOnTheValueTheirCaptionGives)
{
    // TABS holds one caption per line, split by CR and LF. After the &n mark, the value runs to
    // the first colon: a double colon marks a number, a single one or none marks text. So '&2 35::
    // İzmir' gives 35, and '&4 O''Neil: not' gives O'Neil, whose quote is doubled again in the
    // condition.
    tanim(QStringLiteral("TABALAN, TABS"),
          QStringLiteral("'SEHIRNO', '&1 6' || char(13) || char(10) || '&2 35:: İzmir' || char(13) || char(10) || "
                         "'&3 x:: bozuk' || char(13) || char(10) || '&4 O''Neil: not'"));
    auto &f = form();
    ASSERT_FALSE(f.TabG->isHidden());
    // Four captions from the definition and the tab for all rows, which is put in front.
    ASSERT_EQ(f.TabG->count(), 5);
    EXPECT_EQ(f.TabG->tabText(0), QStringLiteral("&0 HEPSI"));
    struct Case {
        const char *fault;
        int tab;
        const char *condition;
        QStringList ids;
    };
    const Case cases[] = {
        {"ATextTabIsQuoted", 1, "SEHIRNO='6'", {"1", "3", "5"}},
        {"ANumberTabIsWrittenAsANumber", 2, "SEHIRNO=35", {"2"}},
        {"ANumberTabThatIsNoNumberFiltersOnNothing", 3, "", {"1", "2", "3", "4", "5"}},
        {"ATabValueIsQuotedWithItsQuote", 4, "SEHIRNO='O''Neil'", {}},
        {"TheAllTabRemovesTheCondition", 0, "", {"1", "2", "3", "4", "5"}},
    };
    for (const Case &c : cases) {
        f.TabG->setCurrentIndex(c.tab);
        EXPECT_EQ(f.TabFilitresi, QString::fromUtf8(c.condition)) << c.fault;
        EXPECT_EQ(liste(f, QStringLiteral("KISIID")), c.ids) << c.fault;
    }
}

TEST_F(StdDevFixture, GroupTabsComeFromTheTabQueryAndDatesFromTheirCaption)
{
    // The query's values become the captions. Style 104 writes a date as dd.mm.yyyy, and the form
    // turns the caption back into a date: 01.03.2024 becomes 2024-03-01 at midnight. The
    // comparison is for equality, so a row with a later time on that day is not found by its tab.
    tanim(QStringLiteral("TABALAN, TABSQL"),
          QStringLiteral("'TARIH', 'SELECT DISTINCT CONVERT(NVARCHAR(10), TARIH, 104) FROM KISI WHERE TARIH IS NOT NULL "
                         "ORDER BY 1'"));
    auto &f = form();
    // Four different dates and the tab for all rows.
    ASSERT_EQ(f.TabG->count(), 5);
    EXPECT_EQ(f.TabG->tabText(1), QStringLiteral("&1 01.03.2024"));
    f.TabG->setCurrentIndex(1);
    EXPECT_EQ(f.TabFilitresi, QStringLiteral("TARIH='2024-03-01 00:00:00.000'"));
    EXPECT_EQ(liste(f, QStringLiteral("KISIID")), QStringList{"1"});
}

// ---- the date bar -------------------------------------------------------------------------------

TEST(StdDevDates, PeriodsAndStartRangesOfTheDateBar)
{
    // A fixed day is passed in, so the results do not depend on the clock. Its week runs from
    // Monday the 11th to Sunday the 17th, and the month before it has 29 days.
    const QDate wednesday(2024, 3, 13);
    struct Case {
        const char *name;
        // Both ends belong to the range, so a single day has the same start and end.
        TarihAraligi range;
        QDate start, end;
    };
    const Case cases[] = {
        {"Today", DonemAraligi(0, wednesday), wednesday, wednesday},
        {"ThisWeekMondayToSunday", DonemAraligi(1, wednesday), QDate(2024, 3, 11), QDate(2024, 3, 17)},
        {"ThisMonth", DonemAraligi(2, wednesday), QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {"LastMonthInALeapYear", DonemAraligi(3, wednesday), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"LastMonthAcrossTheYear", DonemAraligi(3, QDate(2024, 1, 5)), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {"ThisYear", DonemAraligi(4, wednesday), QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"StartDay", BaslangicAraligi(1, wednesday), wednesday, wednesday},
        {"StartMonth", BaslangicAraligi(2, wednesday), QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {"StartYear", BaslangicAraligi(3, wednesday), QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"StartTodayToMonthEnd", BaslangicAraligi(4, wednesday), wednesday, QDate(2024, 3, 31)},
        {"StartAccountingPeriodIsTheZeroDate", BaslangicAraligi(5, wednesday), QDate(1899, 12, 30), QDate(1899, 12, 30)},
        {"StartZeroIsTheAccountingPeriod", BaslangicAraligi(0, wednesday), QDate(1899, 12, 30), QDate(1899, 12, 30)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.range.baslangic, c.start) << c.name;
        EXPECT_EQ(c.range.bitis, c.end) << c.name;
    }
    // The period names share their index with DonemAraligi: 1 is this week in both. Reordering one
    // list alone would give a menu entry the range of another.
    EXPECT_EQ(TarihDonemleri().value(1), QStringLiteral("Bu Hafta"));
}

TEST_F(StdDevFixture, TheDateBarFiltersWholeDaysAndKeepsItsEndAfterItsStart)
{
    const TestDay day;
    tanim(QStringLiteral("TARIHALANI, TARIHARALIGI"), QStringLiteral("'TARIH', 3"));
    auto &f = form();
    ASSERT_TRUE(f.TarihFiltresiAktif);
    EXPECT_FALSE(f.PStdT->isHidden());
    EXPECT_EQ(f.SDTP1->date(), day.expected(f.SDTP1->date(), [](QDate today) { return QDate(today.year(), 1, 1); }))
        << "the year's range from TARIHARALIGI 3";

    // Fixed dates replace the current year's range, because the people's dates lie in March 2024.
    f.SDTP1->setDate(QDate(2024, 3, 1));
    f.SDTP2->setDate(QDate(2024, 3, 5));
    f.AFilitre->trigger();
    // The first ten characters of style 121 are yyyy-mm-dd. That cuts off the time, so a late hour
    // on 5 March still counts, and text in this form sorts in date order.
    EXPECT_EQ(f.TarihFilitresi, QStringLiteral(" (CONVERT(NVARCHAR(10),TARIH,121) BETWEEN '2024-03-01' AND '2024-03-05')"));
    EXPECT_EQ(liste(f, QStringLiteral("KISIID")), (QStringList{"1", "2"})) << "both end days count, whatever the time";
    EXPECT_FALSE(f.tDBG->CommandText().contains(QLatin1String("TOP"))) << "a date condition lifts the limit";

    // The end was 5 March, before the new start, and moves to the 9th with it.
    f.SDTP1->setDate(QDate(2024, 3, 9));
    EXPECT_EQ(f.SDTP2->date(), QDate(2024, 3, 9)) << "a start after the end pulls the end along";
    f.bbSonrakiGunClick();
    EXPECT_EQ(f.SDTP2->date(), QDate(2024, 3, 10)) << "the next-day button ends the range one day after its start";
    f.AFilitre->trigger();
    EXPECT_EQ(liste(f, QStringLiteral("KISIID")), QStringList{"4"});

    // Period 0 is today and sets both ends; the button takes over the name of the chosen period.
    f.mnuDatePeriodsClick(0);
    EXPECT_EQ(f.mnuDateSetter->text(), QStringLiteral("Bugün"));
    EXPECT_EQ(f.SDTP1->date(), day.expected(f.SDTP1->date()));
    EXPECT_EQ(f.SDTP2->date(), day.expected(f.SDTP2->date()));
}

// ---- branches ------------------------------------------------------------------------------------

TEST_F(StdDevFixture, TheBranchConditionComesFromTheSelectorOrFromTheUsersList)
{
    // The lists have a comma at both ends, and rows 3 and 4 come back for A as well as for B. Row
    // 5 comes back for neither and shows only when there is no branch condition.
    struct Case {
        const char *fault;
        const char *userList;
        bool selectorShown;
        const char *selector;   // set after the show (null: as the show left it)
        QStringList ids;
    };
    const Case cases[] = {
        {"TheSelectorStartsWithTheUsersList", ",A,", true, nullptr, {"1", "3", "4"}},
        {"TheSelectorsChoiceWins", ",A,", true, ",B,", {"2", "3", "4"}},
        {"AHiddenSelectorLeavesTheUsersList", ",B,", false, nullptr, {"2", "3", "4"}},
        {"NoSelectorAndNoListShowEveryBranch", "", false, nullptr, {"1", "2", "3", "4", "5"}},
    };
    for (const Case &c : cases) {
        // Set before Hazirla, since the selector starts with this list.
        KullaniciSubeKodlari = QString::fromLatin1(c.userList);
        // Built by hand instead of through form(), because the selector has to be shown or hidden
        // before Hazirla runs. It still goes into forms, like the forms of the other tests.
        forms.emplace_back(new TFKisiListesi());
        TFKisiListesi &f = *forms.back();
        f.BESubelerItem->setVisible(c.selectorShown);
        f.Hazirla();
        f.show();
        if (c.selector) {
            f.BESubeler->setText(QString::fromLatin1(c.selector));
            // Called by hand after the new text is set, so that the choice reaches the query.
            f.Filitrele();
            EXPECT_EQ(f.tDBG->eFilterSube, VirgulListesiFiltresi(QString::fromLatin1(c.selector), QStringLiteral("KSKODU")))
                << c.fault;
        }
        EXPECT_EQ(liste(f, QStringLiteral("KISIID")), c.ids) << c.fault;
    }
    // The list is global; left set, it would narrow the rows in later tests.
    KullaniciSubeKodlari.clear();
}

// ---- the SQL view and the opener ----------------------------------------------------------------

TEST_F(StdDevFixture, TheSqlViewShowsTheStatementTheDatabaseAndTheForm)
{
    auto &f = form();
    // Drops whatever opening reported, so that the single message counted below is the SQL view.
    p->sink().clear();
    f.AShowSQL->trigger();
    ASSERT_EQ(p->sink().messages().size(), 1);
    // Statement, database and form name come on separate lines. value() gives empty text for a
    // missing line, so a shorter message fails the checks instead of reading past the end.
    const QStringList lines = p->sink().messages().first().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), f.tDBG->CommandText());
    EXPECT_TRUE(lines.value(1).startsWith(QLatin1String("DB: "))) << lines.value(1).toStdString();
    EXPECT_EQ(lines.value(2), QStringLiteral("FormName FKisiListesi"));
}

TEST_F(StdDevFixture, TheOpenerEditsTheRecordItWasGiven)
{
    QPointer<TFKisiListesi> f;
    // FormAc creates the form and stores it in the empty pointer. The condition both picks the
    // record to edit and stays as the filter of the list.
    FormAc(f, 1, QStringLiteral("KISIID=2"), false, nullptr);
    ASSERT_TRUE(f);
    // Added once it is known to exist, so that the fixture holds this form too although form() did
    // not create it.
    forms.emplace_back(f);
    EXPECT_EQ(f->tDBG->State(), TDataSetState::dsEdit);
    EXPECT_EQ(f->tDBG->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Veli"));
    EXPECT_EQ(f->ListeFiltresi(), QStringLiteral("KISIID=2"));
}

// ---- the detail and record pages ----------------------------------------------------------------

TEST_F(StdDevFixture, TheDetailPageShowsTheRowsOfTheCurrentListRowWhileItIsInFront)
{
    // The detail table is KISI itself, joined on SEHIRNO, so the details of a person are all
    // people of the same city. For the first person, city 6, these are 1, 3 and 5.
    tanim(QStringLiteral("DETAYTABLO, DETAYKEY, MASTERKEY"), QStringLiteral("'KISI', 'SEHIRNO', 'SEHIRNO'"));
    auto &f = form();
    ASSERT_TRUE(f.TSD) << "a detail table keeps the detail page";
    ASSERT_EQ(f.tDetay, static_cast<DataSet *>(f.TDBD));
    // The detail query waits until its page is in front, and closes again when the page is left.
    EXPECT_FALSE(f.tDetay->Active());

    f.ADetayExecute();
    EXPECT_EQ(f.PC->currentWidget(), f.TSD.data());
    EXPECT_EQ(liste(f, QStringLiteral("ADI")), (QStringList{"Ali", "Veli", "Ayşe", "Fatma", ""}));
    QStringList detay;
    // Rows are read by index, without First or Next, so that RecNo below still shows where opening
    // put the cursor. RecNo counts from 1, so 3 is the last of three rows.
    for (int r = 0; r < f.tDetay->RecordCount(); ++r)
        detay << f.tDetay->value(r, f.tDetay->fieldIndex(QStringLiteral("KISIID"))).toString();
    EXPECT_EQ(detay, (QStringList{"1", "3", "5"})) << "the rows of the first person's city";
    EXPECT_EQ(f.tDetay->RecNo(), 3) << "the detail opens on its last row";
    EXPECT_FALSE(f.PStdT->isHidden()) << "the date bar shows on the detail page";
    EXPECT_FALSE(f.BBGruplama->isVisible()) << "the list's view buttons belong to the list page";

    // Kapat goes back one page from here; it hides or closes the form only from the list page.
    f.Kapat->trigger();
    EXPECT_EQ(f.PC->currentWidget(), f.TSG.data()) << "closing on the detail page goes back to the list";
    EXPECT_FALSE(f.tDetay->Active());
    EXPECT_TRUE(f.PStdT->isHidden()) << "no date filter: no date bar on the list page";
    EXPECT_TRUE(f.BBGruplama->isVisible());
}

TEST_F(StdDevFixture, LeavingTheRecordPageAsksBeforeChangesAreDroppedOrSaved)
{
    // Without this the record page would be empty and freed, and RecordShow would have no page to
    // show.
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto &f = form();
    f.RecordShow();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR.data());
    f.tDBG->Edit();
    f.tDBG->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Aliye"));

    // Good for one question only. The second Kapat finds no queued answer, which counts as Yes.
    p->sink().answer(OnayCevabi::Hayir);
    f.Kapat->trigger();
    EXPECT_EQ(p->sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")});
    EXPECT_EQ(f.tDBG->State(), TDataSetState::dsEdit) << "No keeps the changes and the record page";
    EXPECT_EQ(f.PC->currentWidget(), f.TSR.data());

    f.Kapat->trigger();
    EXPECT_EQ(f.tDBG->State(), TDataSetState::dsBrowse) << "Yes drops them";
    EXPECT_EQ(f.tDBG->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Ali"));
    EXPECT_EQ(f.PC->currentWidget(), f.TSG.data());

    // The new edit is made with the list page in front. From here close() asks the opposite
    // question to Kapat: there Yes drops the changes, here Yes saves them.
    f.tDBG->Edit();
    f.tDBG->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Aliye"));
    // Leaves only the question asked by close() to be compared below.
    p->sink().clear();
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"), QStringLiteral("0"));
    f.close();
    EXPECT_EQ(p->sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?")});
    // Read from the table and not from the data set, so an edit that was never posted would not
    // pass.
    EXPECT_EQ(deger(QStringLiteral("SELECT ADI FROM KISI WHERE KISIID=1")), QStringLiteral("Aliye"))
        << "closing the form with a pending edit saves it on Yes";
}
