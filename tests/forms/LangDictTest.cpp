/*
 * Exercises the caption and message dictionary against a seeded LANGDICT table. The fixture
 * inserts type 0 rows for captions and type 1 rows for messages before a test picks a language
 * with p.dil(), so that loading the language finds them. Lookups are then driven directly, or
 * through a form or menu being translated. The two kinds behave differently: a caption miss adds a
 * row with an empty translation, while a message is read from the table on first use and a miss
 * adds nothing.
 */
#include "FormsFixture.h"
#include "TestForms.h"

#include "db/TCorvanaDB.h"
#include "lang/LangDict.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"

#include <QMenu>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

using testforms::TFKart;

namespace {

class Dictionary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows are keyed by the normalised source: upper case, with plain letters in place of the
        // Turkish ones. "Müşteri Kartı" on the form is therefore found under MUSTERI KARTI.
        p.sozlukSatiri(0, QStringLiteral("MUSTERI KARTI"), QStringLiteral("Customer Card"));
        p.sozlukSatiri(0, QStringLiteral("KAYDET"), QStringLiteral("Save"));
        // The texts of a list share one row, joined by commas in key and translation alike. Item 0
        // of ACIK,KAPALI becomes Open and item 1 becomes Closed, so both sides need the same
        // number of parts.
        p.sozlukSatiri(0, QStringLiteral("ACIK,KAPALI"), QStringLiteral("Open,Closed"));
        p.sozlukSatiri(0, QStringLiteral("GENEL,DETAY"), QStringLiteral("General,Detail"));
        // The last argument files this row under another APPNAME, which gives the tests a key that
        // exists in the table but must not be found.
        p.sozlukSatiri(0, QStringLiteral("POS EKRANI"), QStringLiteral("Till screen"), QStringLiteral("POS"));
        p.sozlukSatiri(1, QStringLiteral("KAYIT SILINSIN MI?"), QStringLiteral("Delete the record?"));
        // The placeholder is upper-cased with the rest of the key, but the translation keeps %s,
        // because that is the text the arguments are put into.
        p.sozlukSatiri(1, QStringLiteral("%S KAYDI SILINSIN MI?"), QStringLiteral("Delete record %s?"));
    }

    // Showing the form is what triggers its translation, so the language has to be chosen before
    // this is called.
    std::unique_ptr<TFKart> shownForm()
    {
        auto f = std::make_unique<TFKart>();
        f->show();
        return f;
    }

    FormsProgram p;
};

} // namespace

TEST_F(Dictionary, FormIsTranslatedFromItsTurkishSourceEveryTime)
{
    p.dil(QStringLiteral("en"));
    auto f = shownForm();
    EXPECT_EQ(f->lblBaslik->text(), QStringLiteral("Customer Card"));
    EXPECT_EQ(f->BtnPost->text(), QStringLiteral("Save"));
    EXPECT_TRUE(f->BtnPost->toolTip().isEmpty()) << "an untranslated hint is not shown";
    EXPECT_EQ(f->cbDurum->itemText(0), QStringLiteral("Open"));
    EXPECT_EQ(f->cbDurum->itemText(1), QStringLiteral("Closed"));
    EXPECT_EQ(f->PC->tabText(1), QStringLiteral("Detail"));
    // A caption without a translation keeps its source text, unlike the hint above, which is
    // blanked.
    EXPECT_EQ(f->lblBilinmeyen->text(), QStringLiteral("Bilinmeyen Metin"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Kart")) << "the caption of a plain base form is its own";

    // Shown again: translations are never looked up as keys.
    const int rows = p.sozlukSatirSayisi();
    // Hidden first, because show() on a visible widget does nothing. Were "Customer Card" looked
    // up as a source on the second pass, a CUSTOMER CARD row would appear and the row count would
    // grow.
    f->hide();
    f->show();
    EXPECT_EQ(f->lblBaslik->text(), QStringLiteral("Customer Card"));
    EXPECT_EQ(f->cbDurum->itemText(1), QStringLiteral("Closed"));
    EXPECT_EQ(p.sozlukSatirSayisi(), rows);
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'CUSTOMER CARD' OR TR = 'SAVE'")), 0);

    // Back to the source: the label editor's reverse lookups.
    EXPECT_EQ(KaynakBaslik(f->lblBaslik), QStringLiteral("Müşteri Kartı"));
    // This lookup knows only the table, so it gives back the normalised key KAYDET, whereas
    // KaynakBaslik returns the label's source with its own case and letters. A text with no match
    // comes back unchanged.
    EXPECT_EQ(SozluktenGeriCevir(QStringLiteral("Save")), QStringLiteral("KAYDET"));
    EXPECT_EQ(SozluktenGeriCevir(QStringLiteral("Nothing")), QStringLiteral("Nothing"));

    // A text that code changed since becomes the new source.
    SozlukGuncelle(QStringLiteral("Yeni Kayıt"), false, QStringLiteral("New Record"));
    // The label now differs from the translation last put into it, which marks the text as a new
    // source. Otherwise the old source would overwrite it with "Customer Card" on the next show.
    f->lblBaslik->setText(QStringLiteral("Yeni Kayıt"));
    f->hide();
    f->show();
    EXPECT_EQ(f->lblBaslik->text(), QStringLiteral("New Record"));
    EXPECT_EQ(KaynakBaslik(f->lblBaslik), QStringLiteral("Yeni Kayıt"));
}

TEST_F(Dictionary, UnknownCaptionIsAddedOnceWithAnEmptyTranslation)
{
    p.dil(QStringLiteral("en"));
    auto a = shownForm();
    // The second form asks for the same unknown caption again, and the direct lookup below asks a
    // third time; the row count must still be 1.
    auto b = shownForm();
    EXPECT_EQ(SozluktenCevir(QStringLiteral("Bilinmeyen Metin"), false), QString());
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'BILINMEYEN METIN'")), 1);
    // IFNULL tells an empty translation from a missing one: the expected text ends in "|" with
    // nothing after it, where a NULL would read "|null".
    EXPECT_EQ(p.deger(p.setup(), QStringLiteral("SELECT APPNAME || '|' || TYPE || '|' || IFNULL(EN, 'null') FROM LANGDICT "
                                                "WHERE TR = 'BILINMEYEN METIN'")),
              QStringLiteral("CORVANAV4|0|"));
}

TEST_F(Dictionary, KeysAreNormalisedAndTurkishPassesThrough)
{
    p.dil(QStringLiteral("en"));
    // The accelerator mark, outer blanks and letter case all drop out of the key, so "&Kaydet" and
    // "  kaydet " both reach KAYDET.
    EXPECT_EQ(SozluktenCevir(QStringLiteral("&Kaydet"), false), QStringLiteral("Save"));
    EXPECT_EQ(SozluktenCevir(QStringLiteral("  kaydet "), false), QStringLiteral("Save"));
    EXPECT_EQ(MetniCevir(QStringLiteral("Müşteri kartı"), false), QStringLiteral("Customer Card"));
    // SozluktenCevir reports a miss as an empty string, so the caller decides what to show
    // instead.
    EXPECT_EQ(SozluktenCevir(QStringLiteral("Pos Ekranı"), false), QString()) << "another program's caption";

    p.dil(QStringLiteral("tr"));
    const int rows = p.sozlukSatirSayisi();
    // In Turkish the text is returned untouched, accelerator mark included. The form shown next
    // holds an unknown caption, yet the row count stays the same because nothing is looked up.
    EXPECT_EQ(MetniCevir(QStringLiteral("&Kaydet"), false), QStringLiteral("&Kaydet"));
    auto f = shownForm();
    EXPECT_EQ(f->lblBaslik->text(), QStringLiteral("Müşteri Kartı"));
    EXPECT_EQ(f->BtnPost->toolTip(), QStringLiteral("Kaydı saklar"));
    EXPECT_EQ(p.sozlukSatirSayisi(), rows);
}

TEST_F(Dictionary, MessagesComeFromTheTableOnFirstUse)
{
    p.dil(QStringLiteral("en"));
    EXPECT_EQ(MetniCevir(QStringLiteral("Kayıt silinsin mi?")), QStringLiteral("Delete the record?"));
    // Changes both seeded messages in the table. The one already read keeps its old text, while
    // "%s kaydı silinsin mi?" has not been read yet and later returns "changed".
    p.setup().Execute(QStringLiteral("UPDATE LANGDICT SET EN = 'changed' WHERE TYPE = 1"));
    EXPECT_EQ(MetniCevir(QStringLiteral("Kayıt silinsin mi?")), QStringLiteral("Delete the record?")) << "read once";

    EXPECT_EQ(MetniCevir(QStringLiteral("Kayıt bulunamadı")), QStringLiteral("KAYIT BULUNAMADI"))
        << "a message miss comes back as its key";
    // On a miss MesajMetni falls back to the source text as written, not to the upper-case key
    // that MetniCevir returns, and the arguments are still filled in: "%s" with X gives "X kaydı
    // bulunamadı".
    EXPECT_EQ(MesajMetni(QStringLiteral("Kayıt bulunamadı"), {}, false), QStringLiteral("Kayıt bulunamadı"));
    EXPECT_EQ(MesajMetni(QStringLiteral("%s kaydı bulunamadı"), {QStringLiteral("X")}, true), QStringLiteral("X kaydı bulunamadı"));
    EXPECT_EQ(MesajMetni(QStringLiteral("%s kaydı silinsin mi?"), {QStringLiteral("X")}, true), QStringLiteral("changed"))
        << "the message dictionary was emptied by no load since; the table's value is read";
    p.setup().Execute(QStringLiteral("INSERT INTO LANGDICT (TYPE, TR, EN) VALUES (1, 'KAYIT BULUNAMADI', 'Not found')"));
    EXPECT_EQ(MetniCevir(QStringLiteral("Kayıt bulunamadı")), QStringLiteral("Not found")) << "a miss is not remembered";
    // Two seeded rows plus the one inserted above make 3.
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TYPE = 1")), 3) << "messages are never added by a lookup";
}

TEST_F(Dictionary, FormattedMessageIsTranslatedBeforeFormatting)
{
    p.dil(QStringLiteral("en"));
    // The lookup has to use the text with %s still in it. Formatted first, the key would be ACENTA
    // KAYDI SILINSIN MI?, which has no row.
    EXPECT_EQ(MesajMetni(QStringLiteral("%s kaydı silinsin mi?"), {QStringLiteral("ACENTA")}, true),
              QStringLiteral("Delete record ACENTA?"));
}

TEST_F(Dictionary, LoadingALanguageWithoutItsColumnAddsTheColumn)
{
    p.dil(QStringLiteral("fr"));
    // Selecting FR would fail if the language load had not added the column.
    QSqlQuery q = p.setup().Execute(QStringLiteral("SELECT FR FROM LANGDICT"));
    EXPECT_TRUE(q.isActive());
    // The KAYDET row exists, but its new FR column holds no text yet, which counts as no
    // translation.
    EXPECT_EQ(SozluktenCevir(QStringLiteral("Kaydet"), false), QString());
    SozlukGuncelle(QStringLiteral("Kaydet"), false, QStringLiteral("Enregistrer"));
    EXPECT_EQ(p.deger(p.setup(), QStringLiteral("SELECT FR FROM LANGDICT WHERE TR = 'KAYDET'")), QStringLiteral("Enregistrer"));
    // An update writes the column of the current language alone; the English text in the same row
    // must survive.
    EXPECT_EQ(p.deger(p.setup(), QStringLiteral("SELECT EN FROM LANGDICT WHERE TR = 'KAYDET'")), QStringLiteral("Save"));
    EXPECT_EQ(SozluktenCevir(QStringLiteral("&Kaydet"), false), QStringLiteral("Enregistrer"));
}

TEST_F(Dictionary, UpdateAddsOrChangesOneRow)
{
    p.dil(QStringLiteral("en"));
    SozlukGuncelle(QStringLiteral("Çıkış"), false, QStringLiteral("Exit"));
    // Both spellings normalise to CIKIS, so the second call changes the row made by the first, and
    // the lookup returns the newer text without a reload.
    SozlukGuncelle(QStringLiteral("ÇIKIŞ"), false, QStringLiteral("Quit"));
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'CIKIS'")), 1);
    EXPECT_EQ(SozluktenCevir(QStringLiteral("Çıkış"), false), QStringLiteral("Quit"));
    // The second argument selects the message rows, so this changes the seeded type 1 row instead
    // of adding a caption.
    SozlukGuncelle(QStringLiteral("Kayıt silinsin mi?"), true, QStringLiteral("Remove it?"));
    EXPECT_EQ(MetniCevir(QStringLiteral("kayıt silinsin mi?")), QStringLiteral("Remove it?"));
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TYPE = 1 AND EN = 'Remove it?'")), 1);
    SozlukGuncelle(QStringLiteral("Boş"), false, QStringLiteral("  "));
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'BOS'")), 0) << "a blank translation is not stored";
}

TEST_F(Dictionary, DuplicateKeysAreIgnoredOnSqliteAsTheIndexIgnoresThemOnSqlServer)
{
    // Builds a statement that repeats the seeded KAYDET key. SQLite needs its own verb to skip the
    // row; with a plain INSERT the unique key would raise an error.
    const QString insert = p.setup().dialect().insertIgnoringDuplicates() +
                           QStringLiteral(" INTO LANGDICT (APPNAME, TYPE, TR, EN) VALUES ('CORVANAV4', 0, 'KAYDET', 'x')");
    EXPECT_NO_THROW(p.setup().Execute(insert));
    // The lower-case 'kaydet' finds the upper-case key, so TR compares without regard to case. EN
    // still being "Save" and not 'x' shows that the old row was kept, not replaced.
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'kaydet'")), 1);
    EXPECT_EQ(p.deger(p.setup(), QStringLiteral("SELECT EN FROM LANGDICT WHERE TR = 'KAYDET'")), QStringLiteral("Save"));
    EXPECT_EQ(SqlDialect::forEngine(DbEngine::SqlServer).insertIgnoringDuplicates(), QStringLiteral("INSERT"));
}

TEST_F(Dictionary, FormWordsAreCollectedAsEmptyCaptionEntries)
{
    TFKart form;
    // No language has been chosen at this point, so collecting stops with a message before any
    // word is added.
    EXPECT_THROW(FormKelimeleriniEkle(&form), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Lütfen Önce Bir Dil Seçiniz.")});

    p.dil(QStringLiteral("en"));
    form.show();  // translated: the Turkish sources are collected all the same
    FormKelimeleriniEkle(&form);
    BekleFormuKapat();
    // Four of these keys were seeded and must not be doubled; BILINMEYEN METIN is the new one.
    // List texts are collected under their comma-joined key.
    for (const char *key : {"BILINMEYEN METIN", "MUSTERI KARTI", "KAYDET", "ACIK,KAPALI", "GENEL,DETAY"})
        EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TYPE = 0 AND TR = '%1'").arg(QLatin1String(key))), 1) << key;
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'SAVE' OR TR = 'CUSTOMER CARD' OR TR = 'GENERAL,DETAIL'")), 0)
        << "a translated text is never collected as a Turkish key";
}

TEST_F(Dictionary, PopupMenuItemsAreTranslated)
{
    p.dil(QStringLiteral("en"));
    QMenu menu;
    QAction *save = menu.addAction(QStringLiteral("Kaydet"));
    menu.addSeparator();
    QAction *other = menu.addAction(QStringLiteral("Başka"));
    // Menu items are translated one by one; "Başka" has no row and keeps its text.
    FormuCevir(&menu);
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    EXPECT_EQ(other->text(), QStringLiteral("Başka"));
}
