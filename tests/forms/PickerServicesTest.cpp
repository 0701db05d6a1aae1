/*
 * Tests the tick-list picker through two calls: one fed by an SQL query, one that offers branches.
 * A test builds the program fixture, installs the dialog services and queues an answer for the
 * next modal dialog. The call under test then opens the picker; the queued answer records what it
 * shows, ticks rows and clicks a button, and the call hands back the codes. The answer has to be
 * queued before the call, which does not return until the dialog has closed. Codes travel as one
 * text with a comma at both ends, such as ",01,03,".
 */
#include "FormsFixture.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "dialogs/DiyalogServisleri.h"
#include "dialogs/TFLCSecim.h"
#include "formml/ModalCalistir.h"
#include "sdm/BranchFilters.h"
#include "sdm/CokluSecim.h"
#include "sdm/FormKancalari.h"
#include "sdm/SessionValues.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Installs the dialog services for one test and empties the form hooks at its end. The hooks
// outlive a test, so without the reset WithoutItsWindowTheCurrentCodesStay could find a window
// left by an earlier one.
struct Pencereler {
    Pencereler() { DiyalogServisleriniKur(); }
    ~Pencereler() { formKancalari() = {}; }
};

QStringList ogeler(const TFLCSecim &f)
{
    QStringList out;
    for (int i = 0; i < f.CLB->count(); ++i)
        out << f.CLB->item(i)->text();
    return out;
}

// Answers the next picker: records its items and ticks, ticks `tick` only, then confirms
// (or cancels).
void secimCevabi(QStringList *shown, QList<bool> *ticked, const QList<int> &tick, bool confirm = true)
{
    // Runs later, while the picker is open. The capture copies the pointers and the tick list, so
    // `shown` and `ticked` must still exist when the dialog comes up.
    SonrakiModaliCevapla([=](QDialog &dlg) {
        // The cast is unchecked: the next modal dialog has to be the picker.
        auto &f = static_cast<TFLCSecim &>(dlg);
        *shown = ogeler(f);
        *ticked = f.Isaretler();
        // Sets both states, so a tick the picker started with cannot slip into the result.
        for (int i = 0; i < f.CLB->count(); ++i)
            f.CLB->item(i)->setCheckState(tick.contains(i) ? Qt::Checked : Qt::Unchecked);
        (confirm ? f.SB1 : f.BtnPost)->click();
    });
}

} // namespace

TEST(CokluSecim, TicksTheCurrentCodesAndReturnsTheChosenOnes)
{
    FormsProgram p;
    Pencereler windows;
    p.db().Execute(QStringLiteral("CREATE TABLE BOLUM (KODU VARCHAR(5), ADI VARCHAR(20))"));
    p.db().Execute(QStringLiteral("INSERT INTO BOLUM VALUES ('01','Kat Hizmetleri'), ('02','Ön Büro'), ('03','Mutfak')"));
    struct Row {
        const char *fault;
        QList<int> tick;
        bool confirm;
        const char *result;
    };
    const Row rows[] = {
        {"only_the_second_chosen", {1}, true, ",02,"},
        {"two_chosen_in_list_order", {2, 0}, true, ",01,03,"},
        {"nothing_chosen_is_empty", {}, true, ""},
        {"cancel_keeps_the_current_codes", {1}, false, ",01,03,"},
    };
    for (const Row &row : rows) {
        QStringList shown;
        QList<bool> ticked;
        // A text no row expects, so an unchanged result fails even where empty or the current
        // codes are expected.
        QString result = QStringLiteral("<önceki>");
        secimCevabi(&shown, &ticked, row.tick, row.confirm);
        // The query gives one column, code and name joined by a space; "02 Ön Büro" ticked comes
        // back as ",02,".
        CokluSecim(QStringLiteral("SELECT ") +
                       p.db().dialect().concat({QStringLiteral("KODU"), QStringLiteral("' '"), QStringLiteral("ADI")}) +
                       QStringLiteral(" FROM BOLUM ORDER BY KODU"),
                   QStringLiteral(",01,03,"), result);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("01 Kat Hizmetleri"), QStringLiteral("02 Ön Büro"),
                                      QStringLiteral("03 Mutfak")}))
            << row.fault;
        EXPECT_EQ(ticked, (QList<bool>{true, false, true})) << row.fault;
        EXPECT_EQ(result, QString::fromUtf8(row.result)) << row.fault;
    }
}

TEST(CokluSecim, WithoutItsWindowTheCurrentCodesStay)
{
    // No Pencereler here: with no picker installed the call must still fill `result`, with the
    // codes passed in.
    FormsProgram p;
    QString result;
    CokluSecim(QStringLiteral("SELECT 'A x'"), QStringLiteral(",A,"), result);
    EXPECT_EQ(result, QStringLiteral(",A,"));
}

TEST(SubeSec, OffersTheUsersBranchesOrAllOfThem)
{
    FormsProgram p;
    Pencereler windows;
    p.db().Execute(QStringLiteral("CREATE TABLE SUBELER (SUBEID INT, SUBEKODU VARCHAR(10), SUBEADI VARCHAR(50))"));
    p.db().Execute(QStringLiteral(
        "INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, 'M01', 'Merkez'), (2, 'M02', 'Sahil'), (3, 'M03', 'Dağ')"));
    struct Row {
        const char *fault;
        const char *userList;
        QStringList shown;
        QList<int> tick;
        const char *result;
    };
    const Row rows[] = {
        {"no_user_list_offers_every_branch", "",
         {QStringLiteral("M01 Merkez"), QStringLiteral("M02 Sahil"), QStringLiteral("M03 Dağ")}, {0, 2}, ",M01,M03,"},
        {"the_user_list_limits_the_offer", ",M01,M03,", {QStringLiteral("M01 Merkez"), QStringLiteral("M03 Dağ")}, {1},
         ",M03,"},
    };
    for (const Row &row : rows) {
        // SubeSec takes the user's branches from this global; with ",M01,M03," index 1 of the
        // offer is M03, not M02.
        KullaniciSubeKodlari = QString::fromUtf8(row.userList);
        QStringList shown;
        QList<bool> ticked;
        secimCevabi(&shown, &ticked, row.tick);
        EXPECT_EQ(SubeSec(QStringLiteral(",M03,")), QString::fromUtf8(row.result)) << row.fault;
        EXPECT_EQ(shown, row.shown) << row.fault;
        // M03 is the last item in both rows, so the last tick is the current choice's.
        EXPECT_TRUE(ticked.last()) << row.fault << ": the current choice starts ticked";
    }
    // The global outlives the test, so the last row's limit is taken away again.
    KullaniciSubeKodlari.clear();
}
