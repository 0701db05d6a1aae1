#include "FormsFixture.h"

#include "help/RtfReader.h"
#include "help/TFHelp.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QByteArray icerik(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

void yaz(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The text a rich-text file holds.
QString rtfMetni(const QString &path)
{
    QTextDocument doc;
    EXPECT_TRUE(RtfOku(icerik(path), &doc)) << path.toStdString();
    return doc.toPlainText();
}

// The viewer for form FKart, closed and freed again at the end of a test.
struct Yardim {
    Yardim() : help(TFHelp::Goster(QStringLiteral("FKart"))) {}
    ~Yardim() { FormuSerbestBirak(help); }
    TFHelp *help;
};

} // namespace

TEST(HelpViewer, WithoutFilesShowsEmptyPagesAndClosingWritesAnEmptyNotesFile)
{
    FormsProgram p;
    Yardim y;
    TFHelp &h = *y.help;
    EXPECT_TRUE(h.isVisible());
    EXPECT_TRUE(h.HelpText->toPlainText().isEmpty());
    EXPECT_TRUE(h.HelpText->isReadOnly());
    EXPECT_TRUE(h.KullaniciText->toPlainText().isEmpty());
    EXPECT_EQ(h.PageControl1->currentIndex(), 0);
    EXPECT_EQ(YardimDosyasi, p.path(QStringLiteral("Help/FKart")));

    QTest::mouseClick(h.BtnKapat, Qt::LeftButton);
    EXPECT_FALSE(h.isVisible());
    EXPECT_TRUE(p.sink().entries().isEmpty()) << "unchanged notes are saved without a question";
    EXPECT_EQ(rtfMetni(p.path(QStringLiteral("Help/FKartEk"))), QString());
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("Help/FKart")))) << "closing saves only the notes";
}

TEST(HelpViewer, ManualAndNotesAreSavedAndReadBack)
{
    FormsProgram p;
    QDir().mkpath(p.path(QStringLiteral("Help")));
    yaz(p.path(QStringLiteral("Help/FKart")), "Eski düz metin kılavuz");
    {
        Yardim y;
        TFHelp &h = *y.help;
        EXPECT_EQ(h.HelpText->toPlainText(), QStringLiteral("Eski düz metin kılavuz")) << "a file that is not rich text loads as text";
        h.Yazlabilir1->trigger();
        EXPECT_FALSE(h.HelpText->isReadOnly());
        h.HelpText->clear();
        h.HelpText->insertPlainText(QStringLiteral("Kartın kılavuzu"));
        h.KullaniciText->insertPlainText(QStringLiteral("Benim notum"));

        // The notes were changed: No keeps everything as it is and the viewer open.
        p.sink().answer(OnayCevabi::Hayir);
        QTest::mouseClick(h.BtnKapat, Qt::LeftButton);
        EXPECT_TRUE(h.isVisible());
        EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("Help/FKartEk"))));

        h.Kaydet->trigger();
        EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).last(),
                  QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?"));
        EXPECT_EQ(rtfMetni(p.path(QStringLiteral("Help/FKart"))), QStringLiteral("Kartın kılavuzu"));
        EXPECT_EQ(rtfMetni(p.path(QStringLiteral("Help/FKartEk"))), QStringLiteral("Benim notum"));
        QTest::keyClick(&h, Qt::Key_Escape);
        EXPECT_FALSE(h.isVisible());
    }
    Yardim again;
    EXPECT_EQ(again.help->HelpText->toPlainText(), QStringLiteral("Kartın kılavuzu"));
    EXPECT_EQ(again.help->KullaniciText->toPlainText(), QStringLiteral("Benim notum"));
    EXPECT_FALSE(again.help->KullaniciText->document()->isModified());
}

TEST(HelpViewer, FilesThatCannotBeWrittenAreReportedAndTheViewerStaysOpen)
{
    FormsProgram p;
    // Tests run as root, so a plain file where the folder belongs is what makes writes fail.
    yaz(p.path(QStringLiteral("Help")), "bir dosya");
    Yardim y;
    TFHelp &h = *y.help;
    EXPECT_TRUE(h.HelpText->toPlainText().isEmpty());
    h.KullaniciText->insertPlainText(QStringLiteral("Kaybolmamalı"));

    EXPECT_THROW(h.Kaydet->trigger(), SilentAbort);
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors().first().startsWith(QStringLiteral("Yardım dosyası kaydedilemedi: ")));
    EXPECT_TRUE(h.isVisible());

    QTest::mouseClick(h.BtnKapat, Qt::LeftButton);
    EXPECT_EQ(p.sink().errors().size(), 2);
    EXPECT_TRUE(h.isVisible()) << "the notes were not saved, so the viewer stays open";
    EXPECT_EQ(h.KullaniciText->toPlainText(), QStringLiteral("Kaybolmamalı"));
    EXPECT_EQ(icerik(p.path(QStringLiteral("Help"))), QByteArray("bir dosya"));
}
