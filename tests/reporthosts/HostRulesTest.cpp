/*
 * Checks what the two report hosts add around a design: the functions they offer, the values those
 * return, the user's consent before a design's SQL runs, and the changes made when a run begins.
 * Expressions are checked through a real run: baslikta() puts one into the title memo, prepares
 * the pages and reads the evaluated text back. The run-start test calls frBeginDoc() directly and
 * inspects the changed design. A given consent outlives its host, so the blocks of the AdoExec
 * test depend on their order.
 */
#include "HostFixture.h"

#include "engine/Band.h"
#include "engine/FunctionTable.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "hosts/TFFastReport3.h"
#include "hosts/TFFastReport5.h"
#include "sdm/AmountInWords.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"

#include <QWidget>

using namespace report;

namespace {

// Keeps the function table's own order, so comparing whole lists also fixes the order of the
// entries.
QStringList corvanaFonksiyonlari(Report &fr)
{
    QStringList out;
    for (const FunctionEntry &e : fr.functions().entries())
        if (e.category == QLatin1String("Corvana"))
            out << e.declaration;
    return out;
}

} // namespace

// Adds an evaluator for expressions and a row counter for what AdoExec wrote. logSatirlari() needs
// the table ADOLOG, which the AdoExec test creates itself.
class HostRules : public HostTest {
protected:
    // The text the report's title shows for `text`, the host's built-in design over STOK.
    QString baslikta(ReportHost &host, const QString &text)
    {
        host.setDataSet(1, stok.get());
        // The leading "=" marks this memo among the texts of the pages and is cut off again below:
        // "[GetRecordIds]" with the id 12 prints as "=12" and is returned as "12".
        host.fr().find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("=") + text);
        // A failed run comes back as text holding the messages shown, so the caller's comparison
        // fails with the reason in its output.
        const auto pages = host.prepare();
        if (!pages)
            return QStringLiteral("hazırlanamadı: ") + p.sink().messages().join(QLatin1Char(' '));
        for (const QString &t : sayfaMetinleri(*pages))
            if (t.startsWith(QLatin1Char('=')))
                return t.mid(1);
        return {};
    }

    int logSatirlari() { return SQLLookup(QStringLiteral("SELECT COUNT(*) FROM ADOLOG")).toInt(); }
};

// Each host offers its own set of the suite's functions, as declared, in the designer's
// category "Corvana".
TEST_F(HostRules, EachHostOffersItsFunctionsAsDeclared)
{
    TFFastReport3 liste;
    EXPECT_EQ(corvanaFonksiyonlari(liste.fr()),
              (QStringList{QStringLiteral("function SetMailExportInfo(a,b,c,d:string):string"),
                           QStringLiteral("function Yaziyla(Sayi:Extended):string"), QStringLiteral("function GetRecordId:integer"),
                           QStringLiteral("function AktifDonemYil:Variant"), QStringLiteral("function AktifDonemAy:Variant"),
                           QStringLiteral("function AktifDonemFirmaID:Variant"), QStringLiteral("function AktifUserID:Variant"),
                           QStringLiteral("function AktifSubeID:Variant")}));
    TFFastReport5 secici;
    // This host's GetRecordId takes an index with default 0 and returns a Variant; the other
    // host's takes none and returns an integer.
    const QStringList declarations = corvanaFonksiyonlari(secici.fr());
    EXPECT_EQ(declarations.size(), 14);
    EXPECT_TRUE(declarations.contains(QStringLiteral("function GetRecordId(Index:integer=0):Variant")));
    EXPECT_TRUE(declarations.contains(QStringLiteral("function AdoExec(Sql:string):Integer")));
    EXPECT_TRUE(declarations.contains(QStringLiteral("function FilterStartDate:TDate")));
    EXPECT_EQ(secici.fr().functions().find(QStringLiteral("yaziyla"))->description, QStringLiteral("Sayıyı yazıya çevirir."));
}

TEST_F(HostRules, RecordIdsDatesAmountsAndTheUserReachTheDesign)
{
    p.fsdm().UserID = QStringLiteral("7");
    auto iki = TFFastReport5::PrepareForm({QStringLiteral("12"), QStringLiteral("15")}, {}, {}, stok.get());
    EXPECT_EQ(iki->dataSet(1), stok.get());
    // The bars make empty results visible: the joined list, index 0 by default, index 1, then
    // nothing for index 2 before the closing bar.
    EXPECT_EQ(baslikta(*iki, QStringLiteral("[GetRecordIds]|[GetRecordId]|[GetRecordId(1)]|[GetRecordId(2)]|")),
              QStringLiteral("12,15|12|15||")) << "an index past the list gives an empty text";
    // The expected words are made by TutariYaziyaCevir, so this checks that the amount arrives
    // unchanged, not how it is worded.
    EXPECT_EQ(baslikta(*iki, QStringLiteral("[Yaziyla(1234.56)]|[USER]|[AktifUserID]")),
              TutariYaziyaCevir(1234.56) + QStringLiteral("|AHMET|7"));

    auto bir = TFFastReport5::PrepareForm({QStringLiteral("12")}, {}, {});
    EXPECT_EQ(baslikta(*bir, QStringLiteral("[GetRecordIds]")), QStringLiteral("12")) << "one id, no separator";
    // The bodies are called directly, which needs neither a dataset nor prepared pages.
    const FunctionEntry *start = bir->fr().functions().find(QStringLiteral("FilterStartDate"));
    EXPECT_EQ(start->body({}).toDateTime(), QDate(1899, 12, 30).startOfDay()) << "no date is day 0";
    auto tarihli = TFFastReport5::PrepareForm({}, QDate(2024, 3, 1).startOfDay(), QDate(2024, 3, 31).startOfDay());
    EXPECT_EQ(tarihli->fr().functions().find(QStringLiteral("FilterEndDate"))->body({}).toDateTime(),
              QDate(2024, 3, 31).startOfDay());

    // The second call returns the same object with the new id, so 43 replaces 42 for a holder of
    // the first pointer too. After the delete the global FFastReport3 must read null rather than
    // dangle.
    TFFastReport3 *liste = TFFastReport3::PrepareForm(42);
    EXPECT_EQ(TFFastReport3::PrepareForm(43), liste) << "the program-wide host is made once";
    EXPECT_EQ(baslikta(*liste, QStringLiteral("[GetRecordId]")), QStringLiteral("43"));
    delete liste;
    EXPECT_TRUE(FFastReport3.isNull());
}

// A design's statements run only once the user has seen one and allowed them; the answer
// is kept for that design on this computer, and a changed design asks again.
TEST_F(HostRules, AdoExecRunsOnlyWhatTheUserAllowedForThatDesign)
{
    p.db().Execute(QStringLiteral("CREATE TABLE ADOLOG (N INT)"));
    const QString komut = QStringLiteral("[AdoExec('INSERT INTO ADOLOG VALUES (1)')]");

    // Only this No is scripted. The next question gets no scripted answer and its statement still
    // runs, so the sink answers yes by itself.
    p.sink().answer(OnayCevabi::Hayir);
    {
        TFFastReport5 host;
        EXPECT_EQ(baslikta(host, komut), QStringLiteral("0"));
        EXPECT_EQ(baslikta(host, komut), QStringLiteral("0")) << "a no holds for the host";
    }
    EXPECT_EQ(logSatirlari(), 0) << "a declined statement never runs";
    ASSERT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).size(), 1);
    EXPECT_TRUE(p.sink().texts(ScriptedMessageSink::Kind::Confirm)[0].contains(QStringLiteral("INSERT INTO ADOLOG VALUES (1)")))
        << "the user sees the statement";

    {
        // A new host is needed because the No lasts as long as its host. This run inserts the
        // first row.
        TFFastReport5 host;
        EXPECT_EQ(baslikta(host, komut), QStringLiteral("1")) << "asked again next time; yes runs it";
    }
    {
        // The unchanged design runs without a question and inserts the second row: two questions
        // and two rows so far.
        TFFastReport5 host;
        EXPECT_EQ(baslikta(host, komut), QStringLiteral("1"));
    }
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).size(), 2) << "the yes is kept for the design";
    EXPECT_EQ(logSatirlari(), 2);

    p.sink().answer(OnayCevabi::Hayir);
    {
        TFFastReport5 host;
        // One blank after the expression is enough to make it a different design; the blank is
        // printed too, hence "0 ".
        EXPECT_EQ(baslikta(host, komut + QStringLiteral(" ")), QStringLiteral("0 ")) << "another design asks again";
    }
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm).size(), 3);
    EXPECT_EQ(logSatirlari(), 2);
}

// Every run starts with the host's rules: the preview's edit button, the invoice rule and
// the branch bands.
TEST_F(HostRules, TheStartOfARunAppliesTheHostsRules)
{
    // Builds a design with a script, a query and the two branch bands, starts the run and returns
    // whether that emptied the query's SQL.
    const auto hazirla = [this](ReportHost &host, bool faturaFormu, bool faturaAlani) {
        host.useBuiltInDesign();
        host.fr().setScriptText(QStringLiteral("procedure OnAfterPrint(s: string); begin end; begin end."));
        auto *sorgu = static_cast<QueryObject *>(host.fr().dataPage()->addObject(Kind::Query));
        sorgu->setSql(QStringLiteral("SELECT * FROM STOK"));
        ReportPage *page = host.fr().find<ReportPage>(QStringLiteral("Page1"));
        page->addBand(Kind::GroupHeader)->setName(QStringLiteral("SubeHeader"));
        page->addBand(Kind::GroupFooter)->setName(QStringLiteral("SubeFooter"));
        // Reopened so that the dataset has the fields of the new command, with or without
        // ISINVOICE, when frBeginDoc() looks.
        stok->Close();
        stok->setCommandText(faturaAlani ? QStringLiteral("SELECT 1 AS ISINVOICE, * FROM STOK") : QStringLiteral("SELECT * FROM STOK"));
        stok->Open();
        host.setDataSet(1, stok.get());
        // The widget counts as the open invoice form by its object name. It must live until
        // frBeginDoc() returns, and is destroyed with the lambda so that the next case starts
        // without it.
        std::unique_ptr<QWidget> fatura;
        if (faturaFormu) {
            fatura = std::make_unique<QWidget>();
            fatura->setObjectName(QStringLiteral("FOtelFatura"));
        }
        host.frBeginDoc();
        return sorgu->sql().isEmpty();
    };
    ParamYaz(QStringLiteral("Corvana"), QStringLiteral("Fatura Kod Kontrol Aktif"), QStringLiteral("Aktif"));
    // With the setting on, the form and the field are both needed: the last two rows take away one
    // each and must leave query and script alone.
    const struct {
        const char *fault;
        bool form;
        bool field;
        bool emptied;
    } invoices[] = {{"an invoice of the invoice form", true, true, true},
                    {"no invoice form open", false, true, false},
                    {"a dataset that is no invoice", true, false, false}};
    for (const auto &row : invoices) {
        TFFastReport3 host;
        EXPECT_EQ(hazirla(host, row.form, row.field), row.emptied) << row.fault;
        EXPECT_EQ(host.fr().scriptText() == QStringLiteral("begin\r\nend."), row.emptied) << row.fault;
    }
    ParamYaz(QStringLiteral("Corvana"), QStringLiteral("Fatura Kod Kontrol Aktif"), QStringLiteral("Cvn"));
    {
        TFFastReport3 host;
        EXPECT_FALSE(hazirla(host, true, true)) << "the rule is off at its default";
        EXPECT_TRUE(host.fr().find<Band>(QStringLiteral("SubeHeader"))->visible()) << "branch bands show by default";
        EXPECT_EQ(host.fr().previewButtons(), PreviewAllButtons & ~PreviewEdit) << "no edit button by default";
    }
    // Both settings are still on for the picker's host below, which shows that the edit setting
    // does not reach its buttons.
    ParamYaz(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"), QStringLiteral("1"));
    ParamYaz(QStringLiteral("Rapor"), QStringLiteral("FR Rapor Görüntüleri Değiştirilebilsin"), QStringLiteral("1"));
    {
        TFFastReport3 host;
        hazirla(host, false, false);
        EXPECT_FALSE(host.fr().find<Band>(QStringLiteral("SubeHeader"))->visible());
        EXPECT_FALSE(host.fr().find<Band>(QStringLiteral("SubeFooter"))->visible());
        EXPECT_EQ(host.fr().previewButtons(), PreviewAllButtons);
    }
    {
        TFFastReport5 host;
        host.setDataSet(1, stok.get());
        host.fr().setPreviewButtons(PreviewPrint | PreviewZoom);
        host.frBeginDoc();
        EXPECT_EQ(host.fr().previewButtons(), PreviewPrint | PreviewZoom) << "the picker's host keeps the design's buttons";
        EXPECT_TRUE(host.prepare()) << "a design without the branch bands runs unchanged";
    }
}
