/*
 * Drives the text output forms as a user would and checks what they show, store, print, save and
 * mail. A modal dialog blocks its caller, so the answer is queued with SonrakiModaliCevapla before
 * the call that opens the dialog, and runs while it is open. The output type, the editing lock and
 * the default printer source are shared by the whole process, so tests set the ones they depend
 * on. Messages and errors are read from the sink of TestProgram, which is cleared before a count
 * that must start from zero.
 */
#include "ArgumentRecorder.h"
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "messages/SilentAbort.h"
#include "opener/FormAc.h"
#include "output/MetinCiktiFormlari.h"
#include "output/RadyoGrubu.h"
#include "output/TFCikti.h"
#include "output/TFDosCikti.h"
#include "output/TFLCTuru.h"
#include "output/TFPrnSetup.h"
#include "output/TPrnComboBox.h"
#include "output/YaziciAyarlari.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Hands back the names exactly as given, so a test can pair a list with a default that is not in
// it.
class SabitYazicilar : public YaziciKaynagi {
public:
    SabitYazicilar(QStringList printers, QString def) : m_printers(std::move(printers)), m_default(std::move(def)) {}
    QStringList yazicilar() const override { return m_printers; }
    QString varsayilanYazici() const override { return m_default; }

private:
    QStringList m_printers;
    QString m_default;
};

// The printer boxes of one test see these printers.
struct Yazicilar {
    Yazicilar(const QStringList &printers, const QString &def)
    {
        TPrnComboBox::varsayilanKaynakAyarla(std::make_shared<SabitYazicilar>(printers, def));
    }
    // Takes the fixed source out again, so boxes of later tests do not see these printers.
    ~Yazicilar() { TPrnComboBox::varsayilanKaynakAyarla(nullptr); }
};

QStringList items(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

QString ayar(const QString &key)
{
    // The fallback text tells a key that was never stored from one stored as an empty string.
    return YaziciAyariGetir(key, QStringLiteral("<yok>"));
}

// Answers the next file dialog with `path`.
void dosyaSec(const QString &path)
{
    // Only queues the answer, so it must come before the call that opens the dialog. The reference
    // cast throws if some other dialog turns up. Accepting goes through QDialog because
    // QFileDialog keeps its own accept protected.
    SonrakiModaliCevapla([path](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        dialog.selectFile(path);
        d.accept();
    });
}

} // namespace

TEST(PrinterBox, ListsPrintersWithTheDefaultChosen)
{
    struct Row {
        // Printed when a row fails, so it names the wrong behaviour and not the expected one.
        const char *fault;
        QStringList printers;
        QString def;
        QStringList shown;
        // Index into the shown list, not the source list: in the first row Nokta is at 2 in the
        // source but at 1 once the internal entry is gone. -1 is Qt's index for no selection.
        int chosen;
    } rows[] = {
        {"internal entry listed", {"Lazer", "Rendering Subsystem", "Nokta"}, "Nokta", {"Lazer", "Nokta"}, 1},
        {"unlisted default leaves nothing chosen", {"Lazer", "Nokta"}, "Uzak", {"Lazer", "Nokta"}, 0},
        {"no default leaves nothing chosen", {"Lazer", "Nokta"}, "", {"Lazer", "Nokta"}, 0},
        {"empty list shows a printer", {}, "Lazer", {}, -1},
        {"only the internal entry", {"Rendering Subsystem"}, "", {}, -1},
    };
    for (const Row &r : rows) {
        // Declared before the box so that it is destroyed after it. A widget deletes the children
        // it still has, and this child lives on the stack.
        QWidget parent;
        TPrnComboBox box(&parent);
        box.setKaynak(std::make_shared<SabitYazicilar>(r.printers, r.def));
        EXPECT_EQ(items(box), r.shown) << r.fault;
        EXPECT_EQ(box.currentIndex(), r.chosen) << r.fault;
        EXPECT_EQ(box.currentText(), r.chosen < 0 ? QString() : r.shown[r.chosen]) << r.fault;
    }

    // From here the box gets no source of its own and falls back on the default one. It must stay
    // empty until it has a parent, and setParent alone must fill it.
    Yazicilar printers({"Lazer", "Nokta"}, "Nokta");
    QWidget parent;
    TPrnComboBox orphan;
    EXPECT_EQ(orphan.count(), 0) << "filled before it had a parent";
    orphan.setParent(&parent);
    EXPECT_EQ(items(orphan), (QStringList{"Lazer", "Nokta"}));
    EXPECT_EQ(orphan.currentText(), QStringLiteral("Nokta"));
}

TEST(OutputTypeChooser, ShowsAndStoresTheOutputTypeOnlyOnReport)
{
    TestProgram p;
    p.start();
    struct Row {
        const char *fault;
        const char *button;
        int result;
        int stored;
    } rows[] = {
        {"report does not store the choice", "Raporla", mrOk, 4},
        {"close stores the choice", "Kapat", mrCancel, 2},
    };
    for (const Row &r : rows) {
        // Set again for each row, because the Raporla row leaves 4 behind.
        CiktiTuru = 2;
        TFLCTuru form;
        // An impossible index, so the check below also fails if the dialog was never answered.
        int shown = -1;
        SonrakiModaliCevapla([&](QDialog &) {
            shown = form.RGCiktiTuru->ItemIndex();
            form.RGCiktiTuru->setItemIndex(4);
            form.findChild<QPushButton *>(QString::fromLatin1(r.button))->click();
        });
        EXPECT_EQ(form.ShowModal(), r.result) << r.fault;
        EXPECT_EQ(shown, 2) << r.fault;
        EXPECT_EQ(CiktiTuru, r.stored) << r.fault;
    }
    EXPECT_EQ(TFLCTuru().RGCiktiTuru->count(), 6);
}

TEST(PrinterChoice, GivesItsResultAndTheChosenPrinter)
{
    TestProgram p;
    p.start();
    // The internal entry is part of the source here too; index 1 below is Nokta.
    Yazicilar printers({"Lazer", "Nokta", "Rendering Subsystem"}, "Lazer");
    struct Row {
        const char *button;
        int result;
    } rows[] = {{"BitBtn1", mrOk}, {"BitBtn2", mrCancel}};
    for (const Row &r : rows) {
        // The guarded pointer becomes null when the form is deleted. The constructor must enter
        // the form in FDosCikti, and deleting it must clear that again.
        QPointer<TFDosCikti> form = new TFDosCikti;
        EXPECT_EQ(FDosCikti, form);
        EXPECT_EQ(form->PCB->currentText(), QStringLiteral("Lazer"));
        SonrakiModaliCevapla([&](QDialog &) {
            form->PCB->setCurrentIndex(1);
            form->findChild<QPushButton *>(QString::fromLatin1(r.button))->click();
        });
        EXPECT_EQ(form->ShowModal(), r.result);
        // The choice stays readable after the dialog closes, even on cancel, so a caller has to
        // look at the result to know whether to use it.
        EXPECT_EQ(form->PCB->currentText(), QStringLiteral("Nokta"));
        delete form;
        EXPECT_TRUE(FDosCikti.isNull());
    }
}

TEST(PrintSettings, RoundTripThroughThePerComputerSettings)
{
    TestProgram p;
    p.start();
    CiktiTuru = 0;
    // Opened before the settings form and kept open to the end: it stores its default font size
    // first, and the later post has to reach a window that is already showing.
    TFCikti cikti;
    cikti.SatirlariKoy({QStringLiteral("rapor")});
    cikti.Hazirla();
    cikti.show();

    TFPrnSetup form;
    form.Hazirla();
    form.show();
    EXPECT_EQ(form.WinSatS->currentText(), QStringLiteral("75"));
    EXPECT_EQ(form.WinFontSize->currentText(), QStringLiteral("9")) << "the text window stored its default first";
    EXPECT_EQ(form.DosSatS->currentText(), QStringLiteral("55"));
    EXPECT_EQ(form.EkranFontName->text(), QStringLiteral("Courier"));
    EXPECT_TRUE(form.DosKoyu->isChecked());
    EXPECT_EQ(form.RGCikti->ItemIndex(), 0);

    form.WinSatS->setCurrentText(QStringLiteral("60"));
    form.WinFontSize->setCurrentText(QStringLiteral("11"));
    // An empty font name must be skipped by the post, so the stored name stays Courier New.
    form.WinFontName->setText(QString());
    form.EkranFontSize->setCurrentText(QStringLiteral("14"));
    form.EkranFontName->setText(QStringLiteral("DejaVu Sans Mono"));
    form.DosSatS->setCurrentText(QStringLiteral("47"));
    form.DosKoyu->setChecked(false);
    form.RGCikti->setItemIndex(3);
    form.BtnPostClick();

    using namespace YaziciAyari;
    EXPECT_EQ(ayar(WinSatirSayisi), QStringLiteral("60"));
    EXPECT_EQ(ayar(WinFontBuyuklugu), QStringLiteral("11"));
    EXPECT_EQ(ayar(WinFontAdi), QStringLiteral("Courier New")) << "an empty field overwrote the setting";
    EXPECT_EQ(ayar(EkranFontBuyuklugu), QStringLiteral("14"));
    EXPECT_EQ(ayar(DosSatirSayisi), QStringLiteral("47"));
    // An unchecked box is stored as an empty string. A missing key would come back as the fallback
    // text and fail here.
    EXPECT_EQ(ayar(DosKoyuYazi), QString());
    EXPECT_EQ(ayar(DosDarYazi), QStringLiteral("027015"));
    EXPECT_EQ(CiktiTuru, 3);
    // The section is the computer name followed by -Printer, which keeps the settings of each
    // computer apart in the one table.
    QSqlQuery q = p.db().Execute(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR = ?"),
                                 {BilgisayarAdiGetir() + QStringLiteral("-Printer")});
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 7) << "settings not kept per computer";

    EXPECT_EQ(cikti.ESS->text(), QStringLiteral("60")) << "the open text window not refreshed";
    EXPECT_EQ(cikti.EFB->text(), QStringLiteral("11"));
    EXPECT_EQ(cikti.M->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(cikti.M->font().pointSize(), 14);

    // A new form has to build its state from what was stored: the empty bold setting becomes an
    // unchecked box, while the condensed one stays checked.
    TFPrnSetup again;
    again.Hazirla();
    again.show();
    EXPECT_FALSE(again.DosKoyu->isChecked());
    EXPECT_TRUE(again.DosDar->isChecked());
    EXPECT_EQ(again.RGCikti->ItemIndex(), 3);
}

TEST(TextWindow, PageEstimateTakesTheUsualLengthForValuesItCannotDivideBy)
{
    TestProgram p;
    p.start();
    TFCikti form;
    // The expected counts fit a divisor two below the set length: 32 gives 120 / 30 = 4, while 2
    // would give zero and 1 a negative number. These and text that is no number must fall back to
    // the usual length, and 120 lines then come to 2 pages.
    form.SatirlariKoy(QStringList(120, QStringLiteral("x")));
    struct Row {
        const char *fault;
        const char *dosLines;
        const char *message;
    } rows[] = {
        {"division by zero", "2", "Satir Sayisi:120  Yaklaşık Sayfa Sayısı:2"},
        {"not a number", "x", "Satir Sayisi:120  Yaklaşık Sayfa Sayısı:2"},
        {"below the headings", "1", "Satir Sayisi:120  Yaklaşık Sayfa Sayısı:2"},
        {"set length ignored", "32", "Satir Sayisi:120  Yaklaşık Sayfa Sayısı:4"},
    };
    for (const Row &r : rows) {
        YaziciAyariYaz(YaziciAyari::DosSatirSayisi, QString::fromLatin1(r.dosLines));
        p.sink().clear();
        form.ToolBar1DblClick();
        EXPECT_EQ(p.sink().messages(), QStringList{QString::fromUtf8(r.message)}) << r.fault;
    }
}

TEST(TextWindow, ShowTakesTheSettingsAndTheLock)
{
    TestProgram p;
    p.start();
    YaziciAyariYaz(YaziciAyari::WinSatirSayisi, QStringLiteral("66"));
    // Not a number, so both the size field and the font must end up at 9.
    YaziciAyariYaz(YaziciAyari::EkranFontBuyuklugu, QStringLiteral("büyük"));
    EkranCiktisinaMudahaleEdilemez = true;
    TFCikti form;
    form.Hazirla();
    form.show();
    // Released as soon as the form is shown, so later tests are not locked. The form must stay
    // read-only all the same.
    EkranCiktisinaMudahaleEdilemez = false;
    EXPECT_EQ(form.ESS->text(), QStringLiteral("66"));
    EXPECT_EQ(form.EFB->text(), QStringLiteral("9"));
    EXPECT_EQ(form.M->font().pointSize(), 9);
    EXPECT_TRUE(form.M->isReadOnly());
    const MetinYazdirmaAyarlari a = form.YazdirmaAyarlari();
    EXPECT_EQ(a.satirSayisi, QStringLiteral("66"));
    EXPECT_EQ(a.fontAdi, QStringLiteral("Courier New"));
    EXPECT_EQ(a.yatayGecisSiniri, QStringLiteral("105"));
}

TEST(TextWindow, SaveAndOpenKeepTheTextAndReportFailures)
{
    TestProgram p;
    p.start();
    TFCikti form;
    // Letters outside ASCII, a rule line and a run of spaces: each would show a wrong encoding or
    // trimmed text.
    const QStringList lines{QString::fromUtf8("ŞEHİR LİSTESİ"), QStringLiteral("---- ----"), QStringLiteral("a    b")};
    form.SatirlariKoy(lines);

    const QString saved = p.path(QStringLiteral("Text/rapor.txt"));
    dosyaSec(saved);
    form.ToolButton6Click();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One byte per Turkish letter, as in Windows-1254, and CR LF after each line, the last
    // included. The E is written as \x45 because a hex escape takes in all hex digits that follow
    // it.
    EXPECT_EQ(file.readAll(), QByteArray("\xDE\x45H\xDDR L\xDDSTES\xDD\r\n---- ----\r\na    b\r\n"));
    file.close();

    // The save asks for confirmation, and No must leave no file behind.
    p.sink().answer(OnayCevabi::Hayir);
    dosyaSec(p.path(QStringLiteral("Text/vazgecildi.txt")));
    form.ToolButton6Click();
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("Text/vazgecildi.txt")))) << "written after No";

    // Different text first, so the comparison below can only pass if the file was really loaded.
    // The closing line break must not come back as an extra empty line.
    form.SatirlariKoy({QStringLiteral("baska")});
    dosyaSec(saved);
    form.ToolButton1Click();
    EXPECT_EQ(form.Satirlar(), lines);

    // A file that cannot be written or read: its error, the text as it was.
    p.sink().clear();
    // No ordinary file can be created in /proc, not even by root, so this save fails for any user.
    dosyaSec(QStringLiteral("/proc/rapor.txt"));
    EXPECT_THROW(form.ToolButton6Click(), SilentAbort);
    EXPECT_EQ(p.sink().errors().size(), 1);
    QFile locked(p.path(QStringLiteral("Text/kilitli.txt")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.write("gizli");
    locked.close();
    locked.setPermissions(QFileDevice::Permissions());
    dosyaSec(locked.fileName());
    // Root ignores permission bits, so a trial open decides whether the failure can be tested at
    // all.
    if (!QFile(locked.fileName()).open(QIODevice::ReadOnly)) {
        EXPECT_THROW(form.ToolButton1Click(), SilentAbort);
        // Two, because the sink still holds the error of the failed save.
        EXPECT_EQ(p.sink().errors().size(), 2);
    } else {
        // The file dialog was not opened, so its queued answer has to go, or the next modal dialog
        // would receive it.
        BekleyenModalCevaplariniTemizle();  // running as root: every file is readable
    }
    EXPECT_EQ(form.Satirlar(), lines);
}

TEST(TextWindow, RawPrintGoesToTheChosenPrinter)
{
    TestProgram p;
    // Written and flushed before start, so the program comes up with the file back end, which puts
    // each job in a folder named after its printer.
    IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
    ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Arka Uc"), QStringLiteral("Dosya"));
    ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Klasor"), QStringLiteral("Yazicilar"));
    ini.flush();
    QDir().mkpath(p.path(QStringLiteral("Yazicilar/Nokta")));
    QDir().mkpath(p.path(QStringLiteral("Yazicilar/Lazer")));
    p.start();
    Yazicilar printers({"Lazer", "Nokta"}, "Lazer");

    TFCikti form;
    form.SatirlariKoy({QStringLiteral("SATIR 1"), QStringLiteral("SATIR 2")});
    // Cancel comes first, then print, so exactly one job may exist at the end.
    for (const char *button : {"BitBtn2", "BitBtn1"}) {
        SonrakiModaliCevapla([button](QDialog &d) {
            auto &chooser = dynamic_cast<TFDosCikti &>(d);
            // Not the default printer, so a job that ignored the choice would land in the Lazer
            // folder.
            chooser.PCB->setCurrentText(QStringLiteral("Nokta"));
            chooser.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
        form.ToolButton4Click();
        EXPECT_TRUE(FDosCikti.isNull()) << "the chooser was not freed";
    }
    const QStringList jobs = QDir(p.path(QStringLiteral("Yazicilar/Nokta"))).entryList(QDir::Files);
    // Stops the test here, since taking the first of an empty list is not allowed.
    ASSERT_EQ(jobs.size(), 1) << "cancel printed, or print did not";
    QFile job(p.path(QStringLiteral("Yazicilar/Nokta/")) + jobs.first());
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray bytes = job.readAll();
    EXPECT_TRUE(bytes.contains("SATIR 1")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("SATIR 2"));
    EXPECT_TRUE(QDir(p.path(QStringLiteral("Yazicilar/Lazer"))).entryList(QDir::Files).isEmpty());
}

TEST(TextWindow, RegisteredWithTheFormOpenerByClassName)
{
    MetinCiktiFormlariniKur();
    for (const char *name : {"TFCikti", "TFDosCikti", "TFPrnSetup", "TFLCTuru"})
        EXPECT_NE(FormSinifiBul(QString::fromLatin1(name)), nullptr) << name;
}

TEST(TextWindow, MailHandsTheTextAsShownToTheMailProgram)
{
    TestProgram p;
    p.start();
    const QByteArray oldPath = qgetenv("PATH");
    // Put in front of the old path, so the recorder is found before a real xdg-email.
    qputenv("PATH", p.path(QStringLiteral("bin")).toUtf8() + ':' + oldPath);
    const QString out = p.path(QStringLiteral("mail.out"));

    TFCikti form;
    form.setWindowTitle(QStringLiteral("KASA.Rpr"));
    form.SatirlariKoy({QStringLiteral("KASA RAPORU"), QStringLiteral("satir")});
    form.Hazirla();
    form.show();
    // Changed after the form was shown; the mail must still carry the earlier text.
    form.SatirlariKoy({QStringLiteral("sonradan yazildi")});

    ArgumentRecorderYaz(p.path(QStringLiteral("bin/xdg-email")), out, 0);
    QTest::keyClick(&form, Qt::Key_F7);
    const QStringList args = ArgumentRecorderOku(out);
    EXPECT_TRUE(args.contains(QStringLiteral("KASA.Rpr"))) << args.join('|').toStdString();
    const QString all = args.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("KASA RAPORU"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("sonradan"))) << "not the text as it was shown";

    // The last argument is the exit status: with 3 the mail program reports failure, which must
    // end in one error and an abort.
    ArgumentRecorderYaz(p.path(QStringLiteral("bin/xdg-email")), out, 3);
    p.sink().clear();
    // Called directly and not by key, because Qt does not support exceptions passing through its
    // event handling.
    EXPECT_THROW(form.SendMail1Execute(), SilentAbort);
    EXPECT_EQ(p.sink().errors().size(), 1) << "a refused mail reported as sent";
    // The environment belongs to the whole process, so later tests need the old path back.
    qputenv("PATH", oldPath);
}
