/*
 * Fills the password change dialog and presses its button, then checks the text shown, whether the
 * dialog closed and what the user table holds afterwards. The helper change() does the whole round
 * for one Attempt, so a test prepares the user row, the settings and any scripted answer before
 * calling it. The program kind and the switch for encoded passwords are globals outside
 * LoginProgram, and tests that change the kind set it back at their end.
 */
#include "LoginFixture.h"
#include "TestDay.h"

#include "formml/ModalCalistir.h"
#include "login/LoginRules.h"
#include "login/TFSifreD.h"
#include "messages/MessageSink.h"
#include "sdm/Globals.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "text/Sifre.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kHotel = QStringLiteral("HOTEL");

// One filling of the four boxes. The defaults match the AYSE row with password ESKI1 that the
// tests add. A null again means that the new password is repeated correctly, so only a test of a
// differing repeat has to give it.
struct Attempt {
    QString user = QStringLiteral("AYSE");
    QString old = QStringLiteral("ESKI1");
    QString fresh;
    QString again;
};

// Shows the dialog, fills it and presses "Değiştir"; true when the dialog closed.
bool change(const Attempt &a)
{
    // A QPointer, because the dialog may be deleted during the click; the pointer then turns null
    // instead of dangling.
    QPointer<TFSifreD> d = new TFSifreD;
    d->Hazirla();
    d->show();
    d->EUser->setText(a.user);
    d->EESifre->setText(a.old);
    d->EYSifre->setText(a.fresh);
    // The test is for null and not for empty: a repeat given as an empty string is typed as it is,
    // while a missing one copies the new password.
    d->EYSifre2->setText(a.again.isNull() ? a.fresh : a.again);
    QTest::mouseClick(d->BtnPost, Qt::LeftButton);
    // A deleted dialog counts as closed, so the null check must come before isVisible().
    const bool closed = !d || !d->isVisible();
    if (d)
        FormuSerbestBirak(d);
    // Qt carries out deferred deletes from an event loop, and none is running at this point.
    // Sending them by hand removes the dialog now, before the caller's program is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
}

} // namespace

// Each row breaks one rule and expects that rule's text as the only error, with the dialog still
// open and ESKI1 still stored. Since nothing is changed by a refusal, the rows can share one user.
TEST(PasswordChange, RulesRefuseWithTheirTextsAndKeepTheOldPassword)
{
    struct Row {
        const char *fault;
        Attempt attempt;
        int kind;
        bool complex;
        const char *error;
    };
    // The values are chosen to pass the other checks. ÇĞİÖŞÜ12 has eight characters and two
    // digits, so it fails only for want of an ASCII letter; ABCDEFGH is long enough but has no
    // digit; ABCDE12 has both kinds but is seven long. The password 321 has the three characters
    // the hotel program asks for and is refused for being the temporary one.
    const Row rows[] = {
        {"repeat_differs", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("YENI1"), QStringLiteral("YENI2")},
         ProgramTuruOtel, false, "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."},
        {"unknown_user", {QStringLiteral("YOK"), QStringLiteral("ESKI1"), QStringLiteral("YENI1"), {}}, ProgramTuruOtel,
         false, "Kullanıcı kodu geçersiz!"},
        {"wrong_old_password", {QStringLiteral("AYSE"), QStringLiteral("YANLIS"), QStringLiteral("YENI1"), {}},
         ProgramTuruOtel, false, "Eski şifreniz hatalı!"},
        {"empty_new_password", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QString(""), {}}, ProgramTuruOtel, false,
         "Yeni Şifrenizi Giriniz!"},
        {"temporary_password_chosen", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("321"), {}},
         ProgramTuruOtel, false, "Yeni Şifreniz 321 Olamaz!"},
        {"two_characters_in_the_hotel_program", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("AB"), {}},
         ProgramTuruOtel, false, "Yeni Şifreniz 3 Karakterden Kısa Olamaz!"},
        {"complex_rule_seven_characters", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("ABCDE12"), {}},
         ProgramTuruOtel, true, "Yeni Şifre 8 Karakterden Kısa Olamaz!"},
        {"complex_rule_without_digit", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("ABCDEFGH"), {}},
         ProgramTuruOtel, true, "Şifre Rakam İçermelidir!"},
        {"complex_rule_turkish_letters_only", {QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("ÇĞİÖŞÜ12"), {}},
         ProgramTuruOtel, true, "Şifre Harf İçermelidir!"},
    };
    LoginProgram p;
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), QStringLiteral("ESKI1"));
    // Fixes the temporary password, so that both the refusal and the 321 inside its text are
    // known.
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Gecici Sifre"), QStringLiteral("321"));
    for (const Row &row : rows) {
        p.sink().clear();
        ProgramTuru = row.kind;
        // Written for each row, also when it is off, because the setting stays in the database and
        // would carry over to the next row.
        ParamYaz(QStringLiteral("Login"), QStringLiteral("Kompleks Sifre Kullan"), row.complex ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_FALSE(change(row.attempt)) << row.fault;
        EXPECT_EQ(p.sink().errors(), QStringList{QString::fromUtf8(row.error)}) << row.fault;
        EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='AYSE'")), QStringLiteral("ESKI1"))
            << row.fault;
    }
    ProgramTuru = ProgramTuruOtel;
}

// AB is refused in the hotel program for its length, but here, in the point-of-sale kind, it gets
// as far as the confirmation. No must leave both the dialog and the stored password alone; the
// second round changes it.
TEST(PasswordChange, ShortPasswordsOutsideTheHotelProgramAndTheConfirmation)
{
    LoginProgram p;
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), QStringLiteral("ESKI1"));
    ProgramTuru = ProgramTuruPos;
    // Scripts one answer, used up by the first round. The second round has none scripted and goes
    // through as confirmed.
    p.sink().answer(OnayCevabi::Hayir);
    EXPECT_FALSE(change({QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("AB"), {}})) << "No keeps it open";
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='AYSE'")), QStringLiteral("ESKI1"));
    EXPECT_TRUE(change({QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("AB"), {}}));
    // Both rounds ask the question, so the sink holds two confirmations and the last one belongs
    // to the successful change.
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).last(),
              QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"));
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Şifreniz başarı ile değiştirildi.")});
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='AYSE'")), QStringLiteral("AB"));
    ProgramTuru = ProgramTuruOtel;
}

// The stored value is the encoded eski1 and the old password is typed as ESKI1, so it has to be
// decoded and compared without regard to case. The new one must be stored encoded, which is why it
// is decoded before the comparison.
TEST(PasswordChange, EncodedPasswordsAreReadDecodedAndStoredEncodedWithTheirDates)
{
    LoginProgram p;
    KullaniciSifreleriSifreli = true;
    p.fsdm().User = QStringLiteral("AYSE");
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), Sifrele(QStringLiteral("eski1")));
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Sifre Kac Gunde Degistirilsin"), QStringLiteral("30"));
    const TestDay day;
    EXPECT_TRUE(change({QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("YENI1"), {}}));
    EXPECT_EQ(SifreyiCoz(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='AYSE'"))),
              QStringLiteral("YENI1"));
    // The day of the change is kept as a setting whose name begins with the user code, written as
    // eight digits with the year first.
    const QString changed = ParamGetir(QStringLiteral("Login"), QStringLiteral("AYSE Sifre Degistirme Tarihi"), QString());
    EXPECT_EQ(changed, day.expected(changed, [](QDate today) { return today.toString(QStringLiteral("yyyyMMdd")); }));
}

// Covers two limits of the encoded form. The new password YENİ€1 holds a character that cannot be
// stored and is refused by naming it, rather than being saved without it. A stored value that
// cannot be decoded is reported as damaged.
TEST(PasswordChange, APasswordTheEncodedFormCannotHoldIsRefusedAndADamagedOneMatchesNothing)
{
    LoginProgram p;
    KullaniciSifreleriSifreli = true;
    p.fsdm().User = QStringLiteral("AYSE");
    const QString stored = Sifrele(QStringLiteral("eski1"));
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), stored);
    EXPECT_FALSE(change({QStringLiteral("AYSE"), QStringLiteral("ESKI1"), QStringLiteral("YENİ€1"), {}}));
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors()[0].startsWith(QStringLiteral("Şifre saklanamayan karakter içeriyor: €")));
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='AYSE'")), stored)
        << "the old one stays; it used to become YENİ1";

    p.sink().clear();
    p.sql(kHotel, QStringLiteral("UPDATE [USER] SET SIFRESI='-12' WHERE KODU='AYSE'"));
    // The old password is left empty on purpose: a damaged value must not decode to nothing and so
    // match an empty box.
    EXPECT_FALSE(change({QStringLiteral("AYSE"), QString(), QStringLiteral("YENI1"), {}}));
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors()[0].startsWith(QStringLiteral("Kullanıcının kayıtlı şifresi bozuk")));
    KullaniciSifreleriSifreli = false;
}

// Checks the two functions behind the complex password rule directly. The Arabic-Indic digit three
// is a digit in Unicode and Ç or Ş are letters, yet neither counts, so a general Unicode character
// test would not do here.
TEST(PasswordChange, DigitAndLetterTestsCountOnlyAscii)
{
    EXPECT_TRUE(RakamIceriyor(QStringLiteral("ab3")));
    EXPECT_FALSE(RakamIceriyor(QStringLiteral("abc٣")));
    EXPECT_TRUE(HarfIceriyor(QStringLiteral("12z")));
    EXPECT_FALSE(HarfIceriyor(QStringLiteral("ÇĞİÖŞÜ12")));
}
