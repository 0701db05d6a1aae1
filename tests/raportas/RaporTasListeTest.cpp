// The grid's outputs, the settings commands, the editing switch and the text commands.
#include "RaporTasFixture.h"

#include "XlsxReadBack.h"

#include "dataset/TDDSet.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "formdlg/TFSifreGir.h"
#include "grid/DataGrid.h"
#include "opener/IslemSifreleri.h"
#include "output/YaziciAyarlari.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"

#include <QAction>
#include <QDir>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

// Closes the next modal window the code shows without going through ModalCalistir (the
// print preview), once it is up.
void sonrakiPencereyiKapat()
{
    // The timer lives on the heap because this function returns before the window exists. It ticks
    // from the event loop that runs while the window is up, closes the first modal window it finds
    // and then deletes itself.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        // Ticks before a modal window is up find null and do nothing, so the helper has to be
        // called before the action that opens the window.
        if (QWidget *w = QApplication::activeModalWidget()) {
            w->close();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// Queues `entry` for the next modal dialog, so it has to be called before the action that asks.
// One call answers one dialog, and the static_cast holds only if that dialog is a TFSifreGir.
void sistemSifresiGir(const QString &entry)
{
    SonrakiModaliCevapla([entry](QDialog &d) {
        auto &f = static_cast<TFSifreGir &>(d);
        f.ESifre->setText(entry);
        f.BtnPost->click();
    });
}

} // namespace

TEST_F(RaporTasTest, GridFilesAreWrittenAndHandedToTheDesktop)
{
    TFRaporTas &f = calistir(QStringLiteral("SELECT KODU, ADI FROM CARI ORDER BY KODU"));
    f.ExcelStdClick();
    const QString xls = p.path(QStringLiteral("Rapor Tasarim .xls"));
    EXPECT_TRUE(QFile::exists(xls));
    EXPECT_EQ(ArgumentRecorderOku(acilanlar()), QStringList{xls});

    // Without this the next reading could still find the record of the .xls file.
    QFile::remove(acilanlar());
    f.HTMLGonderClick();
    const QString html = p.path(QStringLiteral("Rapor Tasarim .html"));
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Veli Demir")));
    EXPECT_EQ(ArgumentRecorderOku(acilanlar()), QStringList{html});

    // The XML is read back into a table instead of being compared as text. Rows and columns count
    // from 0, so [1][1] is ADI of the second row by KODU, 'Veli Demir'.
    f.XMLKaydetClick();
    ExportTable table;
    QString error;
    ASSERT_TRUE(readRecordsetXml(p.path(QStringLiteral("Rapor.XML")), &table, &error)) << error.toStdString();
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[1][1].toString(), QStringLiteral("Veli Demir"));
}

TEST_F(RaporTasTest, CorvanaExcelSendsTheShownColumnsAndShowsEveryFieldAgain)
{
    PCParamYaz(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
    TFRaporTas &f = calistir(QStringLiteral("SELECT KODU, ADI, TUTAR FROM CARI ORDER BY KODU"));
    // Column 1 is ADI, counted from 0. With it hidden, TUTAR moves up beside KODU: the captions
    // stand in A5 and B5, and C5 stays empty.
    f.DBG->setColumnVisible(1, false);
    f.CorvanaExcelClick();
    // The click must not leave ADI hidden in the dataset, so the flag of each field is checked,
    // not only that of the hidden one.
    for (const FieldDef &d : f.q->fieldDefs())
        EXPECT_TRUE(d.visible) << d.name.toStdString();
    const QStringList files = QDir(p.path(QStringLiteral("EXPORT"))).entryList({QStringLiteral("*.xlsx")});
    // The book's name is not fixed here, so the folder is listed. Exactly one match also makes
    // files.first() below valid.
    ASSERT_EQ(files.size(), 1);
    const XlsxReadBack book(p.path(QStringLiteral("EXPORT/")) + files.first());
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A5")), QStringLiteral("KODU"));
    EXPECT_EQ(book.text(QStringLiteral("B5")), QStringLiteral("TUTAR"));
    EXPECT_FALSE(book.has(QStringLiteral("C5")));
    // A null override cursor shows that no wait cursor is left behind after the export.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RaporTasTest, PrintingPutsTheTitleInTheMiddleOfThePageHeader)
{
    TFRaporTas &f = calistir(QStringLiteral("SELECT KODU FROM CARI"));
    f.EBaslik->setText(QStringLiteral("Gelir Listesi"));
    // Armed before the click, because YazdirClick does not come back while the preview is open.
    sonrakiPencereyiKapat();
    f.YazdirClick();
    const GridPageSettings &page = f.DBG->pageSettings();
    EXPECT_EQ(page.headerTexts[1], QStringLiteral("Gelir Listesi"));
    EXPECT_EQ(page.paper, int(GridPageSettings::A4));
    EXPECT_TRUE(page.landscape);
    EXPECT_DOUBLE_EQ(page.marginTop, 12.7);
    EXPECT_DOUBLE_EQ(page.marginLeft, 6);
}

TEST_F(RaporTasTest, EditingTheListNeedsLevelSevenAndTheSystemPassword)
{
    TFRaporTas &f = calistir(QStringLiteral("SELECT KODU FROM CARI"));
    // The level is checked before the password: no dialog answer is queued here, and the level
    // message is the only error expected.
    KullaniciSeviyesi = 6;
    // Triggering a checkable action flips its check mark before the handler runs, so a refusal has
    // to leave it unchecked again.
    EXPECT_THROW(f.ListeDegisiklik1->trigger(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Yetki Seviyeni Yetersiz !")});
    EXPECT_FALSE(f.ListeDegisiklik1->isChecked());

    KullaniciSeviyesi = 7;
    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("Gizli-1"));
    // errors() is compared as a whole list, so the message of the first refusal has to go.
    p.sink().clear();
    sistemSifresiGir(QStringLiteral("yanlis"));
    EXPECT_THROW(f.ListeDegisiklik1->trigger(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Şifreyi Bilmiyorsunuz !")});
    EXPECT_FALSE(f.ListeDegisiklik1->isChecked());
    EXPECT_FALSE(f.DBG->options().editing);

    sistemSifresiGir(QStringLiteral("Gizli-1"));
    f.ListeDegisiklik1->trigger();
    EXPECT_TRUE(f.ListeDegisiklik1->isChecked());
    EXPECT_TRUE(f.DBG->options().editing);
    EXPECT_TRUE(f.DBG->options().appending);
    // Switching editing off asks for the password too, hence a second queued answer.
    sistemSifresiGir(QStringLiteral("Gizli-1"));
    f.ListeDegisiklik1->trigger();
    EXPECT_FALSE(f.ListeDegisiklik1->isChecked());
    EXPECT_FALSE(f.DBG->options().editing);
    // The level is a global that TearDown does not reset, so it would carry over into the next
    // test.
    KullaniciSeviyesi = 0;
}

TEST_F(RaporTasTest, FontAndOutputSettings)
{
    TFRaporTas &f = tasarimci();
    EXPECT_EQ(f.MM->font().pointSize(), 9);
    SonrakiModaliCevapla([](QDialog &d) {
        auto &dialog = dynamic_cast<QFontDialog &>(d);
        dialog.setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 12));
        d.accept();
    });
    f.FontDegistirClick();
    EXPECT_EQ(f.MM->font().pointSize(), 12);
    EXPECT_EQ(YaziciAyariGetir(YaziciAyari::EkranFontBuyuklugu, {}), QStringLiteral("12"));
    // The stored family is compared with the editor's own font, not with the name asked for, so
    // the check does not depend on that font being installed.
    EXPECT_EQ(YaziciAyariGetir(YaziciAyari::EkranFontAdi, {}), f.MM->font().family());

    f.CiktiEkranClick();
    EXPECT_EQ(ParamOku(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), {}), QStringLiteral("1"));
    // The screen setting written as 1 by the click before has to fall back to 0 when DOS output is
    // chosen.
    f.CiktiDosClick();
    EXPECT_EQ(PCParamGetir(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), {}), QStringLiteral("0"));
    EXPECT_EQ(PCParamGetir(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısı Kullan"), {}), QStringLiteral("1"));

    // The old form goes before the setting is written. A new one is needed because the expected
    // size is that of a freshly prepared designer.
    form.reset();
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("büyük"));
    EXPECT_EQ(tasarimci().MM->font().pointSize(), 9) << "a size that is no number counts as 9";
}

TEST_F(RaporTasTest, TextCommands)
{
    TFRaporTas &f = tasarimci();
    f.MM->setPlainText(QStringLiteral("select kodu,\nadı from\ncari\nson"));
    QTextCursor c(f.MM->document());
    c.setPosition(0);
    c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    f.MM->setTextCursor(c);
    f.SatirBirlestirClick();
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("select kodu, adı from cari"), QStringLiteral("son")}));

    c = QTextCursor(f.MM->document());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    f.MM->setTextCursor(c);
    f.BuyukHarfClick();
    // The dotless ı stays as it is and i becomes a plain I, so "adı" gives "ADı" and "cari" gives
    // "CARI".
    EXPECT_EQ(satirlar().first(), QStringLiteral("SELECT KODU, ADı FROM CARI"));

    calistir(QStringLiteral("SELECT KODU FROM CARI"));
    // Only the first question is answered with no, which keeps the text and the open dataset. The
    // second click has no scripted answer and clears both.
    p.sink().answer(OnayCevabi::Hayir);
    f.YeniRaporClick();
    EXPECT_FALSE(f.MM->toPlainText().isEmpty());
    EXPECT_TRUE(f.q->Active());
    f.YeniRaporClick();
    EXPECT_TRUE(f.MM->toPlainText().isEmpty());
    EXPECT_FALSE(f.q->Active());
    // value(1) is the second confirmation, and it gives an empty text instead of failing hard if
    // there was only one.
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).value(1),
              QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?"));
}
