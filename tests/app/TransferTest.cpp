// The paged transfer, the transfer check and the all-tables transfer of the main form,
// driven end to end against the local web edition.
#include "AwkwardDoubles.h"
#include "MigrationFixture.h"

#include "db/TCorvanaDB.h"
#include "sdm/Settings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

#include <atomic>
#include <cmath>
#include <numeric>

namespace {

// Each test builds a local table, announces its procedure to the peer, lists it in the form and
// presses a button; the outcome is then read from three places: the rows the peer holds, the
// WEBAKTARILDI flags and the lines of the form's memo. The flag has three states: 1 is confirmed
// by the web side, 0 is asked about but not confirmed, NULL is not yet examined. The order
// matters: the tables made without a flag column have one once they are listed, so flags are read
// or set after list().
class Transfer : public MigrationFixture {
protected:
    // Leaves the form logged in and with a page size of 300, which the page counts in the tests
    // are worked out from: 2500 rows make 9 pages, 700 make 3. The login has already put its own
    // message into the sink, so a test that expects no messages at all has to clear the sink
    // first.
    void SetUp() override
    {
        MigrationFixture::SetUp();
        readyToTransfer();
    }

    // A guest table of `rows` rows whose text keys hold quotes and Turkish letters, and
    // whose other columns are NULL in every seventh row.
    void guests(int rows, const QString &table = QStringLiteral("MISAFIR_KART"))
    {
        // The INSERT below names no columns and binds exactly eight values, so it has to run
        // before the table is listed; with the flag column as a ninth the statement would no
        // longer fit.
        exec(QStringLiteral("CREATE TABLE [%1] (KOD VARCHAR(30) COLLATE TURKISH_CI_AS PRIMARY KEY, ADI NVARCHAR(60) "
                            "COLLATE TURKISH_CI_AS, TUTAR DECIMAL(19,2), ORAN FLOAT, TARIH DATETIME, AKTIF BIT, ADET INT, "
                            "NOTLAR TEXT COLLATE TURKISH_CI_AS)")
                 .arg(table));
        // One transaction around the loop keeps thousands of inserts from being committed one by
        // one.
        program.db().BeginTrans();
        for (int i = 1; i <= rows; ++i) {
            // Row 7, 14, 21 and so on hold nothing but their key. Of 2500 rows that is 357, enough
            // to put some on every full page.
            const bool nulls = i % 7 == 0;
            const QVariant none;
            exec(QStringLiteral("INSERT INTO [%1] VALUES (?,?,?,?,?,?,?,?)").arg(table),
                 {key(i), nulls ? none : QVariant(QStringLiteral("Şükrü \"Çelik\" <%1> & İğneada").arg(i)),
                  nulls ? none : QVariant(i * 1.25), nulls ? none : QVariant(i / 3.0),
                  nulls ? none : QVariant(QStringLiteral("2024-03-%1 10:20:30.%2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0'))),
                  nulls ? none : QVariant(i % 2), nulls ? none : QVariant(i),
                  nulls ? none : QVariant(QStringLiteral("satır 1\r\nsatır 2 'tırnak'"))});
        }
        program.db().CommitTrans();
    }

    // Padding to five digits makes text order equal to number order: key(2) is K'00002-ığüşöç and
    // sorts before key(10). The test of the failed check request relies on this to know that rows
    // 1 to 1000 form the first batch.
    static QString key(int i)
    {
        return QStringLiteral("K'%1-ığüşöç").arg(i, 5, 10, QLatin1Char('0'));
    }

    // Lists the tables and selects the first.
    void list(const QJsonArray &rows)
    {
        // The ASSERT below leaves only this helper when it fails, as it does in any void function;
        // the calling test goes on. Its memo dump is then the best hint at why the tables were not
        // listed.
        peer.setTableList(rows, int(rows.size()));
        form->btnSPATabloGetirClick(form->btnSPATabloGetir);
        ASSERT_EQ(form->tTablolar->count(), rows.size()) << memoLines().join(QLatin1Char('\n')).toStdString();
        form->tTablolar->setCurrent(0);
    }

    // Passing the web table and the web key, here Guest and Code, is what turns on the flags and
    // the check for the listed table. A listRow() without them gives a table that is sent but not
    // checked. A condition in `where` begins with AND because it extends one that is already
    // there.
    void listGuests(const QString &table = QStringLiteral("MISAFIR_KART"), const QString &where = {})
    {
        peer.addTable({QStringLiteral("SP_WEB_GUEST"), QStringLiteral("Guest"), QStringLiteral("KOD")});
        list({listRow(table, QStringLiteral("KOD"), QStringLiteral("SP_WEB_GUEST"), QStringLiteral("Misafirler"), 1,
                      where, QStringLiteral("Guest"), QStringLiteral("Code"))});
    }

    // Presses the button that transfers the selected table, so list() has to come first. The sink
    // is not emptied here: errors and messages of several transfers add up until a test clears it.
    void transfer()
    {
        click([&] { form->btnSecileniAktarClick(form->btnSecileniAktar); }, program.sink());
    }

    // Flag of every row by key.
    QHash<QString, QVariant> flags(const QString &table = QStringLiteral("MISAFIR_KART"))
    {
        // A QVariant is kept rather than an int because toInt() turns NULL into 0, and the tests
        // have to tell a row not examined from one that was not confirmed.
        QHash<QString, QVariant> out;
        QSqlQuery q = program.db().Execute(QStringLiteral("SELECT KOD, WEBAKTARILDI FROM [%1]").arg(table));
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1));
        return out;
    }

    // The prefix is compared with regard to case, and that counts: the selected-table transfer
    // logs "SQL sorgu start" while the all-tables run logs "SQL Sorgu START".
    QStringList logLines(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : memoLines())
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
};

} // namespace

TEST_F(Transfer, ATableArrivesWholeAndEveryRowIsFlagged)
{
    guests(2500);
    listGuests();
    transfer();

    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(messages().last(), QStringLiteral("MISAFIR_KART Aktarıldı."));
    EXPECT_EQ(peer.pageRequests(), 9) << "2500 rows in pages of 300";
    // The check has its own batch size of 1000 keys, independent of the 300 rows of a page.
    EXPECT_EQ(peer.existingKeysBatchSizes(), (QList<int>{1000, 1000, 500}));
    EXPECT_TRUE(form->TabloKutulari[1]->isChecked());
    EXPECT_EQ(logLines(QStringLiteral("MISAFIR_KART tablosu")),
              QStringList{QStringLiteral("MISAFIR_KART tablosu için 2500 kayıttan 2500 adet webe aktarıldı.")});

    const QHash<QString, PeerRow> held = peer.rows(QStringLiteral("Guest"));
    ASSERT_EQ(held.size(), 2500);
    QSqlQuery q = program.db().Execute(QStringLiteral("SELECT KOD, ADI, TUTAR, ORAN, TARIH, AKTIF, ADET, NOTLAR, "
                                                      "WEBAKTARILDI FROM MISAFIR_KART"));
    // Counts the rows that went through either branch of the loop. Without it a query that
    // returned nothing would let the comparison pass with no row looked at.
    int compared = 0;
    while (q.next()) {
        const QString k = q.value(0).toString();
        ASSERT_TRUE(held.contains(k)) << k.toStdString();
        const PeerRow &r = held[k];
        EXPECT_EQ(q.value(8).toInt(), 1) << k.toStdString();
        if (q.value(1).isNull()) {
            EXPECT_EQ(r.keys(), QStringList{QStringLiteral("KOD")}) << "NULL columns do not arrive";
            ++compared;
            continue;
        }
        EXPECT_EQ(r.value(QStringLiteral("ADI")), q.value(1).toString());
        // The tolerance alone would accept 2.5 for 2.50, so the next line also asks for two digits
        // after the point. TUTAR is a multiple of 0.25, hence two decimals hold it exactly.
        EXPECT_NEAR(r.value(QStringLiteral("TUTAR")).toDouble(), q.value(2).toDouble(), 0.005);
        EXPECT_EQ(r.value(QStringLiteral("TUTAR")).section(QLatin1Char('.'), 1).size(), 2);
        // i / 3.0 has no short decimal form for most rows, so the text sent has to carry enough
        // digits to give the same double back.
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("ORAN")).toDouble(), q.value(3).toDouble());
        // The two sides write the moment differently, with a T on the web side and a blank in the
        // table, so they are parsed and compared as moments, milliseconds included.
        EXPECT_EQ(QDateTime::fromString(r.value(QStringLiteral("TARIH")), Qt::ISODateWithMs),
                  QDateTime::fromString(q.value(4).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        EXPECT_EQ(r.value(QStringLiteral("AKTIF")), q.value(5).toString());
        EXPECT_EQ(r.value(QStringLiteral("ADET")), q.value(6).toString());
        EXPECT_EQ(r.value(QStringLiteral("NOTLAR")), q.value(7).toString());
        ++compared;
    }
    EXPECT_EQ(compared, 2500);

    // Emptying the sink and the memo makes the lines counted below belong to the second transfer.
    // The counters of the peer are not reset, which is why unchanged totals of 9 and 3 prove that
    // nothing was sent or asked.
    program.sink().clear();
    form->mmLog->clear();
    transfer();
    EXPECT_EQ(peer.pageRequests(), 9) << "a second transfer sends nothing";
    EXPECT_EQ(peer.existingKeysBatchSizes().size(), 3) << "and asks nothing";
    EXPECT_EQ(logLines(QStringLiteral("MISAFIR_KART tablosu")),
              QStringList{QStringLiteral("MISAFIR_KART tablosu için 0 kayıttan 0 adet webe aktarıldı.")});
    // The query for page 0 still runs; it finds no unconfirmed row, and the loop ends before page
    // 1.
    EXPECT_EQ(logLines(QStringLiteral("Sayfa 0 SQL sorgu start")).size(), 1);
    EXPECT_EQ(logLines(QStringLiteral("Sayfa 1 SQL sorgu start")).size(), 0);
}

TEST_F(Transfer, TextsAndFloatsArriveAsTheTableHoldsThem)
{
    // U+FEFF doubles as the byte order mark, which text decoders tend to swallow at the start of a
    // string. The texts place it first, twice, alone and in the middle to show that it is kept as
    // data.
    const QChar feff(0xFEFF);
    // Keys that begin with U+FEFF sort after the others: small pages continue after them.
    const struct {
        // Names what would have gone wrong for this row; printed when one of its expectations
        // fails.
        const char *fault;
        QString key;
        QString text;
        // The values sit at the edges of a double: the largest and its negative, the smallest
        // normal one, the smallest subnormal 5e-324, the largest subnormal
        // 2.2250738585072009e-308, and 1.0000000000000002, the next double after 1. A number
        // written with too few digits would land on a neighbour.
        double real;
    } rows[] = {
        {"a leading U+FEFF was dropped", QStringLiteral("A1"), feff + QStringLiteral("Ayşe"), DBL_MAX},
        {"two leading U+FEFF lost the first", QStringLiteral("A2"), QString(2, feff) + QStringLiteral("Ayşe"), -DBL_MAX},
        {"a U+FEFF alone", QStringLiteral("A3"), QString(feff), DBL_MIN},
        {"one in the middle was always kept", QStringLiteral("A4"), QStringLiteral("Ay") + feff + QStringLiteral("şe"),
         5e-324},
        {"a long text behind a U+FEFF", QStringLiteral("A5"), feff + QString(100000 - 1, QChar(0x15F)), 1.0 / 3},
        {"emoji and CJK behind it", QStringLiteral("A6"), feff + QStringLiteral("😀漢字"), 0.30000000000000004},
        {"a key that begins with U+FEFF", feff + QStringLiteral("A7"), QStringLiteral("x"), 2.2250738585072009e-308},
        {"another such key", feff + QStringLiteral("A8"), feff + QStringLiteral("y"), 1.0000000000000002},
        {"one more, for a page of its own", QString(2, feff) + QStringLiteral("A9"), QStringLiteral("z"), 123456789012345680.0},
    };
    exec(QStringLiteral("CREATE TABLE V (KOD NVARCHAR(10) PRIMARY KEY, METIN NVARCHAR(MAX), ORAN FLOAT)"));
    for (const auto &r : rows)
        exec(QStringLiteral("INSERT INTO V VALUES (?, ?, ?)"), {r.key, r.text, r.real});
    peer.addTable({QStringLiteral("SP_V"), QStringLiteral("V"), QStringLiteral("KOD")});
    list({listRow(QStringLiteral("V"), QStringLiteral("KOD"), QStringLiteral("SP_V"), QStringLiteral("Değerler"), 1,
                  QString(), QStringLiteral("V"), QStringLiteral("Kod"))});
    // With nine rows in pages of two, the pages are A1 A2, A3 A4, A5 A6, then the two keys with
    // one U+FEFF, then the key with two. The last page therefore has to continue from a key that
    // itself begins with U+FEFF. The new size takes effect through the save button's handler, not
    // through the spin box alone.
    form->spnKayitSayisi->setValue(2);
    form->btnURLKaydetClick(form->btnURLKaydet);
    transfer();

    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(peer.rowsPerPage(), (QList<int>{2, 2, 2, 2, 1})) << "every row once, in pages of two";
    const QHash<QString, PeerRow> held = peer.rows(QStringLiteral("V"));
    for (const auto &r : rows) {
        ASSERT_TRUE(held.contains(r.key)) << r.fault;
        const PeerRow &at = held[r.key];
        EXPECT_EQ(at.value(QStringLiteral("KOD")), r.key) << r.fault;
        EXPECT_EQ(at.value(QStringLiteral("METIN")), r.text) << r.fault;
        const QString real = at.value(QStringLiteral("ORAN"));
        // Comparing the bits admits no tolerance, so a difference in the last digit fails, and so
        // would a lost sign on a zero.
        EXPECT_EQ(doubleBits(readDouble(real)), doubleBits(r.real)) << r.fault << ": " << qPrintable(real);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM V WHERE WEBAKTARILDI = 1")), int(std::size(rows)))
        << "every key confirmed, those with a U+FEFF too";
}

TEST_F(Transfer, FailedPagesAreLeftToTheNextTransferAndNothingIsMarkedThatDidNotArrive)
{
    guests(3600);
    listGuests();
    const WebPeer::Fault faults[] = {WebPeer::Fault::Refuse, WebPeer::Fault::ServerError, WebPeer::Fault::Drop,
                                     WebPeer::Fault::Stall};
    // 3600 rows make 12 pages, counted here from 1. Pages 3, 6, 9 and 12 fail, each in its own
    // way: (3/3-1)%4 = 0 refuses, 6 gives the server error, 9 drops and 12 stalls. Page 9 is
    // dropped each time it arrives, so sending it again does not rescue it.
    peer.setPageFault([&](int page) { return page % 3 == 0 ? faults[(page / 3 - 1) % 4] : WebPeer::Fault::None; });
    // The stalled page ends by this timeout; a short one keeps the test from waiting out the
    // normal limit.
    form->RequestTimeoutMs = 400;
    transfer();

    EXPECT_EQ(errors(), QStringList()) << "failed pages are logged, not shown";
    EXPECT_EQ(logLines(QStringLiteral("API Response Msg:[SP_WEB_GUEST]")).size(), 1) << "the refused page";
    const QStringList failures = logLines(QStringLiteral("Hata:"));
    // Failures with an HTTP status carry it after "Hata:". The drop and the stall never got a
    // status and are logged with 0. The refused page was answered, so it appears as an API
    // response instead.
    EXPECT_EQ(failures.filter(QStringLiteral("Hata:500 ")).size(), 1);
    EXPECT_EQ(failures.filter(QRegularExpression(QStringLiteral("^Hata:0 "))).size(), 2) << "the stall and the drop";
    EXPECT_EQ(form->mmLog->toPlainText().count(QStringLiteral("Web sürümü zamanında cevap vermedi")), 1)
        << "the stalled page";
    const QList<int> firstPages = peer.rowsPerPage();
    const int arrived = std::accumulate(firstPages.begin(), firstPages.end(), 0);
    EXPECT_EQ(arrived, 3600 - 1200) << "four failed pages did not arrive";
    EXPECT_EQ(peer.rowCount(QStringLiteral("Guest")), arrived);
    const QHash<QString, QVariant> first = flags();
    // Checks both directions at once: a row that arrived without its flag and a flag on a row that
    // did not arrive both fail. ASSERT stops at the first such row rather than printing up to 3600
    // of them.
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        const bool held = peer.holds(QStringLiteral("Guest"), it.key());
        ASSERT_EQ(it.value().toInt(), held ? 1 : 0) << it.key().toStdString() << ": flagged 1 exactly when held";
    }
    EXPECT_TRUE(form->TabloKutulari[1]->isChecked()) << "other pages of the table were accepted";

    // An empty function switches the faults off for the second transfer.
    peer.setPageFault({});
    transfer();
    // rowsPerPage() goes on growing over both transfers, so the entries of the first are skipped.
    // The rest has to add up to 1200, the four lost pages of 300; flag 0 does not keep a row from
    // being sent again.
    const QList<int> again = peer.rowsPerPage().mid(firstPages.size());
    EXPECT_EQ(std::accumulate(again.begin(), again.end(), 0), 3600 - arrived)
        << "exactly the rows that did not arrive go again";
    EXPECT_EQ(peer.rowCount(QStringLiteral("Guest")), 3600);
    for (const QVariant &flag : flags())
        EXPECT_EQ(flag.toInt(), 1);
}

TEST_F(Transfer, APageSentAgainAfterADroppedConnectionIsLogged)
{
    guests(700);
    listGuests();
    std::atomic<bool> dropped{false};
    // exchange(true) returns the old value, so the first delivery of page 2 is dropped and the
    // repeat passes. Testing the page number alone would drop the repeat as well, as happens to
    // page 9 in the test above.
    peer.setPageFault([&](int page) {
        return page == 2 && !dropped.exchange(true) ? WebPeer::Fault::Drop : WebPeer::Fault::None;
    });
    transfer();
    EXPECT_EQ(errors(), QStringList());
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(logLines(QStringLiteral("Hata:")).isEmpty()) << "the page went through on a new connection";
    // The log counts pages from 0 and the peer from 1: page 2 of the fault is "Sayfa 1" here.
    const QStringList resent = logLines(QStringLiteral("Sayfa 1 isteği yeniden gönderildi: "));
    ASSERT_EQ(resent.size(), 1) << memoLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(resent[0].contains(QStringLiteral("127.0.0.1:%1").arg(peer.port()))) << resent[0].toStdString();
    EXPECT_EQ(logLines(QStringLiteral("Sayfa ")).filter(QStringLiteral("yeniden")).size(), 1) << "only that page";
    // The line has to reach the log file too, with the same text as in the memo.
    EXPECT_TRUE(actionsFile(QStringLiteral("AktarimLog_2026_12_16.log")).contains(resent[0]));
    EXPECT_EQ(peer.rowCount(QStringLiteral("Guest")), 700);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MISAFIR_KART WHERE WEBAKTARILDI = 1")), 700);
}

TEST_F(Transfer, TheCheckAsksInBatchesAndTrustsOnlyWhatItSent)
{
    exec(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, AD VARCHAR(10))"));
    program.db().BeginTrans();
    for (int i = 1; i <= 1200; ++i)
        exec(QStringLiteral("INSERT INTO N VALUES (?, 'x')"), {i});
    program.db().CommitTrans();
    peer.addTable({QStringLiteral("SP_N"), QStringLiteral("Num"), QStringLiteral("ID")});
    list({listRow(QStringLiteral("N"), QStringLiteral("ID"), QStringLiteral("SP_N"), QStringLiteral("Sayılar"), 1,
                  QString(), QStringLiteral("Num"), QStringLiteral("Id"))});
    const auto flagOf = [&](int id) { return scalar(QStringLiteral("SELECT WEBAKTARILDI FROM N WHERE ID = %1").arg(id)); };

    // Both batches get this same reply. The first sent 1 to 1000 and may accept only 1; the second
    // sent 1001 to 1200 and may accept only 1100. The reply also mixes a quoted and a bare key,
    // and both forms have to be understood.
    peer.setCannedReply(QStringLiteral("Execute"), QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"),
                        QStringLiteral("[[{\"IDS\":\"'1',1100\"}]]"));
    form->btnAktarimKontrolClick(form->btnAktarimKontrol);
    EXPECT_EQ(flagOf(1).toInt(), 1);
    EXPECT_EQ(flagOf(1100).toInt(), 1) << "flagged by the batch that sent it";
    // 1200 examined rows less the two confirmed ones. They hold 0 and not NULL because their
    // batches were answered.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI = 0")), 1198);
    EXPECT_EQ(logLines(QStringLiteral("N tablosu için web sürümü gönderilmeyen")).size(), 2)
        << "each batch was told of a key it did not send";
    // The longer prefix picks out the closing total; the lines about keys that were not sent begin
    // with the same words up to the number.
    EXPECT_EQ(logLines(QStringLiteral("N tablosu için 1200")),
              QStringList{QStringLiteral("N tablosu için 1200 kayıttan 2 adet webe aktarıldı.")});

    // The check takes up rows whose flag is NULL, so this puts the last 50 back in line. The other
    // rows stay as they are and are not asked about again.
    exec(QStringLiteral("UPDATE N SET WEBAKTARILDI = NULL WHERE ID > 1150"));
    // One array level is missing compared with the reply above, [{...}] in place of [[{...}]]. It
    // is valid JSON but not the expected shape, and has to be reported rather than read as "none
    // exist".
    peer.setCannedReply(QStringLiteral("Execute"), QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"),
                        QStringLiteral("[{\"IDS\":\"1151\"}]"));
    click([&] { form->btnAktarimKontrolClick(form->btnAktarimKontrol); }, program.sink());
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Web sürümünün SP_LUMORIX_GETEXISTINGIDS cevabı okunamadı: ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE ID > 1150 AND WEBAKTARILDI = 0")), 50)
        << "the batch keeps 0; nothing is marked present";

    // The sink would otherwise still hold the previous error and the count of 1 below would fail.
    program.sink().clear();
    exec(QStringLiteral("UPDATE N SET WEBAKTARILDI = NULL WHERE ID > 1150"));
    peer.setCannedReply(QStringLiteral("Execute"), QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"), QStringLiteral("oops"), 500);
    click([&] { form->btnAktarimKontrolClick(form->btnAktarimKontrol); }, program.sink());
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Web sürümü isteği işleyemedi ("))) << "a failed request ends the check";
    // This is the difference from the unreadable reply: there an answer came and the batch went to
    // 0, here the request itself failed and the 50 rows stay NULL, ready for the next check.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI IS NULL")), 50) << "no flag changed";

    // An empty key list is a proper answer meaning that none of the keys exist. All 50 rows go to
    // 0 and no error is expected.
    peer.setCannedReply(QStringLiteral("Execute"), QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"), QStringLiteral("[[{\"IDS\":\"\"}]]"));
    form->mmLog->clear();
    form->btnAktarimKontrolClick(form->btnAktarimKontrol);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI IS NULL")), 0);
    EXPECT_EQ(logLines(QStringLiteral("N tablosu için")),
              QStringList{QStringLiteral("N tablosu için 50 kayıttan 0 adet webe aktarıldı.")});
    // No NULL is left now, although most rows hold 0, so the next check has no key to ask about.
    const int batches = int(peer.existingKeysBatchSizes().size());
    form->btnAktarimKontrolClick(form->btnAktarimKontrol);
    EXPECT_EQ(peer.existingKeysBatchSizes().size(), batches) << "nothing unconfirmed: nothing asked";
}

TEST_F(Transfer, KeysHoldingQuotesAreFlaggedWhicheverWayTheReplyWritesThem)
{
    exec(QStringLiteral("CREATE TABLE Q (KOD VARCHAR(10) PRIMARY KEY, AD VARCHAR(10))"));
    exec(QStringLiteral("INSERT INTO Q VALUES ('A]B', 'x'), ('DBL', 'x'), ('O''S', 'x'), ('SGL', 'x'), ('Z', 'x')"));
    peer.addTable({QStringLiteral("SP_Q"), QStringLiteral("Qw"), QStringLiteral("KOD")});
    list({listRow(QStringLiteral("Q"), QStringLiteral("KOD"), QStringLiteral("SP_Q"), QStringLiteral("Q"), 1, QString(),
                  QStringLiteral("Qw"), QStringLiteral("Kod"))});
    // The replies vary in how they quote, double and space the keys. Z is sent with every batch
    // but is in none of the replies, so it has to end at 0 in each case.
    const struct {
        const char *fault;
        const char *ids;        // the keys of the reply, as its JSON string holds them
        const char *flagged;    // the keys flagged 1, the others 0
    } cases[] = {
        {"an inner quote as it is made the rest one key", R"('A]B','DBL','O'S','SGL')", "A]B DBL O'S SGL"},
        {"inner quote doubled", R"('A]B','DBL','O''S','SGL')", "A]B DBL O'S SGL"},
        {"bare keys", R"(A]B,DBL,O'S,SGL)", "A]B DBL O'S SGL"},
        {"blanks around the keys", R"( 'O'S' , SGL )", "O'S SGL"},
        {"only the key with the quote", R"('O'S')", "O'S"},
    };
    for (const auto &c : cases) {
        // Back to NULL for each case, since the check would skip rows that the previous case had
        // already set to 0 or 1.
        exec(QStringLiteral("UPDATE Q SET WEBAKTARILDI = NULL"));
        peer.setCannedReply(QStringLiteral("Execute"), QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"),
                            QStringLiteral("[[{\"IDS\":\"%1\"}]]").arg(QString::fromUtf8(c.ids)));
        click([&] { form->btnAktarimKontrolClick(form->btnAktarimKontrol); }, program.sink());
        EXPECT_EQ(errors(), QStringList()) << c.fault;
        QStringList flagged;
        // Sorting by key gives the order in which `flagged` is written in the cases. None of the
        // keys holds a blank, so joining them with one is unambiguous.
        QSqlQuery q = program.db().Execute(QStringLiteral("SELECT KOD, WEBAKTARILDI FROM Q ORDER BY KOD"));
        while (q.next()) {
            EXPECT_FALSE(q.value(1).isNull()) << c.fault << ": every key of the batch is examined";
            if (q.value(1).toInt() == 1)
                flagged << q.value(0).toString();
        }
        EXPECT_EQ(flagged.join(QLatin1Char(' ')), QString::fromUtf8(c.flagged)) << c.fault;
    }
    // Whatever form the reply takes, the request quotes the keys and doubles an inner quote: O'S
    // goes out as 'O''S'.
    const QString lastAsk = peer.requestBodies().last();
    EXPECT_TRUE(lastAsk.contains(QStringLiteral("\"IDS\":\"'A]B','DBL','O''S','SGL','Z'\""))) << lastAsk.toStdString();
}

TEST_F(Transfer, DateTimeDecimalAndBitKeysAreConfirmedByAWebEditionThatComparesTexts)
{
    const struct {
        const char *fault;
        const char *type;
        QVariantList keys;
        // Written in the order of the key column, not of insertion: 12.5 is inserted before 3 but
        // is asked about after it, as '3.00','12.50'. A date-time has a T and shows its fraction
        // only when it has one; a bit is 0 or 1.
        const char *ids;  // what the check asks about
    } cases[] = {
        {"date-time sent with a blank, the page carried a T", "DATETIME",
         {QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-01-02 10:20:30.120")},
         "'2026-01-01T00:00:00','2026-01-02T10:20:30.120'"},
        {"decimal sent without its scale", "DECIMAL(10,2)", {12.5, 3}, "'3.00','12.50'"},
        {"bit sent as False/True", "BIT", {0, 1}, "'0','1'"},
    };
    // Numbers the tables K1, K2 and K3. The database and the peer live on through the loop, so
    // each case needs its own names.
    int n = 0;
    for (const auto &c : cases) {
        const QString t = QStringLiteral("K%1").arg(++n);
        exec(QStringLiteral("CREATE TABLE %1 (K %2 PRIMARY KEY, AD VARCHAR(10))").arg(t, QLatin1String(c.type)));
        for (const QVariant &key : c.keys)
            exec(QStringLiteral("INSERT INTO %1 VALUES (?, 'x')").arg(t), {key});
        peer.addTable({QStringLiteral("SP_") + t, QStringLiteral("W") + t, QStringLiteral("K")});
        list({listRow(t, QStringLiteral("K"), QStringLiteral("SP_") + t, t, 1, QString(), QStringLiteral("W") + t,
                      QStringLiteral("K"))});
        transfer();
        EXPECT_EQ(errors(), QStringList()) << c.fault;
        EXPECT_EQ(peer.rowCount(QStringLiteral("W") + t), c.keys.size()) << c.fault;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WEBAKTARILDI = 1").arg(t)), c.keys.size())
            << c.fault;
        // Request bodies of the earlier cases are still in the list; the last one that names the
        // check procedure belongs to this case.
        const QStringList asks = peer.requestBodies().filter(QStringLiteral("SP_LUMORIX_GETEXISTINGIDS"));
        EXPECT_TRUE(asks.last().contains(QStringLiteral("\"IDS\":\"%1\"").arg(QString::fromUtf8(c.ids))))
            << c.fault << ": " << asks.last().toStdString();
    }
}

TEST_F(Transfer, ATableWithoutAWebTableIsSentWholeAndNeverChecked)
{
    exec(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, AD VARCHAR(10))"));
    program.db().BeginTrans();
    for (int i = 1; i <= 650; ++i)
        exec(QStringLiteral("INSERT INTO N VALUES (?, 'x')"), {i});
    program.db().CommitTrans();
    peer.addTable({QStringLiteral("SP_N"), QStringLiteral("N"), QStringLiteral("ID")});
    // Without a web table and web key there is nothing to ask about, so no flag is ever set, and
    // the second transfer sends all 650 rows again.
    list({listRow(QStringLiteral("N"), QStringLiteral("ID"), QStringLiteral("SP_N"), QStringLiteral("Sayılar"), 1)});
    transfer();
    transfer();
    EXPECT_EQ(peer.pageRequests(), 6) << "three pages each time";
    // Pages 0, 1 and 2 carry 300, 300 and 50 rows. A short page does not end the loop; the query
    // for page 3 has to come back empty first.
    EXPECT_EQ(logLines(QStringLiteral("Sayfa 3 SQL sorgu start")).size(), 2) << "the fourth call found nothing";
    EXPECT_TRUE(peer.existingKeysBatchSizes().isEmpty());
    EXPECT_TRUE(logLines(QStringLiteral("N tablosu")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI IS NOT NULL")), 0);
}

TEST_F(Transfer, PageSizeZeroStopsBeforeAnythingIsSentOrFlagged)
{
    guests(5);
    listGuests();
    // Zeros are planted so that a start that went too far would show: they would no longer be five
    // once the flags were reset or confirmed.
    exec(QStringLiteral("UPDATE MISAFIR_KART SET WEBAKTARILDI = 0"));
    form->spnKayitSayisi->setValue(0);
    form->btnURLKaydetClick(form->btnURLKaydet);
    ASSERT_EQ(form->KayitSayisi, QStringLiteral("0")) << "0 is a page size the field accepts";
    const QString refusal = QStringLiteral("\"Her İstekte Gönd. Kayıt Sayısı\" 0 iken hiçbir kayıt gönderilmez. Lütfen "
                                           "1 - 300 arasında bir değer girip Kaydet'e basınız.");
    // Both ways to start a transfer have to stop at the same refusal. The peer's counters run on
    // through the loop, so a 0 after the second case covers both.
    const struct {
        const char *how;
        std::function<void()> start;
    } transfers[] = {
        {"one table", [&] { transfer(); }},
        {"all tables", [&] { click([&] { form->btnAktarimClick(form->btnAktarim); }, program.sink()); }},
    };
    for (const auto &t : transfers) {
        // Removes the login message and the refusal of the previous case; both lists are compared
        // whole.
        program.sink().clear();
        t.start();
        EXPECT_EQ(errors(), QStringList{refusal}) << t.how;
        EXPECT_EQ(messages(), QStringList()) << t.how << ": no success reported, no backup question";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MISAFIR_KART WHERE WEBAKTARILDI = 0")), 5)
            << t.how << ": no flag touched";
        EXPECT_EQ(peer.pageRequests(), 0) << t.how;
        EXPECT_TRUE(peer.existingKeysBatchSizes().isEmpty()) << t.how;
    }
}

TEST_F(Transfer, BadTablesKeysAndConditionsEndWithTheirMessage)
{
    exec(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, AD VARCHAR(10), WEBAKTARILDI BIT)"));
    exec(QStringLiteral("INSERT INTO N VALUES (1, 'a', 1), (2, 'b', 0), (3, 'c', NULL)"));
    peer.addTable({QStringLiteral("SP_N"), QStringLiteral("Num"), QStringLiteral("ID")});
    const struct {
        const char *fault;
        QJsonObject row;
        const char *error;   // part of the failure shown
        // nullptr means that no completion message may appear. Where there is text, it is shown in
        // addition to the error.
        const char *completion;  // the completion message, when it is shown
    } cases[] = {
        {"missing table, flag handling", listRow("YOK", "ID", "SP_N", "Yok", 1, "", "Num", "Id"), "no such table", nullptr},
        {"missing table, no flags", listRow("YOK", "ID", "SP_N", "Yok", 1), "Invalid object name 'YOK'.", "YOK Aktarıldı."},
        {"missing key column: the check fails too", listRow("N", "NO", "SP_N", "N", 1, "", "Num", "Id"),
         "no such column: NO", nullptr},
        {"condition not SQL", listRow("N", "ID", "SP_N", "N", 1, " AND ID IS", "Num", "Id"), "near \")\": syntax error", "N Aktarıldı."},
    };
    for (const auto &c : cases) {
        program.sink().clear();
        list({c.row});
        transfer();
        ASSERT_EQ(errors().size(), 1) << c.fault;
        EXPECT_TRUE(errors()[0].contains(QString::fromUtf8(c.error))) << c.fault << ": " << errors()[0].toStdString();
        EXPECT_EQ(messages().filter(QStringLiteral("Aktarıldı.")),
                  c.completion ? QStringList{QString::fromUtf8(c.completion)} : QStringList())
            << c.fault;
    }
    EXPECT_EQ(peer.pageRequests(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WEBAKTARILDI FROM N WHERE ID = 1")).toInt(), 1) << "no flag changed";

    program.sink().clear();
    list({listRow("N", "ID", "SP_N", "N", 1, "", "Num", "Id")});
    // The page is answered, but not with JSON. That is logged with the reply and the request that
    // led to it, and no error is shown.
    peer.setCannedReply(QStringLiteral("Execute"), QStringLiteral("SP_N"), QStringLiteral("<html>not json</html>"));
    transfer();
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(logLines(QStringLiteral("API Response Msg:[SP_N]<html>not json</html>")).size(), 1);
    EXPECT_EQ(logLines(QStringLiteral("API Request:{")).size(), 1);
    EXPECT_TRUE(form->mmLog->toPlainText().contains(QStringLiteral("\"LoginToken\":\"***\"")));
    EXPECT_FALSE(form->mmLog->toPlainText().contains(QStringLiteral("TOKEN-123"))) << "the logged request is masked";
    // No page of the table was accepted, so its box stays clear. In the test with four failed
    // pages the box is set, since other pages went through.
    EXPECT_FALSE(form->TabloKutulari[1]->isChecked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI = 1")).toInt(), 1)
        << "only the row flagged before stays 1";
}

TEST_F(Transfer, AConditionThatIsMoreThanOneConditionIsNeitherTransferredNorChecked)
{
    exec(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, AD VARCHAR(10), WEBAKTARILDI BIT)"));
    // One row for each state of the flag, so that a change to any of them would show in the counts
    // below.
    exec(QStringLiteral("INSERT INTO N VALUES (1, 'a', NULL), (2, 'b', 0), (3, 'c', 1)"));
    exec(QStringLiteral("CREATE TABLE X (ID INTEGER PRIMARY KEY)"));
    exec(QStringLiteral("INSERT INTO X VALUES (1), (2), (3)"));
    peer.addTable({QStringLiteral("SP_N"), QStringLiteral("Num"), QStringLiteral("ID")});
    // Placed inside brackets, this text would close them, empty X and open a new pair for the
    // bracket that follows: (...);DELETE FROM X;SELECT (1). X exists only to show whether that
    // happened, by keeping its three rows.
    list({listRow("N", "ID", "SP_N", "N", 1, ");DELETE FROM X;SELECT (1", "Num", "Id")});

    transfer();
    click([&] { form->btnAktarimKontrolClick(form->btnAktarimKontrol); }, program.sink());
    form->btnAktarimClick(form->btnAktarim);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM X")), 3) << "no statement of the condition ran";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM N WHERE WEBAKTARILDI = 0")), 1) << "0 was not reset";
    EXPECT_EQ(peer.pageRequests(), 0);
    EXPECT_TRUE(peer.existingKeysBatchSizes().isEmpty());
    // Three starts give three log lines but two errors: the all-tables run logs the table and
    // shows nothing for it.
    EXPECT_EQ(logLines(QStringLiteral("Hata:N tablosunun koşulu tek bir koşul değil")).size(), 3)
        << "the transfer, the check and the all-tables run each log it";
    ASSERT_EQ(errors().size(), 2) << "the two buttons of the table say why";
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("N tablosunun koşulu"))) << errors()[0].toStdString();
    EXPECT_EQ(messages().filter(QStringLiteral("Aktarıldı.")), QStringList());
}

TEST_F(Transfer, NoTransferOrCheckWithoutALoginToken)
{
    guests(3);
    listGuests();
    // SetUp() has logged in, so the token is taken away by hand. The form then has to refuse both
    // ways to start before it reaches the peer.
    form->TokenStr.clear();
    transfer();
    click([&] { form->btnAktarimClick(form->btnAktarim); }, program.sink());
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("Öncelikle Login Olunuz!"), QStringLiteral("Öncelikle Login Olunuz!")}));
    EXPECT_EQ(peer.pageRequests(), 0);
}

TEST_F(Transfer, TheFormStaysResponsiveButAcceptsNoSecondOperationMeanwhile)
{
    guests(1000);
    listGuests();
    bool sawDisabled = false;
    bool sawAnyPage = false;
    int pagesWhenNestedClick = -1;
    bool closeRefused = false;
    QTimer probe;
    // With an interval of 0 the timer fires as soon as the event loop runs. It therefore fires
    // during the transfer only if the transfer lets events through, which is the responsiveness
    // under test.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!form->busy())
            return;
        sawAnyPage = true;
        sawDisabled = !form->btnSecileniAktar->isEnabled() && !form->btnLogin->isEnabled() &&
                      !form->btnAktarimKontrol->isEnabled() && !form->btnSPATabloGetir->isEnabled();
        pagesWhenNestedClick = peer.pageRequests();
        // The two starts test different things. The direct call of the handler gets past the
        // disabled button and has to be stopped by the form itself; click() does nothing on a
        // disabled button. If either started a transfer, the count of 4 pages for 1000 rows would
        // be exceeded.
        form->btnSecileniAktarClick(form->btnSecileniAktar);
        form->btnSecileniAktar->click();
        closeRefused = !form->close();
        // One look is enough. Stopping keeps later ticks from overwriting what was seen and from
        // starting the nested calls again.
        probe.stop();
    });
    probe.start();
    transfer();
    EXPECT_TRUE(sawAnyPage) << "the message loop ran during the transfer";
    EXPECT_TRUE(sawDisabled);
    EXPECT_EQ(peer.pageRequests(), 4) << "the nested start did nothing";
    // The start value of -1 shows whether the probe got as far as the nested click.
    EXPECT_GE(pagesWhenNestedClick, 0);
    EXPECT_TRUE(closeRefused) << "the window does not close under a running transfer";
    EXPECT_TRUE(form->btnSecileniAktar->isEnabled()) << "buttons come back afterwards";
    EXPECT_TRUE(form->btnAktarim->isEnabled()) << "as the login left the hidden all-tables button";
}

TEST_F(Transfer, TheAllTablesRunSendsEveryListedTableWithoutChecking)
{
    guests(700, QStringLiteral("G1"));
    guests(50, QStringLiteral("G2"));
    exec(QStringLiteral("INSERT INTO ACENTA VALUES (1, 'A1', NULL, 1, 0)"));
    peer.addTable({QStringLiteral("SP_G1"), QStringLiteral("G1"), QStringLiteral("KOD")});
    peer.addTable({QStringLiteral("SP_G2"), QStringLiteral("G2"), QStringLiteral("KOD")});
    list({listRow("G1", "KOD", "SP_G1", "Bir", 1, "", "G1", "Code"), listRow("G2", "KOD", "SP_G2", "İki", 2, "", "G2", "Code")});

    // The No serves for one question: the second run below sets no answer and goes ahead.
    program.sink().answer(OnayCevabi::Hayir);
    form->btnAktarimClick(form->btnAktarim);
    EXPECT_EQ(peer.pageRequests(), 0) << "no backup, no transfer";

    form->mmLog->clear();
    form->btnAktarimClick(form->btnAktarim);
    EXPECT_EQ(peer.rowCount(QStringLiteral("G1")), 700);
    EXPECT_EQ(peer.rowCount(QStringLiteral("G2")), 50);
    EXPECT_TRUE(peer.existingKeysBatchSizes().isEmpty()) << "no check";
    // The tables name a web table, so their flags could have been handled; the all-tables run
    // leaves them NULL all the same.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM G1 WHERE WEBAKTARILDI IS NOT NULL")), 0);
    EXPECT_EQ(logLines(QStringLiteral("[")), (QStringList{QStringLiteral("[G2] Aktarımı Tamamlandı"),
                                                           QStringLiteral("[G1] Aktarımı Tamamlandı")}));
    EXPECT_EQ(logLines(QStringLiteral("Sayfa 0 SQL Sorgu START")).size(), 2);
    // Only G1 gets as far as page 2, with 700 rows as 300, 300 and 100. The 50 rows of G2 fit on
    // page 0.
    EXPECT_EQ(logLines(QStringLiteral("Sayfa 2 API REQUEST")).size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UNVANI FROM ACENTA WHERE ACENTAID = 1")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Login Başarılı")}) << "no message at the end";
    EXPECT_TRUE(form->TabloKutulari[1]->isChecked());
    EXPECT_TRUE(form->TabloKutulari[2]->isChecked());
}

TEST_F(Transfer, AConditionWrittenForSqlServerRestrictsThePagesAndTheCheck)
{
    guests(2000);
    // As the table list sends it: quotes doubled, SQL Server's functions.
    listGuests(QStringLiteral("MISAFIR_KART"), QStringLiteral(" AND ISNULL(ADET,0) <= 1600 AND TARIH >= ''2024-03-05''"));
    // The expected number is counted with the same condition in the local database's own spelling,
    // IFNULL and single quotes. It comes to 1198: ADET allows rows 1 to 1600, the date drops days
    // 01 to 04, and the rows full of NULL fail the date comparison although IFNULL lets them pass
    // the first part. The check then asks for 1000 and 198 keys.
    const int chosen = count(QStringLiteral(
        "SELECT COUNT(*) FROM MISAFIR_KART WHERE IFNULL(ADET,0) <= 1600 AND TARIH >= '2024-03-05'"));
    ASSERT_GT(chosen, 1000) << "two batches of the check";
    ASSERT_LT(chosen, 2000);
    transfer();

    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(peer.rowCount(QStringLiteral("Guest")), chosen);
    EXPECT_EQ(peer.existingKeysBatchSizes(), (QList<int>{1000, chosen - 1000}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MISAFIR_KART WHERE WEBAKTARILDI = 1")), chosen);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MISAFIR_KART WHERE WEBAKTARILDI IS NULL")), 2000 - chosen)
        << "rows outside the condition are neither sent nor flagged";
}

TEST_F(Transfer, AFailedCheckRequestKeepsTheFlagsOfTheBatchesBeforeIt)
{
    guests(2500);
    listGuests();
    // All 2500 rows have been sent by then; the fault hits only the second of the three check
    // requests. Unlike a failed page, this ends the check with an error on screen, and the third
    // batch is not asked about.
    peer.setExistingKeysFault([](int request) { return request == 2 ? WebPeer::Fault::ServerError : WebPeer::Fault::None; });
    transfer();

    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Web sürümü isteği işleyemedi ("))) << errors()[0].toStdString();
    EXPECT_FALSE(messages().contains(QStringLiteral("MISAFIR_KART Aktarıldı."))) << "a failed check is no completion";
    EXPECT_EQ(peer.existingKeysBatchSizes(), QList<int>{1000}) << "the second batch was refused";
    // The first batch's answer is written, the second one's never came.
    const QHash<QString, QVariant> flag = flags();
    // The flags are written batch by batch, so the first 1000 keep their 1. The rest stay NULL and
    // not 0, which leaves them for the next check.
    for (int i = 1; i <= 2500; ++i) {
        if (i <= 1000)
            ASSERT_EQ(flag.value(key(i)).toInt(), 1) << i;
        else
            ASSERT_TRUE(flag.value(key(i)).isNull()) << i;
    }
}
