/*
 * Runs the people list form through storing, restoring and deleting its column layout and its
 * design, and checks the outcome in files, in the FORMLAR and FORMDETAY tables and in the recorded
 * messages. The layout tests change the grid, store it, and then open a new form, so that what
 * they read back has passed through the file. Settings are written before the form that obeys them
 * is created, and answers are queued before the action that asks. The last two tests cover the
 * form's size instead: storing it in the form's row, and growing or cutting it against the main
 * form.
 */
#include "StdDevFixture.h"

#include "formml/ModalCalistir.h"
#include "formdlg/TFSifreGir.h"
#include "grid/GridColumn.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "opener/IslemSifreleri.h"
#include "opener/SifreSor.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

using stddevtest::TFKisiListesi;

namespace {

// A test recognises the stored layout by two marks, ADI at 321 pixels and SOYADI hidden, so the
// helpers that set and read them must stay in step.
class StdDevKolonlar : public StdDevFixture {
protected:
    void TearDown() override
    {
        // The size test hands over a widget from its own stack, which is gone by now, so the
        // pointer is reset before the base class tears down the rest.
        AnaFormAyarla(nullptr);
        StdDevFixture::TearDown();
    }
    // The list of people as `user` opens it anew (the earlier one freed).
    TFKisiListesi &yeniden(const QString &user)
    {
        // Every reference to the last form dangles after this. Callers must read what they need
        // from it, such as a width, before they reopen.
        if (!forms.empty())
            FormuSerbestBirak(forms.back().data());
        // Set before form() builds the new one, because the layout path can contain the user: AYSE
        // gives Tnm/AYSE/FKisiListesi2.tnm.
        p->fsdm().User = user;
        return form();
    }
    // Looks the column up by field name, not by position, and returns it by value: the result
    // tells how the column was at the time of the call.
    static GridColumn sutun(TFKisiListesi &f, const char *field)
    {
        return f.DBG->column(f.DBG->columnOfField(QString::fromLatin1(field)));
    }
    // The user's layout: ADI 321 pixels wide, SOYADI hidden, then stored.
    static void duzenleVeKaydet(TFKisiListesi &f)
    {
        // 321 must differ from the designed width of ADI, or the deletion test could not tell a
        // restored column from a fresh one.
        f.DBG->setColumnWidth(f.DBG->columnOfField(QStringLiteral("ADI")), 321);
        f.DBG->setColumnVisible(f.DBG->columnOfField(QStringLiteral("SOYADI")), false);
        // Writes TnmFile2 and the caption file beside it. When a system password is refused,
        // SilentAbort passes through this helper to the caller, with the grid already changed.
        f.ListeAlanlariniKaydet();
    }
    // A file that can't be opened gives an empty list. Text mode and the skipped empty parts leave
    // one entry per written line, which the count of captions relies on.
    QStringList satirlar(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(StdDevKolonlar, LayoutsAreKeptPerUserOrSharedByAll)
{
    struct Case {
        const char *fault;
        const char *perUser;
        QString ownFile;       // relative to the program folder
        bool otherUserSeesIt;
    };
    const Case cases[] = {
        {"EachUserHasHisOwnFileInHisSubFolder", "1", QStringLiteral("Tnm/AYSE/FKisiListesi2.tnm"), false},
        {"SwitchedOffAllUsersShareOneFile", "0", QStringLiteral("Tnm/FKisiListesi2.tnm"), true},
    };
    for (const Case &c : cases) {
        ParamYaz(QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                 QString::fromLatin1(c.perUser));
        // A file left from before would be read by the new form and would also let the exists
        // check pass without a save.
        QFile::remove(p->path(c.ownFile));
        auto &ayse = yeniden(QStringLiteral("AYSE"));
        EXPECT_EQ(ayse.TnmFile2, p->path(c.ownFile)) << c.fault;
        // TnmFile is the same path without the 2: Tnm/FKisiListesi2.tnm gives
        // Tnm/FKisiListesi.tnm.
        EXPECT_EQ(ayse.TnmFile, p->path(c.ownFile).replace(QStringLiteral("2.tnm"), QStringLiteral(".tnm"))) << c.fault;
        duzenleVeKaydet(ayse);
        ASSERT_TRUE(QFile::exists(p->path(c.ownFile))) << c.fault;

        auto &mehmet = yeniden(QStringLiteral("MEHMET"));
        // Comparing two bools lets one line serve both cases: MEHMET must see 321 when the file is
        // shared and must not see it when AYSE has her own.
        EXPECT_EQ(sutun(mehmet, "ADI").width == 321, c.otherUserSeesIt) << c.fault;
        EXPECT_EQ(!sutun(mehmet, "SOYADI").visible, c.otherUserSeesIt) << c.fault;

        auto &again = yeniden(QStringLiteral("AYSE"));
        EXPECT_EQ(sutun(again, "ADI").width, 321) << c.fault << ": the layout survives the form";
        EXPECT_FALSE(sutun(again, "SOYADI").visible) << c.fault;
        EXPECT_TRUE(sutun(again, "ADI").visible) << c.fault;
    }
}

TEST_F(StdDevKolonlar, TheCaptionFileListsTheVisibleListColumnsOnly)
{
    auto &f = form();
    duzenleVeKaydet(f);
    const QStringList lines = satirlar(f.TnmFile2 + QStringLiteral(".ini"));
    EXPECT_TRUE(lines.contains(QStringLiteral("ADI=") + sutun(f, "ADI").caption));
    EXPECT_FALSE(lines.filter(QStringLiteral("SOYADI=")).size()) << "a hidden column is left out";
    // One line per visible column and no heading: only SOYADI is hidden, hence the 1.
    EXPECT_EQ(lines.size(), f.DBG->columnCount() - 1);

    f.DBG->setColumnVisible(f.DBG->columnOfField(QStringLiteral("SOYADI")), true);
    f.DBG->setColumnVisible(f.DBG->columnOfField(QStringLiteral("YADI")), false);
    f.ListeAlanlariniKaydet();
    const QStringList again = satirlar(f.TnmFile2 + QStringLiteral(".ini"));
    EXPECT_EQ(again.filter(QStringLiteral("SOYADI=")).size(), 1) << "the earlier file is replaced";
    // YADI= is also the tail of SOYADI=, so the search is anchored at the line start. The first
    // save had YADI visible, so a file that was appended to would still hold its line.
    EXPECT_TRUE(again.filter(QRegularExpression(QStringLiteral("^YADI="))).isEmpty());
}

TEST_F(StdDevKolonlar, DeletingTheLayoutKeepsTheColumnsUntilTheFormIsCreatedAgain)
{
    auto &f = yeniden(QStringLiteral("AYSE"));
    duzenleVeKaydet(f);
    f.AKolonTasSifirlaExecute();
    EXPECT_FALSE(QFile::exists(f.TnmFile2));
    EXPECT_EQ(sutun(f, "ADI").width, 321) << "the columns on screen stay";
    EXPECT_FALSE(sutun(f, "SOYADI").visible);

    // Reopening frees the old form, which still has 321 on screen, so this also shows that freeing
    // a form does not write its layout back.
    auto &again = yeniden(QStringLiteral("AYSE"));
    EXPECT_NE(sutun(again, "ADI").width, 321) << "the next creation starts from the design";
    EXPECT_TRUE(sutun(again, "SOYADI").visible);
}

TEST_F(StdDevKolonlar, ALayoutThatCannotBeRestoredLeavesTheColumnsSilently)
{
    // The first form only supplies the file path and the column count and width to compare with.
    auto &f = yeniden(QStringLiteral("AYSE"));
    const int columns = f.DBG->columnCount();
    const int width = sutun(f, "ADI").width;
    QFile file(f.TnmFile2);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DBG]\nVersion=99\nColumns=garbage\x01\x02\n[RDBD\n==\n");
    // Closed before the next form is created, so that the whole text is on disk when the form
    // looks for its layout.
    file.close();

    auto &again = yeniden(QStringLiteral("AYSE"));
    EXPECT_EQ(again.DBG->columnCount(), columns);
    EXPECT_EQ(sutun(again, "ADI").width, width);
    EXPECT_TRUE(p->sink().entries().isEmpty()) << "nothing is reported";
}

TEST_F(StdDevKolonlar, ARefusedSystemPasswordWritesNoLayout)
{
    ParamYaz(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("1"));
    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("sistem"));
    auto &f = form();
    // Opening or an earlier run may have left a layout, and only a file written below may count.
    QFile::remove(f.TnmFile2);
    // The wrong password goes first: after the right one the files exist, and a refusal could no
    // longer be seen.
    for (const char *entry : {"yanlis", "sistem"}) {
        // Queued before the save, which opens the dialog and waits in it. The cast is unchecked,
        // so the next modal dialog has to be a TFSifreGir.
        SonrakiModaliCevapla([entry](QDialog &d) {
            auto &s = static_cast<TFSifreGir &>(d);
            s.ESifre->setText(QString::fromLatin1(entry));
            s.BtnPost->click();
        });
        try {
            duzenleVeKaydet(f);
        } catch (const SilentAbort &) {
            // a wrong password ends the action after its message
        }
        // QByteArray compares the characters; comparing the two char pointers would compare
        // addresses.
        EXPECT_EQ(QFile::exists(f.TnmFile2), QByteArray(entry) == "sistem") << entry;
        EXPECT_EQ(QFile::exists(f.TnmFile2 + QStringLiteral(".ini")), QByteArray(entry) == "sistem") << entry;
    }
    // Both answers must be used up; a save that did not ask for the password would leave one
    // behind.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
}

TEST_F(StdDevKolonlar, DeletingTheDesignDeletesBothTablesRowsAndOnAskingTheLayout)
{
    struct Case {
        const char *fault;
        // In the order asked: first whether to delete the design, then whether to delete the
        // layout file too.
        QList<OnayCevabi> answers;
        bool dropDetailTable;       // the first delete fails
        // designsGone speaks for the FORMLAR row; the FORMDETAY rows outlive it when their delete
        // fails.
        bool designsGone, layoutGone;
        QStringList errors;
        bool toldToReopen;
    };
    const Case cases[] = {
        {"NoToTheFirstQuestionDeletesNothing", {OnayCevabi::Hayir}, false, false, false, {}, false},
        {"YesAndNoKeepsTheLayoutFile", {OnayCevabi::Evet, OnayCevabi::Hayir}, false, true, false, {}, true},
        {"YesAndYesDeletesTheLayoutFileToo", {OnayCevabi::Evet, OnayCevabi::Evet}, false, true, true, {}, true},
        {"AFailedDeleteIsShownAndTheRestStillRuns", {OnayCevabi::Evet, OnayCevabi::Evet}, true, true, true,
         {QStringLiteral("FORMDETAY")}, true},
    };
    for (const Case &c : cases) {
        // Each case starts from two detail rows of this form and one of FBASKA, which must
        // survive. The form's own FORMLAR row is not inserted here, as opening the form adds it
        // when it is missing.
        exec(QStringLiteral("DELETE FROM FORMDETAY"));
        exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, ALANADI) VALUES (1, 'FKISILISTESI', 'ADI'), "
                            "(2, 'FKISILISTESI', 'SOYADI'), (3, 'FBASKA', 'ADI')"));
        exec(QStringLiteral("DELETE FROM FORMLAR WHERE FORMADI='FBASKA'"));
        exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI) VALUES ('FBASKA')"));
        auto &f = yeniden(QStringLiteral("AYSE"));
        duzenleVeKaydet(f);
        // Renaming makes the delete fail but keeps the rows, so they can be counted once the name
        // is put back.
        if (c.dropDetailTable)
            exec(QStringLiteral("ALTER TABLE FORMDETAY RENAME TO FORMDETAY_YOK"));
        p->sink().clear();
        for (OnayCevabi a : c.answers)
            p->sink().answer(a);
        f.AFormSilExecute();
        if (c.dropDetailTable)
            exec(QStringLiteral("ALTER TABLE FORMDETAY_YOK RENAME TO FORMDETAY"));

        // With the table renamed, the two rows come back untouched, so 2 is expected although the
        // FORMLAR row is gone.
        const QString own = c.designsGone && !c.dropDetailTable ? QStringLiteral("0") : QStringLiteral("2");
        EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FKISILISTESI'")), own) << c.fault;
        EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FKISILISTESI'")),
                  c.designsGone ? QStringLiteral("0") : QStringLiteral("1"))
            << c.fault;
        EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FBASKA'")), QStringLiteral("1"))
            << c.fault << ": another form's design stays";
        EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FBASKA'")), QStringLiteral("1"))
            << c.fault;
        EXPECT_EQ(!QFile::exists(f.TnmFile2), c.layoutGone) << c.fault;
        const QStringList errors = p->sink().errors();
        // Must stop the test on a mismatch, as the loop below indexes both lists together.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.fault;
        for (int i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors[i].contains(c.errors[i])) << c.fault << ": " << errors[i].toStdString();
        EXPECT_EQ(p->sink().messages(),
                  c.toldToReopen ? QStringList{QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız")} : QStringList())
            << c.fault;
        if (c.dropDetailTable) {
            const auto &entries = p->sink().entries();
            ASSERT_FALSE(entries.isEmpty());
            EXPECT_EQ(entries.last().kind, ScriptedMessageSink::Kind::Message)
                << c.fault << ": the reopen message follows the failure's own";
        }
    }
}

TEST_F(StdDevKolonlar, TheSizeButtonStoresStateAndSizeInTheFormsRow)
{
    EXPECT_EQ(TFStdDev::FormBoyutuSQL(QStringLiteral("FKisiListesi"), 2, 800, 600),
              QStringLiteral("UPDATE FORMLAR SET WSTATE=2, WIDTH = 800,HEIGHT = 600 WHERE FORMADI='FKisiListesi'"));
    // Switched off so that 640 by 480 is not enlarged before it is stored.
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"), QStringLiteral("0"));
    auto &f = form();
    f.resize(640, 480);
    p->sink().answer(OnayCevabi::Hayir);
    f.btnFormBoyutlariniKaydet->trigger();
    EXPECT_NE(deger(QStringLiteral("SELECT WIDTH FROM FORMLAR WHERE FORMADI='FKISILISTESI'")), QStringLiteral("640"))
        << "No stores nothing";
    // No answer is queued this time, and the size is stored: an unanswered question counts as Yes
    // here.
    f.btnFormBoyutlariniKaydet->trigger();
    EXPECT_EQ(deger(QStringLiteral("SELECT WSTATE || ' ' || WIDTH || ' ' || HEIGHT FROM FORMLAR WHERE "
                                   "FORMADI='FKISILISTESI'")),
              QStringLiteral("0 640 480"));
    EXPECT_EQ(p->sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList(2, QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")));
}

TEST_F(StdDevKolonlar, ASmallListFormGrowsToSeventyPercentOfTheMainFormAndNoHigherThanIt)
{
    QWidget main;
    main.resize(1000, 800);
    AnaFormAyarla(&main);
    struct Case {
        const char *fault;
        const char *setting;
        QSize designed, expected;
        QPoint place;
    };
    // The main form is 1000 by 800, so 70 percent is 700 by 560 and the height limit is 800 - 110
    // = 690. In the second case 800 is wide enough and stays, while 750 is cut to 690.
    const Case cases[] = {
        {"ASmallFormGrowsAndMovesToTheTopLeft", "1", {500, 400}, {700, 560}, {10, 100}},
        {"ATallFormIsCutToTheMainFormLess110", "1", {800, 750}, {800, 690}, {10, 100}},
        {"SwitchedOffTheSizeStays", "0", {500, 400}, {500, 400}, {33, 44}},
    };
    for (const Case &c : cases) {
        ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"),
                 QString::fromLatin1(c.setting));
        auto &f = form();
        f.move(33, 44);
        f.resize(c.designed);
        // Lets work that the form left to the event loop finish before its size and place are
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.size(), c.expected) << c.fault;
        EXPECT_EQ(f.pos(), c.place) << c.fault;
    }
}
