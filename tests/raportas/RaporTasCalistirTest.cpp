// Running line 1 of the design (F2), the template (F3) and the table structure.
#include "RaporTasFixture.h"

#include "dataset/TDDSet.h"
#include "db/ProcedureRegistry.h"
#include "grid/DataGrid.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"

#include <QComboBox>
#include <QLineEdit>

TEST_F(RaporTasTest, AQueryFillsTheGridWithItsMacroReplacedAndIsLogged)
{
    // The conditions on Z, Y and X find nothing; they make the statement longer than 100
    // characters, so that the cut in the log can be checked.
    const QString sql = QStringLiteral("SELECT KODU, ADI, TUTAR FROM CARI WHERE TARIH=BUGUN OR KODU='A' OR KODU='Z' "
                                       "OR KODU='Y' OR KODU='X' ORDER BY KODU");
    TFRaporTas &f = calistir(sql);
    // Two changes are expected: the quoted business date in place of the macro, and one blank
    // added at the end of the statement.
    const QString ran = QString(sql).replace(QStringLiteral("=BUGUN "), QLatin1Char('=') + ProgramTarihiSQL() +
                                                                           QLatin1Char(' ')) + QLatin1Char(' ');
    EXPECT_EQ(f.q->CommandText(), ran);
    EXPECT_TRUE(f.q->Active());
    EXPECT_EQ(f.DBG->columnCount(), 3);
    EXPECT_EQ(f.DBG->dataSet(), f.q);
    EXPECT_EQ(f.RCLABEL->text(), QStringLiteral(" Listelenen  : 1"));
    EXPECT_EQ(f.EBaslik->text(), QStringLiteral("CARI Listesi"));
    // No override cursor may be left after a run, since it would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The log keeps the first 100 characters of the statement as it ran, and quotes are dropped
    // after the cut. The logged text is therefore shorter than 100.
    EXPECT_EQ(deger(p.db(), QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE [TABLE] = 'SQL' AND ISLEM = 'UPDDEL'")),
              ran.left(100).remove(QLatin1Char('\'')));

    // The first run made its title from the table name. Once the user has typed one, a later run
    // must not replace it.
    f.EBaslik->setText(QStringLiteral("Gelir Listesi"));
    calistir(QStringLiteral("SELECT KODU FROM CARI"));
    EXPECT_EQ(f.EBaslik->text(), QStringLiteral("Gelir Listesi")) << "a title the user gave stays";
    EXPECT_EQ(f.DBG->columnCount(), 1) << "the columns of the earlier run are gone";
    EXPECT_EQ(f.RCLABEL->text(), QStringLiteral(" Listelenen  : 3"));
}

TEST_F(RaporTasTest, RefusedStatementsAndCommands)
{
    TFRaporTas &f = tasarimci();
    f.MM->setPlainText(QStringLiteral("SELECT KODU FROM CARI WHERE USERID=1"));
    // Refusal happens before the statement is run or logged: one error is shown and the LOG table
    // has no entry for it.
    EXPECT_THROW(f.SQLCalistirClick(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Bu tablolarla bu islemler yapilamaz")});
    EXPECT_TRUE(deger(p.db(), QStringLiteral("SELECT COUNT(*) FROM LOG WHERE [TABLE] = 'SQL'")) == QLatin1String("0"));

    // Clearing the sink lets the next check see just the messages of the coming run.
    p.sink().clear();
    calistir(QStringLiteral("UPDATE CARI SET ADI='Yeni' WHERE KODU='A'"));
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("İşlem Başarıyla Tamamlandı")});
    EXPECT_EQ(deger(p.db(), QStringLiteral("SELECT ADI FROM CARI WHERE KODU='A'")), QStringLiteral("Yeni"));
    // A command has no rows to show, so the query stays closed and success is told by a message
    // instead.
    EXPECT_FALSE(f.q->Active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // SQLite has no stored procedures, so EXEC is served by a function registered under the name.
    // The 'B' of the call arrives as the first argument and is bound to the question mark; one of
    // the three accounts goes and two remain.
    ProcedureRegistry::add(QStringLiteral("SP_CARI_SIL"), [](TCorvanaDB &db, const ProcedureArgs &args) {
        return db.Execute(QStringLiteral("DELETE FROM CARI WHERE KODU = ?"), {args.value(0, QStringLiteral("KODU"))});
    });
    p.sink().clear();
    calistir(QStringLiteral("EXEC SP_CARI_SIL 'B'"));
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("İşlem Başarıyla Tamamlandı")});
    EXPECT_EQ(deger(p.db(), QStringLiteral("SELECT COUNT(*) FROM CARI")), QStringLiteral("2"));

    // A command that fails is never reported as done, also when errors are only logged.
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    p.sink().clear();
    // The table does not exist, so the database itself rejects the update.
    calistir(QStringLiteral("UPDATE YOKTABLO SET A=1"));
    EXPECT_TRUE(p.sink().messages().isEmpty());
}

TEST_F(RaporTasTest, AnSqlErrorShowsTheDatabasesTextAndRestoresTheCursor)
{
    TFRaporTas &f = tasarimci();
    f.MM->setPlainText(QStringLiteral("SELECT YOKALAN FROM CARI"));
    EXPECT_THROW(f.SQLCalistirClick(), SilentAbort);
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors().first().contains(QStringLiteral("YOKALAN"))) << p.sink().errors().first().toStdString();
    // The cursor must also be restored when the run ends in an exception, not just on the normal
    // way out.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f.q->Active());
}

TEST_F(RaporTasTest, TheTemplateFollowsTheShownColumnsAndTheirFields)
{
    TFRaporTas &f = tasarimci();
    // Without a query that has been run there are no columns to lay out, so the designer shows an
    // error and aborts.
    EXPECT_THROW(f.SablonOlusturClick(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")});

    calistir(QStringLiteral("SELECT KODU, ADI, TUTAR, ADET, TARIH, KODU AS GIZLI FROM CARI"));
    // The first five widths match those in the template's own test, so the same detail line is
    // expected here. They are set after the run because running a statement rebuilds the columns.
    const int widths[] = {80, 200, 100, 40, 120, 160};
    for (int i = 0; i < f.DBG->columnCount(); ++i)
        f.DBG->setColumnWidth(i, widths[i]);
    // The sixth column would get a cell of its own at 160 pixels; hidden, it leaves no trace in
    // the template, although it stays in the statement.
    f.DBG->setColumnVisible(5, false);
    f.SablonOlusturClick();
    QStringList lines = satirlar();
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("SELECT KODU, ADI, TUTAR, ADET, TARIH, KODU AS GIZLI FROM CARI"));
    EXPECT_EQ(lines[2], QStringLiteral("Corvana"));
    EXPECT_EQ(lines[12], QStringLiteral("{ [KODU    ] [ADI               ] [$TUTAR:N  ] [>ADET:N] [TARIH:D      ]}"));

    // A second template is appended after the question; No leaves the text alone.
    p.sink().clear();
    // Just one answer is queued. The second click finds none, and the sink then lets the question
    // pass as a Yes.
    p.sink().answer(OnayCevabi::Hayir);
    f.SablonOlusturClick();
    EXPECT_EQ(satirlar(), lines);
    f.SablonOlusturClick();
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              (QStringList{QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  "),
                           QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")}));
    const QStringList twice = satirlar();
    // 13 lines plus another 12: the statement is not repeated, so the second template matches the
    // lines from index 1 on.
    ASSERT_EQ(twice.size(), 25);
    EXPECT_EQ(twice.mid(0, 13), lines);
    EXPECT_EQ(twice.mid(13), lines.mid(1));
}

TEST_F(RaporTasTest, TableStructure)
{
    TFRaporTas &f = tasarimci();
    f.tableCB->setEditText(QStringLiteral("CARI"));
    f.MM->setPlainText(QStringLiteral("eski"));
    // The first click is answered No and must leave the text alone; the second has no queued
    // answer and goes ahead.
    p.sink().answer(OnayCevabi::Hayir);
    f.TabloYapisiClick();
    EXPECT_EQ(satirlar(), QStringList{QStringLiteral("eski")});
    f.TabloYapisiClick();
    // The whole editor text is replaced, not just its first line. Names are padded to 16
    // characters before the colon, and among these fields only strings show a size.
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("CARI"), QString(), QString(),
                                       QStringLiteral("Field Name          Field Type "),
                                       QStringLiteral("---------------     ------------"),
                                       QStringLiteral("KODU            :  String(10)"),
                                       QStringLiteral("ADI             :  String(40)"),
                                       QStringLiteral("TUTAR           :  Float"),
                                       QStringLiteral("ADET            :  Integer"),
                                       QStringLiteral("TARIH           :  Date")}));
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).value(0),
              QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?"));
}
