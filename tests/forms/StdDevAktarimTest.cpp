/*
 * Checks what a list form hands to the outside: export files, clipboard text, printouts, text
 * designs and the tool forms it opens. The fixture puts recording scripts in place of the desktop
 * opener and the text editor, so a test learns from acilan.txt or duzenlenen.txt which file was
 * passed on. Modal dialogs are answered by callbacks queued beforehand and used in order, the
 * password prompt ahead of the form behind it. Settings are written before the action that reads
 * them, and TearDown puts the shared globals back and discards unused answers. The fault strings
 * name what has gone wrong when a case fails.
 */
#include "CiktiTuruCevabi.h"
#include "StdDevFixture.h"

#include "ArgumentRecorder.h"
#include "XlsxReadBack.h"

#include "config/TFConfig.h"
#include "export/ExportTable.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "grid/GridPageSettings.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "ini/IniFile.h"
#include "lang/LangDict.h"
#include "lang/TFLangDict.h"
#include "log/TFLog.h"
#include "messages/SilentAbort.h"
#include "opener/FormAc.h"
#include "output/MetinCiktiFormlari.h"
#include "output/TFCikti.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TasarimMetni.h"
#include "sdm/TFSDM.h"
#include "stddev/ListeDosyaAdlari.h"
#include "yetki/TFYetkiTDev.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

using stddevtest::TFKisiListesi;

namespace {

// ---- file names ---------------------------------------------------------------------------------

TEST(ListeDosyaAdlari, NamesStayInTheUsersFolderAndCarryTheDay)
{
    // A single character that takes two UTF-16 units in a QString, so a cut counted in units could
    // fall in its middle.
    const QString gulen = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char *fault;
        QString caption;
        QDate day;
        int number;
        bool xls;
        QString name;
    };
    // The name is the caption, year, month and day, with the number put straight after the day:
    // day 5 and number 42 give 542, day 31 and number 0 give 310, and nothing is padded with
    // zeros. Slashes and backslashes become underscores, while the tab and line break disappear.
    // The caption is cut to 25 characters, as "Müşteri Hesap Hareketleri" shows; 24 letters plus
    // the two-unit character also count as 25, so that one stays whole and the b is dropped.
    const Case cases[] = {
        {"ASlashMakesAFolder", QStringLiteral("Cari/Hesap Listesi"), QDate(2024, 3, 5), 42, false,
         QStringLiteral("Cari_Hesap Listesi_2024_3_542.xlsx")},
        {"TheNumberIsParted", QStringLiteral("Cari/Hesap Listesi"), QDate(2024, 3, 5), 7, false,
         QStringLiteral("Cari_Hesap Listesi_2024_3_57.xlsx")},
        {"TheOldBookIsNotXls", QStringLiteral("Liste"), QDate(2024, 12, 31), 0, true, QStringLiteral("Liste_2024_12_310.xls")},
        {"ALongCaptionIsWhole", QStringLiteral("Müşteri Hesap Hareketleri Listesi"), QDate(2024, 1, 2), 99, false,
         QStringLiteral("Müşteri Hesap Hareketleri_2024_1_299.xlsx")},
        {"ABackslashOrControlCharacterStays", QStringLiteral("..\\..\\Liste\t\n"), QDate(2024, 1, 2), 1, false,
         QStringLiteral(".._.._Liste_2024_1_21.xlsx")},
        {"ACutSplitsACharacter", QString(24, QLatin1Char('a')) + gulen + QStringLiteral("b"), QDate(2024, 1, 2), 1, false,
         QString(24, QLatin1Char('a')) + gulen + QStringLiteral("_2024_1_21.xlsx")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListeExcelDosyaAdi(c.caption, c.day, c.number, c.xls), c.name) << c.fault;

    // These names carry neither date nor number, so exporting the same list again uses the same
    // name. Path separators turn into underscores, which keeps the result a plain file name.
    EXPECT_EQ(ListeDosyaAdi(QStringLiteral("../../etc/Cari/Liste"), TableFileFormat::Html),
              QStringLiteral(".._.._etc_Cari_Liste.html"));
    EXPECT_EQ(ListeDosyaAdi(QStringLiteral("Kişi Listesi"), TableFileFormat::Text), QStringLiteral("Kişi Listesi.txt"));
}

// ---- the list of people's exports, printouts and tools -----------------------------------------

class StdDevAktarim : public StdDevFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it provides p, which the lines below use.
        StdDevFixture::SetUp();
        // With the rights check on, the actions under test would depend on what the user has been
        // granted.
        YetkiKontroluAktif = false;
        // The user name is part of the export folder, Users/AYSE/.
        p->fsdm().User = QStringLiteral("AYSE");
        IniFile ini(p->path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Dosya Acici"), p->path(QStringLiteral("acici.sh")));
        ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Metin Duzenleyici"), p->path(QStringLiteral("editor.sh")));
        // The script paths must be in the file before an export or a design looks them up.
        ASSERT_TRUE(ini.flush());
        ArgumentRecorderYaz(p->path(QStringLiteral("acici.sh")), acilan());
        ArgumentRecorderYaz(p->path(QStringLiteral("editor.sh")), duzenlenen());
        // The opener finds a form by its registered class, so the forms the tools lead to are
        // registered here.
        FormSinifiKaydet<TFLog>();
        FormSinifiKaydet<TFConfig>();
        FormSinifiKaydet<TFYetkiTDev>();
        FormSinifiKaydet<TFLangDict>();
        MetinCiktiFormlariniKur();
    }
    void TearDown() override
    {
        // An answer left over from a failed test would otherwise be given to the first dialog of
        // the next one.
        BekleyenModalCevaplariniTemizle();
        // The dictionary is not opened as a modal dialog and so outlives the test that opened it.
        FormuSerbestBirak(UygulamaFormuBul(QStringLiteral("FLANGDICT")));
        YetkiKontroluAktif = true;
        KullaniciSeviyesi = 4;
        CiktiTuru = 0;
        StdDevFixture::TearDown();
    }
    QString acilan() const { return p->path(QStringLiteral("acilan.txt")); }
    QString duzenlenen() const { return p->path(QStringLiteral("duzenlenen.txt")); }
    // The file the desktop opener was handed last.
    QString acilanDosya()
    {
        const QStringList args = ArgumentRecorderOku(acilan());
        // The record is deleted once read, so a later call cannot return the file of an earlier
        // export. If the opener was not run since, the result is an empty string.
        QFile::remove(acilan());
        return args.value(0);
    }
    static QString metin(const QString &path)
    {
        // An unreadable file gives an empty string, which makes the caller's contains() check
        // fail.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Answers the system password prompt.
    static void sifre()
    {
        // Presses the prompt's button without typing anything. It must be queued before the call
        // that asks, and ahead of the answer for the form that follows.
        SonrakiModaliCevapla([](QDialog &s) { static_cast<TFSifreGir &>(s).BtnPost->click(); });
    }
    // Answers the next list form the opener shows with its class and its filter.
    struct Acilan {
        QString sinif, filtre;
    };
    // The result is filled in when the dialog appears, through a reference, so the caller's Acilan
    // has to live until then. A dialog that is no ListeFormu leaves the filter empty but still
    // reports its class.
    static void listeyiKapat(Acilan &out)
    {
        SonrakiModaliCevapla([&out](QDialog &d) {
            out.sinif = QString::fromLatin1(d.metaObject()->className());
            if (auto *liste = dynamic_cast<ListeFormu *>(&d))
                out.filtre = liste->ListeFiltresi();
            d.reject();
        });
    }
};

TEST_F(StdDevAktarim, EachExportWritesItsKindToTheUsersFolderAndOpensIt)
{
    // Keeps the record page, which the last part of this test brings to the front.
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto &f = form();
    const QString klasor = p->path(QStringLiteral("Users/AYSE/"));
    const QString gun = f.windowTitle() + QStringLiteral("_%1_%2_%3").arg(QDate::currentDate().year())
                            .arg(QDate::currentDate().month()).arg(QDate::currentDate().day());
    // The number follows the day without a separator, so one or two more digits are expected right
    // after the date. Folder and title are escaped because they may hold characters with a meaning
    // in a pattern.
    const QRegularExpression excel(QLatin1Char('^') + QRegularExpression::escape(klasor + gun) +
                                   QStringLiteral("\\d{1,2}\\.(xlsx?)$"));

    // No format has been set yet, so this run shows the default, which must be xlsx.
    f.AExceleGonder->trigger();
    const QString xlsx = acilanDosya();
    const QRegularExpressionMatch m = excel.match(xlsx);
    ASSERT_TRUE(m.hasMatch()) << xlsx.toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral("xlsx")) << "an empty setting gave the old book";
    const XlsxReadBack book(xlsx);
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    EXPECT_EQ(book.text(QStringLiteral("B2")), QStringLiteral("Ali"));
    // In an xlsx sheet a cell without a type attribute holds a number, so an empty type means that
    // TUTAR was not written as text. Row 1 has the titles, which puts the first record in row 2.
    EXPECT_EQ(book.cell(QStringLiteral("I2")).type, QString()) << "TUTAR not a number";
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("I3")), 20.5);

    // With this setting the amount is written as the grid displays it, which makes it a text cell
    // with a type of its own.
    ParamYaz(QStringLiteral("Excel"), QStringLiteral("Sayi Formati Griddeki Gibi Olsun"), QStringLiteral("1"));
    f.AExceleGonder->trigger();
    const QString shown = acilanDosya();
    EXPECT_NE(XlsxReadBack(shown).cell(QStringLiteral("I3")).type, QString()) << "the shown text not written as text";

    // The older format is requested. Its file is XML text under an xls name, so it is read as
    // plain text and not through XlsxReadBack.
    ParamYaz(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"), QStringLiteral("0"));
    f.AExceleGonder->trigger();
    const QString xls = acilanDosya();
    ASSERT_EQ(excel.match(xls).captured(1), QStringLiteral("xls")) << xls.toStdString();
    EXPECT_TRUE(metin(xls).contains(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet")));
    EXPECT_TRUE(metin(xls).contains(QStringLiteral(">Veli<")));

    // The action is held as a pointer to member, so one loop can trigger different actions on the
    // same form.
    struct Case {
        const char *fault;
        QAction *TFStdDev::*action;
        const char *file;
        QString expected;
    };
    const Case cases[] = {
        {"TheHtmlFileIsMissing", &TFStdDev::AHTMLGonder, ".html", QStringLiteral(">Ayşe</td>")},
        {"TheXmlFileIsMissing", &TFStdDev::AXMLGonder, ".xml", QStringLiteral("<value>Fatma</value>")},
        {"TheTextFileIsMissing", &TFStdDev::ATextGonder, ".txt", QStringLiteral("Veli ")},
    };
    for (const Case &c : cases) {
        (f.*c.action)->trigger();
        const QString path = klasor + f.windowTitle() + QString::fromUtf8(c.file);
        EXPECT_EQ(acilanDosya(), path) << c.fault;
        EXPECT_TRUE(metin(path).contains(c.expected)) << c.fault << "\n" << metin(path).left(600).toStdString();
    }

    // On the record page without record lines there is no grid in front.
    const QString html = klasor + f.windowTitle() + QStringLiteral(".html");
    // The loop above has just written this file; it is removed so that its presence afterwards
    // could only come from a new export.
    QFile::remove(html);
    ASSERT_TRUE(f.TSR);
    f.PC->setCurrentWidget(f.TSR);
    f.AHTMLGonderExecute();
    EXPECT_FALSE(QFile::exists(html));
}

TEST_F(StdDevAktarim, TheDataModulesWorkbookShowsTheFieldsAsTheListDoes)
{
    auto &f = form();
    // Two different situations: SOYADI keeps its column but hidden, while YADI loses its column
    // altogether. The first must be left out of the workbook, the second must still be sent.
    f.DBG->setColumnVisible(f.DBG->columnOfField(QStringLiteral("SOYADI")), false);
    f.DBG->removeColumn(f.DBG->columnOfField(QStringLiteral("YADI")));
    f.AElExcel->trigger();
    const QString path = acilanDosya();
    const XlsxReadBack book(path);
    ASSERT_TRUE(book.error().isEmpty()) << path.toStdString();
    QStringList titles;
    // The titles stand in row 5 of this workbook, and its columns are counted from 1.
    for (int c = 1; c <= book.sheet().columnCount; ++c)
        titles << book.sheet().cell(5, c).value.toString();
    EXPECT_TRUE(titles.contains(QStringLiteral("YADI"))) << "a field without a column was left out";
    EXPECT_FALSE(titles.contains(QStringLiteral("SOYADI"))) << "a hidden column's field was sent";
    // Leaving out a hidden column must not have a lasting effect on the dataset: after the export
    // all its fields are visible again.
    for (const FieldDef &field : f.tDBG->fieldDefs())
        EXPECT_TRUE(field.visible) << field.name.toStdString() << " stayed hidden";

    p->sink().clear();
    // There is no detail record to send, so the user gets one message and SilentAbort ends the
    // action.
    EXPECT_THROW(f.BtnDExcelClick(), SilentAbort);
    EXPECT_EQ(p->sink().errors(), QStringList{QStringLiteral("Gönderilecek Kayıt Yok ! ")});
}

TEST_F(StdDevAktarim, SelectedRowsGoToTheClipboardUnderTheirTitles)
{
    auto &f = form();
    // Clears whatever is selected already, so that the clipboard gets one row only. Model rows
    // count from 0: row 1 is the second record, Veli.
    f.DBG->clearSelection();
    f.DBG->view()->selectionModel()->select(f.DBG->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.ACopyClip->trigger();
    // Lines end in CR LF, and the empty piece after the last one is skipped. That leaves two
    // lines, the titles and the selected row, with tabs between their columns.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines.at(0).split(QLatin1Char('\t')).value(1), QStringLiteral("ADI"));
    EXPECT_EQ(lines.at(1).split(QLatin1Char('\t')).value(1), QStringLiteral("Veli")) << "not the selected row";
}

// ---- printouts ----------------------------------------------------------------------------------

TEST_F(StdDevAktarim, ThePaperComesFromTheSettings)
{
    struct Case {
        const char *fault;
        QString paper, width, height;
        int code, customWidth, customHeight;
    };
    // The named papers leave the custom size at 1, and only Custom reads the two measures. Width
    // "geniş" is no number and becomes 210000, while the height of 150000 beside it is still
    // taken. B5 is not a known name here, so the page keeps the Letter it came with.
    const Case cases[] = {
        {"A5IsNotA5", QStringLiteral("A5"), {}, {}, GridPageSettings::A5, 1, 1},
        {"LetterIsNotLetter", QStringLiteral("Letter"), {}, {}, GridPageSettings::Letter, 1, 1},
        {"A4IsNotA4", QStringLiteral("A4"), {}, {}, GridPageSettings::A4, 1, 1},
        {"CustomTakesNoSize", QStringLiteral("Custom"), QStringLiteral("100000"), QStringLiteral("150000"),
         GridPageSettings::Custom, 100000, 150000},
        {"ASizeThatIsNoNumberIsTaken", QStringLiteral("Custom"), QStringLiteral("geniş"), QStringLiteral("150000"),
         GridPageSettings::Custom, 210000, 150000},
        {"AnotherNameChangesThePage", QStringLiteral("B5"), {}, {}, GridPageSettings::Letter, 1, 1},
    };
    for (const Case &c : cases) {
        PCParamYaz(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu(A4,A5,Letter,Custom)"), c.paper);
        PCParamYaz(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu Yatay"),
                   c.width.isEmpty() ? QStringLiteral("210000") : c.width);
        PCParamYaz(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu Dikey"),
                   c.height.isEmpty() ? QStringLiteral("297000") : c.height);
        // Starts from recognisable values, so that a field the call leaves alone can be told from
        // one it sets.
        GridPageSettings page;
        page.paper = GridPageSettings::Letter;
        page.customWidth = page.customHeight = 1;
        TFStdDev::dxStdPrinterBeforePreview(page);
        EXPECT_EQ(page.paper, c.code) << c.fault;
        EXPECT_EQ(page.customWidth, c.customWidth) << c.fault;
        EXPECT_EQ(page.customHeight, c.customHeight) << c.fault;
    }
}

TEST_F(StdDevAktarim, TheGridPrintoutShowsTheCaptionAndKeepsTheListsScrolling)
{
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto &f = form();
    PCParamYaz(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu(A4,A5,Letter,Custom)"), QStringLiteral("A5"));
    bool previewed = false;
    // Starts as true, so the expectation below also fails when no preview ever appears.
    bool scrollingWhilePrinting = true;
    // The preview runs its own event loop inside trigger(), so the code after it cannot reach the
    // dialog. The timer keeps firing in that loop, looks at the scroll handler while printing is
    // under way and then closes the preview.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            previewed = true;
            scrollingWhilePrinting = bool(f.tDBG->AfterScroll);
            preview->reject();
        }
    });
    timer.start(10);
    f.AListele->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(scrollingWhilePrinting) << "the list scrolled its own way while printing";
    // The handler is taken off the dataset for the printout and has to be back once the preview
    // has closed.
    ASSERT_TRUE(bool(f.tDBG->AfterScroll)) << "the record counter is gone after printing";
    const GridPageSettings &page = f.DBG->pageSettings();
    EXPECT_EQ(page.title, f.windowTitle());
    EXPECT_EQ(page.titleFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(page.titleFont.pointSize(), 14);
    EXPECT_EQ(page.paper, GridPageSettings::A5);
    EXPECT_TRUE(page.landscape);
    // The footer follows the system language, so it is compared with the defaults for that
    // language and not with fixed words.
    EXPECT_EQ(page.footerTexts, GridPageSettings::listDefaults(SistemDiliTurkceMi()).footerTexts);

    // No grid in front: nothing printed, the handler back all the same.
    previewed = false;
    ASSERT_TRUE(f.TSR);
    f.PC->setCurrentWidget(f.TSR);
    // With the record page in front the action ends early, and this way out must leave the scroll
    // handler in place as well.
    f.AListeleExecute();
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(bool(f.tDBG->AfterScroll));
}

TEST_F(StdDevAktarim, TheTextListGoesThroughTheOutputTypeAndTheListOutput)
{
    auto &f = form();
    QString error;
    // The first line of the design is printed once as a heading; the one in braces is repeated for
    // the records, with ADI filled in. The file name is the form's first eight letters.
    ASSERT_TRUE(TasarimSatirlariniYaz(TsrDosyasi(QStringLiteral("FKisiLis.Lst")),
                                      {QStringLiteral("Kişiler"), QStringLiteral("{[ADI       ]}")}, &error))
        << error.toStdString();
    QStringList shown;
    // The chooser for the output type is answered before the output form, so its answer is queued
    // first.
    ciktiTuruSec(0);
    SonrakiModaliCevapla([&](QDialog &d) {
        shown = dynamic_cast<TFCikti &>(d).Satirlar();
        d.reject();
    });
    f.ReportClick();
    EXPECT_EQ(RaporBasligi, f.mnuFormCaption->text());
    // Comparing the whole list also shows that the question was asked exactly once.
    EXPECT_EQ(p->sink().texts(ScriptedMessageSink::Kind::Question),
              QStringList{f.mnuFormCaption->text() + QStringLiteral(" Yazdırılacaktır. Emin misiniz ? ")});
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.first(), QStringLiteral("Kişiler"));
    EXPECT_TRUE(shown.at(1).trimmed() == QStringLiteral("Ali") && shown.at(2).trimmed() == QStringLiteral("Veli"))
        << shown.join(QLatin1Char('\n')).toStdString();

    struct Case {
        const char *fault;
        int type;
        OnayCevabi answer;
        bool empty;
        QString error;
    };
    // Type -1 stands for closing the chooser. In none of these cases may the output form appear.
    // The empty list comes last because its dataset is closed and not opened again.
    const Case cases[] = {
        {"AClosedChooserPrints", -1, OnayCevabi::Evet, false, {}},
        {"NoToTheQuestionPrints", 0, OnayCevabi::Hayir, false, {}},
        {"AnEmptyListPrints", 0, OnayCevabi::Evet, true, QStringLiteral("Yazdırılacak Kayıt Yok ! ")},
    };
    for (const Case &c : cases) {
        shown.clear();
        p->sink().clear();
        // Closing the chooser ends the printout before the question is asked, so no reply is
        // prepared for that case.
        if (c.type >= 0)
            p->sink().answer(c.answer);
        if (c.empty)
            f.tDBG->Close();
        ciktiTuruSec(c.type);
        // This callback is a trap: if the output form opens against expectation, its lines land in
        // shown and the check below fails.
        SonrakiModaliCevapla([&](QDialog &d) {
            shown = dynamic_cast<TFCikti &>(d).Satirlar();
            d.reject();
        });
        if (c.error.isEmpty())
            f.ReportClick();
        else
            EXPECT_THROW(f.ReportClick(), SilentAbort) << c.fault;
        // The trap is normally left unused and is taken away here; otherwise it would answer a
        // dialog of the next round.
        BekleyenModalCevaplariniTemizle();
        EXPECT_TRUE(shown.isEmpty()) << c.fault;
        EXPECT_EQ(p->sink().errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error}) << c.fault;
    }
}

TEST_F(StdDevAktarim, TheTextDesignsOpenInTheEditorAfterTheSystemPassword)
{
    auto &f = form();
    struct Case {
        const char *fault;
        void (TFStdDev::*handler)();
        bool password;
        QString file;
    };
    // List designs end in Lst and record designs in Rpf, both named after the form's first eight
    // letters, so FKisiListesi becomes FKisiLis; detail designs put a D in front. The language
    // file uses the full name and is the one opened without a password.
    const Case cases[] = {
        {"TheListDesignIsNotTheFormsFirstEight", &TFStdDev::RaporFormat1Click, true, QStringLiteral("TSR/FKisiLis.Lst")},
        {"TheRecordDesignIsMissing", &TFStdDev::YazdrFormat1Click, true, QStringLiteral("TSR/FKisiLis.Rpf")},
        {"TheDetailListHasNoD", &TFStdDev::DetayRaporFormu1Click, true, QStringLiteral("TSR/DFKisiLis.Lst")},
        {"TheDetailRecordHasNoD", &TFStdDev::DetayYazdrFormu1Click, true, QStringLiteral("TSR/DFKisiLis.Rpf")},
        {"TheLanguageFileAsksAPassword", &TFStdDev::LanguageDesign1Click, false, QStringLiteral("Lng/FKisiListesi.Lng")},
    };
    for (const Case &c : cases) {
        QFile::remove(duzenlenen());
        if (c.password)
            sifre();
        (f.*c.handler)();
        // False means that no answer was left over, so the password was really asked for where one
        // had been queued.
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << c.fault;
        const QStringList args = ArgumentRecorderOku(duzenlenen());
        // Both paths are cleaned and put in upper case, so different spelling of the same path
        // does not matter.
        EXPECT_EQ(QDir::cleanPath(args.value(0)).toUpper(), QDir::cleanPath(p->path(c.file)).toUpper()) << c.fault;
    }
    // A refused password opens nothing.
    QFile::remove(duzenlenen());
    // Cancels the prompt. The editor's record was removed just before, so if it exists afterwards
    // the editor was started.
    SonrakiModaliCevapla([](QDialog &s) { static_cast<TFSifreGir &>(s).BtnVazgecClick(); });
    f.RaporFormat1Click();
    EXPECT_FALSE(QFile::exists(duzenlenen()));
}

// ---- tools ------------------------------------------------------------------------------------

TEST_F(StdDevAktarim, ToolsOpenTheirFormsOnTheirRows)
{
    auto &f = form();
    // The history filters below are made from this record's number and its table.
    f.tDBG->setRecNo(2);
    struct Case {
        const char *fault;
        std::function<void()> open;
        bool password;
        const char *sinif;
        QString filtre;
    };
    // The three ways to the history must give the same filter. The settings are narrowed to
    // sections that begin with the form's caption, the rights to the caption itself and the same
    // caption followed by Menu.
    const Case cases[] = {
        {"TheHistoryIsNotTheRowsInFront", [&] { f.AKayitGecmisi->trigger(); }, false, "TFLog",
         QStringLiteral("KAYITNO='2' AND [TABLOADI]='KISI'")},
        {"TheBarsHistoryDiffers", [&] { f.AKayitGecmisi2->trigger(); }, false, "TFLog",
         QStringLiteral("KAYITNO='2' AND [TABLOADI]='KISI'")},
        {"TheListsHistoryDiffers", [&] { f.KaytTarihesiLog1Click(); }, false, "TFLog",
         QStringLiteral("KAYITNO='2' AND [TABLOADI]='KISI'")},
        {"TheSettingsAreNotTheForms", [&] { f.btnFormCalismaParametreleri->trigger(); }, true, "TFConfig",
         QStringLiteral("PROGNAME='HOTEL' AND SECTIONSTR LIKE 'Kişi Listesi%'")},
        {"TheRightsAreNotTheForms", [&] { f.YetkiTanmlar1Click(); }, true, "TFYetkiTDev",
         QStringLiteral("(FORM='Kişi Listesi' OR FORM='Kişi Listesi Menu')")},
    };
    for (const Case &c : cases) {
        Acilan acilan;
        // The prompt comes before the form, so its answer has to be queued before listeyiKapat.
        if (c.password)
            sifre();
        listeyiKapat(acilan);
        c.open();
        // Anything left over here would mean that a form did not open or that a password was not
        // asked for.
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << c.fault;
        EXPECT_EQ(acilan.sinif, QString::fromLatin1(c.sinif)) << c.fault;
        EXPECT_EQ(acilan.filtre, c.filtre) << c.fault;
    }

    p->sink().clear();
    f.Manual1Click();
    f.elefonRehberi1Click();
    EXPECT_EQ(p->sink().messages(), (QStringList{QStringLiteral("Manual bu programda kullanılamıyor."),
                                                 QStringLiteral("Rehber bu programda kullanılamıyor.")}));

    // The dictionary's table gets these language columns before the form opens on it, since that
    // opening must not report an error.
    for (const char *language : {"FR", "NL", "RU", "IT", "AR", "FA"})
        p->setup().Execute(QStringLiteral("ALTER TABLE LANGDICT ADD COLUMN %1 NVARCHAR(500)").arg(QLatin1String(language)));
    p->sink().clear();
    f.ADilTablo->trigger();
    EXPECT_EQ(p->sink().errors(), QStringList());
    // The dictionary remembers the form it was called from. It is not modal, so trigger() returns
    // while it is still open and it can be looked up among the application's forms.
    EXPECT_EQ(SozlukKaynakFormu(), &f);
    EXPECT_TRUE(qobject_cast<TFLangDict *>(UygulamaFormuBul(QStringLiteral("FLANGDICT"))));
}

TEST_F(StdDevAktarim, TheWorkingParametersEmptyTheSettingsCache)
{
    auto &f = form();
    // The cache switch is a global, so its value is kept here and put back at the end.
    const bool hafizada = ParametreleriHafizadaTut;
    ParametreleriHafizadaTut = true;
    // Starts with an empty cache, so that the next read goes to the table. That read gives the
    // default and leaves it in the cache, where it would hide the change made below.
    ParamHafizasiniTemizle();
    EXPECT_EQ(ParamGetir(QStringLiteral("Kişi Listesi"), QStringLiteral("Renk"), QStringLiteral("mavi")), QStringLiteral("mavi"));
    // Changes the table directly, past the cache, in place of an edit in the settings form. It
    // relies on the Renk row being there by now.
    exec(QStringLiteral("UPDATE CONFIG SET VALUESTR='kırmızı' WHERE KEYNAME='Renk'"));
    sifre();
    SonrakiModaliCevapla([](QDialog &d) { d.reject(); });
    // Returns after the settings form is closed. The cache must be emptied by then, or the read
    // below would still give "mavi".
    f.btnFormCalismaParametreleriClick();
    EXPECT_EQ(ParamGetir(QStringLiteral("Kişi Listesi"), QStringLiteral("Renk"), QStringLiteral("mavi")),
              QStringLiteral("kırmızı"))
        << "the value edited there was read from the cache";
    ParametreleriHafizadaTut = hafizada;
    // Removes what this test has cached, so that later tests do not see it.
    ParamHafizasiniTemizle();
}

TEST_F(StdDevAktarim, ServiceItemsNeedTheLevelOfTheSettings)
{
    auto &f = form();
    QMenu *menu = f.bbislem->menu();
    // The word for service is written once in ordinary case and once in capitals with the Turkish
    // dotted İ; both must be recognised. The third item does not contain it and must stay
    // untouched.
    QAction *servis = menu->addAction(QStringLiteral("Web Servis Ayarları"));
    QAction *buyuk = menu->addAction(QStringLiteral("SERVİS LİSTESİ"));
    QAction *diger = menu->addAction(QStringLiteral("Diğer"));
    struct Case {
        const char *fault;
        int level;
        QString setting;
        bool enabled;
    };
    // The user's level has to reach the setting: 2 against 3 is refused, 3 against 3 is allowed. A
    // setting that is no number blocks nobody, not even level 0.
    const Case cases[] = {
        {"ALowerLevelReachesServices", 2, QStringLiteral("3"), false},
        {"TheSameLevelIsRefused", 3, QStringLiteral("3"), true},
        {"ATextThatIsNoNumberRefusesAll", 0, QStringLiteral("üç"), true},
    };
    for (const Case &c : cases) {
        // Enabled again in every round, so that a refusal from the round before cannot carry over.
        for (QAction *a : {servis, buyuk, diger})
            a->setEnabled(true);
        KullaniciSeviyesi = c.level;
        ParamYaz(QStringLiteral("Genel"), QStringLiteral("Yetki Seviyesi - Servisler"), c.setting);
        // The items are checked when the menu is about to show, so the signal is sent by hand,
        // after level and setting are in place.
        emit menu->aboutToShow();
        EXPECT_EQ(servis->isEnabled(), c.enabled) << c.fault;
        EXPECT_EQ(buyuk->isEnabled(), c.enabled) << c.fault;
        EXPECT_TRUE(diger->isEnabled()) << c.fault;
    }
    EXPECT_TRUE(menu->actions().contains(f.btnFormCalismaParametreleri));
    EXPECT_EQ(f.btnFormCalismaParametreleri->text(), QStringLiteral("Form Çalışma Parametreleri"));
}

} // namespace
