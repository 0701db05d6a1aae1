/*
 * Prints the list of an opened TFDeneme form and checks the resulting text, the design file under
 * TSR and the cases in which nothing is printed. A Listeleme opens the form for each test and,
 * when destroyed, resets the printing state that tests share. Answers to the output chooser, the
 * question and the modal window are queued before the report is triggered, because the report call
 * itself uses them up.
 */
#include "CiktiTuruCevabi.h"
#include "StdAdoFixture.h"

#include "formml/ModalCalistir.h"
#include "messages/SilentAbort.h"
#include "output/MetinCiktiFormlari.h"
#include "output/TFCikti.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/RaporBaglami.h"
#include "sdm/StartupValues.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace stdadotest;

namespace {

struct Listeleme {
    StdAdoProgram p;
    QPointer<QWidget> f;
    TFDeneme *form = nullptr;

    Listeleme()
    {
        MetinCiktiFormlariniKur();
        p.ac(QStringLiteral("TFDeneme"), f, 0);
        form = qobject_cast<TFDeneme *>(f.data());
    }
    ~Listeleme()
    {
        // Queued answers, hooks and the output choice live outside this object, so whatever a
        // failed test left behind would otherwise reach the next one.
        BekleyenModalCevaplariniTemizle();
        formKancalari() = {};
        CiktiTuru = 0;
        p.kapat(f);
    }
    // Needs a form that was found. A ten-letter object name is cut to its first eight letters, a
    // shorter one is used whole.
    QString tasarim() const { return p.path(QStringLiteral("TSR/") + form->objectName().left(8) + QStringLiteral(".Lst")); }
};

} // namespace

TEST(StdAdoListele, PrintsTheGridsFieldsThroughTheListOutput)
{
    Listeleme l;
    ASSERT_TRUE(l.form);
    ASSERT_TRUE(l.form->tDBG->Active());
    const QString caption = l.form->LblBaslik->text();

    QStringList shown;
    QStringList visibleWhilePrinting;
    ciktiTuruSec(0);
    // Runs while the print window is open, which is the one moment to see which fields printing
    // has hidden. The reference cast throws if another kind of dialog comes up.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &text = dynamic_cast<TFCikti &>(d);
        shown = text.Satirlar();
        for (const FieldDef &field : l.form->tDBG->fieldDefs())
            if (field.visible)
                visibleWhilePrinting << field.name;
        text.ToolButton2Click();
    });
    l.form->Report->click();

    ASSERT_TRUE(QFile::exists(l.tasarim())) << "the missing list design was not written";
    EXPECT_EQ(RaporBasligi, caption);
    EXPECT_EQ(l.p.sink().entries().size(), 1) << "one question expected";
    EXPECT_TRUE(l.p.sink().entries().first().text.startsWith(caption + QStringLiteral(" Yazdırılacaktır.")));
    const QString text = shown.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral(" Kod")) && text.contains(QStringLiteral("1. Kişi")));
    for (const char *row : {"A01", "Ahmet Can", "O'Brien", "İsmail", "ırmak"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << row << "\n" << text.toStdString();
    EXPECT_EQ(visibleWhilePrinting, (QStringList{QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("ADET"),
                                                 QStringLiteral("TUTAR"), QStringLiteral("TARIH"), QStringLiteral("GRUP"),
                                                 QStringLiteral("MADI1"), QStringLiteral("TURADI")}))
        << "fields without a column shown, or columns' fields hidden";
    for (const FieldDef &field : l.form->tDBG->fieldDefs())
        EXPECT_TRUE(field.visible) << field.name.toStdString() << " stayed hidden";

    // An existing design is used as it is.
    QFile design(l.tasarim());
    // Opening for writing truncates the generated design, so the first printed line below can come
    // from this text alone.
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write("Kendi Listem\r\n{[KODU ]}\r\n");
    design.close();
    ciktiTuruSec(0);
    SonrakiModaliCevapla([&](QDialog &d) {
        shown = dynamic_cast<TFCikti &>(d).Satirlar();
        d.reject();
    });
    l.form->Report->click();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Kendi Listem"));
}

TEST(StdAdoListele, CancelRefusalAndEmptyListPrintNothing)
{
    Listeleme l;
    ASSERT_TRUE(l.form);
    int windows = 0;
    // Stays at zero as long as no text output reaches the hook.
    formKancalari().metinCiktisi = [&](const QString &, const QStringList &) { ++windows; };

    ciktiTuruSec(-1);
    l.form->ReportClick();
    EXPECT_TRUE(l.p.sink().entries().isEmpty()) << "asked after the chooser was closed";
    EXPECT_FALSE(QFile::exists(l.tasarim()));

    l.p.sink().answer(OnayCevabi::Hayir);
    ciktiTuruSec(0);
    l.form->ReportClick();
    EXPECT_EQ(windows, 0) << "printed after No";
    EXPECT_TRUE(QFile::exists(l.tasarim())) << "the design is written before the question";

    // The dataset is closed here rather than emptied; printing must end in the error and the
    // SilentAbort.
    l.form->tDBG->Close();
    l.p.sink().clear();
    ciktiTuruSec(0);
    EXPECT_THROW(l.form->ReportClick(), SilentAbort);
    EXPECT_EQ(l.p.sink().errors(), QStringList{QStringLiteral("Yazdırılacak Kayıt Yok ! ")});
    EXPECT_EQ(windows, 0);
}

TEST(StdAdoListele, GeneratedDesignInEitherLanguage)
{
    Listeleme l;
    ASSERT_TRUE(l.form);
    const auto ikinciSatir = [&l] {
        QFile file(l.tasarim());
        // Gives an empty string when the file is missing or has a single line.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n")).value(1)
                                              : QString();
    };
    l.form->RaporOlustur(l.form->DBG);
    // The first part has 16 characters and 71 blanks follow, so the date starts after 87; below, 8
    // and 79 give the same column.
    EXPECT_EQ(ikinciSatir(), QStringLiteral(" Corvana Bilisim") + QString(71, QLatin1Char(' ')) + QStringLiteral("Tarih : [BUGUN   ]"));
    // An existing design is kept, so the second language needs the file gone.
    QFile::remove(l.tasarim());
    YabanciArayuz = true;
    l.form->RaporOlustur(l.form->DBG);
    YabanciArayuz = false;
    EXPECT_EQ(ikinciSatir(), QStringLiteral(" Corvana") + QString(79, QLatin1Char(' ')) + QStringLiteral("Date  : [BUGUN   ]"));
}
