/*
 * Runs the report services against saved FR3 designs and checks what the user would see and what
 * is left on disk. Each test prepares a design, settings and data, queues answers for the modal
 * dialogs it expects, and only then calls a service, because the dialogs open inside that call.
 * Results are read from the captured preview pages, the message sink, the recorded mail arguments
 * and the written files. Program-wide variables such as KullaniciSeviyesi, RaporYazicisi and
 * CiktiTuru steer the services, and several tests also check that a run clears its one-time inputs
 * and frees the host.
 */
#include "HostFixture.h"

#include "designer/DesignEditor.h"
#include "dialogs/TFRSor.h"
#include "engine/Band.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Variable.h"
#include "formdlg/TFSifreGir.h"
#include "hosts/TFFastReport3.h"
#include "messages/SilentAbort.h"
#include "opener/IslemSifreleri.h"
#include "sdm/ListeCiktisi.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"

#include <QPushButton>
#include <QLineEdit>
#include <QWidget>

using namespace report;

namespace {

// Compared as a whole with the sink's error list, so a second error or a changed wording fails the
// tests that refuse the design password.
const QString kTasarimYetkisiYok = QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");

// A design of a title, the rows of "frDB" and, when asked, the rows of "frDB2" under each.
void tasarimKur(Report &r, bool detay = false)
{
    r.addDataSetName(QStringLiteral("frDB"));
    ReportPage *page = r.addPage();
    page->setName(QStringLiteral("Page1"));
    page->setMargins(10, 10, 10, 10);
    // Places a text object at the top of a band. Two objects in one band need different left
    // values: the first spans 0 to 300, so the second starts at 310.
    const auto memo = [](Band *band, const QString &name, const QString &text, double left = 0) {
        auto *m = band->add<TextObject>(Kind::Text);
        m->setName(name);
        m->setGeometry(left, 0, 300, 18);
        m->setText(text);
        return m;
    };
    Band *title = page->addBand(Kind::ReportTitle);
    title->setHeight(20);
    // The heading objects are left empty on purpose. The services find them by name and fill them,
    // and a test that gives Baslik its own text sees that text evaluated instead.
    memo(title, QStringLiteral("Baslik"), QString());
    memo(title, QStringLiteral("Unvan1"), QString(), 310);
    Band *header = page->addBand(Kind::PageHeader);
    header->setTop(30);
    header->setHeight(20);
    memo(header, QStringLiteral("Kosullar"), QString());
    memo(header, QStringLiteral("YetkiliAdi"), QString(), 310);
    Band *data = page->addBand(Kind::MasterData);
    // The tops 0, 30, 60 and 90 with heights of 20 keep the bands apart and in their printing
    // order.
    data->setTop(60);
    data->setHeight(20);
    data->setDataSetName(QStringLiteral("frDB"));
    memo(data, QStringLiteral("Satir"), QStringLiteral("[frDB.\"ADI\"]"));
    // Only designs with a detail band refer to frDB2, so the other tests can run with a single
    // dataset.
    if (detay) {
        Band *detail = page->addBand(Kind::DetailData);
        detail->setTop(90);
        detail->setHeight(20);
        detail->setDataSetName(QStringLiteral("frDB2"));
        memo(detail, QStringLiteral("Hareket"), QStringLiteral("- [frDB2.\"MIKTAR\"]"));
    }
}

} // namespace

// Gives each test a fresh STOKLAR.FR3 and helpers that queue dialog answers. An answer serves one
// dialog, so the helpers have to be called in the order in which the dialogs will open.
class RaporServisleriTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // With the automatic ftp update switched off, the runs use the designs saved here.
        ParamYaz(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
        Report r;
        tasarimKur(r);
        QDir().mkpath(p.path(QStringLiteral("FR3")));
        r.saveToFile(fr3(QStringLiteral("STOKLAR.FR3")));
    }

    void TearDown() override
    {
        // A test that stops early can leave a host behind. When the service has already freed it
        // the pointer is null and the delete does nothing; the host goes before the base fixture
        // is taken down.
        delete FFastReport3.data();
        HostTest::TearDown();
    }

    // Answers the next output-choice dialog with the result.
    void ciktiSecimi(int result)
    {
        // The result is captured by value because the answer runs later, after this helper has
        // returned. A dialog of another class is reported but still closed, so the run does not
        // hang on it.
        SonrakiModaliCevapla([result](QDialog &d) {
            EXPECT_NE(dynamic_cast<TFRSor *>(&d), nullptr) << "not the output choice: " << d.metaObject()->className();
            d.done(result);
        });
    }

    // Answers the next design editor by closing it.
    void tasarimciyiCevapla(int &acilan)
    {
        // The counter is captured by reference and must outlive the service call. It counts
        // openings, so one variable can be carried through several runs.
        SonrakiModaliCevapla([&acilan](QDialog &d) {
            EXPECT_NE(dynamic_cast<DesignEditor *>(&d), nullptr) << "not the design editor: " << d.metaObject()->className();
            ++acilan;
            d.reject();
        });
    }

    // The design password is set; the next prompt is cancelled.
    void tasarimSifresiReddedilir()
    {
        // The password stays set after the prompt is cancelled, so later design requests in the
        // same test are asked for it again. The parameter memory is cleared so that the new
        // password is read.
        IslemSifresiKaydet(QStringLiteral("FR Rapor Tasarım"), QStringLiteral("Gizli-1"));
        ParamHafizasiniTemizle();
        SonrakiModaliCevapla([](QDialog &d) { static_cast<TFSifreGir &>(d).BtnVazgec->click(); });
    }

    // Runs a service that ends the action with an error; true when it did.
    template <class F>
    bool durdu(F run)
    {
        // Catches SilentAbort alone; any other exception passes through and fails the test instead
        // of counting as a stop.
        try {
            run();
        } catch (const SilentAbort &) {
            return true;
        }
        return false;
    }
};

// Who sees the output choice, and what each of its answers does.
TEST_F(RaporServisleriTest, ShowingADesignByLevelQueryFormAndOutputChoice)
{
    const struct {
        const char *fault;
        int level;
        bool queryForm;
        int choice;  // 0: no dialog expected
        int previews;
        int designers;
    } rows[] = {
        {"level 5 previews without asking", 5, false, 0, 1, 0},
        {"an open query form previews without asking", 6, true, 0, 1, 0},
        {"cancel shows nothing", 6, false, TFRSor::mrVazgec, 0, 0},
        {"the screen button previews", 6, false, TFRSor::mrEkran, 1, 0},
        {"the close box previews", 6, false, mrCancel, 1, 0},
        {"design opens the designer", 6, false, TFRSor::mrDizayn, 0, 1},
    };
    for (const auto &row : rows) {
        // The level decides whether the output choice comes up: 5 goes straight to the preview, 6
        // asks unless a query form is open.
        KullaniciSeviyesi = row.level;
        std::unique_ptr<QWidget> sorguFormu;
        // The form counts as open by existing under this object name; it is never shown. It is
        // destroyed at the end of the pass, so the next row starts without it.
        if (row.queryForm) {
            sorguFormu = std::make_unique<QWidget>();
            sorguFormu->setObjectName(QStringLiteral("FFilitre"));
        }
        // The output choice is queued before the preview or designer, since it opens first and its
        // answer decides which of them follows.
        if (row.choice)
            ciktiSecimi(row.choice);
        OnizlemeKaydi onizleme;
        int tasarimci = 0;
        if (row.previews)
            onizlemeyiCevapla(onizleme);
        if (row.designers)
            tasarimciyiCevapla(tasarimci);
        // Set again for each row because every run empties it, even one that is cancelled.
        RaporKosullari = QStringLiteral("Koşul");
        FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
        // True would mean that an expected dialog never opened. The call also drops leftover
        // answers, so a failing row does not disturb the next one.
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << row.fault;
        EXPECT_EQ(onizleme.acilan, row.previews) << row.fault;
        EXPECT_EQ(tasarimci, row.designers) << row.fault;
        EXPECT_TRUE(FFastReport3.isNull()) << row.fault << ": the host is freed";
        EXPECT_TRUE(RaporKosullari.isEmpty()) << row.fault;
        EXPECT_EQ(AktifRaporAdi, QStringLiteral("STOKLAR.FR3")) << row.fault;
    }

    KullaniciSeviyesi = 6;
    // Two dialogs follow each other here: the choice of design, then the password prompt, whose
    // refusal ends the action before a designer opens. The host must be freed on this path too.
    ciktiSecimi(TFRSor::mrDizayn);
    tasarimSifresiReddedilir();
    EXPECT_TRUE(durdu([this] { FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get()); }));
    EXPECT_EQ(p.sink().errors(), QStringList{kTasarimYetkisiYok});
    EXPECT_TRUE(FFastReport3.isNull());
}

// The preview shows the rows and the heading objects filled from the program.
TEST_F(RaporServisleriTest, TheDesignsHeadingObjectsAreFilled)
{
    RaporKosullari = QStringLiteral("Grup = İçecek");
    RaporBasligi = QStringLiteral("Stok Durumu");
    OnizlemeKaydi onizleme;
    onizlemeyiCevapla(onizleme);
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    ASSERT_TRUE(onizleme.sayfalar);
    // The list holds the texts of whole objects, so contains() asks for an exact match. The hotel
    // and user names are not set here; they come from the fixture.
    const QStringList texts = sayfaMetinleri(*onizleme.sayfalar);
    for (const char *expected : {"Stok Durumu", "Deniz Otel", "Grup = İçecek", "Ahmet Yılmaz", "Çay", "Poğaça"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << ": " << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(RaporBasligi.isEmpty());
    EXPECT_FALSE(onizleme.duzenlenebilir) << "no edit button by default";

    // The setting is read on each run, so the same design gets an edit button the second time
    // without any other change.
    ParamYaz(QStringLiteral("Rapor"), QStringLiteral("FR Rapor Görüntüleri Değiştirilebilsin"), QStringLiteral("1"));
    OnizlemeKaydi duzenlenebilir;
    onizlemeyiCevapla(duzenlenebilir);
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    EXPECT_TRUE(duzenlenebilir.duzenlenebilir);
}

// How FR3RaporYazdir chooses between preview, printer and mail.
TEST_F(RaporServisleriTest, PrintingChoosesPreviewPrinterOrMail)
{
    const QString out = mailProgrami();
    const QString yazici = QStringLiteral("Kat 3 Yazıcısı");

    // Rows of note are the two where mail is asked for but something else is chosen: printing at
    // once overrides it, giving "printer", while the screen button does not, giving "mail" rather
    // than a preview.
    const struct {
        const char *fault;
        int level;
        bool printAtOnce;
        bool mail;
        int choice;
        const char *output;  // "preview", "printer", "mail" or "" for nothing
    } rows[] = {
        {"level 5 previews", 5, false, false, 0, "preview"},
        {"level 5 mails when asked", 5, false, true, 0, "mail"},
        {"printing at once never asks and never mails", 6, true, true, 0, "printer"},
        {"cancel prints nothing", 6, false, false, TFRSor::mrVazgec, ""},
        {"the printer button prints", 6, false, false, TFRSor::mrYazdir, "printer"},
        {"the mail button mails", 6, false, false, TFRSor::mrMail, "mail"},
        {"the screen button keeps the mail asked for", 6, false, true, TFRSor::mrEkran, "mail"},
    };
    for (const auto &row : rows) {
        KullaniciSeviyesi = row.level;
        // Set for each row because a run uses up the printer name, as the check at the end of the
        // loop confirms.
        RaporYazicisi = yazici;
        // The recorder's file and the sink are emptied first, so a file or a message found
        // afterwards belongs to this row.
        QFile::remove(out);
        p.sink().clear();
        const QString output = QString::fromUtf8(row.output);
        if (row.choice)
            ciktiSecimi(row.choice);
        OnizlemeKaydi onizleme;
        if (output == QLatin1String("preview"))
            onizlemeyiCevapla(onizleme);
        // The five null pointers fill the second to sixth datasets, which is needed to reach the
        // two flags behind them.
        FR3RaporYazdir(QStringLiteral("STOKLAR.FR3"), stok.get(), nullptr, nullptr, nullptr, nullptr, nullptr, row.printAtOnce,
                       row.mail);
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << row.fault;
        EXPECT_EQ(onizleme.acilan, output == QLatin1String("preview") ? 1 : 0) << row.fault;
        // The printer does not exist, so nothing reaches paper; a message naming it is the sign
        // that the printing path was taken.
        const bool printed = p.sink().messages().join(QLatin1Char(' ')).contains(yazici);
        EXPECT_EQ(printed, output == QLatin1String("printer"))
            << row.fault << ": the named printer (not installed) is printed on without a dialog: "
            << p.sink().messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QFile::exists(out), output == QLatin1String("mail")) << row.fault;
        EXPECT_TRUE(RaporYazicisi.isEmpty()) << row.fault;
        EXPECT_TRUE(FFastReport3.isNull()) << row.fault;
    }
}

// The sixth dataset is the caller's when given, the branch table otherwise.
TEST_F(RaporServisleriTest, TheSixthDatasetIsTheBranchTableUnlessGiven)
{
    Report r;
    tasarimKur(r);
    r.find<TextObject>(QStringLiteral("Baslik"))->setText(QStringLiteral("Altıncı: [frDB6.\"ADI\"]"));
    r.saveToFile(fr3(QStringLiteral("ALTI.FR3")));
    p.db().Execute(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEADI) VALUES (1, 'Merkez')"));
    // Closed beforehand so that the Active() check at the end shows the service opened it.
    p.fsdm().tSube->Close();

    // The title prints once, from the row frDB6 stands on. With stok on ID 2 the expected text is
    // "Altıncı: Kahve", although the same dataset also feeds the rows.
    ASSERT_TRUE(stok->Locate(QStringLiteral("ID"), 2));
    OnizlemeKaydi verilen;
    onizlemeyiCevapla(verilen);
    FR3RaporYazdir(QStringLiteral("ALTI.FR3"), stok.get(), nullptr, nullptr, nullptr, nullptr, stok.get());
    ASSERT_TRUE(verilen.sayfalar);
    EXPECT_TRUE(sayfaMetinleri(*verilen.sayfalar).contains(QStringLiteral("Altıncı: Kahve")))
        << sayfaMetinleri(*verilen.sayfalar).join(QLatin1Char('|')).toStdString();

    // The report object still holds the design, so only the title text changes and the file is
    // overwritten. SUBEADI exists in the branch table and gives "Şube: Merkez".
    r.find<TextObject>(QStringLiteral("Baslik"))->setText(QStringLiteral("Şube: [frDB6.\"SUBEADI\"]"));
    r.saveToFile(fr3(QStringLiteral("ALTI.FR3")));
    OnizlemeKaydi sube;
    onizlemeyiCevapla(sube);
    FR3RaporYazdir(QStringLiteral("ALTI.FR3"), stok.get());
    ASSERT_TRUE(sube.sayfalar);
    EXPECT_TRUE(sayfaMetinleri(*sube.sayfalar).contains(QStringLiteral("Şube: Merkez")));
    EXPECT_TRUE(p.fsdm().tSube->Active()) << "the branch table is opened for it";
}

// A missing design: the screen service asks before creating it, the print service does
// not; both need the design password before anything is written.
TEST_F(RaporServisleriTest, AMissingDesignIsCreatedOnlyWithTheDesignPassword)
{
    const QString yeni = fr3(QStringLiteral("YENI.FR3"));
    // The single scripted No is used up by the first run, which returns normally without asking
    // for a password.
    p.sink().answer(OnayCevabi::Hayir);
    FR3RaporGoster(QStringLiteral("YENI.FR3"), stok.get());
    EXPECT_FALSE(QFile::exists(yeni)) << "No creates nothing";

    // No answer is scripted for the question this time; the run is expected to pass it and stop at
    // the password.
    tasarimSifresiReddedilir();
    EXPECT_TRUE(durdu([this] { FR3RaporGoster(QStringLiteral("YENI.FR3"), stok.get()); }));
    EXPECT_FALSE(QFile::exists(yeni)) << "a refused password creates nothing";
    EXPECT_EQ(p.sink().errors(), QStringList{kTasarimYetkisiYok});

    // Types the password that the refusing helper stored above, so this prompt lets the creation
    // go ahead.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &f = static_cast<TFSifreGir &>(d);
        f.ESifre->setText(QStringLiteral("Gizli-1"));
        f.BtnPost->click();
    });
    int tasarimci = 0;
    // The designer opens after the password is accepted, so its answer is queued second.
    tasarimciyiCevapla(tasarimci);
    // Drops the earlier error and question, so that the lists below hold this run's texts alone.
    p.sink().clear();
    FR3RaporGoster(QStringLiteral("YENI.FR3"), stok.get());
    EXPECT_TRUE(QFile::exists(yeni));
    EXPECT_EQ(tasarimci, 1);
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")});
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")});

    const QString baska = fr3(QStringLiteral("BASKA.FR3"));
    // The print service goes directly to the password prompt, hence no answer to a question is
    // prepared.
    tasarimSifresiReddedilir();
    EXPECT_TRUE(durdu([this] { FR3RaporYazdir(QStringLiteral("BASKA.FR3"), stok.get()); }));
    EXPECT_FALSE(QFile::exists(baska));
    // Nothing is queued for a password prompt after this change; the designer is the next dialog
    // expected. Its counter goes on from 1, which makes 2 the right total.
    IslemSifresiKaydet(QStringLiteral("FR Rapor Tasarım"), QString());
    ParamHafizasiniTemizle();
    tasarimciyiCevapla(tasarimci);
    p.sink().clear();
    FR3RaporYazdir(QStringLiteral("BASKA.FR3"), stok.get());
    EXPECT_TRUE(QFile::exists(baska));
    EXPECT_EQ(tasarimci, 2);
    EXPECT_TRUE(p.sink().texts(ScriptedMessageSink::Kind::Confirm).isEmpty()) << "printing asks no question";
}

// A design's "SQLD" query follows the rows of the data module's query q.
TEST_F(RaporServisleriTest, DetailQueriesFollowTheRowsOfQ)
{
    p.db().Execute(QStringLiteral("CREATE TABLE HAREKET (STOKID INT, MIKTAR INT)"));
    // Stock 1 has the amounts 11 and 12, stock 2 has 21, and stock 3 has 31. The insertion order
    // is mixed so that the grouping has to come from the field link.
    p.db().Execute(QStringLiteral("INSERT INTO HAREKET VALUES (1, 11), (2, 21), (1, 12), (3, 31)"));
    Report r;
    tasarimKur(r, true);
    // Variable values are expressions, so each text needs its own single quotes inside the string.
    r.setVariable(QStringLiteral("SQLD"), QStringLiteral("'SELECT * FROM HAREKET ORDER BY MIKTAR'"));
    r.setVariable(QStringLiteral("MFIELD"), QStringLiteral("'ID'"));
    r.setVariable(QStringLiteral("DFIELD"), QStringLiteral("'STOKID'"));
    r.saveToFile(fr3(QStringLiteral("DETAY.FR3")));
    // Leaves the stocks 1 and 2 in q. The amount 31 therefore has no master row and must not print
    // while the link works.
    QCalistir(QStringLiteral("SELECT ID, ADI FROM STOK WHERE ID <= 2 ORDER BY ID"));

    OnizlemeKaydi onizleme;
    onizlemeyiCevapla(onizleme);
    FR3RaporGoster(QStringLiteral("DETAY.FR3"), p.fsdm().q);
    ASSERT_TRUE(onizleme.sayfalar);
    const QStringList texts = sayfaMetinleri(*onizleme.sayfalar);
    // Comparing everything from "Çay" to the end checks order and completeness: 11 and 12 under
    // the first row, 21 under the second, and no 31 after it.
    EXPECT_EQ(texts.mid(texts.indexOf(QStringLiteral("Çay"))),
              (QStringList{QStringLiteral("Çay"), QStringLiteral("- 11"), QStringLiteral("- 12"), QStringLiteral("Kahve"),
                           QStringLiteral("- 21")}));
    EXPECT_TRUE(p.sink().messages().isEmpty());

    r.setVariable(QStringLiteral("DFIELD"), QString());
    // The variable is taken out of its parent, so the saved design has no DFIELD at all, which is
    // what brings up the message below.
    r.findVariable(QStringLiteral("DFIELD"))->parent()->takeChild(r.findVariable(QStringLiteral("DFIELD")));
    r.saveToFile(fr3(QStringLiteral("DETAY.FR3")));
    OnizlemeKaydi eksik;
    onizlemeyiCevapla(eksik);
    FR3RaporGoster(QStringLiteral("DETAY.FR3"), p.fsdm().q);
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?")});
    ASSERT_TRUE(eksik.sayfalar) << "the run goes on";
    // Without the link, all four amounts print under both masters. The 31 that matched neither of
    // them now appears once under each, so twice.
    EXPECT_EQ(sayfaMetinleri(*eksik.sayfalar).count(QStringLiteral("- 31")), 2) << "every row under each master";
}

// Running a design may need its open right.
TEST_F(RaporServisleriTest, ADesignMayNeedItsOpenRight)
{
    ParamYaz(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("1"));
    // The right is stored for a user group and a design's file name; LISTE 0 refuses and 1 allows.
    p.db().Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('RESEPSIYON', 'STOKLAR.FR3', 0), "
                                  "('MUDUR', 'STOKLAR.FR3', 1)"));
    p.fsdm().UserG = QStringLiteral("RESEPSIYON");
    // No dialog is queued because the refusal comes before a host or a preview exists.
    EXPECT_TRUE(durdu([this] { FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get()); }));
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("STOKLAR.FR3 raporunu almaya yetkili degilsiniz.")});
    EXPECT_TRUE(FFastReport3.isNull()) << "no host was made";

    p.fsdm().UserG = QStringLiteral("MUDUR");
    OnizlemeKaydi onizleme;
    onizlemeyiCevapla(onizleme);
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    EXPECT_EQ(onizleme.acilan, 1);
}

// Without the reporting library the services say so.
TEST_F(RaporServisleriTest, UninstalledServicesSaySo)
{
    // An empty registration takes the services away. The three calls below then return normally
    // with a message, not through SilentAbort, so no durdu is needed.
    RaporServisleriniKaydet({});
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    FR3RaporYazdir(QStringLiteral("STOKLAR.FR3"));
    p.fsdm().FRExport(QStringLiteral("STOKLAR.FR3"), QStringLiteral("x.pdf"), QStringLiteral("PDF"), stok.get(), nullptr, nullptr);
    EXPECT_EQ(p.sink().messages(), (QStringList{QStringLiteral("Fast Report çıktısı bu programda kullanılamıyor."),
                                                QStringLiteral("Fast Report çıktısı bu programda kullanılamıyor."),
                                                QStringLiteral("Fast Report dışa aktarımı bu programda kullanılamıyor.")}));
}

// The unattended export writes HTML only for exactly "HTML"; a missing design is an error
// and writes nothing.
TEST_F(RaporServisleriTest, TheExportWritesPdfOrHtmlAndNothingForAMissingDesign)
{
    // The bare file name ends up in the EXPORT folder, and no dialog is queued because the export
    // runs unattended.
    p.fsdm().FRExport(QStringLiteral("STOKLAR.FR3"), QStringLiteral("stok.html"), QStringLiteral("HTML"), stok.get(), nullptr, nullptr);
    QFile html(p.path(QStringLiteral("EXPORT/stok.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    EXPECT_TRUE(page.contains("<html") || page.contains("<!DOCTYPE")) << page.left(80).toStdString();
    EXPECT_TRUE(QString::fromUtf8(page).contains(QStringLiteral("Poğaça")));

    // The format text alone decides, compared with its case: "html" does not match "HTML", and the
    // .html ending of the file name has no say, so stok2.html starts with %PDF.
    p.fsdm().FRExport(QStringLiteral("STOKLAR.FR3"), QStringLiteral("stok2.html"), QStringLiteral("html"), stok.get(), nullptr, nullptr);
    QFile pdf(p.path(QStringLiteral("EXPORT/stok2.html")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(4), QByteArray("%PDF")) << "lower-case html is a PDF";
    EXPECT_TRUE(FFastReport3.isNull());

    EXPECT_TRUE(durdu([this] {
        p.fsdm().FRExport(QStringLiteral("YOK.FR3"), QStringLiteral("yok.pdf"), QStringLiteral("PDF"), stok.get(), nullptr, nullptr);
    }));
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("EXPORT/yok.pdf"))));
    // Has to be an ASSERT, as the next line reads the first element.
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors()[0].contains(QStringLiteral("YOK.FR3"))) << p.sink().errors()[0].toStdString();
}

// The list output: type 1 renders a list design and keeps its report design once; type 5
// runs that design.
TEST_F(RaporServisleriTest, TheListOutputRendersAListAndRunsItsDesign)
{
    // A title, a heading, an empty line and a row pattern in braces with one field per bracket.
    // The title's leading space is gone in the rendered text.
    tsr(QStringLiteral("FSTOK.LST"), {QStringLiteral(" STOK LİSTESİ"), QStringLiteral(" Adı        Fiyatı"), QString(),
                                      QStringLiteral("{[ADI      ] [$FIYAT   ]}")});
    CiktiTuru = 1;
    OnizlemeKaydi liste;
    onizlemeyiCevapla(liste);
    EXPECT_TRUE(ListeCiktisiAl(QStringLiteral("FSTOK.LST"), stok.get(), stok.get()));
    ASSERT_TRUE(liste.sayfalar);
    const QStringList texts = sayfaMetinleri(*liste.sayfalar);
    EXPECT_TRUE(texts.contains(QStringLiteral("STOK LİSTESİ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Poğaça")));
    // The kept design takes the list's name with the ending changed: FSTOK.LST gives FSTOK.FR3.
    const QString kayitli = fr3(QStringLiteral("FSTOK.FR3"));
    ASSERT_TRUE(QFile::exists(kayitli)) << "the list's design is kept";

    // Marks the kept file with a text the list itself could not produce. If the second run wrote
    // the design again, the mark would be lost.
    Report elle;
    elle.loadFromFile(kayitli);
    elle.find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("ELDEN DÜZELTİLMİŞ"));
    elle.saveToFile(kayitli);
    onizlemeyiCevapla(liste);
    ListeCiktisiAl(QStringLiteral("FSTOK.LST"), stok.get(), stok.get());
    Report sonra;
    sonra.loadFromFile(kayitli);
    EXPECT_EQ(sonra.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("ELDEN DÜZELTİLMİŞ")) << "kept once, not rewritten";

    // The same call now runs the kept design, and the marked text in the preview proves that the
    // pages came from that file and not from the list.
    CiktiTuru = 5;
    OnizlemeKaydi tasarim;
    onizlemeyiCevapla(tasarim);
    ListeCiktisiAl(QStringLiteral("FSTOK.LST"), stok.get(), stok.get());
    ASSERT_TRUE(tasarim.sayfalar);
    EXPECT_TRUE(sayfaMetinleri(*tasarim.sayfalar).contains(QStringLiteral("ELDEN DÜZELTİLMİŞ"))) << "type 5 runs the FR3 design";
    EXPECT_EQ(AktifRaporAdi, QStringLiteral("FSTOK.FR3"));
    EXPECT_TRUE(FFastReport3.isNull());
}

// In a foreign interface the designs live in the language's folder, copied from the
// Turkish one the first time.
TEST_F(RaporServisleriTest, AForeignInterfaceUsesItsOwnFolder)
{
    YabanciArayuz = true;
    DilKodu = QStringLiteral("EN");
    FR3KlasoruAdi = QStringLiteral("FR3_en");
    // The three variables are program-wide. Restoring them in a destructor also covers the early
    // return of a failed ASSERT, which would otherwise leave the following tests in the foreign
    // interface.
    struct Geri {
        ~Geri()
        {
            YabanciArayuz = false;
            DilKodu = QStringLiteral("tr");
            FR3KlasoruAdi = QStringLiteral("FR3");
        }
    } geri;
    OnizlemeKaydi onizleme;
    onizlemeyiCevapla(onizleme);
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    // SetUp saved the design into FR3 only, so its presence here means that the run copied it.
    EXPECT_TRUE(QFile::exists(p.path(QStringLiteral("FR3_en/STOKLAR.FR3"))));
    ASSERT_TRUE(onizleme.sayfalar);
    EXPECT_TRUE(sayfaMetinleri(*onizleme.sayfalar).contains(QStringLiteral("Çay")));
}

// The designer saves into the design's file; "Farklı Kaydet" into the file chosen in the
// FR3 folder, and a cancelled choice saves nothing.
TEST_F(RaporServisleriTest, TheDesignerSavesIntoTheFR3Folder)
{
    // Level 6 is needed for the output choice, the way into the designer in this test.
    KullaniciSeviyesi = 6;
    QString kayitKlasoru;
    // Takes the place of the file choice: it notes the folder offered, names KOPYA.FR3 and returns
    // true for a choice made.
    formKancalari().kayitDosyasi = [this, &kayitKlasoru](const QString &folder, const QString &, const QString &, QString &path) {
        kayitKlasoru = folder;
        path = fr3(QStringLiteral("KOPYA.FR3"));
        return true;
    };
    ciktiSecimi(TFRSor::mrDizayn);
    // Both start as false, so a designer that never opens fails the checks.
    bool kaydedildi = false;
    bool farkli = false;
    SonrakiModaliCevapla([&](QDialog &d) {
        // A cast to a reference throws when another dialog opens, so the steps below never run on
        // the wrong one. The edit comes before both saves; save() writes STOKLAR.FR3 and saveAs()
        // the file named by the hook.
        auto &editor = dynamic_cast<DesignEditor &>(d);
        editor.report().find<TextObject>(QStringLiteral("Satir"))->setText(QStringLiteral("Ürün: [frDB.\"ADI\"]"));
        kaydedildi = editor.save();
        farkli = editor.saveAs();
        d.reject();
    });
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    EXPECT_TRUE(kaydedildi);
    EXPECT_TRUE(farkli);
    EXPECT_EQ(kayitKlasoru, p.path(QStringLiteral("FR3/")));
    // Each file is loaded anew, so the check sees what was written to disk and not the editor's
    // own copy.
    for (const QString &name : {QStringLiteral("STOKLAR.FR3"), QStringLiteral("KOPYA.FR3")}) {
        Report saved;
        saved.loadFromFile(fr3(name));
        EXPECT_EQ(saved.find<TextObject>(QStringLiteral("Satir"))->text(), QStringLiteral("Ürün: [frDB.\"ADI\"]")) << name.toStdString();
    }

    // Returning false means the choice was cancelled. This also replaces the first hook, which
    // refers to local variables of the test.
    formKancalari().kayitDosyasi = [](const QString &, const QString &, const QString &, QString &) { return false; };
    ciktiSecimi(TFRSor::mrDizayn);
    // farkli is still true from the first designer, so it ends up false only if this one opens and
    // saveAs() reports that nothing was saved.
    SonrakiModaliCevapla([&](QDialog &d) {
        farkli = dynamic_cast<DesignEditor &>(d).saveAs();
        d.reject();
    });
    FR3RaporGoster(QStringLiteral("STOKLAR.FR3"), stok.get());
    EXPECT_FALSE(farkli) << "a cancelled choice is no save";
}
