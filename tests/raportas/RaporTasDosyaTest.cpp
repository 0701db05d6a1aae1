// Design files (F1, F5), the scratch design and the query form (F4), and grid designs.
#include "RaporTasFixture.h"

#include "dataset/TDDSet.h"
#include "grid/DataGrid.h"
#include "opener/FormAc.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so compare with
// non-empty bytes where existence matters.
QByteArray dosyaBaytlari(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper; the
// calling test goes on.
void dosyaYaz(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Stands in for the query form until the program has one: keeps the design it was given.
class SahteSorguFormu : public QDialog {
public:
    // Static, so that the name can still be read after the form has closed and whether or not the
    // object still exists.
    static inline QString raporAdi;
    void showEvent(QShowEvent *e) override
    {
        // Read on showing rather than in the constructor, because the property can be set only
        // once the form exists.
        raporAdi = property("RaporAdi").toString();
        QDialog::showEvent(e);
    }
};

} // namespace

TEST_F(RaporTasTest, DesignFilesAreFoundWhateverTheFolderCaseAndKeepTheirCodePage)
{
    // The site's design folder is named in another letter case than the program's.
    ASSERT_TRUE(QDir(p.folder()).rename(QStringLiteral("RPR"), QStringLiteral("rPr")));
    const QString design = p.path(QStringLiteral("rPr/GELIR"));
    QByteArray bytes;
    // The file is written in the Turkish Windows code page with CR LF ends, so the text proves
    // that it was decoded and the bytes that it was saved the same way.
    ASSERT_TRUE(encodeWindows1254(QStringLiteral("SELECT KODU FROM CARI\r\n\r\n    GELİR LİSTESİ\r\n"), &bytes));
    dosyaYaz(design, bytes);

    TFRaporTas &f = tasarimci();
    QString shownFolder;
    SonrakiModaliCevapla([&](QDialog &d) {
        // The file dialog is answered like any other modal form: its folder is noted first, then
        // the file is selected and accepted.
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        shownFolder = dialog.directory().absolutePath();
        dialog.selectFile(design);
        d.accept();
    });
    f.RaporSecClick();
    EXPECT_EQ(shownFolder, p.path(QStringLiteral("rPr")));
    // The CR LF after the last line ends that line and does not add an empty one to the editor.
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("SELECT KODU FROM CARI"), QString(),
                                       QStringLiteral("    GELİR LİSTESİ")}));
    EXPECT_EQ(f.MM->font().family(), QStringLiteral("Lucida Console"));

    // The added line makes the saved bytes differ from those read, so the comparison below cannot
    // pass on an untouched file.
    f.MM->appendPlainText(QStringLiteral("{ [KODU]}"));
    QString proposed;
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        shownFolder = dialog.directory().absolutePath();
        proposed = dialog.selectedFiles().value(0);
        // The target already exists, and the dialog would otherwise ask about overwriting in a
        // second modal box for which no answer is queued.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        d.accept();
    });
    f.TasarimKaydetClick();
    EXPECT_EQ(shownFolder, p.path(QStringLiteral("rPr")));
    EXPECT_EQ(proposed, design) << "the file opened with F1 is proposed";
    ASSERT_TRUE(encodeWindows1254(QStringLiteral("SELECT KODU FROM CARI\r\n\r\n    GELİR LİSTESİ\r\n{ [KODU]}\r\n"), &bytes));
    EXPECT_EQ(dosyaBaytlari(design), bytes);

    // The scratch design is named after the user, so this name decides which file is looked for.
    p.fsdm().User = QStringLiteral("ALI");
    f.RaporGosterClick();
    EXPECT_TRUE(QFile::exists(p.path(QStringLiteral("rPr/ALI")))) << "the scratch design goes there too";
    EXPECT_FALSE(QDir(p.path(QStringLiteral("RPR"))).exists()) << "no second design folder";
}

TEST_F(RaporTasTest, ADesignFileKeepsItsLineEndsAndSaysWhenSavingWouldChangeItsBytes)
{
    const QString design = p.path(QStringLiteral("RPR/KARISIK"));
    // The first text names the fault that a failure would mean. Row one mixes LF and CR LF and has
    // no end on its last line; row two starts with a UTF-8 byte order mark and holds FF, a byte
    // that cannot occur in UTF-8.
    const struct {
        const char *fault;
        QByteArray bytes;
        QStringList messages;
    } rows[] = {
        {"line feeds and a last line without an end rewritten", "SELECT 1\n\nA\r\nB", {}},
        {"bytes UTF-8 cannot read replaced without a word", "\xEF\xBB\xBFSELECT 1\r\nA\xFF\r\n",
         {QStringLiteral("Tasarım dosyasında kodlamasına uymayan baytlar var; kaydedilirse bu baytlar değişecek.")}},
    };
    for (const auto &r : rows) {
        dosyaYaz(design, r.bytes);
        p.sink().clear();
        TFRaporTas &f = tasarimci();
        dosyaSec(design);
        f.RaporSecClick();
        EXPECT_EQ(p.sink().messages(), r.messages) << r.fault;
        SonrakiModaliCevapla([&](QDialog &d) {
            dynamic_cast<QFileDialog &>(d).setOption(QFileDialog::DontConfirmOverwrite);
            d.accept();
        });
        f.TasarimKaydetClick();
        // Warning and outcome must agree: without a message the bytes survive an unchanged save,
        // and with one they really do change.
        EXPECT_EQ(dosyaBaytlari(design) == r.bytes, r.messages.isEmpty()) << r.fault;
        // Frees the designer so that the next row starts with a new one; `f` must not be used
        // after this.
        form.reset();
    }
}

TEST_F(RaporTasTest, ShowingTheReportWritesTheUsersScratchDesignForTheQueryForm)
{
    TFRaporTas &f = tasarimci();
    f.MM->setPlainText(QStringLiteral("SELECT KODU FROM CARI\n\n{ [KODU]}"));
    // With no user name the designer falls back to "Rapor", and that name is stored as the user as
    // well as used for the file.
    p.fsdm().User.clear();
    f.RaporGosterClick();
    EXPECT_EQ(p.fsdm().User, QStringLiteral("Rapor"));
    EXPECT_EQ(dosyaBaytlari(p.path(QStringLiteral("RPR/Rapor"))), QByteArray("SELECT KODU FROM CARI\r\n\r\n{ [KODU]}\r\n"));
    // The query form is not registered yet, so a message takes its place, but the scratch design
    // has already been written.
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Sorgu formu bu programda bulunmuyor.")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Registered only now, because the first half of the test depends on the class being unknown.
    FormSinifiKaydet({QStringLiteral("TFFilitre"), [] { return static_cast<QWidget *>(new SahteSorguFormu); }});
    // Nine letters, to show that the name is cut to eight. The file and the name handed to the
    // query form must be cut alike, or the form would look for a different file.
    p.fsdm().User = QStringLiteral("MEHMETALI");
    f.MM->setPlainText(QStringLiteral("SELECT ADI FROM CARI"));
    bool shown = false;
    SonrakiModaliCevapla([&](QDialog &) { shown = true; });
    f.RaporGosterClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(SahteSorguFormu::raporAdi, QStringLiteral("MEHMETAL"));
    EXPECT_EQ(dosyaBaytlari(p.path(QStringLiteral("RPR/MEHMETAL"))), QByteArray("SELECT ADI FROM CARI\r\n"));
}

TEST_F(RaporTasTest, AGridDesignKeepsItsColumnsAndSqlUnderTheTitle)
{
    TFRaporTas &f = calistir(QStringLiteral("SELECT KODU, ADI, TUTAR FROM CARI"));
    f.DBG->setColumnWidth(0, 150);
    f.DBG->setColumnVisible(1, false);
    // This is a copy of the column, so the summary takes effect only when it is set back into the
    // grid.
    GridColumn tutar = f.DBG->column(2);
    tutar.summary(SummaryPosition::Footer).kind = SummaryKind::Sum;
    f.DBG->setColumn(2, tutar);
    // The filter and the summary are set so that the test can show they are not carried over,
    // while width and visibility are.
    f.DBG->applyFilterRowText(0, QStringLiteral("A"));
    f.EBaslik->setText(QStringLiteral("Gelir Listesi"));
    f.GridTasarimKaydetClick();
    const QString path = p.path(QStringLiteral("RprX/Gelir Listesi"));
    ASSERT_TRUE(QFile::exists(path)) << "named exactly as the title, without an extension";
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Gelir Listesi Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?")});

    // The first designer is freed before the file is opened, so whatever the new one shows must
    // have come from the file.
    form.reset();
    TFRaporTas &g = tasarimci();
    dosyaSec(path);
    // Opening a grid design also runs its statement: the query is active and holds all three
    // accounts.
    g.GridTasarimAcClick();
    EXPECT_EQ(satirlar(), QStringList{QStringLiteral("SELECT KODU, ADI, TUTAR FROM CARI")});
    EXPECT_TRUE(g.q->Active());
    EXPECT_EQ(g.q->RecordCount(), 3);
    ASSERT_EQ(g.DBG->columnCount(), 3);
    EXPECT_EQ(g.DBG->column(0).width, 150);
    EXPECT_FALSE(g.DBG->column(1).visible);
    EXPECT_EQ(g.DBG->column(2).summary(SummaryPosition::Footer).kind, SummaryKind::None) << "summaries are not kept";
    EXPECT_TRUE(g.DBG->filter().isEmpty()) << "the filter is not kept";
    EXPECT_EQ(g.EBaslik->text(), QStringLiteral("Gelir Listesi"));

    // Saving again asks before overwriting.
    p.sink().clear();
    // Yes to saving and No to overwriting; the second question appears because the file exists
    // from the first save.
    p.sink().answer(OnayCevabi::Evet);
    p.sink().answer(OnayCevabi::Hayir);
    g.GridTasarimKaydetClick();
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).value(1),
              QStringLiteral("Gelir Listesi Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"));
}

TEST_F(RaporTasTest, AGridDesignTitleMustBeGivenAndStayInItsFolder)
{
    TFRaporTas &f = calistir(QStringLiteral("SELECT KODU FROM CARI"));
    f.EBaslik->clear();
    f.GridTasarimKaydetClick();
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz")});
    // An empty title is met with a message, not an exception, and the focus moves to the field
    // that has to be filled in.
    EXPECT_EQ(f.focusWidget(), f.EBaslik);

    // The title becomes a file name, so anything that could lead to another folder is refused,
    // with either kind of slash. Each attempt must abort and show exactly one error.
    for (const char *title : {"../Disari", "Alt/Klasor", "Alt\\Klasor", ".."}) {
        p.sink().clear();
        f.EBaslik->setText(QString::fromLatin1(title));
        EXPECT_THROW(f.GridTasarimKaydetClick(), SilentAbort) << title;
        EXPECT_EQ(p.sink().errors().size(), 1) << title;
    }
    // This is where "../Disari" would have ended up, one level above the RprX folder.
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("Disari"))));
    EXPECT_TRUE(QDir(p.path(QStringLiteral("RprX"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
