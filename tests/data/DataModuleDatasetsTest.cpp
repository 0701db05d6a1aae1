/*
 * Checks the rules that the data module attaches to its datasets: default rows and field values,
 * questions and refusals on delete, master and detail rows, and the selection of companies. The
 * Datasets fixture starts the program, creates the tables of the main and the setup database and
 * empties the message sink, so a test sees only messages it caused. Tests seed rows with plain
 * SQL, drive the datasets of TFSDM and, where stored rows matter, read them back with SQL, past
 * the dataset itself. Scripted answers in the sink take the place of the user's replies.
 */
#include "TestProgram.h"
#include "TestDay.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/Globals.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class Datasets : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        TablolariTanimdanYarat(*sdm->DB, StandartTablolar());
        TablolariTanimdanYarat(*sdm->DBSetup, KurulumTablolari());
        // Drops whatever start-up and table creation reported, because the tests compare the
        // complete list of messages.
        program.sink().clear();
    }
    QString scalar(TCorvanaDB &db, const QString &sql)
    {
        QSqlQuery q = db.Execute(sql);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // Walks the whole dataset and leaves it behind its last row; a caller that needs a current row
    // afterwards has to call First again.
    QStringList column(DataSet &d, const QString &field)
    {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(field).AsString();
        return out;
    }

    const TestDay day;  // before the start-up, which stores the business date
    TestProgram program;
    // Not owned here: it points to the module returned by program.start() and is valid only as
    // long as program lives.
    TFSDM *sdm = nullptr;
};

} // namespace

TEST_F(Datasets, EmptyCurrencyTableGetsFourCurrenciesButNeverThroughAFilter)
{
    // An empty result under a filter does not prove that the table is empty. Filling it here could
    // add currencies that are already stored but filtered out.
    sdm->tDoviz->eFilter = QStringLiteral("KODU='USD'");
    sdm->tDoviz->Open();
    EXPECT_TRUE(sdm->tDoviz->IsEmpty()) << "a filtered open inserts nothing";
    sdm->tDoviz->Close();
    sdm->tDoviz->eFilter.clear();
    sdm->tDoviz->Open();
    // The order matters in this comparison: TL comes first and the list is not alphabetical.
    EXPECT_EQ(column(*sdm->tDoviz, QStringLiteral("KODU")),
              (QStringList{QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GBP")}));
    EXPECT_EQ(scalar(*sdm->DB, QStringLiteral("SELECT COUNT(*) FROM DOVIZ")), QStringLiteral("4"));
}

TEST_F(Datasets, NewRowsGetTheirDefaults)
{
    sdm->User = QStringLiteral("AYSE");
    sdm->tMesaj->Open();
    sdm->tMesaj->Append();
    EXPECT_EQ(sdm->tMesaj->FieldByName(QStringLiteral("GONDEREN")).AsString(), QStringLiteral("AYSE"));
    EXPECT_EQ(sdm->tMesaj->FieldByName(QStringLiteral("OKUNDU")).AsInteger(), 0);
    // Cancel drops the appended row, so only the defaults are looked at and nothing is stored.
    sdm->tMesaj->Cancel();
    sdm->tKurGir->Open();
    sdm->tKurGir->Append();
    const QDate rateDate = sdm->tKurGir->FieldByName(QStringLiteral("TARIH")).AsDateTime().date();
    EXPECT_EQ(rateDate, day.expected(rateDate)) << "the business date";
    sdm->tKurGir->Cancel();
    sdm->tUser->Open();
    sdm->tUser->Append();
    EXPECT_EQ(sdm->tUser->FieldByName(QStringLiteral("YETKISI")).AsInteger(), 7);
    sdm->tUser->Cancel();
    sdm->User.clear();
}

TEST_F(Datasets, DeletingAUserAsksAndTakesItsRightsAlong)
{
    sdm->DB->Execute(QStringLiteral("INSERT INTO [USER] (KODU, ADI) VALUES ('AYSE', 'Ayşe'), ('ALI', 'Ali')"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('AYSE', 'Kart', 1), ('ALI', 'Kart', 1)"));
    // The filter leaves AYSE as the only row, which makes her the current row that Delete works
    // on.
    sdm->tUser->eFilter = QStringLiteral("KODU='AYSE'");
    sdm->tUser->Open();
    // One scripted refusal covers the first Delete only. The second Delete finds no scripted
    // answer left and goes through, so the sink agrees by default.
    program.sink().answer(OnayCevabi::Hayir);
    EXPECT_THROW(sdm->tUser->Delete(), SilentAbort);
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("İşlem iptal Edildi")});
    EXPECT_EQ(scalar(*sdm->DB, QStringLiteral("SELECT COUNT(*) FROM [USER]")), QStringLiteral("2")) << "the row stays";
    sdm->tUser->Delete();
    EXPECT_EQ(scalar(*sdm->DB, QStringLiteral("SELECT COUNT(*) FROM [USER] WHERE KODU='AYSE'")), QStringLiteral("0"));
    // With the rights of AYSE gone, the joined list consists of ALI alone, which also shows that
    // other users' rights are untouched.
    EXPECT_EQ(scalar(*sdm->DB, QStringLiteral("SELECT GROUP_CONCAT(KODU) FROM USERD")), QStringLiteral("ALI"));
    EXPECT_EQ(program.sink().texts(ScriptedMessageSink::Kind::Confirm).last(),
              QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?"));
}

TEST_F(Datasets, PlacesWithChildrenCannotBeDeleted)
{
    // REFID names the parent, which gives the chain 1, 2, 3, 4 from country down to quarter.
    // REFTYPE is the level, and the last row has 5 and not 4, so the district has a child, but not
    // of the level its delete looks for.
    sdm->DBSetup->Execute(QStringLiteral("INSERT INTO LOCATIONS (ID, NAME, REFID, REFTYPE) VALUES "
                                         "(1, 'Türkiye', NULL, 1), (2, 'İzmir', 1, 2), (3, 'Çeşme', 2, 3), (4, 'Alaçatı', 3, 5)"));
    sdm->TULKE->Open();
    EXPECT_THROW(sdm->TULKE->Delete(), SilentAbort);
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz.")});
    EXPECT_TRUE(program.sink().texts(ScriptedMessageSink::Kind::Confirm).isEmpty()) << "nothing is asked";

    program.sink().clear();
    sdm->TSEHIRLER->Open();
    sdm->TILCE->Open();
    ASSERT_EQ(column(*sdm->TILCE, QStringLiteral("NAME")), QStringList{QStringLiteral("Çeşme")});
    // The column call above ran to the end of the dataset, so the row to delete has to be made
    // current again.
    sdm->TILCE->First();
    sdm->TILCE->Delete();
    EXPECT_TRUE(program.sink().errors().isEmpty()) << "a district checks neighbourhoods only, not quarters";

    sdm->TSEHIRLER->Append();
    EXPECT_EQ(sdm->TSEHIRLER->FieldByName(QStringLiteral("REFTYPE")).AsInteger(), 2) << "a new city is of level 2";
    sdm->TSEHIRLER->Cancel();
}

TEST_F(Datasets, DetailRowsOfTheMasterRow)
{
    sdm->DB->Execute(QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('AYSE'), ('ALI')"));
    sdm->DB->Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM) VALUES ('AYSE', 'A'), ('AYSE', 'B'), ('ALI', 'A')"));
    // Descending order puts AYSE before ALI, so she is the master row for the detail checks below.
    sdm->tUser->eOrder = QStringLiteral("KODU DESC");
    sdm->tUser->Open();
    // The detail dataset is closed at this point; DetailVar opens it for the look and closes it
    // afterwards.
    EXPECT_TRUE(sdm->DetailVar(*sdm->tUserD));
    EXPECT_FALSE(sdm->tUserD->Active()) << "closed again";
    sdm->DeleteDetails(*sdm->tUserD);
    // The flag must be down again after the delete, because the dataset balance functions return
    // zero while it is set.
    EXPECT_FALSE(sdm->DeletingItems);
    EXPECT_EQ(scalar(*sdm->DB, QStringLiteral("SELECT GROUP_CONCAT(KODU) FROM USERD")), QStringLiteral("ALI"))
        << "only the master row's details";
    EXPECT_FALSE(sdm->DetailVar(*sdm->tUserD));

    // A dataset without a master source cannot be tied to a row. DetailVar then answers true, the
    // cautious reply for a caller about to delete, and DeleteDetails removes nothing; both leave a
    // message.
    TDDSet lone;
    lone.eTableName = QStringLiteral("USERD");
    lone.setConnection(sdm->DB);
    EXPECT_TRUE(sdm->DetailVar(lone));
    sdm->DeleteDetails(lone);
    EXPECT_EQ(program.sink().messages(), (QStringList{QStringLiteral("Master Source Yok, Detail Varmi Kontrol Edilemedi"),
                                                      QStringLiteral("Master Source Yok, Detail Silinemez")}));
    EXPECT_EQ(scalar(*sdm->DB, QStringLiteral("SELECT COUNT(*) FROM USERD")), QStringLiteral("1"));
}

TEST_F(Datasets, CompaniesOfThisKindAndBranchItems)
{
    // MODUL 1 and NULL are listed and 8 is left out. The result is sorted by name, since A comes
    // first although B was inserted before it.
    sdm->DBSetup->Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, MODUL) VALUES ('B', 1), ('A', NULL), ('C', 8)"));
    sdm->tSIRKETLER->Open();
    EXPECT_EQ(column(*sdm->tSIRKETLER, QStringLiteral("SIRKETADI")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    sdm->DB->Execute(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, 'M01', 'Merkez'), (2, 'M02', 'Sahil')"));
    // Opening the branch table also fills repSubeSec with one item per row, which is why the
    // dataset ends up behind its last row.
    sdm->tSube->Open();
    ASSERT_EQ(sdm->repSubeSec.size(), 2);
    EXPECT_EQ(sdm->repSubeSec[1].aciklama, QStringLiteral("Sahil"));
    EXPECT_EQ(sdm->repSubeSec[1].kisaAciklama, QStringLiteral("M02"));
    EXPECT_EQ(sdm->repSubeSec[1].tag.toInt(), 2);
    EXPECT_TRUE(sdm->tSube->Eof()) << "left after its last row";
}
