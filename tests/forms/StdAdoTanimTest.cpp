/*
 * Checks the definition file of a list form: what is written when the form is opened, how entries
 * edited by hand change the columns, the record limit, the date filter and the group tabs, and how
 * the column commands write it back. The usual path is to open a form once so that its file
 * exists, close it, change a key with yaz and open it again, because the form takes up the
 * settings while opening. Results are read from the form and from the file through an IniFile of
 * the test's own.
 */
#include "StdAdoFixture.h"
#include "TestDay.h"

#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "dialogs/TFKolonD.h"
#include "ini/IniFile.h"
#include "opener/IslemSifreleri.h"
#include "sdm/StartupValues.h"
#include "stdado/StdAdoTanim.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace stdadotest;

namespace {

QString oku(const QString &path, const QString &section, const QString &key)
{
    // Makes a new IniFile for each call, so the value comes from the file as it is now and not
    // from an earlier reading.
    return IniFile(path).readString(section, key);
}

void yaz(const QString &path, const QString &section, const QString &key, const QString &value)
{
    // The encoding counts for a file that does not exist yet, as in the tests that write an entry
    // before the first opening.
    IniFile ini(path, IniFile::NewFile::Windows1254);
    ini.writeString(section, key, value);
    // The value has to be in the file before the form is opened, since the form reads it through
    // an object of its own.
    ini.flush();
}

TFDeneme *deneme(QPointer<QWidget> &f)
{
    // Null when the form was not opened or has another class, hence the assertion after most
    // openings.
    return qobject_cast<TFDeneme *>(f.data());
}

QStringList sekmeler(const QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}

} // namespace

TEST(StdAdoTanim, FirstOpeningWritesTheDesignAndTheSecondEveryOtherDefault)
{
    StdAdoProgram p;
    const QString path = p.tanim(QStringLiteral("FDENEME"));
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));
    {
        // Kept in a block of its own; the values of the second opening are read further down
        // through an object created after it.
        IniFile ini(path);
        EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Gorunum"), QStringLiteral("Max"), QStringLiteral("Alanlar"),
                                               QStringLiteral("Zorunlu Alanlar")}));
        EXPECT_EQ(ini.readString(QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)")),
                  QStringLiteral("1"));
        EXPECT_EQ(ini.readString(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt")), QStringLiteral("1000"));
        EXPECT_EQ(ini.keys(QStringLiteral("Alanlar")),
                  (QStringList{"KODU", "ADI", "ADET", "TUTAR", "TARIH", "GRUP", "MADI1", "TURADI"}))
            << "the design's column order";
        EXPECT_EQ(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("KODU")), QStringLiteral("Kodu,60"))
            << "the field's display label, not the column's title";
        EXPECT_EQ(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("TURADI")), QStringLiteral("Tür,60"));
        // Just KODU is required by the design. Its entry holds the column title "Kod", whereas the
        // entry under Alanlar holds the label "Kodu".
        EXPECT_EQ(ini.keys(QStringLiteral("Zorunlu Alanlar")), QStringList{QStringLiteral("KODU")});
        EXPECT_EQ(ini.readString(QStringLiteral("Zorunlu Alanlar"), QStringLiteral("KODU")), QStringLiteral("Kod"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares raw bytes, because reading through IniFile would hide the encoding. In Windows-1254
    // the letters ç and ı are the single bytes E7 and FD; in UTF-8 each would take two.
    EXPECT_TRUE(file.readAll().contains("A\xe7\xfdl\xfdrken Max Kay\xfdt=1000")) << "a new file is in Windows-1254";
    p.kapat(f);

    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));
    const struct {
        const char *section, *key, *value;
    } defaults[] = {
        {"Genel", "Tarih Filitresi Aktif", "0"},
        {"Başlık", "Liste Başlığı", "Deneme Listesi"},
        {"Başlık", "Kart Başlığı", "Deneme Listesi"},
        {"Başlık", "Detay Başlığı", "Deneme Listesi"},
        {"Genel", "Listeden Bilgi Girilemesin", "0"},
        {"Ilk Formdaki Tab Ayarlari", "Tab de kullanilacak Alan", ""},
    };
    IniFile ini(path);
    for (const auto &d : defaults) {
        // Asks for the key itself, since the last default is an empty text, which alone would not
        // prove that the key was written.
        EXPECT_TRUE(ini.contains(QString::fromUtf8(d.section), QString::fromUtf8(d.key))) << d.section << " / " << d.key;
        EXPECT_EQ(ini.readString(QString::fromUtf8(d.section), QString::fromUtf8(d.key)), QString::fromUtf8(d.value));
    }
    // These keys depend on other settings: the name of the date field, for example, is written
    // once the date filter is switched on.
    for (const char *notWritten : {"Tablodaki Tarih Alaninin Adi", "Detay Listeden Bilgi Girilemesin"})
        EXPECT_FALSE(ini.contains(QStringLiteral("Genel"), QLatin1String(notWritten))) << notWritten;
    for (const char *notWritten : {"Tab Genisligi", "SQL", "1"})
        EXPECT_FALSE(ini.contains(QStringLiteral("Ilk Formdaki Tab Ayarlari"), QLatin1String(notWritten))) << notWritten;
    EXPECT_EQ(deneme(f)->ZorunluAlanlar, QStringList{QStringLiteral("KODU")});
    // The title was "Kod" in the design; "Kodu" can come from the file alone.
    EXPECT_EQ(deneme(f)->DBG->column(0).caption, QStringLiteral("Kodu")) << "columns now come from the file";
}

TEST(StdAdoTanim, FieldEntriesAndTheGenericFormsFiles)
{
    // With a comma, the first part is the caption and the second the width; a single part is taken
    // as the width. A width that is no number becomes 30. So "Adı" alone gives no caption and 30,
    // and in "Adı, Soyadı,90" the second part is "Soyadı", which also gives 30, while the 90 is
    // ignored.
    const struct {
        const char *value;
        const char *caption;
        int width;
    } entries[] = {
        {"Adı,120", "Adı", 120},
        {"Adı", "", 30},
        {"Adı,x", "Adı", 30},
        {"120", "", 120},
        {"Adı, Soyadı,90", "Adı", 30},
    };
    for (const auto &e : entries) {
        const AlanGirdisi g = AlanGirdisiOku(QString::fromUtf8(e.value));
        EXPECT_EQ(g.baslik, QString::fromUtf8(e.caption)) << e.value;
        EXPECT_EQ(g.genislik, e.width) << e.value;
    }

    StdAdoProgram p;
    // A hand-written entry reaches the column.
    yaz(p.tanim(QStringLiteral("FDENEME")), QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Adı,x"));
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));
    ASSERT_EQ(deneme(f)->DBG->columnCount(), 1);
    EXPECT_EQ(deneme(f)->DBG->column(0).caption, QStringLiteral("Adı"));
    EXPECT_EQ(deneme(f)->DBG->column(0).width, 30);
    p.kapat(f);

    p.ac(QStringLiteral("TFGeneric"), f);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("FGENERIC"));
    // The blank at the end belongs to the name. This form spreads its settings over two files: the
    // columns go to the one named after the caption.
    const QString byCaption = p.tanim(QStringLiteral("Müşteri "));
    const QString byName = p.tanim(QStringLiteral("FGENERIC"));
    EXPECT_EQ(IniFile(byCaption).keys(QStringLiteral("Alanlar")), (QStringList{"TURID", "TURADI"}));
    EXPECT_EQ(IniFile(byName).sections(), (QStringList{QStringLiteral("Gorunum"), QStringLiteral("Max")}))
        << "the window keys follow the component name";
}

TEST(StdAdoTanim, ARecordLimitReadByOneFormIsWhereTheNextOnesStart)
{
    StdAdoProgram p;
    // The limit read from this file is stored in StandartKayitSayisi, which outlives the form. The
    // next form has no file yet and writes that value as its default, so it gets 50 and not 1000.
    yaz(p.tanim(QStringLiteral("FDENEME")), QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"),
        QStringLiteral("50"));
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));
    EXPECT_TRUE(deneme(f)->tDBG->CommandText().startsWith(QStringLiteral("SELECT TOP 50 ")));
    EXPECT_EQ(StandartKayitSayisi, 50);
    p.kapat(f);

    p.ac(QStringLiteral("TFYalinListe"), f);
    EXPECT_EQ(oku(p.tanim(QStringLiteral("FYALINLI")), QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt")),
              QStringLiteral("50"));
}

TEST(StdAdoTanim, TheDateFilterBoxShowsTodayAndItsPickerInListModeOnly)
{
    StdAdoProgram p;
    const QString path = p.tanim(QStringLiteral("FDENEME"));
    QPointer<QWidget> f;
    p.ilkAcilis(QStringLiteral("TFDeneme"));
    yaz(path, QStringLiteral("Genel"), QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("1"));

    const TestDay day;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));
    // The key was absent while the filter was off; the opening with the filter on has entered the
    // date field.
    EXPECT_EQ(oku(path, QStringLiteral("Genel"), QStringLiteral("Tablodaki Tarih Alaninin Adi")), QStringLiteral("TARIH"));
    QWidget *filtre = deneme(f)->PFilter;
    auto *box = filtre->findChild<QLineEdit *>(QStringLiteral("TARIH"));
    auto *picker = filtre->findChild<QDateEdit *>(QStringLiteral("dtpTARIH"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(picker);
    EXPECT_EQ(box->text(), day.expected(box->text(), [](QDate today) { return today.toString(QStringLiteral("dd.MM.yyyy")); }));
    // The picker lies exactly over the box, so both have to be placed together.
    EXPECT_EQ(picker->geometry(), box->geometry());
    EXPECT_EQ(box->property("Tag").toInt(), 99);
    EXPECT_TRUE(deneme(f)->cbTarihFiltreVar->isVisibleTo(f));
    EXPECT_TRUE(deneme(f)->tDBG->CommandText().contains(QStringLiteral("[TARIH]  = "))) << "the list is today's";
    p.kapat(f);

    // Opened in mode 1 for one record. Today's date in the box would hide a record of another day,
    // so the box exists but stays empty and gets no picker.
    p.ac(QStringLiteral("TFDeneme"), f, 1, QStringLiteral("ID=3"));
    ASSERT_TRUE(deneme(f));
    box = deneme(f)->PFilter->findChild<QLineEdit *>(QStringLiteral("TARIH"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(deneme(f)->PFilter->findChild<QDateEdit *>(QStringLiteral("dtpTARIH")));
}

TEST(StdAdoTanim, GroupTabsFromAQueryOrFromKeys)
{
    StdAdoProgram p;
    const QString path = p.tanim(QStringLiteral("FDENEME"));
    QPointer<QWidget> f;
    p.ilkAcilis(QStringLiteral("TFDeneme"));
    const QString tab = QStringLiteral("Ilk Formdaki Tab Ayarlari");
    yaz(path, tab, QStringLiteral("Tab de kullanilacak Alan"), QStringLiteral("TURID"));

    // The tab for everything comes first and has number 0. Rows of a query are numbered from 1,
    // whereas keys keep their own number, so "1" and "3" give the tabs &1 and &3 with nothing
    // between. A query that fails or finds no rows hides the bar; having neither query nor keys
    // leaves it visible with the first tab.
    const struct {
        const char *name;
        const char *sql;
        QStringList keys;  // "1=..." entries
        bool shown;
        QStringList tabs;
    } cases[] = {
        {"query with rows", "SELECT TURADI FROM TUR ORDER BY TURID", {}, true, {"&0 HEPSI", "&1 Oda", "&2 Suit"}},
        {"query without rows", "SELECT TURADI FROM TUR WHERE 1=0", {}, false, {}},
        {"failing query", "SELECT YOK FROM OLMAYAN", {}, false, {}},
        {"keys with gaps", "", {"1=1:: Oda", "3=2"}, true, {"&0 HEPSI", "&1 1:: Oda", "&3 2"}},
        {"no query, no keys", "", {}, true, {"&0 HEPSI"}},
    };
    for (const auto &c : cases) {
        {
            IniFile ini(path);
            ini.writeString(tab, QStringLiteral("SQL"), QString::fromUtf8(c.sql));
            // All cases share one file, so the keys of the previous case are removed before the
            // new ones are written.
            for (const QString &k : {QStringLiteral("1"), QStringLiteral("3")})
                ini.deleteKey(tab, k);
            // Splits at the first "=" only: "1=1:: Oda" becomes the key 1 with the value "1::
            // Oda".
            for (const QString &entry : c.keys)
                ini.writeString(tab, entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
            ini.flush();
        }
        p.ac(QStringLiteral("TFDeneme"), f);
        ASSERT_TRUE(deneme(f)) << c.name;
        EXPECT_EQ(deneme(f)->TabG->isVisibleTo(f), c.shown) << c.name;
        EXPECT_EQ(sekmeler(deneme(f)->TabG), c.tabs) << c.name;
        // The filter field is taken from the file even when the bar is hidden.
        EXPECT_EQ(deneme(f)->FilitrelemeAlani, QStringLiteral("TURID")) << c.name;
        p.kapat(f);
    }
}

TEST(StdAdoTanim, TheColumnChooserSharesTheGridWidthAndKeepsCaptions)
{
    // The widths add up to the grid width less 45, and the last column takes what the others
    // leave: 1000 - 45 - 17 * 48 = 139. With three columns it is 955 - 2 * 320 = 315.
    EXPECT_EQ(SecilenKolonGenislikleri(1000, 18), QList<int>(17, 48) << 139);
    EXPECT_EQ(SecilenKolonGenislikleri(1000, 3), (QList<int>{320, 320, 315}));
    EXPECT_EQ(SecilenKolonGenislikleri(1000, 0), QList<int>{});
    const QList<int> many = SecilenKolonGenislikleri(1000, 25);
    ASSERT_EQ(many.size(), 20) << "fields after the twentieth keep their widths";
    // 955 - 19 * 48 leaves 43 for the twentieth column.
    EXPECT_EQ(many.last(), 1000 - 45 - 19 * 48);

    StdAdoProgram p;
    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("sistem"));
    const QString path = p.tanim(QStringLiteral("FDENEME"));
    QPointer<QWidget> f;
    p.ilkAcilis(QStringLiteral("TFDeneme"));
    // Gives ADI a caption that differs from its label, to show that the chooser does not replace
    // it.
    yaz(path, QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("İsim,200"));
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));

    // The password is asked before the chooser opens, so both answers are queued ahead of the
    // click.
    sifreGir(QStringLiteral("sistem"));
    QStringList leftSide;
    // Reads the left list before anything is changed: it holds the fields that have no column yet.
    // The cast is unchecked and relies on the chooser being the next modal window.
    SonrakiModaliCevapla([&leftSide](QDialog &d) {
        auto &k = static_cast<TFKolonD &>(d);
        for (int i = 0; i < k.SrcList->count(); ++i)
            leftSide << k.SrcList->item(i)->text();
        EXPECT_TRUE(k.ExcludeBtn->isEnabled());
        // Fills the right list directly, without taking ID out of the left one. The entries
        // written to the file follow the right list and its order.
        k.DstList->clear();
        k.DstList->addItems({QStringLiteral("ID"), QStringLiteral("ADI"), QStringLiteral("KODU")});
        k.OkBtn->click();
    });
    deneme(f)->AlanlarListedenSe1Click();
    EXPECT_EQ(leftSide, (QStringList{"ID", "AKTIF", "MADI2", "TURID"}));
    IniFile ini(path);
    // The real grid width is used here, as it need not be the 1000 of the examples above.
    const QList<int> widths = SecilenKolonGenislikleri(deneme(f)->DBG->width(), 3);
    EXPECT_EQ(ini.keys(QStringLiteral("Alanlar")), (QStringList{"ID", "ADI", "KODU"}));
    EXPECT_EQ(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("ID")), QStringLiteral("ID,%1").arg(widths[0]))
        << "a new entry takes the field's label";
    EXPECT_EQ(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("ADI")), QStringLiteral("İsim,%1").arg(widths[1]))
        << "an existing entry keeps its caption";
    EXPECT_EQ(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("KODU")), QStringLiteral("Kodu,%1").arg(widths[2]));
    // No reopening took place, so the form itself has rebuilt its columns after writing the file.
    ASSERT_EQ(deneme(f)->DBG->columnCount(), 3) << "the file was read again at once";
    EXPECT_EQ(deneme(f)->DBG->column(1).caption, QStringLiteral("İsim"));
}

TEST(StdAdoTanim, SavingTheListDesignWritesTheColumnsAsTheyStand)
{
    StdAdoProgram p;
    QPointer<QWidget> f;
    p.ilkAcilis(QStringLiteral("TFDeneme"));
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(deneme(f));
    DataGrid *grid = deneme(f)->DBG;
    // Columns 1 and 2 are ADI and ADET. The first must be saved with its new width of 150; the
    // second, at 8 pixels, must vanish from the file.
    grid->setColumnWidth(1, 150);
    grid->setColumnWidth(2, 8);
    deneme(f)->ListeAlanlarnKaydet1Click();
    IniFile ini(p.tanim(QStringLiteral("FDENEME")));
    EXPECT_EQ(ini.keys(QStringLiteral("Alanlar")), (QStringList{"KODU", "ADI", "TUTAR", "TARIH", "GRUP", "MADI1", "TURADI"}))
        << "a column of 10 pixels or less is left out";
    EXPECT_EQ(ini.readString(QStringLiteral("Alanlar"), QStringLiteral("ADI")), QStringLiteral("Adı,150"));
}
