// The English translation of a template (F6) against the setup database's sentence tables.
#include "RaporTasFixture.h"

namespace {

// LANGSENT holds one row for each source text and LANGSENTD its translation in each language,
// joined by LANGSENTID. The tables are created plainly, so a test may call this once and must do
// so before it translates.
void cumleTablolari(TCorvanaDB &setup)
{
    setup.Execute(QStringLiteral("CREATE TABLE LANGSENT (LANGSENTID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "FORMNAME VARCHAR(50), COMPNAME VARCHAR(50), LANGSENT VARCHAR(250), APPNAME VARCHAR(20))"));
    setup.Execute(QStringLiteral("CREATE TABLE LANGSENTD (LANGSENTDID INTEGER PRIMARY KEY AUTOINCREMENT, LANGSENTID INT, "
                                 "LANGCODE VARCHAR(3), TRANSLATION NVARCHAR(250), TRANSLATED BIT, CTYPE INT)"));
}

} // namespace

TEST_F(RaporTasTest, TranslatingATemplateAsksEachTextAndKeepsTheAnswers)
{
    TCorvanaDB &setup = *p.fsdm().DBSetup;
    cumleTablolari(setup);
    // The first row of a new AUTOINCREMENT table gets id 1, which is the LANGSENTID used by the
    // translation below. That translation starts with TRANSLATED at 0, so the change to 1 can be
    // seen.
    setup.Execute(QStringLiteral("INSERT INTO LANGSENT (FORMNAME, COMPNAME, LANGSENT) VALUES ('', '', 'KODU')"));
    setup.Execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION, TRANSLATED) "
                                 "VALUES (1, 'EN', 'CODE', 0)"));

    TFRaporTas &f = tasarimci();
    // The ruler of dashes is what marks the line above it as captions. The lines between statement
    // and captions are headings, and the last line holds the fields.
    f.MM->setPlainText(QStringLiteral("SELECT KODU FROM CARI\nFirma O'Brien Ltd\nMÜŞTERİ LİSTESİ\n\n  KODU      \n"
                                      "  ----------\n{ [KODU    ]}"));
    // Answers are handed out in the order of the prompts: the caption, the title as a whole, then
    // the other heading word by word. An empty string keeps the original text, while `nullopt`
    // stands for a cancelled prompt.
    CeviriCevaplari cevaplar({QStringLiteral("Code"), QStringLiteral("Customer List"), QString(),
                              QStringLiteral("O'Brien"), std::nullopt});
    f.DilDegistirClick();
    EXPECT_EQ(cevaplar.kalan(), 0);
    EXPECT_EQ(cevaplar.prompts, (QStringList{QStringLiteral("KODU      "), QStringLiteral("MÜŞTERİ LİSTESİ"),
                                             QStringLiteral("Firma"), QStringLiteral("O'Brien"), QStringLiteral("Ltd")}));
    // A stored translation is proposed where there is one. Otherwise the proposal is the text in
    // upper case with Turkish letters reduced to plain ones, which is also the key it is saved
    // under.
    EXPECT_EQ(cevaplar.proposals, (QStringList{QStringLiteral("CODE"), QStringLiteral("MUSTERI LISTESI"),
                                               QStringLiteral("FIRMA"), QStringLiteral("O'BRIEN"), QStringLiteral("LTD")}));
    // "Code" is padded to the ten characters of the old caption, so the columns still line up. The
    // statement, ruler and detail line stay unchanged, since the field names must go on matching
    // the query.
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("Firma O'Brien Ltd"),
                                       QStringLiteral("       Customer List  "), QString(), QStringLiteral("  Code      "),
                                       QStringLiteral("  ----------"), QStringLiteral("{ [KODU    ]}")}));

    // Joins translation and flag into one text, so "CODE|0" before the run is expected as "Code|1"
    // after it. A key without a translation is expected to give an empty text.
    const auto ceviri = [&](const QString &key) {
        return deger(setup,
                     QStringLiteral("SELECT D.TRANSLATION || '|' || D.TRANSLATED FROM LANGSENT S JOIN LANGSENTD D "
                                    "ON D.LANGSENTID = S.LANGSENTID WHERE S.LANGSENT = ? AND D.LANGCODE = 'EN'"),
                     {key});
    };
    EXPECT_EQ(ceviri(QStringLiteral("KODU")), QStringLiteral("Code|1")) << "an existing translation is edited";
    EXPECT_EQ(ceviri(QStringLiteral("MUSTERI LISTESI")), QStringLiteral("Customer List|1"));
    EXPECT_EQ(ceviri(QStringLiteral("FIRMA")), QStringLiteral("Firma|1")) << "an empty answer keeps the text";
    EXPECT_EQ(ceviri(QStringLiteral("O'BRIEN")), QStringLiteral("O'Brien|1")) << "a quote travels as a value";
    EXPECT_TRUE(ceviri(QStringLiteral("LTD")).isEmpty()) << "a cancelled prompt keeps nothing";
    // KODU was updated in place and three texts were added, which makes four; the cancelled LTD
    // leaves no row in either table.
    EXPECT_EQ(deger(setup, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), QStringLiteral("4"));
    EXPECT_EQ(deger(setup, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = '' AND COMPNAME = ''")),
              QStringLiteral("4"));
}

TEST_F(RaporTasTest, TranslatingWithoutARulerAsksNothing)
{
    // The tables exist here too, so the lack of prompts is due to the missing ruler and not to a
    // missing table.
    cumleTablolari(*p.fsdm().DBSetup);
    TFRaporTas &f = tasarimci();
    f.MM->setPlainText(QStringLiteral("SELECT KODU FROM CARI\nTarih : [BUGUN]"));
    // The one answer stays unused; it is there so that an unexpected prompt would be recorded and
    // change the text.
    CeviriCevaplari cevaplar({QStringLiteral("X")});
    f.DilDegistirClick();
    EXPECT_TRUE(cevaplar.prompts.isEmpty());
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("SELECT KODU FROM CARI"), QStringLiteral("Tarih : [BUGUN]")}));
}
