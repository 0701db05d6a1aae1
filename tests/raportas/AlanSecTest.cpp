// The designer's field chooser, the guided sequence and the list form's way in.
#include "RaporTasFixture.h"

#include "dataset/TDDSet.h"
#include "dialogs/TFKolonD.h"
#include "grid/DataGrid.h"
#include "raportas/TFRaporAlanSec.h"
#include "sdm/CompanyDatabase.h"
#include "setup/TableDefinitions.h"
#include "stddev/TFStdDev.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Row texts come back in display order, so the comparisons below check the order of the rows as
// well as their content.
QStringList ogeler(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// Answers the next chooser: `pick` works on it, then "&Aktar" is clicked.
void sec(std::function<void(TFRaporAlanSec &)> pick)
{
    // The answer has to be queued before the chooser opens, because the modal call blocks until
    // the dialog closes. `pick` is captured by value since it runs after this function has
    // returned; whatever `pick` itself refers to must still be alive when the chooser opens.
    SonrakiModaliCevapla([pick](QDialog &d) {
        // The cast to a reference throws if some other dialog comes up, so a wrong form cannot be
        // answered by mistake.
        auto &chooser = dynamic_cast<TFRaporAlanSec &>(d);
        pick(chooser);
        chooser.OkBtn->click();
    });
}

void alanlariSec(TFRaporAlanSec &c, const QStringList &names)
{
    // Rows selected earlier would be moved along with the named ones. Each name must be present in
    // the list, because `first()` needs at least one match.
    c.SrcList->clearSelection();
    for (const QString &name : names)
        c.SrcList->findItems(name, Qt::MatchExactly).first()->setSelected(true);
    c.IncludeBtn->click();
}

} // namespace

TEST_F(RaporTasTest, TheChooserListsTheTablesFieldsAndWritesTheSelect)
{
    TFRaporTas &f = tasarimci();
    f.tableCB->setEditText(QStringLiteral("CARI"));
    f.MM->setPlainText(QStringLiteral("eski\nikinci satır"));
    // The lambda fills these while `AlanlariSecClick` is blocked in the chooser; they are checked
    // after it returns.
    QStringList source, sorts;
    QString sortText;
    bool queryClosed = false;
    QString filter;
    sec([&](TFRaporAlanSec &c) {
        source = ogeler(*c.SrcList);
        for (int i = 0; i < c.cbSiralama->count(); ++i)
            sorts << c.cbSiralama->itemText(i);
        sortText = c.cbSiralama->currentText();
        // The query is inspected while the chooser is still open: its filter is 1=0, a condition
        // no row meets, and it is already closed again although the field names are listed.
        queryClosed = !f.q->Active();
        filter = f.q->eFilter;
        alanlariSec(c, {QStringLiteral("KODU"), QStringLiteral("ADI")});
        // Index 0 is KODU, since the sort box holds the same fields in the same order as the list.
        // That is where the ORDER BY KODU below comes from.
        c.cbSiralama->setCurrentIndex(0);
    });
    f.AlanlariSecClick();
    const QStringList fields{QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("TUTAR"),
                             QStringLiteral("ADET"), QStringLiteral("TARIH")};
    EXPECT_EQ(source, fields);
    EXPECT_EQ(sorts, fields);
    EXPECT_TRUE(sortText.isEmpty()) << "no sort field until one is picked";
    EXPECT_TRUE(queryClosed);
    EXPECT_EQ(filter, QStringLiteral("1=0"));
    // Only the first line of the editor is replaced: "eski" gives way to the statement and the
    // second line stays. The double blanks before FROM and ORDER BY are part of the expected text.
    EXPECT_EQ(satirlar(), (QStringList{QStringLiteral("SELECT KODU,ADI  FROM CARI WHERE 1=1  ORDER BY KODU"),
                                       QStringLiteral("ikinci satır")}));

    // No sort field is picked this time, so the statement ends after "WHERE 1=1 " without an ORDER
    // BY.
    sec([](TFRaporAlanSec &c) {
        alanlariSec(c, {QStringLiteral("ADI")});
        c.Hepsi->setChecked(true);
    });
    f.AlanlariSecClick();
    EXPECT_EQ(satirlar().first(), QStringLiteral("SELECT * FROM CARI WHERE 1=1 ")) << "all fields win over the list";

    // Accepting without a choice still writes a statement, with nothing between SELECT and FROM.
    // The chooser does not object; the error comes when the statement is run.
    sec([](TFRaporAlanSec &) {});
    f.AlanlariSecClick();
    EXPECT_EQ(satirlar().first(), QStringLiteral("SELECT  FROM CARI WHERE 1=1 "));
    EXPECT_THROW(f.SQLCalistirClick(), SilentAbort) << "the database refuses the empty field list";

    // `sec` ends by clicking OK, so a cancelled chooser needs its own answer.
    SonrakiModaliCevapla([](QDialog &d) { dynamic_cast<TFRaporAlanSec &>(d).BtnVazgec->click(); });
    f.AlanlariSecClick();
    EXPECT_EQ(satirlar().first(), QStringLiteral("SELECT  FROM CARI WHERE 1=1 ")) << "a cancelled chooser writes nothing";
}

TEST_F(RaporTasTest, TheColumnChooserStillWritesNothing)
{
    TFRaporTas &f = tasarimci();
    f.tableCB->setEditText(QStringLiteral("CARI"));
    f.MM->setPlainText(QStringLiteral("SELECT 1"));
    // The test owns this dialog, so its lists can still be read after `ShowModal` has returned.
    std::unique_ptr<TFKolonD, FormSilici> kolonlar(new TFKolonD);
    kolonlar->SrcList->addItems({QStringLiteral("A"), QStringLiteral("B")});
    SonrakiModaliCevapla([](QDialog &d) {
        auto &k = dynamic_cast<TFKolonD &>(d);
        k.IncAllBtn->click();
        k.OkBtn->click();
    });
    EXPECT_EQ(kolonlar->ShowModal(), mrOk);
    EXPECT_EQ(ogeler(*kolonlar->DstList), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Both columns reached the chooser's own target list, yet the editor keeps its text although a
    // table is chosen in the designer.
    EXPECT_EQ(satirlar(), QStringList{QStringLiteral("SELECT 1")});
}

TEST_F(RaporTasTest, TheGuidedSequenceBuildsRunsAndLaysOutAReport)
{
    TFRaporTas &f = tasarimci();
    // The table box is empty until it is dropped down; opening the popup is what fills it.
    EXPECT_EQ(f.tableCB->count(), 0);
    f.tableCB->showPopup();
    f.tableCB->hidePopup();
    EXPECT_GE(f.tableCB->findText(QStringLiteral("CARI")), 0);
    // SQLite keeps this table for its own AUTOINCREMENT counters, so it must not be offered as a
    // report source.
    EXPECT_LT(f.tableCB->findText(QStringLiteral("sqlite_sequence")), 0);

    f.tableCB->setEditText(QStringLiteral("YOKTABLO"));
    f.SQLOlusturClick();
    EXPECT_TRUE(p.sink().entries().isEmpty()) << "a name that is not in the list does nothing";

    // A lower-case name is accepted although the list holds CARI, and it goes into the statement
    // as typed: "SELECT * FROM cari".
    f.tableCB->setEditText(QStringLiteral("cari"));
    f.MM->setPlainText(QStringLiteral("eski"));
    sec([](TFRaporAlanSec &c) { c.Hepsi->setChecked(true); });
    // The answers are used in the order of the questions: rebuild the statement, run it, make the
    // template, show a sample. The final No ends the sequence before a report is shown.
    p.sink().answer(OnayCevabi::Evet);
    p.sink().answer(OnayCevabi::Evet);
    p.sink().answer(OnayCevabi::Evet);
    p.sink().answer(OnayCevabi::Hayir);
    f.SQLOlusturClick();
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              (QStringList{QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?"),
                           QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"),
                           QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?"),
                           QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")}));
    EXPECT_EQ(p.sink().messages(),
              QStringList{QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız")});
    const QStringList lines = satirlar();
    // One statement line plus the twelve lines of the template. The size is asserted so that
    // `first()` and `last()` below have lines to read.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.first(), QStringLiteral("SELECT * FROM cari WHERE 1=1 "));
    EXPECT_EQ(f.DBG->columnCount(), 5);
    // This test sets no column widths, and the padding after a field name depends on them, so only
    // the start of the detail line is compared.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("{ [KODU")));
}

namespace {

// A list of the accounts, as a descendant of the generic list form designs it.
class TFCariListesi : public TFStdDev {
public:
    // The table and sort order are set in the constructor so that they are in place when the test
    // calls `Hazirla`.
    TFCariListesi()
    {
        setObjectName(QStringLiteral("FCariListesi"));
        setWindowTitle(QStringLiteral("Cari Listesi"));
        tDBG->eTableName = QStringLiteral("CARI");
        tDBG->eOrder = QStringLiteral("KODU");
    }
};

} // namespace

TEST_F(RaporTasTest, TheListFormOpensTheDesignerWithItsStatement)
{
    // Of the standard tables only these two are created here, and before the list form is
    // constructed and prepared.
    for (const TabloTanimi &t : StandartTablolar())
        if (t.ad == QLatin1String("FORMLAR") || t.ad == QLatin1String("FORMDETAY"))
            TabloyuTanimdanYarat(p.db(), t);
    std::unique_ptr<TFCariListesi, FormSilici> list(new TFCariListesi);
    list->Hazirla();
    list->show();
    ASSERT_TRUE(list->ARaporlama->isEnabled());
    const QString listSql = list->tDBG->CommandText();
    // Two empty texts would also be equal, so the comparison with the designer's text means
    // something only when the list has a statement.
    ASSERT_FALSE(listSql.isEmpty());

    QString shownText;
    QString shownClass;
    // What the designer shows is copied out while it is open, because it no longer exists after
    // `trigger` returns.
    SonrakiModaliCevapla([&](QDialog &d) {
        shownClass = QString::fromLatin1(d.metaObject()->className());
        shownText = d.findChild<QPlainTextEdit *>(QStringLiteral("MM"))->toPlainText();
        EXPECT_EQ(d.objectName(), QStringLiteral("FRaporTas"));
        // While the dialog is open the global pointer refers to that same form; after closing it
        // must be null, not left pointing at a freed one.
        EXPECT_EQ(FRaporTas.data(), &d);
    });
    list->ARaporlama->trigger();
    EXPECT_EQ(shownClass, QStringLiteral("TFRaporTas"));
    EXPECT_EQ(shownText, listSql);
    EXPECT_TRUE(FRaporTas.isNull()) << "the designer is freed once closed";
}
