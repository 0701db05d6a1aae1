/*
 * Puts tab-separated text on the clipboard, runs the list form's import and reads the table back,
 * so a wrong cell shows up as a wrong row. The cutting into lines and cells is tested alone first.
 * The later tests use a small stock movement list whose constructor opens table STOK, so SetUp
 * creates the tables before a test builds the form. Replies to questions are queued in the message
 * sink before the import runs, and the texts it collected are compared afterwards. The last test
 * takes record lines from an XML file, through a file dialog answered by a callback queued
 * beforehand.
 */
#include "StdDevFixture.h"

#include "db/TDataSource.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "formml/ModalCalistir.h"
#include "messages/SilentAbort.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/TFBekle.h"
#include "stddev/PanoSatirlari.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTabWidget>

namespace {

// ---- the clipboard's text as cells ----------------------------------------------------------

TEST(PanoSatirlari, CellsAreCutAsTheImportTakesThem)
{
    // Twenty characters more than a cell may hold, so the expected cell is the first 100 of them.
    const QString uzun = QString(120, QLatin1Char('x'));
    QStringList elliBir;
    for (int i = 1; i <= 51; ++i)
        elliBir << QString::number(i);
    // One character in four UTF-8 bytes, which QString stores as two QChars. After 99 letters it
    // is the 100th character but takes the 100th and 101st QChar, so a cut by QChar count would
    // split it.
    const QString gulen = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        // Names the wrong behaviour the case would reveal, so that a failure reads as what
        // happened. The expected cells show the opposite.
        const char *fault;
        QString line;
        QStringList cells;
    };
    // A cell holds at most 100 characters and a line at most 50 cells. An overlong first cell does
    // not harm the next one: 120 x, a tab and b still give b. Behind a tab it differs: after "a",
    // the 999 letters are cut to 100 and the c beyond them is lost, because the rest of the line
    // is limited as well.
    const Case cases[] = {
        {"ATrailingTabAddsAnEmptyCell", QStringLiteral("a\tb\t"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"EmptyCellsBetweenTabsAreLost", QStringLiteral("a\t\tc"), {QStringLiteral("a"), QString(), QStringLiteral("c")}},
        {"ALeadingTabIsLost", QStringLiteral("\tb"), {QString(), QStringLiteral("b")}},
        {"ALongCellIsKeptWhole", uzun + QStringLiteral("\tb"), {QString(100, QLatin1Char('x')), QStringLiteral("b")}},
        {"TurkishLettersCountTwice", QString(100, QChar(u'ş')) + QStringLiteral("ğ"), {QString(100, QChar(u'ş'))}},
        {"ACharacterOutsideTheBasicPlaneIsCutInHalf", QString(99, QLatin1Char('a')) + gulen + QStringLiteral("b"),
         {QString(99, QLatin1Char('a')) + gulen}},
        {"TheFiftyFirstCellIsKept", elliBir.join(QLatin1Char('\t')), elliBir.mid(0, 50)},
        {"TheRestAfterATabIsNotLimited", QStringLiteral("a\t") + QString(999, QLatin1Char('b')) + QStringLiteral("\tc"),
         {QStringLiteral("a"), QString(100, QLatin1Char('b'))}},
        {"AnEmptyLineGivesACell", QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanoHucreleri(c.line), c.cells) << c.fault;

    // CR and LF together count as one break. Taken as two, they would put an empty line between
    // the rows.
    EXPECT_EQ(PanoSatirlari(QStringLiteral("a\tb\r\nc\r\n")), (QStringList{QStringLiteral("a\tb"), QStringLiteral("c")}))
        << "a line break at the end adds a line";
    EXPECT_EQ(PanoSatirlari(QStringLiteral("a\nb\rc")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// ---- the import on a list -------------------------------------------------------------------

// A list of stock movements: the stock by its key STOKID (labelled "Stok Kodu") and by the
// lookup STOKADI ("Stok Adı"), a quantity labelled "Adet", a note whose column is captioned
// "Açıklama". Each post notes what the wait form says at that moment.
class TFHareketListesi : public TFStdDev {
    Q_OBJECT
public:
    // The stocks are opened here, before the lookup field that reads them is added, and the form
    // owns them as their parent. Table STOK must therefore exist before the form is created.
    explicit TFHareketListesi(TCorvanaDB *db) : TFStdDev(nullptr)
    {
        setObjectName(QStringLiteral("FHareketListesi"));
        setWindowTitle(QStringLiteral("Hareketler"));
        stoklar = new DataSet(this);
        stoklar->setConnection(db);
        stoklar->setCommandText(QStringLiteral("SELECT STOKID, KODU, ADI FROM STOK"));
        stoklar->Open();
        tDBG->eTableName = QStringLiteral("HAREKET");
        tDBG->eOrder = QStringLiteral("HAREKETID");
        tDBG->AddField(QStringLiteral("HAREKETID"), TFieldType::ftAutoInc);
        tDBG->AddField(QStringLiteral("STOKID"), TFieldType::ftInteger).displayLabel = QStringLiteral("Stok Kodu");
        // No column of HAREKET stands behind this field: its text is the ADI of the stock whose
        // STOKID equals the record's. A stock name in the import can thus be saved only as the
        // STOKID it belongs to.
        tDBG->AddLookupField(QStringLiteral("STOKADI"), TFieldType::ftWideString, 40, QStringLiteral("STOKID"), stoklar,
                             QStringLiteral("STOKID"), QStringLiteral("ADI"))
            .displayLabel = QStringLiteral("Stok Adı");
        tDBG->AddField(QStringLiteral("MIKTAR"), TFieldType::ftFloat).displayLabel = QStringLiteral("Adet");
        // Twice as wide as a cell may be, so a note of 100 characters was cut by the import and
        // not by the field.
        tDBG->AddField(QStringLiteral("NOTU"), TFieldType::ftWideString, 200);
        tDBG->AddField(QStringLiteral("TARIH"), TFieldType::ftDateTime);
    }
    DataSet *stoklar;
    QStringList bekleyen;   // the wait form's text at each post

protected:
    // Nothing is noted while no TFBekle exists, so the list also proves that the wait form was
    // there during the posts.
    void tDBGAfterPost(DataSet &d) override
    {
        TFStdDev::tDBGAfterPost(d);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *bekle = qobject_cast<TFBekle *>(w))
                bekleyen << bekle->Lmsg->text();
    }
};

// The stock K1 is named "K2", the name the stock K2 has as its code: a code looked up by name
// finds the wrong stock.
//
//  STOK  STOKID KODU ADI
//        10     K1   K2
//        20     K2   Silgi
class StdDevExceldenOku : public StdDevFixture {
protected:
    void SetUp() override
    {
        StdDevFixture::SetUp();
        YetkiKontroluAktif = false;
        exec(QStringLiteral("CREATE TABLE STOK (STOKID INT, KODU VARCHAR(10), ADI VARCHAR(40))"));
        exec(QStringLiteral("INSERT INTO STOK VALUES (10, 'K1', 'K2'), (20, 'K2', 'Silgi')"));
        // The CHECK makes the database refuse a negative quantity, which gives a save that fails
        // although the cell was a valid number.
        exec(QStringLiteral("CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY AUTOINCREMENT, STOKID INT, "
                            "MIKTAR FLOAT CHECK (MIKTAR >= 0), NOTU VARCHAR(200), TARIH DATETIME)"));
    }
    // The form goes before the base class ends the program, since its datasets use that program's
    // database.
    void TearDown() override
    {
        FormuSerbestBirak(hareketler.data());
        BekleyenModalCevaplariniTemizle();
        YetkiKontroluAktif = true;
        StdDevFixture::TearDown();
    }
    // The caption is set on the grid column after Hazirla. Field NOTU has no label of its own, so
    // the header "Açıklama" can be matched through the caption alone.
    TFHareketListesi &hareketFormu()
    {
        hareketler = new TFHareketListesi(&p->db());
        hareketler->Hazirla();
        hareketler->show();
        const int note = hareketler->DBG->columnOfField(QStringLiteral("NOTU"));
        GridColumn c = hareketler->DBG->column(note);
        c.caption = QStringLiteral("Açıklama");
        hareketler->DBG->setColumn(note, c);
        return *hareketler;
    }
    static void pano(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    // The rows of HAREKET, one "STOKID|MIKTAR|NOTU" each.
    QStringList hareketSatirlari()
    {
        QStringList out;
        // Nulls are read as empty text, so a row without a stock comes out as "|4|üç".
        QSqlQuery q = p->db().Execute(
            QStringLiteral("SELECT IFNULL(STOKID,''), IFNULL(MIKTAR,''), IFNULL(NOTU,'') FROM HAREKET ORDER BY HAREKETID"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
        return out;
    }
    QStringList sorular(const QString &start) const
    {
        QStringList out;
        for (const QString &q : p->sink().texts(ScriptedMessageSink::Kind::Confirm))
            if (q.startsWith(start))
                out << q;
        return out;
    }
    // Hidden widgets count too, as topLevelWidgets lists them: a wait form that was merely hidden
    // still gives true.
    static bool bekleFormuAcik()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFBekle *>(w))
                return true;
        return false;
    }

    QPointer<TFHareketListesi> hareketler;
};

// MIKTAR is found by field name, Açıklama by caption and the two stock headers by label. In the
// first row K2 gives STOKID 20 by its code, and the empty name after it does not clear that. In
// the second the code is empty and Silgi gives 20. In the third YOK is no code and the line ends
// before the name, so the stock stays empty.
TEST_F(StdDevExceldenOku, HeadersFindTheirFieldsAndTheMissingOnesAreAskedAboutOnce)
{
    auto &f = hareketFormu();
    const QString uzun = QString(120, QLatin1Char('n'));
    pano(QStringLiteral("MIKTAR\tAçıklama\tTELEFON\tStok Kodu\tStok Adı\n"
                        "2\tbir\t555\tK2\t\n"
                        "3,5\t") + uzun + QStringLiteral("\t556\t\tSilgi\n"
                        "4\tüç\t557\tYOK\n"));
    f.ExceldenOku();

    EXPECT_EQ(hareketSatirlari(),
              (QStringList{QStringLiteral("20|2|bir"), QStringLiteral("20|3.5|") + QString(100, QLatin1Char('n')),
                           QStringLiteral("|4|üç")}))
        << "a code looked up by name, a label or caption not matched, the long cell kept";
    EXPECT_EQ(sorular(QStringLiteral("Aşağıdaki alanlar")),
              QStringList{QStringLiteral("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\r\r "
                                         "[TELEFON]")})
        << "asked again for every line";
    // With the header the clipboard has four lines, and three rows are posted. The counter moves
    // on after a post, so the second post still sees 1/4 and the third 2/4.
    EXPECT_EQ(f.bekleyen, (QStringList{QStringLiteral("Excelden Veriler Okunuyor"),
                                       QStringLiteral("Excelden Satırlar Alınıyor 1/4"),
                                       QStringLiteral("Excelden Satırlar Alınıyor 2/4")}))
        << "the wait form's counter";
    EXPECT_FALSE(bekleFormuAcik()) << "the wait form stayed";
    EXPECT_EQ(f.PC->currentWidget(), f.TSG.data());
    EXPECT_EQ(f.tDBG->State(), TDataSetState::dsBrowse);
}

// The cells "ilk, 99, 10, 7" fill NOTU, pass over HAREKETID, then fill STOKID and MIKTAR. The
// stock cell is taken as the key itself, not as a code. The second row ends before MIKTAR, and 0
// is stored there rather than null.
TEST_F(StdDevExceldenOku, WithoutHeadersTheVisibleColumnsTakeTheCellsInOrder)
{
    auto &f = hareketFormu();
    f.DBG->setColumnVisible(f.DBG->columnOfField(QStringLiteral("STOKADI")), false);
    f.DBG->moveColumn(f.DBG->columnOfField(QStringLiteral("NOTU")), 0);
    // NOTU, HAREKETID (filled by the database), STOKID, MIKTAR, TARIH.
    pano(QStringLiteral("ilk\t99\t10\t7\n"
                        "ikinci\t\t20\n"));
    // Answers are used in the order queued: yes to starting the import, then no to the first line
    // holding headers.
    p->sink().answer(OnayCevabi::Evet);
    p->sink().answer(OnayCevabi::Hayir);
    f.ExceldenOku();
    EXPECT_EQ(hareketSatirlari(), (QStringList{QStringLiteral("10|7|ilk"), QStringLiteral("20|0|ikinci")}))
        << "a hidden column took a cell, or the key was written";
    EXPECT_EQ(deger(QStringLiteral("SELECT MIN(HAREKETID) FROM HAREKET")), QStringLiteral("1"));
}

// The cases share one form and one table, so rows carry over: the "|1|a" saved by the third case
// is still expected in the fourth.
TEST_F(StdDevExceldenOku, RefusalsAndFailuresEndTheImportKeepingWhatWasSaved)
{
    auto &f = hareketFormu();
    struct Case {
        const char *fault;
        QString clipboard;
        QList<OnayCevabi> answers;
        QString error;
        QStringList rows;
    };
    // The import stops at the row that fails: of the quantities 1, -1 and 2 the first stays saved
    // and the last is not tried. That case leaves error empty, so its message is not compared. A
    // text that is no number is reported under the field's label, Adet.
    const Case cases[] = {
        {"AnEmptyClipboardIsImported", QStringLiteral(" \r\n\t\n"), {},
         QStringLiteral("Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya kopyalayınız!"),
         {}},
        {"ARefusedQuestionGoesOn", QStringLiteral("MIKTAR\tYOK\n1\t2\n"),
         {OnayCevabi::Evet, OnayCevabi::Evet, OnayCevabi::Hayir}, QStringLiteral("Kullanıcı İsteği İle İptal Edildi."),
         {}},
        {"AFailedSaveGoesOnOrLosesTheSavedRows", QStringLiteral("MIKTAR\tNOTU\n1\ta\n-1\tb\n2\tc\n"), {},
         QString(), {QStringLiteral("|1|a")}},
        {"ATextThatIsNoNumberGoesIn", QStringLiteral("MIKTAR\nbeş\n"), {}, QStringLiteral("Adet: 'beş' geçerli bir sayı değil."),
         {QStringLiteral("|1|a")}},
    };
    for (const Case &c : cases) {
        p->sink().clear();
        for (OnayCevabi a : c.answers)
            p->sink().answer(a);
        pano(c.clipboard);
        EXPECT_THROW(f.ExceldenOku(), SilentAbort) << c.fault;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(p->sink().errors(), QStringList{c.error}) << c.fault;
        }
        EXPECT_EQ(hareketSatirlari(), c.rows) << c.fault;
        EXPECT_FALSE(bekleFormuAcik()) << c.fault;
        // A failed row can leave the list inserting; it is cancelled so that the next case starts
        // from browsing.
        if (f.tDBG->State() != TDataSetState::dsBrowse)
            f.tDBG->Cancel();
    }
    // No to the first question is a normal return without SilentAbort, and the question itself is
    // the one entry in the sink.
    p->sink().clear();
    p->sink().answer(OnayCevabi::Hayir);
    pano(QStringLiteral("MIKTAR\n5\n"));
    f.ExceldenOku();
    EXPECT_EQ(p->sink().entries().size(), 1) << "went on after No to the first question";
}

// K2 is the code of stock 20 and the name of stock 10, so the stored STOKID tells which column was
// searched.
TEST_F(StdDevExceldenOku, AStockCodeIsLookedUpByCodeAndANameByName)
{
    auto &f = hareketFormu();
    struct Case {
        const char *fault;
        QString header;
        QString cell;
        QString stokId;
    };
    // In capitals the last header still finds its field, but the cell is stored as the key: 20
    // goes in as 20. A search by code would find no such stock and leave the field empty.
    const Case cases[] = {
        {"ACodeIsLookedUpByName", QStringLiteral("Stok Kodu"), QStringLiteral("K2"), QStringLiteral("20")},
        {"ANameIsLookedUpByCode", QStringLiteral("Stok Adı"), QStringLiteral("K2"), QStringLiteral("10")},
        {"AnUnknownCodeStoresAStock", QStringLiteral("Stok Kodu"), QStringLiteral("K9"), QString()},
        {"AHeaderInAnotherCaseIsLookedUp", QStringLiteral("STOK KODU"), QStringLiteral("20"), QStringLiteral("20")},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("DELETE FROM HAREKET"));
        pano(c.header + QStringLiteral("\tMIKTAR\n") + c.cell + QStringLiteral("\t1\n"));
        f.ExceldenOku();
        EXPECT_EQ(deger(QStringLiteral("SELECT IFNULL(STOKID,'') FROM HAREKET")), c.stokId) << c.fault;
    }

    // Where "Stok Adı" names a field other than the stock's key, the name goes in as it is.
    auto &kisiler = form();
    const int adi = kisiler.DBG->columnOfField(QStringLiteral("ADI"));
    GridColumn column = kisiler.DBG->column(adi);
    column.caption = QStringLiteral("Stok Adı");
    kisiler.DBG->setColumn(adi, column);
    pano(QStringLiteral("Stok Adı\tSOYADI\nSilgi\tYeni\n"));
    kisiler.ExceldenOku();
    EXPECT_EQ(deger(QStringLiteral("SELECT ADI FROM KISI WHERE SOYADI='Yeni'")), QStringLiteral("Silgi"))
        << "a stock name header on another field was dropped";
}

TEST_F(StdDevExceldenOku, RecordLinesComeFromARecordsetXmlFile)
{
    exec(QStringLiteral("CREATE TABLE KISITEL (KISITELID INTEGER PRIMARY KEY AUTOINCREMENT, KISIID INT, TEL VARCHAR(20), "
                        "NOTU VARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO KISITEL (KISIID, TEL) VALUES (1, '111')"));
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    // Not made with form(), which would run Hazirla before the record page's grid has its lines.
    forms.emplace_back(new stddevtest::TFKisiListesi);
    auto &f = *forms.back();
    auto *lines = new DataSet(&f);
    lines->setConnection(&p->db());
    lines->setCommandText(QStringLiteral("SELECT * FROM KISITEL WHERE KISIID=:KISIID"));
    lines->setDataSource(f.dsDBG);
    // As the descendant's design links a new line to its record.
    lines->OnNewRecord = [&f](DataSet &d) {
        d.FieldByName(QStringLiteral("KISIID")).setValue(f.tDBG->FieldByName(QStringLiteral("KISIID")).Value());
    };
    f.RDBD->setDataSource(new TDataSource(lines, &f));
    f.Hazirla();
    f.show();
    f.AGorExecute();
    ASSERT_TRUE(lines->Active());
    ASSERT_EQ(lines->RecordCount(), 1);

    ExportTable file;
    file.columns = {{QStringLiteral("KISITELID"), {}, ExportColumn::Kind::Integer},
                    {QStringLiteral("KISIID"), {}, ExportColumn::Kind::Integer},
                    {QStringLiteral("TEL"), {}, ExportColumn::Kind::Text},
                    {QStringLiteral("YOK"), {}, ExportColumn::Kind::Text}};
    file.appendRow({7, 3, QStringLiteral("222"), QStringLiteral("x")});
    file.appendRow({8, 3, QStringLiteral("333"), QStringLiteral("y")});
    QString error;
    const QString path = p->path(QStringLiteral("satirlar.xml"));
    ASSERT_TRUE(writeRecordsetXml(path, file, &error)) << error.toStdString();
    // Queued before the trigger, because the dialog is modal and trigger() returns only after it
    // was closed. With a dialog of another type the reference cast throws.
    SonrakiModaliCevapla([path](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("FOD"));
        dialog.selectFile(path);
        d.accept();
    });
    f.BBDosyadanOku->trigger();
    EXPECT_EQ(lines->RecordCount(), 3);
    QStringList rows;
    QSqlQuery q = p->db().Execute(QStringLiteral("SELECT KISITELID, KISIID, TEL FROM KISITEL ORDER BY KISITELID"));
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|1|111"), QStringLiteral("2|1|222"), QStringLiteral("3|1|333")}))
        << "the file's keys or another record's link were taken";

    // Well-formed XML but no recordset, so the file is found and the reading of it has to fail.
    QFile bad(p->path(QStringLiteral("bozuk.xml")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<xml/>");
    bad.close();
    SonrakiModaliCevapla([&](QDialog &d) {
        dynamic_cast<QFileDialog &>(d).selectFile(bad.fileName());
        d.accept();
    });
    p->sink().clear();
    // The handler is called directly, because an exception must not travel through a Qt signal as
    // it would with trigger().
    EXPECT_THROW(f.BBDosyadanOkuClick(), SilentAbort);
    ASSERT_EQ(p->sink().errors().size(), 1);
    EXPECT_TRUE(p->sink().errors().first().contains(QStringLiteral("bozuk.xml"))) << p->sink().errors().first().toStdString();
    EXPECT_EQ(lines->RecordCount(), 3);
}

} // namespace

#include "StdDevExceldenOkuTest.moc"
