/*
 * Checks what a dataset does to a row between starting it and storing it. Starting a row may draw
 * a key from the SAYACLAR table, fill in schema defaults or first create a master row; posting
 * converts empty and NULL values and stamps branch and user. Results are mostly read back with
 * plain SQL, so a value that exists just in the dataset's buffer does not pass for a stored one.
 * SAYACLAR keeps its state for the length of a test, and each number drawn shifts the later ones,
 * so the expected keys depend on the order of the calls.
 */
#include "DatasetFixture.h"

#include "dataset/TDDSet.h"
#include "dataset/TDDTransaction.h"
#include "messages/MessageSink.h"

namespace {

class NewRows : public DatasetFixture {
protected:
    // Gives back a dataset that is already open, with nothing but the table name set. Tests that
    // need a property to be in force during Open build their own TDDSet instead.
    std::unique_ptr<TDDSet> open(const QString &table)
    {
        auto ds = std::make_unique<TDDSet>();
        ds->eTableName = table;
        ds->Open();
        return ds;
    }
    // SIRANO is the next number to hand out, not the last one used. A table that has drawn no
    // number has no row here, and the result is then an invalid QVariant rather than 0.
    QVariant counter(const QString &table)
    {
        return scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = ?"), {table});
    }
};

} // namespace

// The decision rests on the first field: it has to be an integer, must not be filled by the
// database itself, and the first "ID" in its name has to be the name's last two characters.
// MESAJID meets all three conditions, and each of the other tables breaks one of them.
TEST_F(NewRows, TheFirstFieldTakesACounterOnlyWhenItIsAnIntegerEndingInId)
{
    exec(QStringLiteral("CREATE TABLE MESAJ (MESAJID INT PRIMARY KEY, METIN VARCHAR(50))"));
    exec(QStringLiteral("INSERT INTO MESAJ VALUES (41, 'eski')"));
    exec(QStringLiteral("CREATE TABLE OTOLOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, METIN VARCHAR(50))"));
    exec(QStringLiteral("CREATE TABLE KART (IDNO INT, METIN VARCHAR(50))"));
    exec(QStringLiteral("CREATE TABLE KOD (KODID VARCHAR(10), METIN VARCHAR(50))"));
    // IDODEMEID does end in ID, but a search from the left finds the ID at position 0 first, so
    // the field is not taken as a counter key.
    exec(QStringLiteral("CREATE TABLE ODEME (IDODEMEID INT, METIN VARCHAR(50))"));
    struct Case {
        const char *name;
        QString table;
        QVariant expected;  // the first field's value on a new row
    };
    // MESAJ already holds key 41 and has no counter row yet, so its first number is 41 + 1 = 42,
    // and 43 is stored for the next caller.
    const QList<Case> cases{
        {"integer_ending_in_id_counts_from_the_largest_key", QStringLiteral("MESAJ"), 42},
        {"auto_increment_is_left_to_the_database", QStringLiteral("OTOLOG"), QVariant()},
        {"id_at_the_start_does_not_count", QStringLiteral("KART"), QVariant()},
        {"text_key_gets_nothing", QStringLiteral("KOD"), QVariant()},
        {"first_id_must_be_the_last_two_characters", QStringLiteral("ODEME"), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = open(c.table);
        record();
        ds->Append();
        EXPECT_EQ(ds->Fields(0).Value(), c.expected);
        // The row is dropped without posting, but the number it drew stays consumed, which is why
        // the check after the loop can still find 43.
        ds->Cancel();
    }
    EXPECT_EQ(counter(QStringLiteral("MESAJ")).toInt(), 43) << "the counter stores the next number";
    EXPECT_FALSE(counter(QStringLiteral("OTOLOG")).isValid());
}

// Follows one counter through direct calls and through Append, which draw from the same sequence:
// 1 for SayacBul, 2 for the cancelled row, 3 for the posted one.
TEST_F(NewRows, SayacBulRunsTheCounterBatchAndEveryCallConsumesANumber)
{
    exec(QStringLiteral("CREATE TABLE MESAJ (MESAJID INT PRIMARY KEY, METIN VARCHAR(50))"));
    auto ds = open(QStringLiteral("MESAJ"));
    record();
    EXPECT_EQ(ds->SayacBul(), 1) << "an empty table starts at 1";
    // The batch names both the table and its first field, since the key column is needed to find
    // the largest key when no counter row exists. Its parts are separated by a carriage return
    // alone, and the comparison is exact.
    EXPECT_EQ(statements.first(), QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 'MESAJ','MESAJID', @ID OUTPUT\rSELECT @ID"));
    ds->Append();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("MESAJID")).AsInteger(), 2);
    ds->Cancel();
    ds->Append();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("MESAJID")).AsInteger(), 3) << "a cancelled row's number is not given again";
    ds->FieldByName(QStringLiteral("METIN")).setValue(QStringLiteral("x"));
    ds->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT MESAJID FROM MESAJ")).toInt(), 3);

    // With the counter row gone, the next number has to come from the table: the largest key is
    // 10, so 11 is returned and 12 stored. Restarting at 1 would in time run into existing keys.
    exec(QStringLiteral("DELETE FROM SAYACLAR"));
    exec(QStringLiteral("INSERT INTO MESAJ VALUES (10, 'y')"));
    EXPECT_EQ(ds->SayacBul(), 11) << "a lost counter starts again after the largest key";
    EXPECT_EQ(counter(QStringLiteral("MESAJ")).toInt(), 12);
}

// MESAJID qualifies for a counter, so Append has to consult SAYACLAR, and without that table it
// must throw. Carrying on would leave the user in a row that has no key, so the dataset has to be
// back in browse state with no row added.
TEST_F(NewRows, AFailingCounterStopsTheInsert)
{
    exec(QStringLiteral("CREATE TABLE MESAJ (MESAJID INT PRIMARY KEY, METIN VARCHAR(50))"));
    exec(QStringLiteral("DROP TABLE SAYACLAR"));
    auto ds = open(QStringLiteral("MESAJ"));
    EXPECT_THROW(ds->Append(), EDatabaseError) << "the setup database's SAYACLAR never answers for the company's";
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse) << "the row is not started";
    EXPECT_EQ(ds->RecordCount(), 0);
}

// Follows the same defaults in two settings. Outside a batch the new row stays empty and the
// database fills in what the INSERT leaves out; inside a batch the dataset evaluates the schema's
// expressions itself as soon as the row starts.
TEST_F(NewRows, DefaultsComeFromTheSchemaAndNewRowsOfABatchTakeThem)
{
    exec(QStringLiteral("CREATE TABLE CARI (CARIKODU VARCHAR(10) PRIMARY KEY, DURUM INT DEFAULT ((1)), AKTIF BIT DEFAULT "
                        "((0)), TIP VARCHAR(5) DEFAULT ('A'), ORAN FLOAT DEFAULT ((1.5)), TARIH DATETIME DEFAULT "
                        "(getdate()), NOTU VARCHAR(10))"));
    TDDSet ds;
    ds.eTableName = QStringLiteral("CARI");
    // Has to be set before Open, which reads the defaults and then clears the flag.
    ds.eInitDefaultValues = true;
    ds.Open();
    EXPECT_FALSE(ds.eInitDefaultValues) << "read once per dataset";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DURUM")).DefaultExpression(), QStringLiteral("1"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AKTIF")).DefaultExpression(), QStringLiteral("False"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TIP")).DefaultExpression(), QStringLiteral("A"));
    // The fraction is held with a decimal comma and still in its parentheses at this point; the
    // brackets go when the default is first used for a row in a batch.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ORAN")).DefaultExpression(), QStringLiteral("((1,5))"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TARIH")).DefaultExpression(), QStringLiteral("(getdate())"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOTU")).DefaultExpression().isEmpty());

    ds.Append();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DURUM")).IsNull()) << "outside a batch the database applies defaults";
    ds.FieldByName(QStringLiteral("CARIKODU")).setValue(QStringLiteral("C1"));
    ds.Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT TIP FROM CARI WHERE CARIKODU = 'C1'")).toString(), QStringLiteral("A"))
        << "a column left NULL is not written, so the database's default applies";
    // DURUM has a default of 1, yet 0 is stored: an empty number is turned into 0 before posting,
    // so the column is written and the database's default has no chance to apply. The text column
    // TIP is not converted and does receive its default.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DURUM FROM CARI WHERE CARIKODU = 'C1'")).toInt(), 0)
        << "a NULL number is posted as 0";

    TDDTransaction batch;
    ds.seteTransaction(&batch);
    ds.Append();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DURUM")).AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AKTIF")).Value(), QVariant(false));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TIP")).AsString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("ORAN")).AsFloat(), 1.5);
    // The default is the current time, so the check allows five seconds between Append and this
    // line instead of expecting equality.
    EXPECT_LE(qAbs(ds.FieldByName(QStringLiteral("TARIH")).AsDateTime().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ORAN")).DefaultExpression(), QStringLiteral("1,5"))
        << "the field keeps the expression without parentheses";
    ds.Cancel();
}

// Posts one row per case with an empty text and an untouched amount, then looks at what the table
// really holds. FISNO does not end in ID, so no counter fills it and the test supplies the key.
TEST_F(NewRows, ConversionsBeforePosting)
{
    exec(QStringLiteral("CREATE TABLE FIS (FISNO INT PRIMARY KEY, ACIKLAMA VARCHAR(20), TUTAR FLOAT, CARIID INT, "
                        "ADET SMALLINT)"));
    struct Case {
        const char *name;
        bool emptyToNull;
        bool notSetNumFZero;
        // Of the text and the amount just their being NULL or not is compared; a stored amount
        // must in addition equal 0.
        QVariant aciklama, tutar, cariId;
    };
    // In the last case eEmptyStringsToNull is still true, yet the empty text is kept:
    // eNotSetNumFZero switches off both conversions, not just the one for numbers.
    const QList<Case> cases{
        {"empty_text_is_stored_as_null_and_null_amount_as_zero", true, false, QVariant(), 0.0, QVariant()},
        {"empty_text_kept_when_switched_off", false, false, QString(""), 0.0, QVariant()},
        {"both_conversions_off", true, true, QString(""), QVariant(), QVariant()},
    };
    int key = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDDSet ds;
        ds.eTableName = QStringLiteral("FIS");
        ds.eEmptyStringsToNull = c.emptyToNull;
        ds.eNotSetNumFZero = c.notSetNumFZero;
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("FISNO")).setValue(++key);
        ds.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QString(""));
        ds.Post();
        QSqlQuery q = db().Execute(QStringLiteral("SELECT ACIKLAMA, TUTAR, CARIID FROM FIS WHERE FISNO = ?"), {key});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), c.aciklama.isNull());
        EXPECT_EQ(q.value(1).isNull(), c.tutar.isNull());
        if (!c.tutar.isNull()) {
            EXPECT_EQ(q.value(1).toDouble(), 0.0);
        }
        // CARIID is numeric too, but a 0 in a reference would point to a record that does not
        // exist, so names ending in ID are left out of the conversion to 0.
        EXPECT_TRUE(q.value(2).isNull()) << "a NULL ...ID stays NULL";
    }
}

// Takes one row through an insert by user 7, an edit by user 9 and an edit with no user, to show
// which stamps each post writes and which it must leave alone.
TEST_F(NewRows, BranchAndUserStamps)
{
    exec(QStringLiteral("CREATE TABLE STOK (STOKKODU VARCHAR(10) PRIMARY KEY, SUBEID VARCHAR(5), ADD_USERID INT, "
                        "ADD_DATE DATETIME, EDIT_USERID INT, EDIT_DATE DATETIME)"));
    db().eSUBEID = QStringLiteral("3");
    db().eUserID = 7;
    TDDSet ds;
    ds.eTableName = QStringLiteral("STOK");
    ds.eSubeZorunlu = true;
    ds.Open();
    ds.Append();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SUBEID")).AsString(), QStringLiteral("3")) << "a new row takes the branch";
    ds.FieldByName(QStringLiteral("STOKKODU")).setValue(QStringLiteral("S1"));
    // Append has already put the branch in, so it is cleared here to prove that Post fills it a
    // second time.
    ds.FieldByName(QStringLiteral("SUBEID")).Clear();
    ds.Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBEID FROM STOK")).toString(), QStringLiteral("3")) << "an empty branch is filled";
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADD_USERID FROM STOK")).toInt(), 7);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT ADD_DATE FROM STOK")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT EDIT_USERID FROM STOK")).isNull());

    db().eUserID = 9;
    ds.Edit();
    ds.FieldByName(QStringLiteral("SUBEID")).setValue(QStringLiteral("5"));
    ds.Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT EDIT_USERID FROM STOK")).toInt(), 9);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT EDIT_DATE FROM STOK")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADD_USERID FROM STOK")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBEID FROM STOK")).toString(), QStringLiteral("5")) << "a set branch stays";

    db().eUserID = 0;
    // Wipes the stamp left by user 9 behind the dataset's back; otherwise the last check could not
    // tell an old stamp from a new one. CloseOpen then brings the dataset in line with the table.
    exec(QStringLiteral("UPDATE STOK SET EDIT_USERID = NULL"));
    ds.CloseOpen();
    ds.Edit();
    ds.FieldByName(QStringLiteral("SUBEID")).setValue(QStringLiteral("6"));
    ds.Post();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT EDIT_USERID FROM STOK")).isNull()) << "user id 0 switches stamping off";
}

// A refused change ends in SilentAbort: the caller's work stops, but nothing is shown to the user.
// Each case tries all three kinds of change, so a ban that also blocks its neighbours is caught.
TEST_F(NewRows, ForbiddenChangesStopSilently)
{
    exec(QStringLiteral("CREATE TABLE T (KOD VARCHAR(5) PRIMARY KEY)"));
    exec(QStringLiteral("INSERT INTO T VALUES ('A')"));
    struct Case {
        const char *name;
        TUpdateKinds allowed;
        bool readOnlyBatch;
        bool edit, insert, remove;  // what goes through
    };
    const QList<Case> cases{
        {"no_modify", TUpdateKinds(ukInsert | ukDelete), false, false, true, true},
        {"no_insert", TUpdateKinds(ukModify | ukDelete), false, true, false, true},
        {"no_delete", TUpdateKinds(ukModify | ukInsert), false, true, true, false},
        {"read_only_batch_stops_everything", TUpdateKinds(ukModify | ukInsert | ukDelete), true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dataset so that it is destroyed after it; the dataset may still
        // refer to the batch until then.
        TDDTransaction batch;
        batch.ReadOnly = c.readOnlyBatch;
        TDDSet ds;
        ds.eTableName = QStringLiteral("T");
        ds.eAllowedUpdateKinds = c.allowed;
        if (c.readOnlyBatch)
            ds.seteTransaction(&batch);
        ds.Open();
        // Turns a silent refusal into false. An exception of another type is not caught and fails
        // the test.
        const auto attempt = [&](const std::function<void()> &f) {
            try {
                f();
                return true;
            } catch (const SilentAbort &) {
                return false;
            }
        };
        EXPECT_EQ(attempt([&] { ds.Edit(); }), c.edit);
        // Needed whether or not the edit was allowed, so that the next attempt starts from browse
        // state.
        ds.Cancel();
        EXPECT_EQ(attempt([&] { ds.Append(); }), c.insert);
        ds.Cancel();
        EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(attempt([&] { ds.Delete(); }), c.remove);
        EXPECT_EQ(count(QStringLiteral("T")), c.remove ? 0 : 1);
        // Puts the single row back for the next case, whether or not this one deleted it.
        exec(QStringLiteral("DELETE FROM T"));
        exec(QStringLiteral("INSERT INTO T VALUES ('A')"));
    }
    EXPECT_TRUE(program.sink().entries().isEmpty()) << "no message";
}

// Cloning starts a new row and fills it from the current one, leaving the caller to post or
// cancel. Fields that identify the source row must not come along, or two rows would share an
// identity.
TEST_F(NewRows, CloneCopiesTheRowUnderAFreshKey)
{
    exec(QStringLiteral("CREATE TABLE CARI (CARIID INT PRIMARY KEY, KODU VARCHAR(10), ADI VARCHAR(30), ID INT, OTOIDNO INT, "
                        "BAKIYE FLOAT, ACIKLAMA VARCHAR(20), SEHIR VARCHAR(20), TEL VARCHAR(20), NOTU VARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO CARI VALUES (5, 'K5', 'BEŞ', 77, 88, 12.5, NULL, 'İZMİR', '123', 'n')"));
    auto ds = open(QStringLiteral("CARI"));
    EXPECT_TRUE(ds->Clone());
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert) << "Clone does not post";
    // The largest key is 5, so the first number drawn is 6 and the second, which the row keeps, is
    // 7; 8 is left stored for the next row.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CARIID")).AsInteger(), 7) << "the counter advanced twice";
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'CARI'")).toInt(), 8);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("KODU")).AsString(), QStringLiteral("K5"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SEHIR")).AsString(), QStringLiteral("İZMİR"));
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("BAKIYE")).AsFloat(), 12.5);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ID")).IsNull()) << "a field named ID is not copied";
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("OTOIDNO")).IsNull()) << "...OTOID... fields are not copied";
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ACIKLAMA")).IsNull());
    ds->Post();
    EXPECT_EQ(count(QStringLiteral("CARI")), 2);
}

// A detail row cannot be stored without a master key to refer to. With the master table empty,
// Append on the detail therefore creates and posts a master row by itself, and later inserts reuse
// the master that is current.
TEST_F(NewRows, DetailInsertStartsAndPostsTheEmptyMasterAndTakesItsKey)
{
    exec(QStringLiteral("CREATE TABLE FATURA (FATURAID INT PRIMARY KEY, NOTU VARCHAR(10))"));
    exec(QStringLiteral("CREATE TABLE FATURAD (SATIRID INT PRIMARY KEY, FATURAID INT, MAL VARCHAR(10))"));
    // The order of declaration matters: locals are destroyed in reverse, so the detail goes before
    // the source it is attached to, and the source before its master.
    TDDSet master;
    master.eTableName = QStringLiteral("FATURA");
    TDataSource source(&master, nullptr);
    TDDSet detail;
    detail.eTableName = QStringLiteral("FATURAD");
    // The parameter has the name of a master field, and its value follows the master's current
    // row.
    detail.eMasterDetayFilter = QStringLiteral("(FATURAID = :FATURAID)");
    detail.setDataSource(&source);
    master.Open();
    detail.Open();

    detail.Append();
    EXPECT_EQ(count(QStringLiteral("FATURA")), 1) << "the master row was started and posted first";
    EXPECT_EQ(master.State(), TDataSetState::dsBrowse);
    detail.FieldByName(QStringLiteral("MAL")).setValue(QStringLiteral("ELMA"));
    detail.Post();
    const int masterId = master.FieldByName(QStringLiteral("FATURAID")).AsInteger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FATURAID FROM FATURAD")).toInt(), masterId) << "the master key is copied";
    detail.Append();
    detail.FieldByName(QStringLiteral("MAL")).setValue(QStringLiteral("ARMUT"));
    detail.Post();
    EXPECT_EQ(count(QStringLiteral("FATURA")), 1) << "the second insert finds a master";
    EXPECT_EQ(detail.RecordCount(), 2);

    // Makes a second master current. It has no details, so the detail set empties without being
    // reopened by the test; going back to the first master brings its two rows back.
    master.Append();
    master.Post();
    EXPECT_EQ(detail.RecordCount(), 0) << "the detail follows the master's current row";
    master.First();
    EXPECT_EQ(detail.RecordCount(), 2);
}
