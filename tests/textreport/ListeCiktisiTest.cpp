/*
 * Runs list and record designs through ListeCiktisiAl() and checks what comes out on each channel:
 * screen, Excel, file, XML, line printer or the design's editor. The design's name, the global
 * CiktiTuru, the kind of program and stored settings together decide the channel. The fixture
 * starts a program with folders as printers, a recording editor and a small table, and puts the
 * shared globals and hooks back afterwards. Other tests cover the default designs, the query
 * preparation and the code page of design files. A dialog's answer must be registered before the
 * call that opens it.
 */
#include "ArgumentRecorder.h"
#include "TestProgram.h"
#include "XlsxReadBack.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "dialogs/DiyalogServisleri.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "messages/SilentAbort.h"
#include "output/MetinCiktiFormlari.h"
#include "output/TFCikti.h"
#include "output/TFDosCikti.h"
#include "output/TPrnComboBox.h"
#include "sdm/BusinessDate.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/ListeCiktisi.h"
#include "sdm/ListeDizaynlari.h"
#include "sdm/PrinterCommands.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/TasarimMetni.h"
#include "sdm/Utilities.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A fixed list replaces the computer's own printers, so the results do not depend on where the
// tests run. The two names match the folders made in SetUp().
class SabitYazicilar : public YaziciKaynagi {
public:
    QStringList yazicilar() const override { return {QStringLiteral("Lazer"), QStringLiteral("Nokta")}; }
    QString varsayilanYazici() const override { return QStringLiteral("Lazer"); }
};

// A file that cannot be opened gives empty bytes, so comparing with expected content fails without
// a separate check for existence.
QByteArray dosyaBaytlari(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program whose printers are the folders Yazicilar/Lazer and Yazicilar/Nokta, whose text
// editor records what it was asked to open, with the list output's windows installed and
// the table HAREKET: three rows on the business date, one the day before.
class ListeCiktisi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are on disk before p.start(). The object lives on to the end of SetUp(), so
        // the flush cannot be left to its destructor.
        IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
        // With this back end a print job becomes a file in the printer's folder, which is where
        // isler() looks for it.
        ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Arka Uc"), QStringLiteral("Dosya"));
        ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Klasor"), QStringLiteral("Yazicilar"));
        ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Metin Duzenleyici"), p.path(QStringLiteral("bin/editor")));
        ini.flush();
        QDir().mkpath(p.path(QStringLiteral("Yazicilar/Nokta")));
        QDir().mkpath(p.path(QStringLiteral("Yazicilar/Lazer")));
        QDir().mkpath(p.path(QStringLiteral("bin")));
        ArgumentRecorderYaz(p.path(QStringLiteral("bin/editor")), p.path(QStringLiteral("editor.out")));
        p.start();
        TPrnComboBox::varsayilanKaynakAyarla(std::make_shared<SabitYazicilar>());
        MetinCiktiFormlariniKur();
        DiyalogServisleriniKur();
        PCParamYaz(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
        // ProgramTuru is a global that some tests change, so its value is kept for TearDown().
        m_programTuru = ProgramTuru;
        // 0 sends a list to the screen; a test that wants another channel sets it after this.
        CiktiTuru = 0;

        // Both dates are ready-made SQL literals and are joined into the INSERT text as they are.
        // They count from the program's business date, not from the computer's clock.
        const QString bugun = ProgramTarihiSQL();
        const QString dun = SQLTarih(ProgramTarihiGetir().addDays(-1));
        p.db().Execute(QStringLiteral("CREATE TABLE HAREKET (ADI NVARCHAR(20), TUTAR MONEY, TARIH DATETIME)"));
        for (const QString &row : {QStringLiteral("'Şükrü', 10, ") + bugun, QStringLiteral("'Ayşe', 2.5, ") + bugun,
                                   QStringLiteral("'Can', 7, ") + bugun, QStringLiteral("'Dünkü', 99, ") + dun})
            p.db().Execute(QStringLiteral("INSERT INTO HAREKET (ADI, TUTAR, TARIH) VALUES (") + row + QLatin1Char(')'));
        // This dataset is not limited by date: ordered by amount it gives Ayşe 2.5, Can 7, Şükrü
        // 10 and Dünkü 99. Tests that expect three rows therefore prove that a date condition was
        // applied.
        hareket = std::make_unique<TDDSet>();
        hareket->setConnection(&p.db());
        hareket->setCommandText(QStringLiteral("SELECT ADI, TUTAR FROM HAREKET ORDER BY TUTAR"));
        hareket->Open();
    }

    void TearDown() override
    {
        // An answer that no dialog used would otherwise reply to the first dialog of the next
        // test.
        BekleyenModalCevaplariniTemizle();
        // The hooks may hold functions that captured this fixture, so they must be emptied before
        // it is gone.
        formKancalari() = {};
        TPrnComboBox::varsayilanKaynakAyarla(nullptr);
        CiktiTuru = 0;
        ProgramTuru = m_programTuru;
    }

    // Writes a design into Tsr as the suite keeps them (Windows-1254).
    void tasarim(const QString &name, const QStringList &lines)
    {
        // An ASSERT in a helper leaves only the helper: the test goes on after a failed write, but
        // is marked as failed.
        QString error;
        ASSERT_TRUE(TasarimSatirlariniYaz(TsrDosyasi(name), lines, &error)) << error.toStdString();
    }

    // A list design: a heading, the column heading and its ruler, the detail line.
    void listeTasarimi(const QString &name)
    {
        // The braces mark the line that is repeated for each row, and each bracket is a field with
        // its width. The two lines above it serve as column headings on later pages.
        tasarim(name, {QStringLiteral(" Şube Listesi"), QStringLiteral(" Adı        Tutarı"),
                       QStringLiteral(" ---------- ----------"), QStringLiteral("{[ADI      ] [$TUTAR   ]}")});
    }

    // Records what the screen channel would show instead of showing it.
    QStringList *ekraniKaydet()
    {
        // Once the hook is set, the text arrives here and no window opens. The counter matters
        // because the same text shown twice would look like once.
        formKancalari().metinCiktisi = [this](const QString &caption, const QStringList &lines) {
            ekranBasligi = caption;
            ekranSatirlari = lines;
            ++ekranSayisi;
        };
        return &ekranSatirlari;
    }

    // The jobs come in the order of their file names. Tests take first() and last() as the oldest
    // and the newest, which holds only while later jobs get names that sort later.
    QList<QByteArray> isler(const QString &printer) const
    {
        QList<QByteArray> out;
        const QDir dir(p.path(QStringLiteral("Yazicilar/") + printer));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            out << dosyaBaytlari(dir.filePath(name));
        return out;
    }

    // Declared before hareket so that it is destroyed after it: the dataset goes while the
    // database it reads from still exists.
    TestProgram p;
    std::unique_ptr<TDDSet> hareket;
    QString ekranBasligi;
    QStringList ekranSatirlari;
    int ekranSayisi = 0;

private:
    int m_programTuru = 1;
};

} // namespace

// Checks the decision alone, without output. Lists follow CiktiTuru, record designs fall back to
// the screen except for type 9, invoices follow their own setting, and point of sale tickets may
// go straight to the printer.
TEST_F(ListeCiktisi, ChannelByDesignKindOutputTypeAndSettings)
{
    // Settings written by one row stay for the rows after it, so null means "as the last row left
    // it" and the order of the rows matters. For example FKART.RPF with type 2 must choose the
    // screen and leave type 0, while with type 9 it keeps the line printer.
    struct Row {
        const char *fault;
        const char *design;
        int type;
        int programKind;
        const char *siparis;  // "Siparis ve Adisyon Direk Dos Ciktisi Ver", null: left as it is
        const char *fatura;   // the invoice setting, null: left as it is
        ListeKanali channel;
        int typeAfter;
    } rows[] = {
        {"list not on screen", "FSTOK.LST", 0, 1, nullptr, nullptr, ListeKanali::Ekran, 0},
        {"list not rendered", "FSTOK.LST", 1, 1, nullptr, nullptr, ListeKanali::FastReport, 1},
        {"list not to Excel", "FSTOK.LST", 2, 1, nullptr, nullptr, ListeKanali::Excel, 2},
        {"list not to a file", "FSTOK.LST", 3, 1, nullptr, nullptr, ListeKanali::Dosya, 3},
        {"show-design type produced an output", "FSTOK.LST", 4, 1, nullptr, nullptr, ListeKanali::Yok, 4},
        {"list type 5 not the report design", "FSTOK.LST", 5, 1, nullptr, nullptr, ListeKanali::FastReportTasarimi, 5},
        {"list not to the line printer", "FSTOK.LST", 9, 1, nullptr, nullptr, ListeKanali::Dos, 9},
        {"lower-case name not recognised", "fstok.lst", 5, 1, nullptr, nullptr, ListeKanali::FastReportTasarimi, 5},
        {"unknown type produced an output", "FSTOK.LST", 7, 1, nullptr, nullptr, ListeKanali::Yok, 7},
        {"record to Excel instead of the screen", "FKART.RPF", 2, 1, nullptr, nullptr, ListeKanali::Ekran, 0},
        {"record rendered instead of the screen", "FKART.RPF", 1, 1, nullptr, nullptr, ListeKanali::Ekran, 0},
        {"record to a file instead of the screen", "FKART.Rpf", 3, 1, nullptr, nullptr, ListeKanali::Ekran, 0},
        {"record lost the line printer", "FKART.RPF", 9, 1, nullptr, nullptr, ListeKanali::Dos, 9},
        {"report type 5 not the XML file", "KASA.RPR", 5, 1, nullptr, nullptr, ListeKanali::Xml, 5},
        {"other kind type 5 not the XML file", "KASA.TXT", 5, 1, nullptr, nullptr, ListeKanali::Xml, 5},
        {"report type 1 not rendered", "KASA.RPR", 1, 1, nullptr, nullptr, ListeKanali::FastReport, 1},
        {"invoice 2 not on screen", "FFATURA.RPF", 3, 1, nullptr, "2", ListeKanali::Ekran, 0},
        {"invoice 1 not on the line printer", "TCIN.RPF", 0, 1, nullptr, "1", ListeKanali::Dos, 0},
        {"invoice 3 not to Excel", "OZFAT.RPF", 0, 1, nullptr, "3", ListeKanali::Excel, 0},
        {"invoice 4 not to a file", "FFATURA.RPF", 9, 1, nullptr, "4", ListeKanali::Dosya, 9},
        {"invoice 0 not on screen over type 9", "FFATURA.RPF", 9, 1, nullptr, "0", ListeKanali::Ekran, 9},
        {"invoice setting not a number not the screen", "FFATURA.RPF", 0, 1, nullptr, "x", ListeKanali::Ekran, 0},
        {"invoice setting 7 produced an output", "FFATURA.RPF", 0, 1, nullptr, "7", ListeKanali::Yok, 0},
        {"point of sale record not sent to the printer", "ADISYON.RPF", 0, 8, "1", nullptr, ListeKanali::Dos, 9},
        {"point of sale record printed with the setting off", "ADISYON.RPF", 2, 8, "0", nullptr, ListeKanali::Ekran, 0},
        {"hotel record sent to the printer", "ADISYON.RPF", 0, 1, "1", nullptr, ListeKanali::Ekran, 0},
        {"point of sale list sent to the printer", "FSTOK.LST", 0, 8, "1", nullptr, ListeKanali::Ekran, 0},
    };
    for (const Row &r : rows) {
        if (r.siparis)
            ParamYaz(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"),
                     QString::fromLatin1(r.siparis));
        if (r.fatura)
            PCParamYaz(QStringLiteral("Printer"),
                       QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
                       QString::fromLatin1(r.fatura));
        // Both globals are set afresh for every row, because the call below may have changed the
        // type in the row before.
        ProgramTuru = r.programKind;
        CiktiTuru = r.type;
        const QString design = QString::fromLatin1(r.design);
        // Must run before ListeKanaliSec(): it may rewrite CiktiTuru, as from 0 to 9 for
        // ADISYON.RPF in the point of sale with the setting on, and the channel is chosen from the
        // new value.
        CiktiTurunuAyarla(design);
        EXPECT_EQ(ListeKanaliSec(design), r.channel) << r.fault;
        EXPECT_EQ(CiktiTuru, r.typeAfter) << r.fault;
    }
}

// CiktiTuru is global, so the change that a record design makes outlives its own output. The test
// fixes this behaviour: type 2 becomes 0, and the list after it goes to the screen too.
TEST_F(ListeCiktisi, RecordDesignLeavesTheOutputTypeChangedForTheNextList)
{
    ekraniKaydet();
    // No line in braces, so the design is filled once from the header dataset; no detail dataset
    // is passed.
    tasarim(QStringLiteral("FKART.Rpf"), {QStringLiteral("Adı : [ADI       ]")});
    listeTasarimi(QStringLiteral("FSTOK.Lst"));
    CiktiTuru = 2;
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FKART.Rpf"), hareket.get(), nullptr));
    EXPECT_EQ(ekranSayisi, 1) << "the record design did not go to the screen";
    EXPECT_EQ(CiktiTuru, 0);
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(ekranSayisi, 2) << "the next list went to Excel";
    // An empty export folder shows that neither call wrote a workbook, although the type began as
    // Excel.
    EXPECT_TRUE(QDir(ExportKlasoruGetir()).entryList(QDir::Files).isEmpty());

    // A design without a detail line leaves no page headings of an earlier one.
    ASSERT_FALSE(DokumBaslik1.isEmpty());
    // The list before this left its headings in the globals, which the ASSERT confirms first;
    // otherwise the empty check afterwards would prove nothing.
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FKART.Rpf"), hareket.get(), nullptr));
    EXPECT_TRUE(DokumBaslik1.isEmpty() && DokumBaslik2.isEmpty());
}

// The layout depends on the column types in the dataset as well as on the titles and widths of the
// grid, so an empty table with one column of each kind is enough.
TEST_F(ListeCiktisi, DefaultListDesignFromGridColumns)
{
    p.db().Execute(QStringLiteral("CREATE TABLE LISTE (TUTAR MONEY, ADI NVARCHAR(40), ADET INT, TARIH DATETIME)"));
    TDDSet data;
    data.setConnection(&p.db());
    data.setCommandText(QStringLiteral("SELECT * FROM LISTE"));
    data.Open();
    // The widths are in pixels and turn into characters at 8 to one: 80 gives 10 and 200 gives 25.
    // The order is that of the grid, not of the table.
    const QList<DizaynKolonu> kolonlar = {{QStringLiteral("Tutar"), QStringLiteral("TUTAR"), 80},
                                         {QStringLiteral("Adı Soyadı"), QStringLiteral("ADI"), 200}};
    // A field's width includes its brackets and sign: "[ADI", 20 blanks and "]" make 25, the same
    // as the ruler below its title. The sign marks a number, > with Turkish labels and | with
    // English ones.
    const QString detail = QStringLiteral("{[>TUTAR  ] [ADI") + QString(20, QLatin1Char(' ')) + QStringLiteral("]}");
    struct Row {
        const char *fault;
        bool english;
        QStringList heading;
        QString detail;
    } rows[] = {
        {"Turkish labels",
         false,
         {QStringLiteral(" Corvana Bilisim") + QString(71, QLatin1Char(' ')) + QStringLiteral("Tarih : [BUGUN   ]"),
          QStringLiteral(" [UNVAN1") + QString(77, QLatin1Char(' ')) + QStringLiteral("] Saat  : [>BUSAAT ]"),
          QStringLiteral(" [UNVAN2") + QString(77, QLatin1Char(' ')) + QStringLiteral("] Yetki.: [PYETKILI]")},
         detail},
        {"English labels",
         true,
         {QStringLiteral(" Corvana Bilisim") + QString(71, QLatin1Char(' ')) + QStringLiteral("Date  : [BUGUN   ]"),
          QStringLiteral(" [UNVAN1") + QString(77, QLatin1Char(' ')) + QStringLiteral("] Time  : [>BUSAAT ]"),
          QStringLiteral(" [UNVAN2") + QString(77, QLatin1Char(' ')) + QStringLiteral("] User  : [PYETKILI]")},
         QStringLiteral("{[|TUTAR  ] [ADI") + QString(20, QLatin1Char(' ')) + QStringLiteral("]}")},
    };
    for (const Row &r : rows) {
        // Switched on only for the call and off again before any check, so a failing ASSERT cannot
        // leave the English labels on for later tests.
        YabanciArayuz = r.english;
        const QStringList lines = VarsayilanListeDizayni(kolonlar, &data, QStringLiteral("Cari Liste"));
        YabanciArayuz = false;
        // An empty line, three heading lines, the title, another empty line, the column titles,
        // the ruler and the detail line.
        ASSERT_EQ(lines.size(), 9) << r.fault;
        EXPECT_EQ(lines[0], QString()) << r.fault;
        EXPECT_EQ(lines.mid(1, 3), r.heading) << r.fault;
        // All three heading lines end in the same column. In the first, 16 characters, 71 blanks
        // and a block of 18 make 105.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(lines[i].size(), 105) << r.fault;
        EXPECT_EQ(lines[4], QStringLiteral(" Cari Liste")) << r.fault;
        EXPECT_EQ(lines[5], QString()) << r.fault;
        // Each title takes one blank before it and is filled up to its column's width: 1 + 10 and
        // 1 + 25 characters.
        EXPECT_EQ(lines[6], QStringLiteral(" Tutar     ") + QStringLiteral(" Adı Soyadı") + QString(15, QLatin1Char(' ')))
            << r.fault;
        EXPECT_EQ(lines[7], QStringLiteral(" ") + QString(10, QLatin1Char('-')) + QStringLiteral(" ") +
                                QString(25, QLatin1Char('-')))
            << r.fault;
        EXPECT_EQ(lines[8], r.detail) << r.fault;
    }

    // Widths: a narrow date, a number wider than its pixels, a title longer than its
    // column, a column the dataset does not have.
    const QStringList lines = VarsayilanListeDizayni({{QStringLiteral("T"), QStringLiteral("TARIH"), 16},
                                                      {QStringLiteral("Adet"), QStringLiteral("ADET"), 8},
                                                      {QStringLiteral("Uzun Başlık"), QStringLiteral("NOT"), 40}},
                                                     &data, QString());
    // TARIH would get 2 characters from 16 pixels but takes 10. ADET would get 1 but needs 7 for
    // its sign, name and brackets. The last column has 5 from 40 pixels, so its title is cut to
    // "Uzun " with the blank.
    EXPECT_EQ(lines[6], QStringLiteral(" T          Adet    Uzun "));
    EXPECT_EQ(lines[8], QStringLiteral("{[TARIH   ] [>ADET] [NOT]}"));

    // Written once, in the suite's code page; a design already there (by another letter
    // case) is kept.
    ListeDizayniOlustur(kolonlar, &data, QStringLiteral("FCARI.Lst"), QStringLiteral("Şirket Listesi"));
    const QByteArray bytes = dosyaBaytlari(p.path(QStringLiteral("TSR/FCARI.Lst")));
    // \xDE is the letter Ş in Windows-1254; the line breaks around it show that the title stands
    // on a line of its own, after one blank.
    EXPECT_TRUE(bytes.contains("\r\n \xDEirket Listesi\r\n")) << bytes.left(600).toStdString();
    // Removed first, so that the only design in the folder is the one whose name differs in letter
    // case.
    QFile::remove(p.path(QStringLiteral("TSR/FCARI.Lst")));
    tasarim(QStringLiteral("fcari.LST"), {QStringLiteral("kendi tasarimim")});
    ListeDizayniOlustur(kolonlar, &data, QStringLiteral("FCARI.Lst"), QStringLiteral("Şirket Listesi"));
    // A comparison that minds the case would miss the existing file and write a second one beside
    // it.
    EXPECT_EQ(QDir(p.path(QStringLiteral("TSR"))).entryList(QDir::Files), QStringList{QStringLiteral("fcari.LST")});
    EXPECT_EQ(dosyaBaytlari(p.path(QStringLiteral("TSR/fcari.LST"))), QByteArray("kendi tasarimim\r\n"));
}

// The name is cut before the extension is added: FMUSTERILER has 11 characters and becomes
// FMUSTERI.Rpf.
TEST_F(ListeCiktisi, DefaultRecordDesignTakesTheFirstEightCharacters)
{
    RpfDizayniOlustur(*hareket, QStringLiteral("FMUSTERILER"));
    EXPECT_EQ(QDir(p.path(QStringLiteral("TSR"))).entryList(QDir::Files), QStringList{QStringLiteral("FMUSTERI.Rpf")});
    // One line per field of the dataset, in its order, with the name as label and again as the
    // field to fill in.
    EXPECT_EQ(dosyaBaytlari(p.path(QStringLiteral("TSR/FMUSTERI.Rpf"))),
              QByteArray("ADI       :        [ADI]\r\nTUTAR       :        [TUTAR]\r\n"));
    tasarim(QStringLiteral("FMUSTERI.Rpf"), {QStringLiteral("kendi")});
    // The second call must find the file under the shortened name and leave the user's text alone.
    RpfDizayniOlustur(*hareket, QStringLiteral("FMUSTERILER"));
    EXPECT_EQ(dosyaBaytlari(p.path(QStringLiteral("TSR/FMUSTERI.Rpf"))), QByteArray("kendi\r\n"));
}

// Two changes are made to a list's query: BUGUN becomes the business date, and the condition of an
// open query form goes in after each upper-case WHERE, followed by AND.
TEST_F(ListeCiktisi, QueryFormConditionFollowsEveryWhere)
{
    const QString bugun = ProgramTarihiSQL();
    struct Row {
        const char *fault;
        // Null and empty differ: null means that no form exists, while an empty text means a form
        // without a condition. Both must leave the query as it was.
        const char *ekSql;  // null: no query form open
        QString sql;
        QString expected;
    } rows[] = {
        {"business date not put in", nullptr, QStringLiteral("SELECT * FROM T WHERE TARIH = BUGUN"),
         QStringLiteral("SELECT * FROM T WHERE TARIH = ") + bugun},
        {"condition without a query form", nullptr, QStringLiteral("SELECT * FROM T WHERE A=1"),
         QStringLiteral("SELECT * FROM T WHERE A=1")},
        {"empty condition added", "", QStringLiteral("SELECT * FROM T WHERE A=1"), QStringLiteral("SELECT * FROM T WHERE A=1")},
        {"condition not after each WHERE", "B>2",
         QStringLiteral("SELECT * FROM T WHERE A IN (SELECT A FROM U WHERE C=1)"),
         QStringLiteral("SELECT * FROM T WHERE B>2 AND A IN (SELECT A FROM U WHERE B>2 AND C=1)")},
        {"lower-case where taken", "B>2", QStringLiteral("select * from T where A=1"),
         QStringLiteral("select * from T where A=1")},
        {"condition holding WHERE repeated for ever", "B IN (SELECT B FROM V WHERE D=1)",
         QStringLiteral("SELECT * FROM T WHERE A=1"),
         QStringLiteral("SELECT * FROM T WHERE B IN (SELECT B FROM V WHERE D=1) AND A=1")},
        {"WHERE at the end lost the condition", "B>2", QStringLiteral("SELECT * FROM T WHERE"),
         QStringLiteral("SELECT * FROM T WHEREB>2 AND ")},
    };
    for (const Row &r : rows) {
        // The form lives for one round only, so a row without a condition really runs with no form
        // open.
        std::unique_ptr<QWidget> filitre;
        if (r.ekSql) {
            filitre = std::make_unique<QWidget>();
            // The form is found by its object name and asked for the EkSQL property, so a bare
            // widget with these two can take its place.
            filitre->setObjectName(QStringLiteral("FFilitre"));
            filitre->setProperty("EkSQL", QString::fromLatin1(r.ekSql));
        }
        // With B>2 the nested query gets the condition twice, once per WHERE. If the condition
        // holds a WHERE itself, the search must go on behind the inserted text, or it would insert
        // without end.
        EXPECT_EQ(ListeSorgusunuHazirla(r.sql), r.expected) << r.fault;
    }
}

// A design may bring its own query: a line of 15 > signs, then the SQL. Both lines vanish from the
// output, and the rows come from that query instead of the dataset passed in.
TEST_F(ListeCiktisi, SqlLineReplacesTheDetailDataset)
{
    ekraniKaydet();
    tasarim(QStringLiteral("FGUN.Lst"),
            {QStringLiteral(" Günün Hareketleri"), QString(15, QLatin1Char('>')),
             QStringLiteral("SELECT ADI, TUTAR FROM HAREKET WHERE TARIH = BUGUN ORDER BY TUTAR"),
             QStringLiteral(" Adı        Tutarı"), QStringLiteral(" ---------- ----------"),
             QStringLiteral("{[ADI      ] [$TUTAR   ]}")});
    // The rows the detail line was expanded over: those of the data module's query.
    const auto satirlar = [] {
        QStringList names;
        // Walks the data module's own query from the start, as the output has already moved it to
        // its end.
        DataSet &q = *dataModule().q;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName(QStringLiteral("ADI")).AsString();
        return names;
    };
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("FGUN.Lst"), hareket.get(), hareket.get()));
    const QString text = ekranSatirlari.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QString(15, QLatin1Char('>'))));
    EXPECT_FALSE(text.contains(QStringLiteral("SELECT")));
    // The dataset passed in holds four rows. Dünkü is missing here because the design's SQL asks
    // for the business date, and the order follows the amounts 2.5, 7 and 10.
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("Ayşe"), QStringLiteral("Can"), QStringLiteral("Şükrü")}))
        << "not the business date's rows";
    EXPECT_EQ(ekranSatirlari.first(), QStringLiteral(" Günün Hareketleri"));
    // The two lines directly above the detail line are kept in these globals, from which the line
    // printer repeats them on each page.
    EXPECT_EQ(DokumBaslik1, QStringLiteral(" Adı        Tutarı"));
    EXPECT_EQ(DokumBaslik2, QStringLiteral(" ---------- ----------"));

    // A marker on the last line, or with nothing after its SQL line, ends the design there.
    tasarim(QStringLiteral("FSON.Lst"), {QStringLiteral(" Son"), QString(15, QLatin1Char('>'))});
    // Only the line before the marker is left, with no empty line for what was cut off.
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("FSON.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(ekranSatirlari, QStringList{QStringLiteral(" Son")});
    tasarim(QStringLiteral("FSON.Lst"), {QStringLiteral(" Son"), QString(15, QLatin1Char('>')), QStringLiteral("SELECT 1")});
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("FSON.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(ekranSatirlari, QStringList{QStringLiteral(" Son")});

    // The widget stays until the test ends, so it must be created after the outputs that expect no
    // condition.
    QWidget filitre;
    filitre.setObjectName(QStringLiteral("FFilitre"));
    filitre.setProperty("EkSQL", QStringLiteral("TUTAR > 5"));
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("FGUN.Lst"), hareket.get(), hareket.get()));
    // TUTAR > 5 joins the date condition and takes out Ayşe with 2.5; 99 would pass the amount but
    // is from the day before.
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("Can"), QStringLiteral("Şükrü")}))
        << "the query form's condition was left out";
}

// A missing list design must stop the output before any channel starts, so the test goes through
// screen, Excel, file and line printer and then looks for traces of all four.
TEST_F(ListeCiktisi, MissingDesignNamesItsPathAndOutputsNothing)
{
    ekraniKaydet();
    for (int type : {0, 2, 3, 9}) {
        CiktiTuru = type;
        // Cleared for every type, so that one error is counted per call and not the sum so far.
        p.sink().clear();
        // The message is given first and SilentAbort then ends the action, so whoever catches it
        // has nothing more to show.
        EXPECT_THROW(ListeCiktisiAl(QStringLiteral("FYOK.Lst"), hareket.get(), hareket.get()), SilentAbort);
        ASSERT_EQ(p.sink().errors().size(), 1) << type;
        EXPECT_EQ(p.sink().errors().first(),
                  QDir::toNativeSeparators(p.path(QStringLiteral("TSR/FYOK.Lst"))) + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
    EXPECT_EQ(ekranSayisi, 0);
    EXPECT_TRUE(QDir(ExportKlasoruGetir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(isler(QStringLiteral("Nokta")).isEmpty() && isler(QStringLiteral("Lazer")).isEmpty());
}

// Goes through the save dialog twice, first cancelled and then accepted, so that the missing file
// after the first is known to come from the cancel.
TEST_F(ListeCiktisi, FileChannelWritesTheSuitesCodePage)
{
    listeTasarimi(QStringLiteral("FSTOK.Lst"));
    CiktiTuru = 3;
    const QString target = p.path(QStringLiteral("Text/stok.txt"));
    QString startFolder;
    // Registered beforehand, because ListeCiktisiAl() does not return while its dialog is open.
    // The cast to a reference throws if a dialog of another class appears.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        startFolder = dialog.directory().absolutePath();
        d.reject();
    });
    // Cancelling counts as handled: the result is true, as it is after writing.
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(startFolder, QDir(p.path(QStringLiteral("Text"))).absolutePath());
    EXPECT_FALSE(QFile::exists(target)) << "a cancelled dialog wrote the file";

    SonrakiModaliCevapla([&](QDialog &d) {
        dynamic_cast<QFileDialog &>(d).selectFile(target);
        d.accept();
    });
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    const QByteArray bytes = dosyaBaytlari(target);
    // \xDE is Ş and \xFD is ı in Windows-1254. In UTF-8 each would take two bytes, so these
    // comparisons also rule that encoding out.
    EXPECT_TRUE(bytes.startsWith(" \xDEube Listesi\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\r\n Ad\xFD        Tutar\xFD\r\n")) << "not in Windows-1254";
    EXPECT_EQ(decodeWindows1254(bytes).split(QStringLiteral("\r\n")).first(), QStringLiteral(" Şube Listesi"));
}

// Covers both halves of printing on the line printer: how the printer is found, and how the text
// is divided into pages.
TEST_F(ListeCiktisi, LinePrinterCarriesTheColumnHeadingsOnEveryPage)
{
    // Five lines per page. The design has six text lines before its headings, so a page break is
    // certain whatever the number of rows.
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("5"));
    tasarim(QStringLiteral("FSTOK.Lst"), {QStringLiteral(" Şube Listesi"), QStringLiteral(" 1"), QStringLiteral(" 2"),
                                          QStringLiteral(" 3"), QStringLiteral(" 4"), QStringLiteral(" 5"),
                                          QStringLiteral(" Adı        Tutarı"), QStringLiteral(" ---------- ----------"),
                                          QStringLiteral("{[ADI      ] [$TUTAR   ]}")});
    CiktiTuru = 9;

    // A printer named in full or in part prints without asking; none asks.
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get(), QStringLiteral("Nokta")));
    // "ok" is contained in Nokta but not in Lazer, so the part of a name picks exactly one
    // printer.
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get(), QStringLiteral("ok")));
    int asked = 0;
    SonrakiModaliCevapla([&](QDialog &d) {
        ++asked;
        // Cancels. The count of jobs further down shows that nothing was printed for this call.
        dynamic_cast<TFDosCikti &>(d).BitBtn2->click();
    });
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    SonrakiModaliCevapla([&](QDialog &d) {
        ++asked;
        auto &chooser = dynamic_cast<TFDosCikti &>(d);
        chooser.PCB->setCurrentText(QStringLiteral("Lazer"));
        chooser.BitBtn1->click();
    });
    // Uzak matches neither printer, so the choice is offered although a name was given, and the
    // job goes to Lazer.
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get(), QStringLiteral("Uzak")));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(FDosCikti.isNull()) << "the printer choice was not freed";

    const QList<QByteArray> nokta = isler(QStringLiteral("Nokta"));
    // One job for the full name and one for the part; the cancelled call would have made a third.
    ASSERT_EQ(nokta.size(), 2) << "a named printer was not printed on, or cancel printed";
    EXPECT_EQ(isler(QStringLiteral("Lazer")).size(), 1);
    EXPECT_EQ(DokumBaslik1, QStringLiteral(" Adı        Tutarı"));
    // A form feed with its line break, then both headings in the printer's code page 857. Looking
    // for the whole sequence shows that they stand directly at the top of the new page.
    const QByteArray heading = "\x0c\r\n" + encodeOem857(DokumBaslik1) + "\r\n" + encodeOem857(DokumBaslik2) + "\r\n";
    EXPECT_TRUE(nokta.first().contains(heading)) << "no page heading after a page break: " << nokta.first().toStdString();
}

// Both channels export rows and not the filled-in text: those of the detail dataset if there is
// one, otherwise those of the header.
TEST_F(ListeCiktisi, ExcelAndXmlChannelsWriteTheDetailOrElseTheHeader)
{
    listeTasarimi(QStringLiteral("FSTOK.Lst"));
    CiktiTuru = 2;
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    const QStringList books = QDir(ExportKlasoruGetir()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    ASSERT_EQ(books.size(), 1);
    // The folder name already ends in a separator, so the file name is simply added.
    XlsxReadBack book(ExportKlasoruGetir() + books.first());
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    // The sheet carries the design's name in A3, and its data begins in row 6.
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral("FSTOK.Lst"));
    QStringList names;
    // The first three of the four rows are enough to show the order by amount.
    for (int row = 6; row <= 8; ++row)
        names << book.text(QStringLiteral("A%1").arg(row));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ayşe"), QStringLiteral("Can"), QStringLiteral("Şükrü")}));

    // A report with no detail dataset: the header's rows, as recordset XML in the export folder.
    tasarim(QStringLiteral("KASA.Rpr"), {QStringLiteral("Kasa [ADI    ]")});
    CiktiTuru = 5;
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("KASA.Rpr"), hareket.get(), nullptr));
    ExportTable table;
    QString error;
    ASSERT_TRUE(readRecordsetXml(ExportKlasoruGetir() + QStringLiteral("XMLDosya.XML"), &table, &error))
        << error.toStdString();
    // All four rows, including the one from the day before, as the header dataset has no date
    // condition.
    ASSERT_EQ(table.rows.size(), 4);
    EXPECT_EQ(table.rows.first().first().toString(), QStringLiteral("Ayşe"));

    // A report in type 2 goes to Excel without its design being read.
    CiktiTuru = 2;
    // No design of this name was written. A list would end in SilentAbort here, so a result shows
    // that reports take the other way. The file is named after the design with .xlsx added.
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("YOKRAPOR.Rpr"), hareket.get(), nullptr));
    EXPECT_TRUE(QFile::exists(ExportKlasoruGetir() + QStringLiteral("YOKRAPOR.Rpr.xlsx")))
        << QDir(ExportKlasoruGetir()).entryList().join(' ').toStdString();
}

// The only output test that leaves the screen hook empty, so the real window opens and is read
// from within the dialog's answer.
TEST_F(ListeCiktisi, ScreenChannelShowsTheTextWindow)
{
    listeTasarimi(QStringLiteral("FSTOK.Lst"));
    QString caption;
    QStringList shown;
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &form = dynamic_cast<TFCikti &>(d);
        caption = form.windowTitle();
        // Copied while the window exists; after the call it has been freed, which the last check
        // confirms.
        shown = form.Satirlar();
        form.ToolButton2Click();
    });
    ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(caption, QStringLiteral("FSTOK.Lst"));
    ASSERT_GE(shown.size(), 6) << shown.join('\n').toStdString();
    // Three heading lines come first, so the first row, with the smallest amount, is the fourth
    // line.
    EXPECT_TRUE(shown[3].trimmed().startsWith(QStringLiteral("Ayşe"))) << shown[3].toStdString();
    EXPECT_EQ(shown.mid(0, 3), (QStringList{QStringLiteral(" Şube Listesi"), QStringLiteral(" Adı        Tutarı"),
                                            QStringLiteral(" ---------- ----------")}));
    EXPECT_TRUE(FCikti.isNull()) << "the text window was not freed";
}

// Type 4 opens the design instead of printing the list, and only after the password hook agrees.
// The renderings of types 1 and 5 only give a message.
TEST_F(ListeCiktisi, ShowDesignAsksThePasswordAndRenderingsSayTheyAreMissing)
{
    listeTasarimi(QStringLiteral("FSTOK.Lst"));
    ekraniKaydet();
    CiktiTuru = 4;
    // A refusal still returns true, so the effect has to be checked: no text on the screen and no
    // editor started.
    formKancalari().islemSifresi = [](const QString &) { return false; };
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(ekranSayisi, 0) << "a refused password still output the list";
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("editor.out"))));

    QString asked;
    // The comma expression keeps the key for the check below and then returns true, which stands
    // for a correct password.
    formKancalari().islemSifresi = [&](const QString &key) { return asked = key, true; };
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.Lst"), hareket.get(), hareket.get()));
    EXPECT_EQ(asked, QStringLiteral("Liste Çıktı Tasarımı"));
    // The editor gets one argument, the full path of the design.
    EXPECT_EQ(ArgumentRecorderOku(p.path(QStringLiteral("editor.out"))),
              QStringList{p.path(QStringLiteral("TSR/FSTOK.Lst"))});

    struct Row {
        const char *fault;
        const char *design;
        int type;
    } rows[] = {{"list rendering", "FSTOK.Lst", 1}, {"report design", "FSTOK.Lst", 5}, {"report rendering", "KASA.Rpr", 1}};
    // KASA.Rpr was never written, yet it gives the same single message: the channel reports before
    // a design is needed.
    for (const Row &r : rows) {
        p.sink().clear();
        CiktiTuru = r.type;
        EXPECT_TRUE(ListeCiktisiAl(QString::fromLatin1(r.design), hareket.get(), hareket.get())) << r.fault;
        EXPECT_EQ(p.sink().messages().size(), 1) << r.fault << " not reported as unavailable";
    }
    // No call fell back to the screen in place of the missing rendering.
    EXPECT_EQ(ekranSayisi, 0);
}

// Does not use the fixture, because the setting must be in the database before the program starts,
// and the fixture has started it already.
TEST(ListeCiktisiTuru, ReadAtStartUpFromThisComputersSetting)
{
    struct Row {
        const char *fault;
        const char *stored;  // null: no row yet
        int type;
    } rows[] = {{"line printer not read", "9", 9},
                {"file not read", "3", 3},
                {"text taken for a type", "Ekran", 0},
                {"empty value taken for a type", "", 0},
                {"missing row not the screen", nullptr, 0}};
    const QString key = QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)");
    for (const Row &r : rows) {
        TestProgram program;
        // None of the rows expects 7, so any expected value afterwards must have been set by the
        // start.
        CiktiTuru = 7;
        if (r.stored) {
            // A connection of its own writes the row into the program's SQLite database and is
            // gone at the end of the block, before start() opens it.
            TCorvanaDB db(QStringLiteral("seed"));
            db.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=HOTEL;Data Source=DB"));
            // The section is the computer's name followed by -Printer, the form under which
            // PCParamGetir() finds the row again further down.
            db.Execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
                       {ParamProgramAdi, BilgisayarAdiGetir() + QStringLiteral("-Printer"), key, QString::fromLatin1(r.stored)});
        }
        program.start();
        EXPECT_EQ(CiktiTuru, r.type) << r.fault;
        // The fallback "?" shows whether a row exists: where none was stored, "0" comes back, so
        // starting has written the default. Unusable values are left in place as they were.
        EXPECT_EQ(PCParamGetir(QStringLiteral("Printer"), key, QStringLiteral("?")), r.stored ? QString::fromLatin1(r.stored) : QStringLiteral("0"))
            << r.fault;
    }
    // No TearDown() follows a plain TEST, so the global is put back by hand.
    CiktiTuru = 0;
}

// All three cases print one job on the same printer. Only the ticket design with the setting on
// contains the paper command, which is how the long form is recognised.
TEST_F(ListeCiktisi, PointOfSaleTicketPrintsAsALongTicketWhenSet)
{
    ProgramTuru = ProgramTuruPos;
    // Three items on the first page against eight lines in the design, so the ticket is certain to
    // be longer than one page.
    ParamYaz(QStringLiteral("Adisyon Basimi"), QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"), QStringLiteral("3"));
    PCParamYaz(QStringLiteral("Adisyon"), QStringLiteral("Uzun Adisyonlari 2 sayfada bas"), QStringLiteral("0"));
    QStringList lines;
    for (int i = 1; i <= 8; ++i)
        lines << QStringLiteral(" Kalem %1").arg(i);
    tasarim(QStringLiteral("ADISYON.RPF"), lines);
    // Both designs have the same lines, so a difference in the output can only come from the name.
    tasarim(QStringLiteral("SIPARIS.RPF"), lines);
    struct Row {
        const char *fault;
        const char *design;
        const char *uzun;  // "Epson TMU Printerda Uzun Adisyon Bas"
        bool paperCommand;
    } rows[] = {{"long ticket printed as a list", "ADISYON.RPF", "1", true},
                {"ticket printed long with the setting off", "ADISYON.RPF", "0", false},
                {"another record printed as a long ticket", "SIPARIS.RPF", "1", false}};
    const QByteArray command = encodeOem857(AdisyonSayfaKomutu());
    for (const Row &r : rows) {
        ParamYaz(QStringLiteral("Adisyon"), QStringLiteral("Epson TMU Printerda Uzun Adisyon Bas"), QString::fromLatin1(r.uzun));
        // Jobs from earlier rows stay in the folder, so the new one is recognised by the count
        // growing by one.
        const int before = int(isler(QStringLiteral("Nokta")).size());
        // Set back each time, since a record design sent to the printer in the point of sale
        // leaves the type at 9.
        CiktiTuru = 0;
        EXPECT_TRUE(ListeCiktisiAl(QString::fromLatin1(r.design), hareket.get(), nullptr, QStringLiteral("Nokta")));
        const QList<QByteArray> jobs = isler(QStringLiteral("Nokta"));
        ASSERT_EQ(jobs.size(), before + 1) << r.fault;
        EXPECT_EQ(jobs.last().contains(command), r.paperCommand) << r.fault;
    }
}

// Windows-1254 is used when the text survives it; otherwise UTF-8 with its mark EF BB BF. Ω has no
// place in the code page. "Ã¼" has one, but its bytes C3 BC are also valid UTF-8 for ü and would
// be read back as that.
TEST(TasarimMetni, WrittenInTheCodePageOnlyWhenItReadsBackAsWritten)
{
    struct Row {
        const char *fault;
        QString line;
        QByteArray bytes;
    } rows[] = {
        {"Turkish letters not in Windows-1254", QStringLiteral("Şube İçi"), QByteArray("\xDEube \xDD\xE7i\r\n")},
        {"a letter the code page lacks lost", QStringLiteral("Ω"), QByteArray("\xEF\xBB\xBF\xCE\xA9\r\n")},
        {"code page bytes that read as UTF-8 written", QStringLiteral("Ã¼"), QByteArray("\xEF\xBB\xBF\xC3\x83\xC2\xBC\r\n")},
    };
    QTemporaryDir dir;
    for (const Row &r : rows) {
        EXPECT_EQ(TasarimMetniBaytlari({r.line}), r.bytes) << r.fault;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        QString error;
        // The empty second line must survive: a reader that takes the final line break for an
        // additional line, or drops empty lines at the end, fails the comparison.
        ASSERT_TRUE(TasarimSatirlariniYaz(path, {r.line, QString()}, &error)) << error.toStdString();
        QStringList back;
        ASSERT_TRUE(TasarimSatirlariniOku(path, &back));
        EXPECT_EQ(back, (QStringList{r.line, QString()})) << r.fault;
    }
    QStringList none;
    // A missing file must be told by the result, as an empty list could also come from an empty
    // design.
    EXPECT_FALSE(TasarimSatirlariniOku(dir.filePath(QStringLiteral("yok.txt")), &none));
    EXPECT_FALSE(TasarimSatirlariniOku(dir.path(), &none)) << "a folder read as a design";
}
