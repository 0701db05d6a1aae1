/*
 * Tests the change-log list: restoring a deleted record from its dump and sending logged SQL to
 * the report designer. Tests put rows into LOG, directly or by deleting through a dataset, and
 * then open the list, which shows the newest first. A restore asks for the system password in a
 * modal dialog, so the answer is queued before the click. The generated SQL is also checked on its
 * own, without the list.
 */
#include "FormsFixture.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "log/SilinenKayit.h"
#include "log/TFLog.h"
#include "messages/MessageSink.h"
#include "messages/SilentAbort.h"
#include "opener/FormAc.h"
#include "sdm/TFSDM.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// One dump line as the change log writes it: the name padded, ": ", the value.
QString satir(const QString &name, const QString &value)
{
    // KODU with AHMET gives "KODU", eight blanks, ": AHMET" and a carriage return. That return
    // ends the line, so dumps are built by joining these strings.
    return name.leftJustified(12, QLatin1Char(' ')) + QStringLiteral(": ") + value + QLatin1Char('\r');
}

// A forms program with the table KAYIT and the change-log list over its LOG rows.
class ChangeLogList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Leaves only the rows a test logs itself, so First() and Next() land on known ones.
        db().Execute(QStringLiteral("DELETE FROM LOG"));
        // The columns cover the kinds a dump has to be turned back into. The unique KODU lets a
        // test make a restore fail, and AUTOINCREMENT keeps a used KAYITID from being given out
        // again.
        db().Execute(QStringLiteral(
            "CREATE TABLE KAYIT (KAYITID INTEGER PRIMARY KEY AUTOINCREMENT, KODU VARCHAR(20) UNIQUE, YETKISI INT, "
            "PASIF BIT, SAAT DATETIME, GIRIS DATETIME, NOTU VARCHAR(50), TUTAR FLOAT)"));
    }
    void TearDown() override { FormuSerbestBirak(f); }

    // Logs one row with the dump in ICERIK1. All rows share one date, so the time alone decides
    // their order: a row given 11:00:00 is listed above one with the default 10:00:00.
    void logSatiri(const QString &islem, const QString &table, const QString &dump, const QString &saat = {})
    {
        db().Execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                    "VALUES (?,?,'ALI',?,?,'12','BD',?)"),
                     {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), saat.isEmpty() ? QStringLiteral("10:00:00") : saat,
                      islem, table, dump});
    }
    // Called after the log rows are written, so the list opens on them. TearDown releases the
    // form.
    TFLog &liste()
    {
        f = new TFLog;
        f->Hazirla();
        f->show();
        return *f;
    }
    // Restores the current row, answering the system password.
    void sifre() { SonrakiModaliCevapla([](QDialog &s) { static_cast<TFSifreGir &>(s).BtnPost->click(); }); }
    // Restores the current row. The password answer is queued first because the click blocks while
    // the dialog is open; an answer still waiting afterwards would mean that no password was
    // asked.
    void geriAl(TFLog &l)
    {
        sifre();
        l.SpeedButton1Click();
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "the system password was asked";
    }
    // Returns the table as one string per record, with "-" for NULL so that it differs from an
    // empty text. The loop bound of 8 must match the columns selected.
    QStringList kayitlar()
    {
        QStringList out;
        QSqlQuery q = db().Execute(QStringLiteral(
            "SELECT KAYITID, KODU, YETKISI, PASIF, SAAT, GIRIS, NOTU, TUTAR FROM KAYIT ORDER BY KAYITID"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    TCorvanaDB &db() { return p.db(); }

    FormsProgram p;
    // Does not own the form; it turns null if the form is deleted elsewhere.
    QPointer<TFLog> f;
};

} // namespace

TEST_F(ChangeLogList, DeletedRecordComesBackWithEveryDumpedValueInItsColumnsKind)
{
    // Takes KAYITID 1, so the restored record gets 2 and not the 12 from its dump.
    db().Execute(QStringLiteral("INSERT INTO KAYIT (KODU) VALUES ('ILK')"));
    // The dump covers each column once. 30.12.1899 is day zero of the date type, so SAAT holds a
    // bare time of day, and TUTAR uses a decimal comma. The last two lines must be skipped: one
    // has no colon, the other names a column that KAYIT lacks.
    logSatiri(QStringLiteral("SIL"), QStringLiteral("KAYIT"),
              satir(QStringLiteral("KAYITID"), QStringLiteral("12")) + satir(QStringLiteral("KODU"), QStringLiteral("AHMET")) +
                  satir(QStringLiteral("YETKISI"), QStringLiteral("7")) +
                  satir(QStringLiteral("PASIF"), QStringLiteral("False")) +
                  satir(QStringLiteral("SAAT"), QStringLiteral("30.12.1899 14:05:00")) +
                  satir(QStringLiteral("GIRIS"), QStringLiteral("05.03.2024 10:30:15")) +
                  satir(QStringLiteral("NOTU"), QStringLiteral("O Neil")) +
                  satir(QStringLiteral("TUTAR"), QStringLiteral("1234,5")) + QStringLiteral("satır başlığı\r") +
                  satir(QStringLiteral("YOKALAN"), QStringLiteral("x")));
    auto &l = liste();
    geriAl(l);
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Silinen kayıt tabloya tekrar eklendi.")});
    EXPECT_EQ(kayitlar(), (QStringList{QStringLiteral("1|ILK|-|-|-|-|-|-"),
                                       QStringLiteral("2|AHMET|7|0|14:05:00|2024-03-05 10:30:15.000|O Neil|1234.5")}))
        << "the identity takes a new value; a time of day goes as its text; the date-time keeps its time; the "
           "logged blank of a quote stays; lines without ':' and unknown columns are skipped";
}

TEST(DeletedRecordSql, LiteralsFollowTheColumnKind)
{
    FormsProgram p;
    struct Case {
        // Names the case in the failure output.
        const char *fault;
        TFieldType type;
        const char *value;
        const char *literal;
    };
    // The column type decides the form of the literal. Numbers and a recognised boolean go in
    // bare, the rest is quoted; a date without a time gets midnight, and a quote inside text is
    // doubled so that it does not end the literal.
    const Case cases[] = {
        {"number_in_the_users_locale", TFieldType::ftFloat, "1234,5", "1234.5"},
        {"unreadable_number_counts_zero", TFieldType::ftInteger, "yedi", "0"},
        {"boolean_true_any_case", TFieldType::ftBoolean, "tRuE", "1"},
        {"boolean_other_text_quoted", TFieldType::ftBoolean, "Evet", "'Evet'"},
        {"time_of_day_as_text", TFieldType::ftDateTime, "14:05:00", "'14:05:00'"},
        {"date_only", TFieldType::ftDate, "05.03.2024", "'2024-03-05 00:00:00.000'"},
        {"date_time_keeps_its_time", TFieldType::ftDateTime, "05.03.2024 10:30:15", "'2024-03-05 10:30:15.000'"},
        {"text_quote_doubled", TFieldType::ftWideString, "O'Neil", "'O''Neil'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeriAlmaDegeri(c.type, QString::fromUtf8(c.value)), QString::fromUtf8(c.literal)) << c.fault;

    FieldDef ad;
    // The closing bracket in the name has to be doubled inside [ ], giving [AD]]I]; a single one
    // would end the name early.
    ad.name = QStringLiteral("AD]I");
    ad.dataType = TFieldType::ftWideString;
    FieldDef id;
    id.name = QStringLiteral("ID");
    // The dump holds a value for ID, but the database assigns identity columns itself, so this
    // type keeps the column out of the statement.
    id.dataType = TFieldType::ftAutoInc;
    EXPECT_EQ(SilinenKaydiGeriAlSQL(QStringLiteral("Eski Tablo"), satir(QStringLiteral("ID"), QStringLiteral("5")) +
                                                                     satir(QStringLiteral("AD]I"), QStringLiteral("x")),
                                    {id, ad}),
              QStringLiteral(" INSERT INTO [Eski Tablo]([AD]]I]) VALUES ('x') "))
        << "names bracket-quoted, the identity left out";
}

TEST_F(ChangeLogList, RowDeletedThroughTheDatasetIsPutBack)
{
    db().Execute(QStringLiteral("INSERT INTO KAYIT (KODU, YETKISI, PASIF) VALUES ('AHMET', 7, 1)"));
    db().eUserCode = QStringLiteral("ALI");
    {
        // The dataset writes the log row on Delete(), so this test checks that the real dump
        // format can be read back. The block ends the dataset's life before the list opens.
        TDDSet t;
        t.setConnection(&db());
        t.eTableName = QStringLiteral("KAYIT");
        t.Open();
        t.Delete();
    }
    ASSERT_EQ(kayitlar(), QStringList{});
    auto &l = liste();
    l.tDBG->First();
    ASSERT_EQ(l.tDBG->FieldByName(QStringLiteral("ISLEM")).AsString(), QStringLiteral("SIL"));
    geriAl(l);
    // The deleted record had KAYITID 1; AUTOINCREMENT does not reuse it, so the restored one gets
    // 2.
    EXPECT_EQ(kayitlar(), QStringList{QStringLiteral("2|AHMET|7|1|-|-|-|-")});
}

TEST_F(ChangeLogList, RefusedRestoresChangeNothing)
{
    logSatiri(QStringLiteral("YENILE"), QStringLiteral("KAYIT"), satir(QStringLiteral("KODU"), QStringLiteral("A")),
              QStringLiteral("11:00:00"));
    logSatiri(QStringLiteral("SIL"), QStringLiteral("KAYIT"), satir(QStringLiteral("KODU"), QStringLiteral("B")));
    // A live record already holds KODU B, so restoring the delete row breaks the unique
    // constraint.
    db().Execute(QStringLiteral("INSERT INTO KAYIT (KODU) VALUES ('B')"));
    auto &l = liste();
    l.tDBG->First();
    ASSERT_EQ(l.tDBG->FieldByName(QStringLiteral("ISLEM")).AsString(), QStringLiteral("YENILE")) << "newest first";
    sifre();
    // The newest row is an update, not a delete, so the action stops with an error before anything
    // is inserted.
    EXPECT_THROW(l.SpeedButton1Click(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.")});

    l.tDBG->Next();
    // Counted before the attempt: a failed restore must leave the log without a new row and the
    // cursor where it was.
    const int rows = l.tDBG->RecordCount();
    geriAl(l);
    ASSERT_EQ(p.sink().messages().size(), 1);
    EXPECT_TRUE(p.sink().messages()[0].startsWith(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ")))
        << p.sink().messages()[0].toStdString();
    // The fixed part of the message is 50 characters long, so a size above 52 means at least three
    // characters of reason.
    EXPECT_GT(p.sink().messages()[0].size(), 52) << "the reason follows";
    EXPECT_EQ(kayitlar().size(), 1);
    EXPECT_EQ(l.tDBG->RecordCount(), rows);
    EXPECT_EQ(l.tDBG->FieldByName(QStringLiteral("ISLEM")).AsString(), QStringLiteral("SIL"));

    p.sink().clear();
    SonrakiModaliCevapla([](QDialog &s) { s.reject(); });
    l.SpeedButton1Click();
    EXPECT_EQ(kayitlar().size(), 1) << "a refused password ends the action";
    // The log cannot be edited through the list, so its actions for changing rows stay disabled.
    EXPECT_FALSE(l.AEkle->isEnabled());
    EXPECT_FALSE(l.ASil->isEnabled());
    EXPECT_FALSE(l.ACogalt->isEnabled());
}

namespace {

// Stands in for the ad-hoc report designer: a dialog with the memo MM.
class SahteRaporTas : public QDialog {
public:
    SahteRaporTas()
    {
        setObjectName(QStringLiteral("FRaporTas"));
        MM = new QPlainTextEdit(this);
        // The memo is found by this object name, not by its C++ type, so the name must stay MM.
        MM->setObjectName(QStringLiteral("MM"));
    }
    QPlainTextEdit *MM;
};

} // namespace

TEST_F(ChangeLogList, OnlySqlRowsGoToTheReportDesigner)
{
    FormSinifiKaydet({QStringLiteral("TFRaporTas"), [] { return static_cast<QWidget *>(new SahteRaporTas); }});
    logSatiri(QStringLiteral("SQL"), QStringLiteral("SQL"), QStringLiteral("SELECT * FROM X WHERE A=\"B\""),
              QStringLiteral("11:00:00"));
    logSatiri(QStringLiteral("SIL"), QStringLiteral("KAYIT"), satir(QStringLiteral("KODU"), QStringLiteral("B")));
    auto &l = liste();
    QString memo;
    // Copies the text while the dialog is open, since its memo need not exist once the action
    // returns.
    SonrakiModaliCevapla([&](QDialog &d) {
        if (auto *mm = d.findChild<QPlainTextEdit *>(QStringLiteral("MM")))
            memo = mm->toPlainText();
    });
    l.tDBG->First();
    l.RaporTasarmaGnder1->trigger();
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
    // Double quotes in the logged statement arrive as single ones: A="B" becomes A='B'.
    EXPECT_EQ(memo, QStringLiteral("SELECT * FROM X WHERE A='B'"));

    l.tDBG->Next();
    bool shown = false;
    SonrakiModaliCevapla([&](QDialog &) { shown = true; });
    l.RaporTasarmaGnder1->trigger();
    // The queued answer is still there, so no dialog came up. Removing it also keeps it from
    // answering a later one.
    EXPECT_TRUE(BekleyenModalCevaplariniTemizle()) << "a delete row opens nothing";
    EXPECT_FALSE(shown);
}
