/*
 * Exercises the document windows through their own buttons and checks what is left on disk, in the
 * LOG table and in the message sink. BelgeOrtami supplies the running program and one record
 * folder, and opens the shared window through BelgeFormunuGoster; the older window is built
 * directly by its own test. Dialog answers and confirmations are queued first, because the click
 * that needs them runs the dialog before it returns. Folder listings arrive later, so tests wait
 * for the expected names before they select anything.
 */
#include "FormsFixture.h"

#include "db/TCorvanaDB.h"
#include "documents/FileListView.h"
#include "documents/TFBelge.h"
#include "documents/TFStdBelge.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "sdm/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Creates missing parent folders and replaces existing content. The file is closed when f leaves
// scope, so the bytes are on disk on return. A failed ASSERT leaves only this helper; the calling
// test goes on with the failure recorded.
void yaz(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// The marker for a file that cannot be opened keeps a missing file apart from an empty one, which
// reads as an empty array.
QByteArray oku(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// ISLEM | [TABLE] | KAYITNO | DEGISIKLIK of the LOG rows, oldest first.
QStringList logSatirlari(TCorvanaDB &db)
{
    // Only add and delete rows are read, so rows of other kinds do not disturb the counts. TABLE
    // is an SQL keyword and needs its brackets.
    QSqlQuery q = db.Execute(QStringLiteral("SELECT ISLEM, [TABLE], KAYITNO, DEGISIKLIK FROM LOG WHERE ISLEM IN ('EKLE', 'SIL') ORDER BY LOGID"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

// The cut to 100 applies to prefix and path together: "BELGE -> " takes 9 characters, which leaves
// 91 for the path. Table REZ and record 42 must match what BelgeOrtami::ac passes.
QString logSatiri(const QString &islem, const QString &path)
{
    return islem + QStringLiteral("|REZ|42|") + (QStringLiteral("BELGE -> ") + path).left(100);
}

// Sorting makes the result independent of the view's order, so expected lists must be written
// sorted too: "DOC1.txt" comes before "DOC12a.pdf" because '.' sorts before '2'.
QStringList listelenenler(const FileListView *slv)
{
    QStringList names;
    for (const QString &path : slv->listedPaths())
        names << QFileInfo(path).fileName();
    names.sort();
    return names;
}

// Keeps the event loop running while it polls, so the view can finish loading; gives false if the
// names still differ after 5 seconds.
bool listeOldu(const FileListView *slv, const QStringList &names)
{
    return QTest::qWaitFor([&] { return listelenenler(slv) == names; }, 5000);
}

// The next file dialog chooses `path`.
void dosyaSec(const QString &path)
{
    // The path is captured by value because the lambda runs after dosyaSec has returned. The
    // folder is set first, since the file is then selected by its bare name. The cast relies on
    // the next modal dialog being a QFileDialog.
    SonrakiModaliCevapla([path](QDialog &dialog) {
        auto &fd = static_cast<QFileDialog &>(dialog);
        fd.setDirectory(QFileInfo(path).path());
        fd.selectFile(QFileInfo(path).fileName());
        dialog.accept();  // the file dialog's own accept: the chosen file must exist
    });
}

// p is declared before klasor because klasor's initialiser calls p.folder().
struct BelgeOrtami {
    FormsProgram p;
    QString klasor = p.folder() + QStringLiteral("BELGELER/REZ/42/");

    ~BelgeOrtami()
    {
        // The window is found by name, as it belongs to the program and not to this struct; a test
        // may already have closed it. The destructor body runs before the members are destroyed,
        // so the window goes while p still exists.
        if (QWidget *w = UygulamaFormuBul(QStringLiteral("FStdBelge")))
            delete w;
    }
    // Reads klasor at the time of the call, so a test may change it or block its creation
    // beforehand.
    TFStdBelge *ac(const QString &mask = {})
    {
        return BelgeFormunuGoster(klasor, mask, QStringLiteral("REZ"), QStringLiteral("42"));
    }
};

} // namespace

TEST(Documents, AFileIsLoggedOnceAndOnlyAfterACompleteCopy)
{
    BelgeOrtami o;
    yaz(o.klasor + QStringLiteral("sozlesme.txt"), "eski");
    const QString kaynak = o.p.folder() + QStringLiteral("gelen/sozlesme.txt");
    yaz(kaynak, "yeni");
    TFStdBelge *f = o.ac();
    ParamYaz(QStringLiteral("Belge"), QStringLiteral("Izin Verilen Belge Turleri"), QStringLiteral("Hepsi|*.*"));
    const QString hedef = o.klasor + QStringLiteral("sozlesme.txt");

    struct Row {
        const char *fault;
        std::function<void()> prepare;
        QByteArray content;
        QStringList log;
    };
    // The rows share one window, file and log, and run in order. The first replaces "eski" by
    // "yeni" and adds the single EKLE row; the second expects exactly that state again, so
    // swapping them would break it.
    const Row rows[] = {
        {"overwrites_the_same_name_and_logs_once_after_the_copy", [&] { dosyaSec(kaynak); }, "yeni",
         {logSatiri(QStringLiteral("EKLE"), hedef)}},
        {"a_cancelled_dialog_logs_nothing",
         [] { SonrakiModaliCevapla([](QDialog &d) { d.reject(); }); }, "yeni", {logSatiri(QStringLiteral("EKLE"), hedef)}},
    };
    for (const Row &row : rows) {
        row.prepare();
        f->BBEkle->click();
        EXPECT_EQ(oku(hedef), row.content) << row.fault;
        EXPECT_EQ(logSatirlari(o.p.db()), row.log) << row.fault;
    }
    EXPECT_TRUE(o.p.sink().entries().isEmpty());

    // The folder is gone (a plain file in its place): the copy fails and nothing is logged.
    QDir(o.klasor).removeRecursively();
    // klasor ends in a slash; chopping it turns ".../REZ/42/" into ".../REZ/42", so the plain file
    // takes the folder's own name.
    yaz(o.klasor.chopped(1), "engel");
    dosyaSec(kaynak);
    f->BBEkle->click();
    ASSERT_EQ(o.p.sink().messages().size(), 1);
    EXPECT_TRUE(o.p.sink().messages()[0].contains(QDir::toNativeSeparators(hedef)));
    EXPECT_EQ(logSatirlari(o.p.db()).size(), 1) << "a failed copy writes no EKLE row";
}

TEST(Documents, TheAddDialogTakesTheAllowedTypesAndAPlainDefaultExtension)
{
    BelgeOrtami o;
    TFStdBelge *f = o.ac();
    struct Row {
        const char *fault;
        QString mask;
        QString varsayilan;
        QString suffix;
    };
    // A suffix is expected only for a plain default type with no record mask: "pdf" gives "pdf",
    // while "*" or the mask "DOC12*" gives none.
    const Row rows[] = {
        {"the_default_type_star_is_no_extension", {}, QStringLiteral("*"), {}},
        {"a_plain_default_type_is_the_extension", {}, QStringLiteral("pdf"), QStringLiteral("pdf")},
        {"the_record_mask_wins_but_is_no_extension", QStringLiteral("DOC12*"), QStringLiteral("pdf"), {}},
    };
    for (const Row &row : rows) {
        f->HdfFilterFileExt = row.mask;
        ParamYaz(QStringLiteral("Belge"), QStringLiteral("Varsayilan Belge Turu"), row.varsayilan);
        QStringList filters;
        QString suffix;
        // The dialog's values are copied out while it is up, and rejecting it keeps the click from
        // copying a file.
        SonrakiModaliCevapla([&](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            filters = fd.nameFilters();
            suffix = fd.defaultSuffix();
            fd.reject();
        });
        f->BBEkle->click();
        // This test sets no "Izin Verilen Belge Turleri", so these are the filters used without
        // that setting; they stay the same for each mask and default type.
        EXPECT_EQ(filters, (QStringList{QStringLiteral("Word Belge (*.doc*)"), QStringLiteral("Excel Belge (*.xls*)"),
                                        QStringLiteral("Resim Belge (*.jpg)"), QStringLiteral("Resim Belge (*.png)"),
                                        QStringLiteral("Text Belge (*.txt)"), QStringLiteral("PDF (*.pdf)")}))
            << row.fault;
        EXPECT_EQ(suffix, row.suffix) << row.fault;
    }
    EXPECT_EQ(f->FOD->windowTitle(), QStringLiteral("Dosyayı Seçiniz"));
}

TEST(Documents, EverySelectedItemIsAskedForAndOnlyDeletionsThatHappenedAreLogged)
{
    BelgeOrtami o;
    for (const char *name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        yaz(o.klasor + QString::fromLatin1(name), "x");
    yaz(o.klasor + QStringLiteral("ekler/not.txt"), "dolu");
    TFStdBelge *f = o.ac();
    ASSERT_TRUE(listeOldu(f->SLV, {QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf"),
                                   QStringLiteral("d.pdf"), QStringLiteral("ekler")}));

    // One question is asked per selected item and the answers are used in order: a.pdf yes, b.pdf
    // no, c.pdf yes. Hence three identical questions but two SIL rows.
    f->SLV->selectNames({QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")});
    o.p.sink().answer(OnayCevabi::Evet);
    o.p.sink().answer(OnayCevabi::Hayir);
    o.p.sink().answer(OnayCevabi::Evet);
    f->BBSil->click();
    EXPECT_EQ(o.p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList(3, QStringLiteral("Seçilen dosya(lar) silinecektir emin misiniz?")));
    EXPECT_FALSE(QFile::exists(o.klasor + QStringLiteral("a.pdf")));
    EXPECT_TRUE(QFile::exists(o.klasor + QStringLiteral("b.pdf"))) << "No keeps the file";
    EXPECT_FALSE(QFile::exists(o.klasor + QStringLiteral("c.pdf")));
    EXPECT_EQ(logSatirlari(o.p.db()), (QStringList{logSatiri(QStringLiteral("SIL"), QDir::cleanPath(o.klasor + "a.pdf")),
                                                   logSatiri(QStringLiteral("SIL"), QDir::cleanPath(o.klasor + "c.pdf"))}));

    // A folder with files in it cannot be deleted: it stays, no row, and the reason is shown.
    o.p.sink().clear();
    // The view must have dropped a.pdf and c.pdf before the next selection. Clearing the sink
    // leaves the LOG table alone, so the two earlier rows still count below.
    ASSERT_TRUE(listeOldu(f->SLV, {QStringLiteral("b.pdf"), QStringLiteral("d.pdf"), QStringLiteral("ekler")}));
    f->SLV->selectNames({QStringLiteral("ekler")});
    // No answer is queued for this click; the checks below hold only if the sink then lets the
    // deletion go ahead.
    f->BBSil->click();
    EXPECT_TRUE(QFileInfo(o.klasor + QStringLiteral("ekler/not.txt")).exists());
    EXPECT_EQ(logSatirlari(o.p.db()).size(), 2);
    ASSERT_EQ(o.p.sink().messages().size(), 1);
    EXPECT_TRUE(o.p.sink().messages()[0].startsWith(QStringLiteral("Silinemedi: ") +
                                                      QDir::toNativeSeparators(QDir::cleanPath(o.klasor + "ekler"))))
        << o.p.sink().messages()[0].toStdString();
    // The reason is compared with the system's own text for a directory that is not empty, so the
    // check does not depend on the message language.
    EXPECT_TRUE(o.p.sink().messages()[0].contains(QString::fromLocal8Bit(strerror(ENOTEMPTY))));
}

TEST(Documents, TheOpenerShowsOneWindowThatFollowsTheRecordAndItsMask)
{
    BelgeOrtami o;
    const QString ortak = o.p.folder() + QStringLiteral("BELGELER/ORTAK/");
    for (const char *name : {"DOC12a.pdf", "DOC12b.jpg", "DOC13.pdf", "DOC1.txt"})
        yaz(ortak + QString::fromLatin1(name), "x");

    TFStdBelge *f = o.ac();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(QFileInfo(o.klasor).isDir()) << "the record's folder is created";
    EXPECT_EQ(f->rgtip->toolTip(), o.klasor);
    EXPECT_EQ(f->rgtipIndex(), 2) << "the detail view at start";
    EXPECT_FALSE(f->BtnPost->isVisible());
    // The fallback "?" differs from the expected "0", so this passes only if the setting has
    // really been stored.
    EXPECT_EQ(ParamGetir(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
                         QStringLiteral("?")),
              QStringLiteral("0"));

    // A second call points the open window at another folder, mask and record instead of making a
    // new one.
    TFStdBelge *ayni = BelgeFormunuGoster(ortak, QStringLiteral("DOC12*"), QStringLiteral("REZ"), QStringLiteral("43"));
    EXPECT_EQ(ayni, f) << "one FStdBelge for the program";
    EXPECT_EQ(f->RecordID, QStringLiteral("43"));
    // "DOC12*" takes DOC12a.pdf and DOC12b.jpg but neither DOC13.pdf nor DOC1.txt; the empty mask
    // below lists all four.
    EXPECT_TRUE(listeOldu(f->SLV, {QStringLiteral("DOC12a.pdf"), QStringLiteral("DOC12b.jpg")}))
        << listelenenler(f->SLV).join(QLatin1Char(',')).toStdString();

    BelgeFormunuGoster(ortak, QString());
    EXPECT_TRUE(listeOldu(f->SLV, {QStringLiteral("DOC1.txt"), QStringLiteral("DOC12a.pdf"), QStringLiteral("DOC12b.jpg"),
                                   QStringLiteral("DOC13.pdf")}))
        << listelenenler(f->SLV).join(QLatin1Char(',')).toStdString();

    f->BtnVazgec->click();
    // Closing only schedules the deletion. Delivering the deferred deletes here makes the window
    // disappear before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(UygulamaFormuBul(QStringLiteral("FStdBelge")), nullptr) << "closing frees the window";
}

TEST(Documents, AFolderThatCannotBeCreatedIsReportedWithItsPath)
{
    BelgeOrtami o;
    // A file named BELGELER stands where the first folder of the path must go, so BELGELER/REZ/42
    // cannot be made.
    yaz(o.p.folder() + QStringLiteral("BELGELER"), "bir dosya");
    EXPECT_THROW(o.ac(), SilentAbort);
    ASSERT_EQ(o.p.sink().errors().size(), 1);
    EXPECT_EQ(o.p.sink().errors()[0], QStringLiteral("Klasör oluşturulamadı: ") + QDir::toNativeSeparators(o.klasor));
    QWidget *w = UygulamaFormuBul(QStringLiteral("FStdBelge"));
    // Whether the form was built before the failure is left open; it just must not be visible.
    EXPECT_TRUE(!w || !w->isVisible());
}

TEST(Documents, TheQrCodeReadsBackAsTheFolderPath)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    BelgeOrtami o;
    // Must be set before ac(). Spaces and Turkish letters show whether the path survives encoding;
    // the output is decoded as UTF-8 below.
    o.klasor = o.p.folder() + QStringLiteral("BELGELER/MÜŞTERİ KARTI/Işıl Çağ 7/");
    TFStdBelge *f = o.ac();
    const QString png = o.p.folder() + QStringLiteral("qr.png");
    ASSERT_TRUE(f->QrCode->pixmap().save(png));
    QProcess zbar;
    // --raw prints the data without the symbol type in front, and -q drops the statistics, so the
    // output can be compared directly.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    // Trimming removes the line end after the data; the path ends in a slash and loses nothing.
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), o.klasor);
}

TEST(Documents, TheOlderWindowAsksAndDeletesTheSelectedFileOnly)
{
    FormsProgram p;
    const QString klasor = p.folder() + QStringLiteral("BELGELER/ESKI/");
    yaz(p.folder() + QStringLiteral("gelen/son.pdf"), "son");
    for (const char *name : {"ilk.pdf", "orta.pdf"})
        yaz(klasor + QString::fromLatin1(name), "x");
    TFBelge f;
    f.HedefDizin = klasor;
    f.show();

    // The last file chosen in the dialog is the one the older window used to delete.
    dosyaSec(p.folder() + QStringLiteral("gelen/son.pdf"));
    f.BBEkle->click();
    ASSERT_TRUE(listeOldu(f.SLV, {QStringLiteral("ilk.pdf"), QStringLiteral("orta.pdf"), QStringLiteral("son.pdf")}));
    EXPECT_EQ(f.FOD->labelText(QFileDialog::Accept), QStringLiteral("Seç ve Ekle"));

    // The selected file differs from son.pdf, the one last chosen, so deleting the wrong one would
    // show.
    f.SLV->selectNames({QStringLiteral("ilk.pdf")});
    p.sink().answer(OnayCevabi::Hayir);
    f.BBSil->click();
    EXPECT_TRUE(QFile::exists(klasor + QStringLiteral("ilk.pdf"))) << "No deletes nothing";
    p.sink().answer(OnayCevabi::Evet);
    // The selection is not made again: it has to survive the refused question.
    f.BBSil->click();
    EXPECT_FALSE(QFile::exists(klasor + QStringLiteral("ilk.pdf")));
    EXPECT_TRUE(QFile::exists(klasor + QStringLiteral("orta.pdf")));
    EXPECT_TRUE(QFile::exists(klasor + QStringLiteral("son.pdf"))) << "not the file last chosen";
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).size(), 2);
    EXPECT_TRUE(logSatirlari(p.db()).isEmpty()) << "the older window writes no log";
}
