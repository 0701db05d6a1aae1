/*
 * Checks how a report definition is saved, loaded, copied and uploaded, reading the stored row
 * itself as well as the loaded object. Tests of stored content make a report with newReport, save
 * it, then look at its columns through siteValue or load it by GUID into a second
 * TCvnReportDesigner. Failures show in two ways: SaveReport throws, while LoadReport leaves a
 * message in the program's sink and marks the definition unusable. Two flags are followed
 * throughout: isNew makes the next save insert a row, and isDesigned tells of unsaved changes.
 */
#include "ReportSite.h"

#include "db/DbError.h"
#include "formml/ModalCalistir.h"
#include "sdm/EConvertError.h"
#include "sdm/CompanyDatabase.h"
#include "text/MemoBytes.h"
#include "tool/ReportGuid.h"

#include <QInputDialog>
#include <QUuid>

namespace {

QByteArray bytesOf(int size, char fill = 'x')
{
    return QByteArray(size, fill);
}

QByteArray everyByte()
{
    QByteArray bytes;
    // The counter is an int because a one-byte one could not reach 256 to end the loop. Byte n
    // stands at index n, which lets the tests look up a code by its position.
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

void answerInput(const QString &text)
{
    // text is captured by value because the answer runs later, when this function has returned.
    SonrakiModaliCevapla([text](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue(text);
        d.accept();
    });
}

} // namespace

class Storage : public ReportSite {};

TEST_F(Storage, ARoundTripKeepsEveryStoredPartAndDropsShortStreams)
{
    auto d = newReport();
    const QUuid master = QUuid::createUuid();
    d->setMasterGuid(master);
    d->SetReportSql(QStringLiteral("SELECT KODU,\r\n ADI FROM CARI"));
    d->setKeyFields(QStringLiteral("KODU"));
    d->setGridStyleName(QStringLiteral("Mavi"));
    d->setRprName(QStringLiteral("CARI.RPR"));
    d->setDefaultReportType(tcvnRTPivot);
    // The sizes sit around the limit of 10 bytes: 10 is kept, 9 is dropped, 40 lies well above it,
    // and the 256 distinct values test the character conversion.
    d->GridDesign() = bytesOf(10, 'g');
    d->FastReportDesign() = bytesOf(9, 'f');
    d->PreviewDesign() = bytesOf(40, 'p');
    d->PivotDesign() = everyByte();
    d->SaveReport();
    EXPECT_FALSE(d->isNew());
    EXPECT_FALSE(d->isDesigned());
    EXPECT_TRUE(d->FastReportDesign().isEmpty()) << "a stream under 10 bytes is emptied as it is stored";
    EXPECT_TRUE(siteValue(QStringLiteral("FRDESIGN"), d->ReportId()).isNull()) << "and stored as NULL";
    EXPECT_EQ(siteValue(QStringLiteral("REPORTTYPE"), d->ReportId()).toInt(), 1) << "a pivot report is still a report";
    EXPECT_EQ(siteValue(QStringLiteral("DEFAULTFORMAT"), d->ReportId()).toInt(), 6);
    EXPECT_GT(siteValue(QStringLiteral("REPORTID"), d->ReportId()).toInt(), 0);
    // everyByte has 0x80 at index 0x80, and that code is the euro sign in Windows-1254.
    EXPECT_EQ(siteValue(QStringLiteral("PIVOTDESIGN"), d->ReportId()).toString().mid(0x80, 1), QStringLiteral("€"))
        << "a byte is its Windows-1254 character in the column";

    // A definition takes two connections: Cnn for the report's data and CnnList for the table that
    // holds the definitions.
    TCvnReportDesigner loaded;
    loaded.setCnn(sdm->DB);
    loaded.setCnnList(sdm->DB);
    loaded.LoadReport(ReportGuidText(d->ReportId()), false);
    EXPECT_TRUE(program.sink().entries().isEmpty());
    EXPECT_EQ(loaded.ReportId(), d->ReportId());
    EXPECT_EQ(loaded.MasterGuid(), master);
    EXPECT_EQ(loaded.ReportCaption(), QStringLiteral("Satışlar"));
    EXPECT_EQ(loaded.ReportSql(), (QStringList{QStringLiteral("SELECT KODU,"), QStringLiteral(" ADI FROM CARI")}));
    EXPECT_EQ(loaded.KeyFields(), QStringLiteral("KODU"));
    EXPECT_EQ(loaded.GridStyleName(), QStringLiteral("Mavi"));
    EXPECT_EQ(loaded.RprName(), QStringLiteral("CARI.RPR"));
    EXPECT_EQ(loaded.DefaultReportType(), tcvnRTPivot);
    EXPECT_EQ(loaded.Aktif_Modul, 1);
    EXPECT_EQ(loaded.GridDesign(), bytesOf(10, 'g')) << "a stream of exactly 10 bytes is stored";
    EXPECT_TRUE(loaded.FastReportDesign().isEmpty());
    EXPECT_EQ(loaded.PreviewDesign(), bytesOf(40, 'p'));
    EXPECT_EQ(loaded.PivotDesign(), everyByte()) << "all 256 byte values make the trip through the memo";
    EXPECT_FALSE(loaded.isDesigned());
    EXPECT_FALSE(loaded.isNew());
}

TEST_F(Storage, TheMemoFormHoldsEveryByteAsOneCharacter)
{
    // One character per byte is what makes the form reversible: a code without a character keeps
    // its own number instead of turning into a question mark. Only text that did not come from
    // bytes can lose something, such as U+4E2D below.
    const QString text = memoTextFromBytes(everyByte());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x81), QChar(0x81)) << "an undefined code is the control character of its number";
    EXPECT_EQ(text.at(0xFD), QStringLiteral("ı").at(0));
    EXPECT_EQ(memoBytesFromText(text), everyByte());
    EXPECT_EQ(memoBytesFromText(QStringLiteral("a\u4E2Db")), QByteArray("a?b")) << "a character the code page lacks";
}

TEST_F(Storage, ViewsAreWrittenOnlyWhenLoadedWithThemAndTheirTitlesNever)
{
    auto d = newReport();
    d->SaveReport();
    const QString id = ReportGuidText(d->ReportId());
    // The view is written straight into the row so that both loads below start from stored values
    // that no save has put there.
    sdm->DBSetup->Execute(QStringLiteral("UPDATE RT_REPORTS SET VIEW2 = 'eski görünüm', VIEW2_TITLE = 'Eski' WHERE GUID = ?"), {id});

    TCvnReportDesigner plain;
    plain.setCnnList(sdm->DB);
    plain.LoadReport(id, false);
    plain.setPreview(2, bytesOf(20, 'v'));
    plain.SaveReport();
    EXPECT_EQ(siteValue(QStringLiteral("VIEW2"), d->ReportId()).toString(), QStringLiteral("eski görünüm"))
        << "a definition loaded without views leaves them untouched";

    TCvnReportDesigner withViews;
    withViews.setCnnList(sdm->DB);
    // The second argument of LoadReport decides what is read and also what a later save may write:
    // with true the views are loaded and saved, with false the save skips them even after
    // setPreview.
    withViews.LoadReport(id, true);
    EXPECT_EQ(withViews.Preview(2), memoBytesFromText(QStringLiteral("eski görünüm")));
    EXPECT_EQ(withViews.PreviewCaption(2), QStringLiteral("Eski"));
    withViews.setPreview(2, bytesOf(20, 'v'));
    withViews.setPreviewCaption(2, QStringLiteral("Yeni"));
    withViews.setPreview(3, bytesOf(5, 'v'));
    withViews.SaveReport();
    EXPECT_EQ(siteValue(QStringLiteral("VIEW2"), d->ReportId()).toString(), QString(20, QLatin1Char('v')));
    EXPECT_TRUE(siteValue(QStringLiteral("VIEW3"), d->ReportId()).isNull());
    EXPECT_EQ(siteValue(QStringLiteral("VIEW2_TITLE"), d->ReportId()).toString(), QStringLiteral("Eski"))
        << "view titles are never written by a save";
}

TEST_F(Storage, ZeroAndNullMasterGuidsLoadAsZero)
{
    auto d = newReport();
    d->SaveReport();
    EXPECT_EQ(siteValue(QStringLiteral("MASTERGUID"), d->ReportId()).toString(),
              QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    for (const char *stored : std::initializer_list<const char *>{"{00000000-0000-0000-0000-000000000000}", nullptr, ""}) {
        sdm->DBSetup->Execute(QStringLiteral("UPDATE RT_REPORTS SET MASTERGUID = ? WHERE GUID = ?"),
                              {stored ? QVariant(QString::fromLatin1(stored)) : QVariant(QMetaType::fromType<QString>()),
                               ReportGuidText(d->ReportId())});
        TCvnReportDesigner loaded;
        loaded.setCnnList(sdm->DB);
        // A random master beforehand proves that the load overwrites the field with zero and does
        // not just leave it at its initial value.
        loaded.setMasterGuid(QUuid::createUuid());
        loaded.LoadReport(ReportGuidText(d->ReportId()), false);
        EXPECT_TRUE(loaded.MasterGuid().isNull()) << (stored ? stored : "NULL");
        EXPECT_TRUE(loaded.isUsable());
    }
}

TEST_F(Storage, AMalformedGuidTextMakesNoDefinition)
{
    try {
        TCvnReportDesigner::CreateNewReport(1, QStringLiteral("X"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        FAIL() << "an unbraced GUID is not the stored form";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'6F9619FF-8B86-D011-B42D-00C04FC964FF' is not a valid GUID value"));
    }
    // Lower-case digits are accepted, and ReportGuidText writes them back in upper case with the
    // braces.
    const auto d = TCvnReportDesigner::CreateNewReport(1, QStringLiteral("X"), QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    EXPECT_EQ(ReportGuidText(d->MasterGuid()), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    EXPECT_TRUE(d->isNew());
    EXPECT_FALSE(d->isDesigned()) << "setting the master of a new report is not a change";
}

// Loading another report that fails keeps the new row's fields beside the previous
// report's SQL and designs: such a mix must never be saved under the new GUID.
TEST_F(Storage, AFailedLoadLeavesTheDefinitionUnusable)
{
    auto first = newReport(QStringLiteral("Birinci"));
    first->SetReportSql(QStringLiteral("SELECT 1"));
    first->GridDesign() = bytesOf(30, 'g');
    first->SaveReport();
    auto second = newReport(QStringLiteral("İkinci"));
    second->SaveReport();
    // Only this column is spoiled, so the load takes the id, then stops at the master GUID before
    // it gets to the SQL and the designs.
    sdm->DBSetup->Execute(QStringLiteral("UPDATE RT_REPORTS SET MASTERGUID = 'bozuk' WHERE GUID = ?"), {ReportGuidText(second->ReportId())});

    TCvnReportDesigner d;
    d.setCnnList(sdm->DB);
    d.LoadReport(ReportGuidText(first->ReportId()), false);
    program.sink().clear();
    d.LoadReport(ReportGuidText(second->ReportId()), false);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("'bozuk' is not a valid GUID value")});
    EXPECT_FALSE(d.isUsable());
    EXPECT_FALSE(d.isDesigned());
    EXPECT_EQ(d.ReportId(), second->ReportId()) << "what came before the failure stays assigned";
    try {
        d.SaveReport();
        FAIL() << "a mixed definition was saved";
    } catch (const report::ReportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Rapor yüklenemediği için kaydedilemez."));
    }
    // The second report never had a grid design, so the first report's 30 bytes turning up here
    // would mean the mix was saved under the wrong id.
    EXPECT_TRUE(siteValue(QStringLiteral("GRIDDESIGN"), second->ReportId()).isNull()) << "nothing was written";

    program.sink().clear();
    d.LoadReport(QStringLiteral("{00000000-0000-0000-0000-000000000001}"), false);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Rapor yüklemedi. (Rapor Yok)")});
    EXPECT_FALSE(d.isUsable());
    d.LoadReport(ReportGuidText(first->ReportId()), false);
    EXPECT_TRUE(d.isUsable()) << "a load that succeeds makes it usable again";
    d.SaveReport();
}

TEST_F(Storage, ASaveThatCannotWriteWritesNothing)
{
    auto d = newReport();
    // -1 counts as no module. The save refuses without adding a row, and both flags keep their
    // values so that it can be tried again, as the save with module 3 does.
    d->Aktif_Modul = -1;
    d->setKeyFields(QStringLiteral("A"));
    try {
        d->SaveReport();
        FAIL();
    } catch (const report::ReportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Aktif modül atanmamış."));
    }
    EXPECT_EQ(siteRows(), 0);
    EXPECT_TRUE(d->isNew());
    EXPECT_TRUE(d->isDesigned());

    d->Aktif_Modul = 3;
    d->SaveReport();
    // The row disappears behind the back of a definition that is no longer new: its save expects a
    // row to update, and throws instead of inserting a fresh one.
    sdm->DBSetup->Execute(QStringLiteral("DELETE FROM RT_REPORTS"));
    d->setKeyFields(QStringLiteral("B"));
    try {
        d->SaveReport();
        FAIL();
    } catch (const report::ReportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Rapor yüklemedi. (Rapor Yok)")) << "the site row vanished";
    }
    EXPECT_EQ(siteRows(), 0);
    EXPECT_TRUE(d->isDesigned());

    auto twin = newReport();
    twin->setReportId(d->ReportId());
    // Marked new again, d inserts its row under the old GUID, so the insert of twin, which carries
    // the same GUID, meets a duplicate.
    d->setNew(true);
    d->SaveReport();
    EXPECT_THROW(twin->SaveReport(), EDatabaseError) << "a duplicate GUID reaches the caller";
    EXPECT_TRUE(twin->isNew());
}

TEST_F(Storage, CopyFromTakesOnlyStreamsLongerThanTenBytes)
{
    auto source = newReport(QStringLiteral("Kaynak"));
    source->SetReportSql(QStringLiteral("SELECT 2"));
    // Copying is stricter than saving: 10 bytes are enough to be stored, but CopyFrom wants at
    // least 11. The copy starts with 20 bytes in both streams, so a skipped one shows as
    // unchanged.
    source->GridDesign() = bytesOf(10, 's');
    source->FastReportDesign() = bytesOf(11, 's');
    source->setPreview(4, bytesOf(12, 's'));
    source->setPreviewCaption(4, QStringLiteral("Görünüm 4"));
    source->SummaryItems << TCvnGridSumItem::CreateItem(QStringLiteral("X"), QString(), 1, 0);
    TCvnReportDesigner copy;
    copy.GridDesign() = bytesOf(20, 'c');
    copy.FastReportDesign() = bytesOf(20, 'c');
    copy.CopyFrom(*source);
    EXPECT_EQ(copy.GridDesign(), bytesOf(20, 'c')) << "a 10-byte stream is not copied";
    EXPECT_EQ(copy.FastReportDesign(), bytesOf(11, 's'));
    EXPECT_EQ(copy.Preview(4), bytesOf(12, 's'));
    // View titles and summary items stay behind, while id, SQL, caption and connection come along.
    // The copy counts as new and changed although it bears the source's id.
    EXPECT_TRUE(copy.PreviewCaption(4).isEmpty());
    EXPECT_TRUE(copy.SummaryItems.isEmpty());
    EXPECT_EQ(copy.ReportId(), source->ReportId());
    EXPECT_EQ(copy.ReportSqlText(), QStringLiteral("SELECT 2\r\n"));
    EXPECT_EQ(copy.ReportCaption(), QStringLiteral("Kaynak"));
    EXPECT_EQ(copy.Cnn(), sdm->DB);
    EXPECT_TRUE(copy.isNew());
    EXPECT_TRUE(copy.isDesigned());
}

TEST_F(Storage, TrackedWritersMarkOnlyRealChanges)
{
    auto d = newReport(QStringLiteral("A"));
    // Writing a caption or SQL equal to the present one does not mark the definition, and the id
    // and the RPR name do not mark it even with a new value.
    d->setReportCaption(QStringLiteral("A"));
    d->SetReportSql(QString());
    d->setReportId(QUuid::createUuid());
    d->setRprName(QStringLiteral("X.RPR"));
    EXPECT_FALSE(d->isDesigned());
    d->SetReportSql(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(d->isDesigned());
    d->SetDesigned(false);
    // The SQL text is kept with a CRLF after its line, so SELECT 1 with and without one are the
    // same text.
    d->SetReportSql(QStringLiteral("SELECT 1\r\n"));
    EXPECT_FALSE(d->isDesigned()) << "the same whole text";
}

TEST_F(Storage, LoadingThroughAClosedListConnectionClosesItAgain)
{
    auto d = newReport();
    d->SaveReport();
    // list shares the connection string but is a separate connection that has not been opened, so
    // the load has to open it itself and then leave it closed as it was.
    TCorvanaDB list(QStringLiteral("liste"));
    list.setConnectionString(sdm->DB->ConnectionString());
    sdm->DB->Close();
    TCvnReportDesigner loaded;
    loaded.setCnn(sdm->DB);
    loaded.setCnnList(&list);
    loaded.LoadReport(ReportGuidText(d->ReportId()), true);
    EXPECT_TRUE(loaded.isUsable());
    EXPECT_FALSE(list.Connected());
    EXPECT_TRUE(sdm->DB->Connected()) << "the data connection is opened and stays open";
}

TEST_F(Storage, AReportIsFoundByItsRprName)
{
    auto d = newReport();
    d->setRprName(QStringLiteral("STOK.RPR"));
    d->SaveReport();
    EXPECT_EQ(TCvnReportDesigner::GetByRprName(1, sdm->DB, QStringLiteral("YOK.RPR"), kSiteReportsDatabase, true), nullptr);
    // Module 7 is asked for while the row holds 1, which shows that the search does not go by
    // module.
    const auto found = TCvnReportDesigner::GetByRprName(7, sdm->DB, QStringLiteral("STOK.RPR"), kSiteReportsDatabase, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ReportId(), d->ReportId());
    EXPECT_EQ(found->Cnn(), sdm->DB);
    EXPECT_EQ(found->CnnList(), sdm->DB);
    EXPECT_EQ(found->Aktif_Modul, 1) << "the module comes from the row";
}

TEST_F(Storage, UploadAsksTheAccessCodeAndLeavesTheLocalStateAsItWas)
{
    auto d = newReport();
    d->SaveReport();
    d->setKeyFields(QStringLiteral("KODU"));
    ASSERT_TRUE(d->isDesigned());

    answerInput(QStringLiteral("1234"));
    d->SaveReportToVesnoServer();
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Hatalı şifre girildi!")});
    EXPECT_EQ(libraryRows(), 0);

    SonrakiModaliCevapla([](QDialog &dialog) {
        EXPECT_EQ(static_cast<QInputDialog &>(dialog).textEchoMode(), QLineEdit::Password) << "the code is typed masked";
        dialog.reject();
    });
    d->SaveReportToVesnoServer();
    EXPECT_EQ(libraryRows(), 0);
    EXPECT_FALSE(d->isThereServerCopy());

    answerInput(QStringLiteral("4968"));
    d->SaveReportToVesnoServer();
    EXPECT_EQ(scalar(library(), QStringLiteral("SELECT KEYFIELDS FROM RT_REPORTS WHERE GUID = ?"), {ReportGuidText(d->ReportId())})
                  .toString(),
              QStringLiteral("KODU"))
        << "inserted under the same GUID";
    EXPECT_TRUE(d->isThereServerCopy());
    EXPECT_FALSE(d->isNew());
    // The change has reached the library but not the site row, so the definition stays marked for
    // the next ordinary save.
    EXPECT_TRUE(d->isDesigned());
    EXPECT_EQ(d->FDBName, kSiteReportsDatabase);
    EXPECT_EQ(d->Cnn(), sdm->DB);

    auto fresh = newReport(QStringLiteral("Yeni"));
    answerInput(QStringLiteral("4968"));
    fresh->SaveReportToVesnoServer();
    // The library now holds both reports while the site still has one row: an upload inserts there
    // without saving locally.
    EXPECT_EQ(libraryRows(), 2);
    EXPECT_TRUE(fresh->isNew()) << "the site still has no row of it";
    EXPECT_EQ(siteRows(), 1);
}

TEST_F(Storage, AnUnreachableLibraryFailsTheUploadAndRestoresTheDefinition)
{
    // The library's connection string is replaced by one that cannot be opened, and flush puts it
    // in the file before the upload needs it.
    IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
    ini.writeString(QStringLiteral("Merkez Sunucu"), QStringLiteral("Baglanti Cumlesi"),
                    QStringLiteral("Provider=SQLite;Initial Catalog=CORVANA;Data Source=Yok"));
    ini.flush();
    auto d = newReport();
    answerInput(QStringLiteral("4968"));
    EXPECT_THROW(d->SaveReportToVesnoServer(), EDatabaseError);
    EXPECT_TRUE(d->isNew());
    EXPECT_FALSE(d->isDesigned());
    // The database name and the connection must be the site's again even after a failed upload, or
    // the next save would go to the wrong place.
    EXPECT_EQ(d->FDBName, kSiteReportsDatabase);
    EXPECT_EQ(d->Cnn(), sdm->DB);
    // An unreachable library is an error here, not the answer that no copy exists.
    EXPECT_THROW(d->isThereServerCopy(), EDatabaseError);
}
