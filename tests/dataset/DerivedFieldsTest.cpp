/*
 * These tests cover the two kinds of fields that have no column of their own in the table: lookup
 * fields, whose text comes from a row of another dataset, and calculated fields, which
 * OnCalcFields fills from the same row. SetUp opens the agency list and then the reservations that
 * use it. The tests change either side and check that the derived values follow, while the
 * recorded SQL contains only stored columns.
 */
#include "DatasetFixture.h"

#include "dataset/TDDSet.h"
#include "db/DataSet.h"

namespace {

// Agencies (the lookup list) and reservations that refer to them by key.
class DerivedFields : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE ACENTA (ACENTAID INTEGER PRIMARY KEY, UNVANI VARCHAR(30))"));
        exec(QStringLiteral("INSERT INTO ACENTA VALUES (1, 'TUR A'), (2, 'TUR B'), (3, 'TUR C')"));
        exec(QStringLiteral("CREATE TABLE REZ (REZID INTEGER PRIMARY KEY AUTOINCREMENT, ACENTAID INT, GECE INT, "
                            "FIYAT FLOAT)"));
        // Agency 9 is not in the list and the last row has no agency, so both ways for a lookup to
        // miss are present.
        exec(QStringLiteral("INSERT INTO REZ (ACENTAID, GECE, FIYAT) VALUES (2, 3, 100), (1, 2, 50), (9, 1, 10), "
                            "(NULL, 4, 25)"));
        acenta.eTableName = QStringLiteral("ACENTA");
        acenta.eOrder = QStringLiteral("ACENTAID");
        // The list is opened first so that its rows are ready when the reservations look up their
        // names.
        acenta.Open();

        rez.eTableName = QStringLiteral("REZ");
        rez.eOrder = QStringLiteral("REZID");
        rez.AddField(QStringLiteral("REZID"), TFieldType::ftAutoInc);
        rez.AddField(QStringLiteral("ACENTAID"), TFieldType::ftInteger);
        rez.AddField(QStringLiteral("GECE"), TFieldType::ftInteger);
        rez.AddField(QStringLiteral("FIYAT"), TFieldType::ftFloat);
        rez.AddLookupField(QStringLiteral("ACENTAADI"), TFieldType::ftString, 30, QStringLiteral("ACENTAID"), &acenta,
                           QStringLiteral("ACENTAID"), QStringLiteral("UNVANI"));
        rez.AddCalculatedField(QStringLiteral("TUTAR"), TFieldType::ftFloat);
        // Nights times price goes into TUTAR, or null when GECE is null. The counter lets a test
        // see how often the handler runs.
        rez.OnCalcFields = [this](DataSet &ds) {
            ++calculations;
            const Field gece = ds.FieldByName(QStringLiteral("GECE"));
            ds.FieldByName(QStringLiteral("TUTAR")).setValue(gece.IsNull() ? QVariant()
                                                                             : QVariant(gece.AsFloat() *
                                                                                        ds.FieldByName(QStringLiteral("FIYAT")).AsFloat()));
        };
        rez.Open();
    }
    // Reads by row index instead of moving the cursor, so an open edit or the current position is
    // left alone. Null values come out as empty strings.
    QStringList column(const QString &field)
    {
        QStringList out;
        const int c = rez.fieldIndex(field);
        for (int r = 0; r < rez.RecordCount(); ++r)
            out << rez.value(r, c).toString();
        return out;
    }

    // The list is declared before the reservations, which keep a pointer to it, so it is destroyed
    // after them.
    TDDSet acenta;
    TDDSet rez;
    int calculations = 0;
};

} // namespace

TEST_F(DerivedFields, LookupFieldsShowTheListRowOfTheirKey)
{
    EXPECT_EQ(column(QStringLiteral("ACENTAADI")), QStringList({"TUR B", "TUR A", "", ""}))
        << "a key the list lacks and a null key show nothing";
    EXPECT_EQ(rez.FieldByName(QStringLiteral("ACENTAADI")).FieldKind(), TFieldKind::fkLookup);

    // The list changes: the hash is built again from its rows.
    acenta.First();
    acenta.Edit();
    acenta.FieldByName(QStringLiteral("UNVANI")).setValue(QStringLiteral("TUR A YENİ"));
    acenta.Post();
    EXPECT_EQ(column(QStringLiteral("ACENTAADI")), QStringList({"TUR B", "TUR A YENİ", "", ""}));
    // No key is given, so SQLite assigns the next one, 4, and the dataset reads it back. The
    // reservation below takes its key from there.
    acenta.Append();
    acenta.FieldByName(QStringLiteral("UNVANI")).setValue(QStringLiteral("DOKUZ"));
    acenta.Post();
    // Only the third reservation has one night; it is the one that pointed at the missing agency
    // 9.
    rez.Locate(QStringLiteral("GECE"), 1);
    rez.Edit();
    rez.FieldByName(QStringLiteral("ACENTAID")).setValue(acenta.FieldByName(QStringLiteral("ACENTAID")).Value());
    EXPECT_EQ(rez.FieldByName(QStringLiteral("ACENTAADI")).AsString(), QStringLiteral("DOKUZ"))
        << "the edit shows the new key's row at once";
    rez.Post();
    EXPECT_EQ(column(QStringLiteral("ACENTAADI")), QStringList({"TUR B", "TUR A YENİ", "DOKUZ", ""}));

    // Setting the lookup field sets its key; the key field is what is written.
    record();
    // The first reservation belongs to agency 2. Choosing "TUR C" by name must find key 3 in the
    // list and put it into ACENTAID before the post.
    rez.First();
    rez.Edit();
    rez.FieldByName(QStringLiteral("ACENTAADI")).setValue(QStringLiteral("TUR C"));
    EXPECT_EQ(rez.FieldByName(QStringLiteral("ACENTAID")).AsInteger(), 3);
    EXPECT_EQ(rez.FieldByName(QStringLiteral("ACENTAADI")).AsString(), QStringLiteral("TUR C"));
    rez.Post();
    EXPECT_EQ(writes(), QStringList({QStringLiteral("UPDATE [REZ] SET [ACENTAID] = ? WHERE [REZID] = ?")}));
    EXPECT_THROW(
        {
            rez.Edit();
            rez.FieldByName(QStringLiteral("ACENTAADI")).setValue(QStringLiteral("YOK BÖYLE"));
        },
        EDatabaseError)
        << "a value the list does not hold is refused, not written as a null key";
    // The refused value leaves the edit open, so it is closed here without writing.
    rez.Cancel();
}

TEST_F(DerivedFields, CalculatedFieldsFollowTheRowAndAreNeverWritten)
{
    // The products are 3 x 100, 2 x 50, 1 x 10 and 4 x 25.
    EXPECT_EQ(column(QStringLiteral("TUTAR")), QStringList({"300", "100", "10", "100"}));
    const int afterOpen = calculations;
    EXPECT_EQ(afterOpen, 4) << "every fetched row is calculated once";
    rez.value(0, rez.fieldIndex(QStringLiteral("TUTAR")));
    EXPECT_EQ(calculations, afterOpen) << "reading a row does not calculate it again";

    record();
    rez.First();
    rez.Edit();
    // Five nights at 100 give 500 before any post, so a form can show the new total while the user
    // is typing.
    rez.FieldByName(QStringLiteral("GECE")).setValue(5);
    EXPECT_EQ(rez.FieldByName(QStringLiteral("TUTAR")).AsFloat(), 500) << "a change in the edit recalculates";
    rez.Post();
    // TUTAR changed as well but is absent from the statement, since the table has no such column.
    EXPECT_EQ(writes(), QStringList({QStringLiteral("UPDATE [REZ] SET [GECE] = ? WHERE [REZID] = ?")}));
    EXPECT_EQ(column(QStringLiteral("TUTAR")).value(0), QStringLiteral("500"));

    rez.Append();
    // A new row is calculated like a fetched one: 2 x 7.5 gives 15.
    rez.FieldByName(QStringLiteral("GECE")).setValue(2);
    rez.FieldByName(QStringLiteral("FIYAT")).setValue(7.5);
    rez.Post();
    EXPECT_EQ(rez.FieldByName(QStringLiteral("TUTAR")).AsFloat(), 15);
    EXPECT_EQ(count(QStringLiteral("REZ")), 5);

    rez.Edit();
    EXPECT_THROW(
        {
            rez.OnCalcFields = [](DataSet &ds) { ds.FieldByName(QStringLiteral("GECE")).setValue(1); };
            rez.FieldByName(QStringLiteral("FIYAT")).setValue(1);
        },
        EDatabaseError)
        << "a calculation may only set calculated fields";
    rez.Cancel();
}
