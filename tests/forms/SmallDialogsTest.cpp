/*
 * Drives the small dialogs by clicking their buttons and typing into their fields, then checks
 * results, texts and recorded messages. Where a dialog runs modally, the test first queues a
 * handler with SonrakiModaliCevapla and then makes the call that opens it; the handler runs while
 * that call is waiting and has to get the dialog closed itself. The dialog services and the FTP
 * transfers are registered globally, so the guards Pencereler and FtpKaydi undo their registration
 * when a test ends.
 */
#include "FormsFixture.h"

#include "db/TCorvanaDB.h"
#include "dataset/MemoryDataSet.h"
#include "dbctrls/TDBEdit.h"
#include "dialogs/DiyalogServisleri.h"
#include "dialogs/TFBilgiSor.h"
#include "dialogs/TFKolonD.h"
#include "dialogs/TFLCSecim.h"
#include "dialogs/TFRSor.h"
#include "dialogs/TFRakamGir.h"
#include "dialogs/TFYTLCevir.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "sdm/FormKancalari.h"
#include "sdm/FtpAktarimi.h"
#include "sdm/MetinSor.h"
#include "sdm/RaporBaglami.h"
#include "sdm/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The data module's services that show a form, with their windows, for one test.
struct Pencereler {
    Pencereler() { DiyalogServisleriniKur(); }
    // Empties the shared hooks so that the next test starts without them. Declared after
    // FormsProgram in the tests, this guard is destroyed before it.
    ~Pencereler() { formKancalari() = {}; }
};

// Records the transfers the FTP buttons ask for.
struct FtpKaydi {
    FtpKaydi()
    {
        // Both callbacks hold this, so the recorder must stay in place while they are registered;
        // the destructor replaces them with empty functions before the object is gone.
        FtpAktarimlariniKaydet([this](const QString &f, const QString &d) { return kaydet(QStringLiteral("indir"), f, d); },
                               [this](const QString &f, const QString &d) { return kaydet(QStringLiteral("yukle"), f, d); });
    }
    ~FtpKaydi() { FtpAktarimlariniKaydet({}, {}); }
    bool kaydet(const QString &kind, const QString &files, const QString &folder)
    {
        // One entry reads kind, space, files, bar, folder. An empty folder leaves the bar at the
        // end, as in "indir FR3/Folyo.fr3|".
        calls << kind + QLatin1Char(' ') + files + QLatin1Char('|') + folder;
        return true;
    }
    QStringList calls;
};

double kurus(double x)
{
    return std::round(x * 100) / 100;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

TEST(OutputChoice, EachButtonGivesItsResultAndTheCloseBoxTheCancelResult)
{
    FormsProgram p;
    AktifRaporAdi = QStringLiteral("Folyo.fr3");
    struct Row {
        const char *fault;
        std::function<void(TFRSor &)> answer;
        int result;
    };
    // Escape gives the cancel button's 12, but the window's close box gives 2. A caller that tests
    // only for 12 would miss a form closed by its box.
    const Row rows[] = {
        {"screen_11", [](TFRSor &f) { f.btnEkran->click(); }, 11},
        {"cancel_button_12", [](TFRSor &f) { f.BtnVazgec->click(); }, 12},
        {"design_13", [](TFRSor &f) { f.BtnDizayn->click(); }, 13},
        {"print_14", [](TFRSor &f) { f.SBYazdir->click(); }, 14},
        {"mail_15", [](TFRSor &f) { f.SBMail->click(); }, 15},
        {"esc_is_the_cancel_button_12", [](TFRSor &f) { QTest::keyClick(&f, Qt::Key_Escape); }, 12},
        {"close_box_2_not_12", [](TFRSor &f) { f.close(); }, 2},
    };
    for (const Row &row : rows) {
        TFRSor f;
        // Capturing by reference works because the handler runs inside the ShowModal call below,
        // while row is still alive.
        SonrakiModaliCevapla([&](QDialog &dlg) {
            auto &form = static_cast<TFRSor &>(dlg);
            EXPECT_EQ(form.focusWidget(), form.btnEkran) << row.fault;
            // The design button's tooltip names the report taken from the global AktifRaporAdi,
            // which is why that is set before the form is built.
            EXPECT_EQ(form.BtnDizayn->toolTip(), QStringLiteral("Folyo.fr3")) << row.fault;
            row.answer(form);
        });
        EXPECT_EQ(f.ShowModal(), row.result) << row.fault;
    }
}

TEST(OutputChoice, FtpButtonsNeedThePasswordOrTheAccessCode)
{
    FormsProgram p;
    AktifRaporAdi = QStringLiteral("Folyo.fr3");
    // This form is not run modally. Clicking its buttons runs their handlers directly, and each
    // click opens a prompt of its own, so an answer is queued before every click.
    TFRSor f;

    // Not registered: the transfer is not available.
    SonrakiModaliCevapla([](QDialog &dlg) { static_cast<TFSifreGir &>(dlg).BtnPost->click(); });
    // No system password is stored, so the empty entry passes the prompt. The message that follows
    // therefore comes from the missing transfer and not from a refused password.
    f.btnftpguncelle->click();
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("FTP aktarımı bu programda kullanılamıyor.")});

    // Registered only now, so that the click above met no transfer functions at all.
    FtpKaydi ftp;
    SonrakiModaliCevapla([](QDialog &dlg) { static_cast<TFSifreGir &>(dlg).BtnVazgec->click(); });
    f.btnftpguncelle->click();
    EXPECT_TRUE(ftp.calls.isEmpty()) << "a refused system password transfers nothing";
    SonrakiModaliCevapla([](QDialog &dlg) { static_cast<TFSifreGir &>(dlg).BtnPost->click(); });
    f.btnftpguncelle->click();
    EXPECT_EQ(ftp.calls, QStringList{QStringLiteral("indir FR3/Folyo.fr3|")});

    // Upload: the code is typed masked and must be the configured access code.
    const auto upload = [&](const QString &typed) {
        SonrakiModaliCevapla([typed](QDialog &dlg) {
            auto &box = static_cast<QInputDialog &>(dlg);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Vesno"));
            EXPECT_EQ(box.labelText(), QStringLiteral("ftp upload şifresi"));
            EXPECT_EQ(box.textEchoMode(), QLineEdit::Password);
            box.setTextValue(typed);
            box.accept();
        });
        f.btnUpload->click();
    };
    ftp.calls.clear();
    // An empty entry would equal an unset code, so this call shows that a plain comparison is not
    // enough: a code has to be configured first.
    upload(QString());
    upload(QStringLiteral("4968"));
    EXPECT_TRUE(ftp.calls.isEmpty()) << "without a configured code nothing is uploaded";
    IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
    ini.writeString(QStringLiteral("Raporlar"), QStringLiteral("Rapor Erisim Kodu"), QStringLiteral("4968"));
    // The form was built before this file was written, yet the uploads below depend on the code in
    // it. The code must therefore be looked up later than construction, and the file must be on
    // disk by then.
    ASSERT_TRUE(ini.flush());
    upload(QStringLiteral("1234"));
    EXPECT_TRUE(ftp.calls.isEmpty());
    upload(QStringLiteral("4968"));
    EXPECT_EQ(ftp.calls, QStringList{QStringLiteral("yukle FR3/Folyo.fr3|")});
}

TEST(TextQuestion, AnEmptyAnswerIsRefusedAndTheDialogStays)
{
    FormsProgram p;
    Pencereler windows;
    QString answer = QStringLiteral("eski");
    SonrakiModaliCevapla([&](QDialog &dlg) {
        auto &f = static_cast<TFBilgiSor &>(dlg);
        EXPECT_EQ(f.GBBaslik->title(), QStringLiteral("Şirket Adını Giriniz "));
        EXPECT_EQ(f.focusWidget(), f.TEdit);
        // The edit starts empty although answer holds "eski": the old value is not offered, so
        // this first click confirms an empty text.
        QTest::mouseClick(f.BtnOnayla, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible()) << "an empty answer keeps the dialog open";
        f.TEdit->setText(QStringLiteral("Yeni Otel"));
        QTest::mouseClick(f.BtnOnayla, Qt::LeftButton);
    });
    MetinSor(QStringLiteral("Şirket Adını Giriniz "), answer);
    EXPECT_EQ(answer, QStringLiteral("Yeni Otel"));
    // Exactly one error, from the first click; the second click had a text and closed the dialog.
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Lütfen Veritabanı Adını Giriniz.")});

    SonrakiModaliCevapla([](QDialog &dlg) {
        auto &f = static_cast<TFBilgiSor &>(dlg);
        f.TEdit->setText(QStringLiteral("yazildi"));
        f.BtnVazgec->click();
    });
    MetinSor(QStringLiteral("Adı"), answer);
    // Cancelling discards both the typed "yazildi" and the "Yeni Otel" that answer held before. A
    // caller that needs the old value has to keep its own copy.
    EXPECT_TRUE(answer.isEmpty()) << "a cancelled question answers nothing";
}

TEST(Keypad, TypedKeysAreReadInTheProgramsNumberFormat)
{
    FormsProgram p;
    Pencereler windows;
    struct Row {
        const char *fault;
        QStringList keys;
        bool confirm;
        double expected;
    };
    // The comma is the decimal separator, so the keys 1 2 , 5 form "12,5" and give 12.5. CE drops
    // what was typed before it: 9 CE 7 gives 7. Text that is no number, such as "1,,2", gives 0
    // and raises nothing.
    const Row rows[] = {
        {"digits_and_comma_make_a_decimal", {"1", "2", ",", "5"}, true, 12.5},
        {"ce_starts_again", {"9", "CE", "7"}, true, 7},
        {"two_commas_are_no_number_and_give_0", {"1", ",", ",", "2"}, true, 0},
        {"nothing_typed_gives_0", {}, true, 0},
        {"cancel_gives_0", {"4", "2"}, false, 0},
    };
    for (const Row &row : rows) {
        SonrakiModaliCevapla([&](QDialog &dlg) {
            auto &f = static_cast<TFRakamGir &>(dlg);
            EXPECT_TRUE(f.edtTutar->text().isEmpty()) << row.fault;
            for (const QString &key : row.keys) {
                // Keys are found by the text on the button. CE has a member of its own and is
                // taken from there; the loop looks for the others in Tuslar.
                QPushButton *b = key == QLatin1String("CE") ? f.BtnCE : nullptr;
                for (QPushButton *t : f.Tuslar)
                    if (t->text() == key)
                        b = t;
                ASSERT_TRUE(b) << row.fault;
                b->click();
            }
            (row.confirm ? f.BtnDevam : f.BtnCik)->click();
        });
        // The cancelled row typed 42 and still expects 0, so the result alone does not tell a
        // cancel from an entered zero.
        EXPECT_EQ(p.fsdm().GirilenRakamiGetir(), row.expected) << row.fault;
    }
}

TEST(LiraConverter, OldAndNewLiraAmounts)
{
    struct Row {
        const char *fault;
        double oldLira;
        double newLira;
    };
    // One new lira is 1000000 old lira, and the result is rounded to two decimals with a half
    // going up: 1234565000 gives 1234.565 and so 1234.57, while 1234564999 stays at 1234.56.
    // Amounts above 2147483647 are included because a signed 32-bit integer cannot hold them.
    const Row rows[] = {
        {"remainder_5000_rounds_up", 1234565000, 1234.57},
        {"remainder_4999_is_cut", 1234564999, 1234.56},
        {"beyond_32_bits", 3000000000.0, 3000.00},
        {"beyond_32_bits_rounds_up", 3000005000.0, 3000.01},
        {"trillions_of_old_lira", 5000000005000.0, 5000000.01},
    };
    for (const Row &row : rows)
        EXPECT_EQ(kurus(YeniLiraHesapla(row.oldLira)), row.newLira) << row.fault;
    EXPECT_EQ(EskiLiraHesapla(1.5), 1500000.0);
}

TEST(LiraConverter, ConvertsInMemoryAndLeavesTheRatesTableAlone)
{
    FormsProgram p;
    // Another user's converter row in the shared rates table must survive.
    p.db().Execute(QStringLiteral("CREATE TABLE DOVIZISL (TARIH DATETIME, KODU VARCHAR(5), KUR1 FLOAT, KUR2 FLOAT)"));
    p.db().Execute(QStringLiteral("INSERT INTO DOVIZISL VALUES ('1999-01-01 00:00:00.000', 'XXX', 7, 8)"));

    TFYTLCevir f;
    SonrakiModaliCevapla([](QDialog &dlg) {
        auto &c = static_cast<TFYTLCevir &>(dlg);
        c.activateWindow();
        // The handler moves focus between the edits, and setFocus takes effect only in the active
        // window, so it waits for activation first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&c));
        // The dialog's own row carries the same KODU as the row stored above, so a write that
        // reached the table would show in the final count or sum.
        EXPECT_EQ(c.q->FieldByName(QStringLiteral("KODU")).AsString(), QStringLiteral("XXX"));
        c.ETL->setFocus();
        QTest::keyClicks(c.ETL, QStringLiteral("1234565000"));
        QTest::keyClick(c.ETL, Qt::Key_Return);
        // KUR2 holds the new lira and KUR1 the old. Pressing Return in ETL is enough to convert;
        // the button is used for the other direction below.
        EXPECT_EQ(kurus(c.q->FieldByName(QStringLiteral("KUR2")).AsFloat()), 1234.57);
        EXPECT_EQ(c.EYTL->text(), QStringLiteral("1.234,57"));
        // The whole entry is selected after converting, so the next typed amount replaces it.
        EXPECT_EQ(c.ETL->selectedText(), c.ETL->text());

        c.EYTL->setFocus();
        // EYTL still shows "1.234,57" from the first conversion; without the selection "1,5" would
        // be added to that text.
        c.EYTL->selectAll();
        QTest::keyClicks(c.EYTL, QStringLiteral("1,5"));
        QTest::mouseClick(c.Btncevir, Qt::LeftButton);
        EXPECT_EQ(c.q->FieldByName(QStringLiteral("KUR1")).AsFloat(), 1500000.0);
        EXPECT_EQ(c.ETL->text(), QStringLiteral("1.500.000"));
        c.BtnKapat->click();
    });
    f.ShowModal();
    EXPECT_FALSE(f.q->Active());
    // One row whose KUR1 is still 7 proves that nothing was inserted, updated or deleted under
    // this code.
    EXPECT_EQ(p.deger(p.db(), QStringLiteral("SELECT COUNT(*) || '/' || SUM(KUR1) FROM DOVIZISL WHERE KODU='XXX'")),
              QStringLiteral("1/7.0"));
}

TEST(CheckListPicker, SearchAndTickAll)
{
    FormsProgram p;
    TFLCSecim f;
    f.Doldur({QStringLiteral("ANKARA"), QStringLiteral("İstanbul"), QStringLiteral("İZMİR")}, {false, true, false});
    struct Row {
        const char *fault;
        const char *typed;
        int row;  // -1: nothing selected
    };
    // Only the typed text is upper-cased, by Turkish rules: "izmir" becomes "İZMİR" and matches
    // row 2. "istanbul" becomes "İSTANBUL", which is not found in the mixed-case item "İstanbul",
    // because items are compared as they stand.
    const Row rows[] = {
        {"lower_case_finds_upper_case_items", "ank", 0},
        {"turkish_letters_are_upper_cased_as_turkish", "izmir", 2},
        {"mixed_case_items_are_not_found", "istanbul", -1},
        {"nothing_found_selects_nothing", "bursa", -1},
    };
    for (const Row &row : rows) {
        f.beArama->setText(QString::fromUtf8(row.typed));
        f.btnAra->click();
        EXPECT_EQ(f.CLB->currentRow(), row.row) << row.fault;
        // The search before the first failing one selected row 2, so a miss has to clear the old
        // selection and not merely leave it.
        EXPECT_EQ(f.CLB->selectedItems().size(), row.row < 0 ? 0 : 1) << row.fault;
    }
    f.btnTemizle->click();
    EXPECT_TRUE(f.beArama->text().isEmpty());

    // Searching and clearing the search text leave the ticks as Doldur set them.
    EXPECT_EQ(f.Isaretler(), (QList<bool>{false, true, false}));
    f.CBTumu->click();
    EXPECT_EQ(f.Isaretler(), (QList<bool>{true, true, true}));
    // The second click clears every tick; it does not bring back the mixed state from before the
    // first.
    f.CBTumu->click();
    EXPECT_EQ(f.Isaretler(), (QList<bool>{false, false, false}));
}

TEST(ColumnChooser, MovesAndOrderAsTheFieldChooserDoes)
{
    FormsProgram p;
    TFKolonD f;
    const QStringList fields = {QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("TEL"),
                                QStringLiteral("ADRES")};
    for (const QString &name : fields) {
        auto *item = new QListWidgetItem(name, f.SrcList);
        // The name's length serves as a marker to show that an item's data travels with it:
        // "ADRES" must still carry 5 after the move.
        item->setData(Qt::UserRole, name.size());
    }
    // isVisible is true only for widgets on a shown window, so without this the three checks for
    // hidden controls would pass whatever the form did.
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kolon Dizayn"));
    EXPECT_FALSE(f.Label1->isVisible());
    EXPECT_FALSE(f.cbSiralama->isVisible());
    EXPECT_FALSE(f.Hepsi->isVisible());
    EXPECT_TRUE(f.IncludeBtn->isEnabled());
    EXPECT_FALSE(f.ExcludeBtn->isEnabled());

    // ">" with nothing selected moves nothing and selects the first source item.
    f.IncludeBtn->click();
    EXPECT_EQ(items(f.SrcList), fields);
    EXPECT_EQ(f.SrcList->currentRow(), 0);
    EXPECT_TRUE(f.SrcList->item(0)->isSelected());

    // The selected items move in list order with their data; the source keeps a selection.
    f.SrcList->clearSelection();
    // Selected from the bottom up, so that a result in list order cannot come from the order of
    // selection.
    f.SrcList->item(3)->setSelected(true);
    f.SrcList->item(1)->setSelected(true);
    f.IncludeBtn->click();
    EXPECT_EQ(items(f.DstList), (QStringList{QStringLiteral("ADI"), QStringLiteral("ADRES")}));
    EXPECT_EQ(f.DstList->item(1)->data(Qt::UserRole).toInt(), 5);
    EXPECT_EQ(items(f.SrcList), (QStringList{QStringLiteral("KODU"), QStringLiteral("TEL")}));
    // The first moved index was 1. Two items remain, so index 1 is still valid and now means
    // "TEL".
    EXPECT_EQ(f.SrcList->currentRow(), 1) << "the first moved index, kept inside the list";
    EXPECT_TRUE(f.ExcludeBtn->isEnabled());

    // Order: "v" on the last and "^" on the first change nothing.
    f.DstList->clearSelection();
    f.DstList->item(1)->setSelected(true);
    f.DownBtn->click();
    EXPECT_EQ(items(f.DstList), (QStringList{QStringLiteral("ADI"), QStringLiteral("ADRES")}));
    f.UpBtn->click();
    EXPECT_EQ(items(f.DstList), (QStringList{QStringLiteral("ADRES"), QStringLiteral("ADI")}));
    // The selection follows the moved item, so the next click acts on "ADRES" at index 0, where it
    // can go no further.
    EXPECT_TRUE(f.DstList->item(0)->isSelected());
    f.UpBtn->click();
    EXPECT_EQ(items(f.DstList), (QStringList{QStringLiteral("ADRES"), QStringLiteral("ADI")}));

    // ">>" on the full source empties it and flips the buttons.
    f.IncAllBtn->click();
    EXPECT_TRUE(items(f.SrcList).isEmpty());
    EXPECT_EQ(items(f.DstList), (QStringList{QStringLiteral("ADRES"), QStringLiteral("ADI"), QStringLiteral("KODU"),
                                             QStringLiteral("TEL")}));
    EXPECT_FALSE(f.IncludeBtn->isEnabled());
    EXPECT_FALSE(f.IncAllBtn->isEnabled());
    EXPECT_TRUE(f.ExcludeBtn->isEnabled());
    EXPECT_TRUE(f.ExAllBtn->isEnabled());

    // A double click takes one item back; "&Aktar" closes with OK.
    f.DstList->clearSelection();
    f.DstList->item(0)->setSelected(true);
    // The signal is emitted by hand in place of a real double click. The item is selected first,
    // as a real click would have done.
    emit f.DstList->itemDoubleClicked(f.DstList->item(0));
    f.DstList->clearSelection();
    EXPECT_EQ(items(f.SrcList), QStringList{QStringLiteral("ADRES")});
    // The form is open from show() above and has to be hidden before ShowModal can open it as a
    // modal dialog.
    f.hide();
    SonrakiModaliCevapla([](QDialog &dlg) { static_cast<TFKolonD &>(dlg).OkBtn->click(); });
    EXPECT_EQ(f.ShowModal(), mrOk);
    // The lists keep their contents after the dialog closes, so a caller can read the chosen
    // columns then.
    EXPECT_EQ(items(f.DstList), (QStringList{QStringLiteral("ADI"), QStringLiteral("KODU"), QStringLiteral("TEL")}));
}
