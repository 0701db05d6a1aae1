/*
 * Checks data-bound form controls against real table rows, from showing a field to writing it
 * back. KartProgram creates and fills the tables, and KartFormu binds nine controls to one dataset
 * through a single data source, so cursor moves, edit state and posting reach them together. The
 * tests change values by keys, clicks, signals and setters, post the record, and read the result
 * from the dataset or the database. The program must exist before the form, because the form opens
 * its datasets in its constructor. The last test needs no form and passes field definitions
 * straight to the text functions.
 */
#include "FormsFixture.h"

#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "db/TDataSource.h"
#include "dbctrls/AlanMetinleri.h"
#include "dbctrls/TDBCheckBox.h"
#include "dbctrls/TDBComboBox.h"
#include "dbctrls/TDBDateEdit.h"
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBImage.h"
#include "dbctrls/TDBImageComboBox.h"
#include "dbctrls/TDBLookupComboBox.h"
#include "dbctrls/TDBMemo.h"
#include "sdm/ComboListesi.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A card with one control of each kind over table KART, and the room types for the
// lookup.
class KartFormu : public QWidget {
public:
    // The controls are built and bound while both datasets are still closed. Opening comes last,
    // tipler before kart, so the lookup already has its list when the first card row arrives.
    explicit KartFormu(TCorvanaDB &db)
    {
        kart.setConnection(&db);
        kart.setCommandText(QStringLiteral("SELECT * FROM KART ORDER BY ID"));
        tipler.setConnection(&db);
        tipler.setCommandText(QStringLiteral("SELECT * FROM ODATIP ORDER BY TIPID"));
        auto *layout = new QVBoxLayout(this);
        EADI = new TDBEdit(this);
        ETUTAR = new TDBEdit(this);
        MNOT = new TDBMemo(this);
        CBAKTIF = new TDBCheckBox(this);
        // AKTIF is a one-letter text column, so the box needs to know which letter means checked.
        // Row 1 holds 'E' and shows checked; unchecking it posts 'H'.
        CBAKTIF->ValueChecked = QStringLiteral("E");
        CBAKTIF->ValueUnchecked = QStringLiteral("H");
        DTARIH = new TDBDateEdit(this);
        LCTIP = new TDBLookupComboBox(this);
        // The lookup uses two sources: dsTipler supplies the list, while ds, bound below, supplies
        // the card's TIPID. A stored 2 is matched on the key field and shown as the ADI of that
        // row, "Çift".
        LCTIP->setListSource(&dsTipler);
        LCTIP->setKeyField(QStringLiteral("TIPID"));
        LCTIP->setListField(QStringLiteral("ADI"));
        ICDURUM = new TDBImageComboBox(this);
        // The last argument is the stored value, not the position. They happen to agree here:
        // DURUM 1 selects "Dolu".
        ICDURUM->addItem(QIcon(), QStringLiteral("Boş"), 0);
        ICDURUM->addItem(QIcon(), QStringLiteral("Dolu"), 1);
        CUNVAN = new TDBComboBox(this);
        // ComboListesiYukle receives nothing but the combo, so the object name has to match the
        // file OPT/CUNVAN.txt that the choices test writes.
        CUNVAN->setObjectName(QStringLiteral("CUNVAN"));
        RESIM = new TDBImage(this);
        // The array holds the controls by their DataControl base so that one loop can bind them.
        // The layout loop below needs the same objects as QWidget pointers, hence the second list.
        // A new control has to be added to both.
        const std::pair<DataControl *, const char *> bindings[] = {
            {EADI, "ADI"},       {ETUTAR, "TUTAR"}, {MNOT, "NOTLAR"}, {CBAKTIF, "AKTIF"}, {DTARIH, "TARIH"},
            {LCTIP, "TIPID"},    {ICDURUM, "DURUM"}, {CUNVAN, "UNVAN"}, {RESIM, "RESIM"}};
        for (const auto &[control, field] : bindings) {
            control->setDataSource(&ds);
            control->setDataField(QString::fromLatin1(field));
        }
        for (QWidget *w : QList<QWidget *>{EADI, ETUTAR, MNOT, CBAKTIF, DTARIH, LCTIP, ICDURUM, CUNVAN, RESIM})
            layout->addWidget(w);
        tipler.Open();
        kart.Open();
    }

    // The datasets are declared before the sources because the sources take their addresses, and
    // are destroyed after them. The controls are children of the widget, so the QWidget base
    // deletes them later still, when datasets and sources are gone.
    DataSet kart;
    DataSet tipler;
    TDataSource ds{&kart, nullptr};
    TDataSource dsTipler{&tipler, nullptr};
    TDBEdit *EADI;
    TDBEdit *ETUTAR;
    TDBMemo *MNOT;
    TDBCheckBox *CBAKTIF;
    TDBDateEdit *DTARIH;
    TDBLookupComboBox *LCTIP;
    TDBImageComboBox *ICDURUM;
    TDBComboBox *CUNVAN;
    TDBImage *RESIM;
};

// The image is 4 by 3, with unequal sides, so a test can recognise it by its size and would notice
// swapped dimensions.
QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Row 1 fills every column and row 2 gives just ID and ADI, leaving the others NULL. Moving from
// one to the other therefore shows whether a control clears what it displayed before.
struct KartProgram : FormsProgram {
    KartProgram()
    {
        db().Execute(QStringLiteral(
            "CREATE TABLE KART (ID INTEGER PRIMARY KEY, ADI VARCHAR(10), TUTAR FLOAT, NOTLAR TEXT, AKTIF VARCHAR(1), "
            "TARIH DATETIME, TIPID INT, DURUM INT, UNVAN VARCHAR(20), RESIM BLOB)"));
        db().Execute(QStringLiteral("CREATE TABLE ODATIP (TIPID INT, ADI VARCHAR(20))"));
        db().Execute(QStringLiteral("INSERT INTO ODATIP VALUES (1, 'Tek'), (2, 'Çift')"));
        // The picture is bound as a parameter because its raw bytes cannot stand in the SQL text.
        db().Execute(QStringLiteral("INSERT INTO KART (ID, ADI, TUTAR, NOTLAR, AKTIF, TARIH, TIPID, DURUM, UNVAN, RESIM) "
                                    "VALUES (1, 'Ayşe', 1234.5, 'not', 'E', '2024-03-05 10:30:00.000', 2, 1, 'Dr.', ?)"),
                     {png()});
        db().Execute(QStringLiteral("INSERT INTO KART (ID, ADI) VALUES (2, 'Ali')"));
    }
};

} // namespace

TEST(DataControls, ShowTheCurrentRowAndFollowTheCursor)
{
    KartProgram p;
    KartFormu f(p.db());
    f.kart.FieldByName(QStringLiteral("TUTAR"));
    f.show();
    EXPECT_EQ(f.EADI->text(), QStringLiteral("Ayşe"));
    // The database value 1234.5 appears with a decimal comma and without a thousands separator, as
    // the field has no display format.
    EXPECT_EQ(f.ETUTAR->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(f.MNOT->toPlainText(), QStringLiteral("not"));
    EXPECT_TRUE(f.CBAKTIF->isChecked());
    EXPECT_EQ(f.DTARIH->date(), QDate(2024, 3, 5));
    EXPECT_EQ(f.LCTIP->currentText(), QStringLiteral("Çift"));
    EXPECT_EQ(f.ICDURUM->currentText(), QStringLiteral("Dolu"));
    EXPECT_EQ(f.CUNVAN->currentText(), QStringLiteral("Dr."));
    EXPECT_EQ(f.RESIM->pixmap().size(), QSize(4, 3));

    // Nothing is refreshed by hand: the cursor move alone has to update the controls.
    f.kart.Next();
    EXPECT_EQ(f.EADI->text(), QStringLiteral("Ali"));
    EXPECT_TRUE(f.ETUTAR->text().isEmpty());
    EXPECT_FALSE(f.CBAKTIF->isChecked());
    EXPECT_EQ(f.DTARIH->text().trimmed(), QString()) << "a NULL date shows empty";
    // A NULL must leave no entry selected. Falling back to index 0 would show "Tek", a room type
    // the record does not have.
    EXPECT_EQ(f.LCTIP->currentIndex(), -1);
    EXPECT_EQ(f.ICDURUM->currentIndex(), -1);
    EXPECT_TRUE(f.RESIM->pixmap().isNull());
}

TEST(DataControls, TypingEditsTheRecordAndPostingWritesIt)
{
    KartProgram p;
    KartFormu f(p.db());
    f.show();
    f.activateWindow();
    // Focus changes reach the controls only in an active window, and the steps below depend on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    f.EADI->setFocus();
    f.EADI->selectAll();
    QTest::keyClicks(f.EADI, QStringLiteral("Zehra"));
    EXPECT_EQ(f.kart.State(), TDataSetState::dsEdit) << "typing puts the dataset into edit state";
    // Leaving EADI happens while the record is being edited. The amount must still show its own
    // stored value, untouched by the edit of the name.
    f.ETUTAR->setFocus();
    EXPECT_EQ(f.ETUTAR->text(), QStringLiteral("1234,5"));
    f.ETUTAR->selectAll();
    QTest::keyClicks(f.ETUTAR, QStringLiteral("99,75"));
    f.MNOT->setFocus();
    f.MNOT->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.MNOT, QStringLiteral("!"));
    f.CBAKTIF->click();
    f.LCTIP->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so the test
    // emits it. Index 0 is "Tek" because the list is ordered by TIPID, hence the 1 in the expected
    // text.
    emit f.LCTIP->activated(0);
    QTest::keyClick(f.ICDURUM, Qt::Key_Delete);
    f.kart.Post();

    // The row is read back by SQL, so the check covers what reached the table. The typed "99,75"
    // must arrive as the number 99.75. DURUM goes through IFNULL because joining a NULL with ||
    // would make the whole result NULL.
    EXPECT_EQ(p.deger(p.db(), QStringLiteral("SELECT ADI || '|' || TUTAR || '|' || NOTLAR || '|' || AKTIF || '|' || "
                                             "TIPID || '|' || IFNULL(DURUM, 'null') FROM KART WHERE ID=1")),
              QStringLiteral("Zehra|99.75|not!|H|1|null"));
    EXPECT_EQ(f.ETUTAR->text(), QStringLiteral("99,75"));
}

TEST(DataControls, ReadOnlyAutoEditAndBadInput)
{
    KartProgram p;
    KartFormu f(p.db());
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    // Focus is parked on another control first, so that EADI gains it anew after AutoEdit has been
    // switched off.
    f.ETUTAR->setFocus();
    f.ds.AutoEdit = false;
    f.EADI->setFocus();
    EXPECT_TRUE(f.EADI->isReadOnly()) << "without AutoEdit a browsing dataset cannot be typed into";
    // The click must bounce: the box stays checked and the dataset stays in browse state.
    f.CBAKTIF->click();
    EXPECT_TRUE(f.CBAKTIF->isChecked());
    EXPECT_EQ(f.kart.State(), TDataSetState::dsBrowse);
    // An explicit Edit opens the control even without AutoEdit, since the dataset is then no
    // longer browsing.
    f.kart.Edit();
    EXPECT_FALSE(f.EADI->isReadOnly());
    f.kart.Cancel();
    f.ds.AutoEdit = true;

    // A read-only flag set by the form must survive the update that First causes. Clearing it must
    // likewise last, so the control has to keep the form's wish apart from the state it derives
    // from the dataset.
    f.EADI->setReadOnly(true);
    f.kart.First();
    EXPECT_TRUE(f.EADI->isReadOnly());
    f.EADI->setReadOnly(false);
    f.kart.First();
    EXPECT_FALSE(f.EADI->isReadOnly());

    // A text that is no number is refused and the field's value comes back.
    f.ETUTAR->setFocus();
    f.ETUTAR->selectAll();
    // The decimal sign is the comma, so a point makes the text invalid. Return hands the text over
    // without moving the focus by hand.
    QTest::keyClicks(f.ETUTAR, QStringLiteral("12.5"));
    QTest::keyClick(f.ETUTAR, Qt::Key_Return);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("'12.5' geçerli bir sayı değil.")});
    EXPECT_EQ(f.kart.FieldByName(QStringLiteral("TUTAR")).AsFloat(), 1234.5);
    EXPECT_EQ(f.ETUTAR->text(), QStringLiteral("1234,5"));
}

TEST(DataControls, DatesKeepTheirTimeAndDeleteMakesThemNull)
{
    KartProgram p;
    KartFormu f(p.db());
    f.show();
    // The editor supplies a date only. The stored 2024-03-05 10:30 must become 2024-04-01 10:30,
    // with the time taken from the old value.
    f.DTARIH->setDate(QDate(2024, 4, 1));
    f.kart.Post();
    EXPECT_EQ(f.kart.FieldByName(QStringLiteral("TARIH")).AsDateTime(), QDateTime(QDate(2024, 4, 1), QTime(10, 30)));
    QTest::keyClick(f.DTARIH, Qt::Key_Delete);
    f.kart.Post();
    EXPECT_TRUE(f.kart.FieldByName(QStringLiteral("TARIH")).IsNull());
    QTest::keyClick(f.LCTIP, Qt::Key_Delete);
    f.kart.Post();
    EXPECT_TRUE(f.kart.FieldByName(QStringLiteral("TIPID")).IsNull());
}

TEST(DataControls, ATextComboTakesItsChoicesFromItsFile)
{
    KartProgram p;
    KartFormu f(p.db());
    f.CUNVAN->addItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
    EXPECT_EQ(f.CUNVAN->currentText(), QStringLiteral("Dr.")) << "design-time items leave the field's text";
    QFile file(p.path(QStringLiteral("OPT/CUNVAN.txt")));
    QDir().mkpath(p.path(QStringLiteral("OPT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three lines replace the two items added above, so a count of 3 also proves that the lists
    // were not joined. "Dr." is in neither list and must still remain as the text.
    file.write("Bay\r\nBayan\r\nProf.\r\n");
    file.close();
    ComboListesiYukle(f.CUNVAN);
    EXPECT_EQ(f.CUNVAN->currentText(), QStringLiteral("Dr.")) << "loading the choices keeps the field's text";
    EXPECT_EQ(f.CUNVAN->count(), 3);
    EXPECT_EQ(f.kart.State(), TDataSetState::dsBrowse) << "loading choices is no edit of the user";
    f.CUNVAN->setCurrentIndex(1);
    emit f.CUNVAN->activated(1);
    f.kart.Post();
    EXPECT_EQ(f.kart.FieldByName(QStringLiteral("UNVAN")).AsString(), QStringLiteral("Bayan"));
}

TEST(FieldTexts, NumbersShowThroughTheFieldsDisplayFormat)
{
    struct Row {
        const char *fault;
        const char *format;
        double value;
        const char *text;
    };
    // Formats are written with a comma for grouping and a point for decimals, while the output
    // swaps the two signs. For example 1234567.891 under "#,###.##" is rounded to two decimals and
    // grouped as 1.234.567,89. A # drops a digit that is not needed, so 0 gives an empty text,
    // while 0 forces one, so 0.5 gives 0,50.
    const Row rows[] = {
        {"thousands_and_optional_decimals", "#,###.##", 1234567.891, "1.234.567,89"},
        {"optional_decimals_dropped_when_zero", "#,###.##", 1500000, "1.500.000"},
        {"zero_under_hashes_is_empty", "#,###.##", 0, ""},
        {"required_digits", "#,##0.00", 0.5, "0,50"},
        {"negative_amounts", "#,##0.00", -1234.5, "-1.234,50"},
        {"negative_rounding_to_zero_has_no_sign", "0.00", -0.001, "0,00"},
        {"no_grouping_without_a_comma", "0.0", 1234.56, "1234,6"},
    };
    FieldDef def;
    def.dataType = TFieldType::ftFloat;
    for (const Row &row : rows) {
        def.displayFormat = QString::fromLatin1(row.format);
        EXPECT_EQ(GosterimMetni(def, row.value), QString::fromUtf8(row.text)) << row.fault;
    }
    def.displayFormat.clear();
    EXPECT_EQ(GosterimMetni(def, 1234.5), QStringLiteral("1234,5")) << "without a format: the editing text";
    // The editing text carries no grouping, so 1234567.25 stays 1234567,25.
    EXPECT_EQ(DuzenlemeMetni(def, 1234567.25), QStringLiteral("1234567,25"));
}
