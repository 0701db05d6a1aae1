/*
 * Exercises the two password prompts against a program's CONFIG table: SifreSor, which asks only
 * when a password is stored under its key, and SistemSifresiSor, which asks even when none is.
 * Answers are queued with gir before the call that opens the prompt, because that call returns
 * only once the dialog has been closed. Refusals are then read back from the message sink.
 */
#include "FormsFixture.h"

#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "opener/IslemSifreleri.h"
#include "opener/SifreSor.h"
#include "sdm/Settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("FR Rapor Tasarım");
const QString kRefusal = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

// Answers the next password dialog: types the entry and presses OK, or cancels.
void gir(const QString &entry, QString *caption = nullptr, bool ok = true)
{
    // The handler runs after gir has returned, so everything is captured by value. Only the
    // pointer in caption is copied, so the string it points to must outlive the prompt.
    SonrakiModaliCevapla([entry, caption, ok](QDialog &d) {
        auto &f = static_cast<TFSifreGir &>(d);
        if (caption)
            *caption = f.windowTitle();
        f.ESifre->setText(entry);
        (ok ? f.BtnPost : f.BtnVazgec)->click();
    });
}

QString stored(FormsProgram &p, const QString &key)
{
    return p.deger(p.db(), QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'Sistem' AND KEYNAME = '%1'").arg(key));
}

} // namespace

TEST(SifreSor, EmptyRightAndWrongPasswords)
{
    FormsProgram p;
    gir(QStringLiteral("x"));
    EXPECT_TRUE(SifreSor(kKey)) << "no password stored: allowed";
    // True means the queued "x" was still waiting. The call also drops it, so it cannot answer the
    // next dialog.
    EXPECT_TRUE(BekleyenModalCevaplariniTemizle()) << "without showing the dialog";

    IslemSifresiKaydet(kKey, QStringLiteral("Gizli-1"));
    ParamHafizasiniTemizle();
    const QString value = stored(p, kKey);
    EXPECT_TRUE(SifreKorumali(value));
    EXPECT_FALSE(value.contains(QStringLiteral("Gizli"))) << "never stored in clear";

    QString caption;
    gir(QStringLiteral("Gizli-1"), &caption);
    EXPECT_TRUE(SifreSor(kKey));
    EXPECT_EQ(caption, QStringLiteral("FR Rapor Tasarım Giriniz"));
    EXPECT_TRUE(p.sink().messages().isEmpty());

    // Differs from the stored password only in the case of the first letter, so the comparison
    // must respect case.
    gir(QStringLiteral("gizli-1"));
    EXPECT_FALSE(SifreSor(kKey));
    gir(QStringLiteral("Gizli-1"), nullptr, false);
    EXPECT_FALSE(SifreSor(kKey)) << "cancelled";
    EXPECT_EQ(p.sink().messages(), (QStringList{kRefusal, kRefusal}));
}

TEST(SifreSor, OldPlainValueKeepsWorkingUntilSetAgain)
{
    FormsProgram p;
    // Goes round IslemSifresiKaydet to put a plain value in the same row that stored reads.
    ParamYaz(QStringLiteral("Sistem"), kKey, QStringLiteral("eski"));
    gir(QStringLiteral("eski"));
    EXPECT_TRUE(SifreSor(kKey));
    gir(QStringLiteral("yanlis"));
    EXPECT_FALSE(SifreSor(kKey));

    IslemSifresiKaydet(kKey, QStringLiteral("yeni"));
    EXPECT_TRUE(SifreKorumali(stored(p, kKey)));
    gir(QStringLiteral("yeni"));
    EXPECT_TRUE(SifreSor(kKey));

    IslemSifresiKaydet(kKey, QString());
    EXPECT_TRUE(stored(p, kKey).isEmpty()) << "clearing the password leaves no hash behind";
}

TEST(SifreSor, SystemPasswordAlwaysAsks)
{
    FormsProgram p;
    QString caption;
    gir(QString(), &caption);
    EXPECT_TRUE(SistemSifresiSor()) << "none stored: an empty entry is allowed";
    EXPECT_EQ(caption, QStringLiteral("Sistem Şifresini Giriniz")) << "the caption speaks the prompt's language";
    gir(QStringLiteral("abc"));
    EXPECT_FALSE(SistemSifresiSor());

    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("Sistem!"));
    gir(QStringLiteral("Sistem!"));
    EXPECT_TRUE(SistemSifresiSor());
    gir(QStringLiteral("Sistem!"), nullptr, false);
    EXPECT_FALSE(SistemSifresiSor());
    // Two refusals, from "abc" and from the cancel; the accepted entries add none.
    EXPECT_EQ(p.sink().messages(), (QStringList{kRefusal, kRefusal}));
}
