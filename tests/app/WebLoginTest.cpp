// The web login and the table list of the main form against the local web edition.
#include "MigrationFixture.h"

#include "sdm/Settings.h"
#include "webedition/WebPassword.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QDir>

#include <thread>
#include <vector>

namespace {

using WebLogin = MigrationFixture;

// Returns the password setting exactly as it is kept, without opening the seal, so a test can tell
// a protected value from a plain one. The result is empty when nothing has been stored.
QString storedPassword()
{
    return ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Sifre"), QString());
}

} // namespace

// The login is followed through its lasting effects: the button states, the stored user code, the
// sealed password and the key file. A second form then reads the password back.
TEST_F(WebLogin, ASuccessfulLoginKeepsTheTokenAndStoresThePasswordProtected)
{
    show();
    login();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Login Başarılı")});
    EXPECT_TRUE(form->btnAktarim->isEnabled());
    // Enabled and hidden are separate states in Qt. The login enables this button without making
    // it visible, so both are checked.
    EXPECT_TRUE(form->btnAktarim->isHidden());
    EXPECT_TRUE(form->btnLogin->isEnabled()) << "the operation buttons come back after the login";
    EXPECT_EQ(ParamGetir(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Kodu"), QString()),
              QStringLiteral("admin"));
    const QString stored = storedPassword();
    EXPECT_TRUE(isProtectedWebPassword(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    // The mask keeps just the group and other bits, so the comparison with no flags holds when
    // none of them is set. An owner-only file leaves nothing after the mask, while a
    // group-readable one would leave ReadGroup.
    EXPECT_EQ(QFileInfo(webPasswordKeyFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                                QFile::WriteOther),
              QFile::Permissions()) << "the key file is the owner's only";

    // A second form object has no text typed into it, so the password it shows has to come from
    // the stored setting, opened with the key file.
    TFCorvanaWebeAktar next;
    next.FormShow(nullptr);
    EXPECT_EQ(next.txtPassword->text(), QStringLiteral("secret")) << "the next start shows the password again";
}

// A plain value in the settings has to keep working: FormShow puts it in the box unchanged, and
// the next login writes it back sealed.
TEST_F(WebLogin, AStoredPlainPasswordIsShownAndProtectedAtTheNextLogin)
{
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Sifre"), QStringLiteral("secret"));
    show();
    EXPECT_EQ(form->txtPassword->text(), QStringLiteral("secret"));
    // Only tenant and user code are filled in here. The password box keeps what FormShow loaded,
    // which is the value the login then stores.
    form->txtTenant->setText(QStringLiteral("1"));
    form->txtUserCode->setText(QStringLiteral("admin"));
    form->btnLoginClick(form->btnLogin);
    EXPECT_TRUE(isProtectedWebPassword(storedPassword()));
}

TEST_F(WebLogin, APasswordSealedWithAnotherKeyLeavesTheBoxEmpty)
{
    // The order of these steps makes the mismatch: the value is sealed first, then its key file is
    // removed, and the next call to protectWebPassword makes a new key. The stored value is well
    // formed but can no longer be opened.
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Sifre"), protectWebPassword(QStringLiteral("x")));
    QFile::remove(webPasswordKeyFile());
    protectWebPassword(QStringLiteral("another key now"));
    show();
    EXPECT_TRUE(form->txtPassword->text().isEmpty());
    ParamYaz(QStringLiteral("Corvanaweb"), QStringLiteral("Kullanıcı Sifre"), QStringLiteral("CWP1:bozuk"));
    // A fresh form is used because the first one has already loaded its box. An empty box here
    // shows that the damaged value was neither opened nor shown as if it were a plain password.
    TFCorvanaWebeAktar next;
    next.FormShow(nullptr);
    EXPECT_TRUE(next.txtPassword->text().isEmpty()) << "a damaged value shows nothing";
}

// Five replies that are no usable login go through the same form in turn. Each must give one error
// with its reason, give no message and leave the earlier token alone.
TEST_F(WebLogin, AFailedOrUnreadableLoginKeepsTheTokenAndSaysWhy)
{
    show();
    // A recognisable old token is set beforehand, so a login that clears it or takes over a part
    // of a bad reply is noticed. The "no Success" reply carries the token X, and that must not end
    // up here.
    form->TokenStr = QStringLiteral("ESKI");
    form->txtPassword->setText(QStringLiteral("secret"));
    const struct {
        const char *fault;
        const char *reply;
        const char *error;
    } cases[] = {
        {"refused", R"({"Success":false})", "Login olamadı."},
        {"refusedWithTheServersWord", R"({"Success":false,"Message":"Kullanıcı bilgileri hatalı"})",
         "Login olamadı. Kullanıcı bilgileri hatalı"},
        {"not json", "Service Unavailable",
         "Login olamadı. Web sürümünün cevabı okunamadı: Service Unavailable"},
        {"no Success", R"({"LoginToken":"X"})", "Login olamadı. Web sürümünün cevabında \"Success\" yok."},
        {"no token", R"({"Success":true})", "Login olamadı. Web sürümünün cevabında \"LoginToken\" yok."},
    };
    for (const auto &c : cases) {
        // The sink collects across clicks. Without clearing it, the second case would also see the
        // error of the first and the comparison with a one-element list would fail.
        program.sink().clear();
        peer.setCannedReply(QStringLiteral("Login"), QString(), QString::fromUtf8(c.reply));
        click([&] { form->btnLoginClick(form->btnLogin); }, program.sink());
        EXPECT_EQ(errors(), QStringList{QString::fromUtf8(c.error)}) << c.fault;
        EXPECT_TRUE(messages().isEmpty()) << c.fault;
        EXPECT_EQ(form->TokenStr, QStringLiteral("ESKI")) << c.fault;
    }
    // The button is checked after all five replies, so one failed login that enabled it would show
    // up here.
    EXPECT_FALSE(form->btnAktarim->isEnabled());
    const QString stored = storedPassword();
    EXPECT_TRUE(isProtectedWebPassword(stored)) << "the settings are stored before the request, whatever its outcome";
    EXPECT_EQ(readWebPassword(stored), QStringLiteral("secret"));
}

namespace {

// One table-list reply and what must remain after reading it. Tables and boxes are counted apart
// because a failure can come between them: the duplicate Sira case leaves three tables but one
// box, and the row without SPNAME leaves one table and no box.
struct ListCase {
    const char *fault;
    QString reply;
    QStringList tables;      // TabloAdi in the memory table, in order
    int boxes;               // check boxes made
    QString loggedFailure;   // the failure line of the log, empty when none
};

// Rows T<sira> with Sira from sira0 on.
QString rowsJson(int count, int sira0 = 1, const char *namePrefix = "Tablo")
{
    // Each arg call replaces all places of the lowest numbered marker, so the Sira fills every %1
    // and the name prefix then fills %2. With count 1 and sira0 9 the row is T9, SP9, "Tablo 9",
    // SIRA 9.
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("{\"TABLOADI\":\"T%1\",\"PRIMARYKEY\":\"ID\",\"SPNAME\":\"SP%1\",\"NAME\":\"%2 %1\","
                               "\"SIRA\":%1,\"WHERECOND\":\"\",\"WEBTABLENAME\":\"\",\"WEBFIELD\":\"\"}")
                    .arg(sira0 + i)
                    .arg(QLatin1String(namePrefix));
    // The rows are joined without the surrounding brackets, so a case can place them beside other
    // rows in one array.
    return rows.join(QLatin1Char(','));
}

QStringList tableNames(int from, int to)
{
    // Both ends are included: 1 to 3 gives T1, T2, T3. A start above the end gives an empty list.
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("T%1").arg(i);
    return out;
}

} // namespace

TEST_F(WebLogin, TheTableListIsReadWithItsEdgeCases)
{
    const QString row1 = QStringLiteral("{\"TABLOADI\":\"T1\",\"PRIMARYKEY\":\"ID\",\"SPNAME\":\"SP1\",\"NAME\":\"Bir\","
                                        "\"SIRA\":1,\"WHERECOND\":\"\",\"WEBTABLENAME\":\"\",\"WEBFIELD\":\"\"}");
    // The rows offered and the rows expected differ on purpose. With a null TotalCount 120 rows
    // are offered and 100 are read. After the name "null", T5 is offered but not reached. In the
    // duplicate case row1 and rowsJson(2, 1) give Sira 1, 1, 2, so the second box would be another
    // cb1 and the making of boxes stops there.
    const ListCase cases[] = {
        {"null TotalCount reads 100 rows", QStringLiteral("{\"TotalCount\":null,\"ResultSets\":[[%1]]}").arg(rowsJson(120)),
         tableNames(1, 100), 100, {}},
        {"short list ends at the first missing row",
         QStringLiteral("{\"TotalCount\":5,\"ResultSets\":[[%1]]}").arg(rowsJson(3)), tableNames(1, 3), 3, {}},
        {"the name \"null\" ends the list",
         QStringLiteral("{\"TotalCount\":3,\"ResultSets\":[[%1,{\"TABLOADI\":\"null\"},%2]]}")
             .arg(row1, rowsJson(1, 5)),
         {QStringLiteral("T1")}, 1, {}},
        {"rows kept in Sira order",
         QStringLiteral("{\"TotalCount\":2,\"ResultSets\":[[%1,%2]]}").arg(rowsJson(1, 9), row1),
         {QStringLiteral("T1"), QStringLiteral("T9")}, 2, {}},
        {"a duplicate Sira stops the check boxes",
         QStringLiteral("{\"TotalCount\":3,\"ResultSets\":[[%1,%2]]}").arg(row1, rowsJson(2, 1)),
         {QStringLiteral("T1"), QStringLiteral("T1"), QStringLiteral("T2")}, 1,
         QStringLiteral("Hata:A component named cb1 already exists.")},
        {"a row without SPNAME is a failure; earlier rows stay",
         QStringLiteral("{\"TotalCount\":2,\"ResultSets\":[[%1,{\"TABLOADI\":\"X\",\"PRIMARYKEY\":\"ID\"}]]}").arg(row1),
         {QStringLiteral("T1")}, 0, QStringLiteral("Hata:ResultSets[0][1].SPNAME bulunamadı.")},
        {"a Sira that is not a whole number",
         QStringLiteral("{\"TotalCount\":1,\"ResultSets\":[[{\"TABLOADI\":\"X\",\"PRIMARYKEY\":\"ID\",\"SPNAME\":\"S\","
                        "\"NAME\":\"N\",\"SIRA\":\"bir\",\"WHERECOND\":\"\",\"WEBTABLENAME\":\"\",\"WEBFIELD\":\"\"}]]}"),
         {}, 0, QStringLiteral("Hata:ResultSets[0][0].SIRA tam sayı değil: bir")},
        {"TotalCount in a text that is not JSON", QStringLiteral("TotalCount yok"), {}, 0,
         QStringLiteral("Hata:Tablo listesi okunamadı: ")},
    };
    show();
    // One login serves the whole loop. The cases share the form, so each click must also clear
    // away the tables and boxes of the case before it.
    login();
    for (const ListCase &c : cases) {
        // The failure lines are counted per case, so the log has to start empty each time.
        form->mmLog->clear();
        peer.setCannedReply(QStringLiteral("Select"), QStringLiteral("MIGRATE_INFO"), c.reply);
        form->btnSPATabloGetirClick(form->btnSPATabloGetir);
        QStringList tables;
        for (int i = 0; i < form->tTablolar->count(); ++i)
            tables << form->tTablolar->row(i).TabloAdi;
        EXPECT_EQ(tables, c.tables) << c.fault;
        // Only direct children of the panel are counted, which leaves out check boxes nested in
        // other widgets on it.
        EXPECT_EQ(form->pnlMain->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly).size(), c.boxes)
            << c.fault;
        const QStringList lines = memoLines();
        const QStringList failures = lines.filter(QRegularExpression(QStringLiteral("^Hata:")));
        if (c.loggedFailure.isEmpty()) {
            EXPECT_TRUE(failures.isEmpty()) << c.fault << ": " << failures.join(QLatin1Char('|')).toStdString();
        } else {
            // An ASSERT is needed because the next line indexes the list. The text is compared by
            // its start, since the case with unreadable JSON expects more text after the colon.
            ASSERT_EQ(failures.size(), 1) << c.fault << ": " << failures.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(failures[0].startsWith(c.loggedFailure)) << c.fault << ": " << failures[0].toStdString();
        }
    }
    EXPECT_TRUE(errors().isEmpty()) << "table-list failures are logged, not shown";
}

// The list has 28 rows in three groups, which together check the placing of the boxes, the sorting
// by Sira and the limit on noted Kibo tables.
TEST_F(WebLogin, CheckBoxesStandThreeToARowAndKiboTablesAreNoted)
{
    show();
    login();
    // The Kibo rows are appended first but carry Sira 101 to 120, so they must sort behind the T
    // rows with 1 to 7. Boxes made in reply order would put K1 in the first place.
    QJsonArray rows;
    for (int i = 1; i <= 20; ++i)
        rows.append(listRow(QStringLiteral("K%1").arg(i), QStringLiteral("ID"), QStringLiteral("SP"),
                            QStringLiteral("Kibo %1").arg(i), 100 + i));
    for (int i = 1; i <= 7; ++i)
        rows.append(listRow(QStringLiteral("T%1").arg(i), QStringLiteral("ID"), QStringLiteral("SP"),
                            QStringLiteral("Tablo %1").arg(i), i));
    // Sira 99 puts this row ahead of K1. A name test that ignored case would therefore list KUCUK
    // first among the Kibo tables.
    rows.append(listRow(QStringLiteral("KUCUK"), QStringLiteral("ID"), QStringLiteral("SP"), QStringLiteral("kibo küçük"), 99));
    peer.setTableList(rows, int(rows.size()));
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);

    ASSERT_EQ(form->tTablolar->count(), 28);
    // Boxes are looked up by position counted from 1, so 28 tables need 29 entries.
    ASSERT_EQ(form->TabloKutulari.size(), 29);
    // Columns are 200 apart and rows 24 apart, starting at 335, 90. For box 4 the column is (4 -
    // 1) % 3 = 0 and the row (4 - 1) / 3 = 1, which gives 335, 114.
    const QPoint expected[] = {{335, 90}, {535, 90}, {735, 90}, {335, 114}, {535, 114}, {735, 114}, {335, 138}};
    for (int p = 1; p <= 7; ++p) {
        QCheckBox *box = form->TabloKutulari[p];
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->pos(), expected[p - 1]) << "box " << p;
        EXPECT_EQ(box->objectName(), QStringLiteral("cb%1").arg(p));
        EXPECT_EQ(box->text(), QStringLiteral("Tablo %1").arg(p));
        EXPECT_EQ(box->parentWidget(), form->pnlMain);
    }
    QStringList kibo;
    for (int i = 1; i <= 16; ++i)
        kibo << QStringLiteral("K%1").arg(i);
    EXPECT_EQ(form->KiboTablolari, kibo) << "the first 16 in Sira order; the name test is case-sensitive";

    // Going from 28 rows to one shows that old boxes are removed and the Kibo names are rebuilt,
    // not added to.
    peer.setTableList(QJsonArray{rows[0]}, 1);
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    EXPECT_EQ(form->pnlMain->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly).size(), 1)
        << "a new list replaces the boxes";
    EXPECT_EQ(form->KiboTablolari, QStringList{QStringLiteral("K1")});
}

// The same click is made twice, before and after a login. The first is refused and leaves no
// tables; the second fills the list and adds the flag column to the local table.
TEST_F(WebLogin, ListedTablesGetTheFlagColumnAndAMissingTokenIsRefusedByTheWebEdition)
{
    show();
    peer.setTableList(QJsonArray{listRow(QStringLiteral("ACENTA"), QStringLiteral("ACENTAID"), QStringLiteral("SP_A"),
                                         QStringLiteral("Acenta"), 1, QString(), QStringLiteral("Agency"),
                                         QStringLiteral("Id"))},
                      1);
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    EXPECT_EQ(form->tTablolar->count(), 0);
    const QStringList lines = memoLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Hata:{\"Success\":false,\"Message\":\"Oturum geçersiz\"}")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // The refusal gives two log lines, the server's reply and the abort, but only the reply is
    // shown to the user as an error.
    EXPECT_TRUE(lines.contains(QStringLiteral("Hata:Operation aborted")));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Hata:{\"Success\":false,\"Message\":\"Oturum geçersiz\"}")});
    const QString log = actionsFile(QStringLiteral("AktarimLog_2026_12_16.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Request:{\r\n\"LoginToken\":\"***\","))) << "the request line is masked";

    login();
    form->btnSPATabloGetirClick(form->btnSPATabloGetir);
    ASSERT_EQ(form->tTablolar->count(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('ACENTA') WHERE name = 'WEBAKTARILDI'")), 1);
}

TEST_F(WebLogin, TheKeyFileIsMadeWholeOnceAndNeverReplaced)
{
    // Processes starting together (threads here) all seal with the key that won.
    QFile::remove(webPasswordKeyFile());
    // The vector gets its full size before the threads start. Each thread writes its own element
    // and nothing is reallocated, so no lock is needed.
    std::vector<QString> sealed(8);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < int(sealed.size()); ++i)
            threads.emplace_back([&sealed, i] { sealed[i] = protectWebPassword(QStringLiteral("parola %1").arg(i)); });
        // All threads must be joined before the results are read below, and destroying a thread
        // that is still joinable would end the program.
        for (std::thread &t : threads)
            t.join();
    }
    // All eight values are opened with the one key file that is left. A thread that had sealed
    // with a key that lost the race would fail here.
    for (int i = 0; i < int(sealed.size()); ++i)
        EXPECT_EQ(readWebPassword(sealed[i]), QStringLiteral("parola %1").arg(i));

    // A key file that holds no whole key is an error, never a reason to make another key.
    QFile::remove(webPasswordKeyFile());
    {
        // Opening for writing creates a file of zero bytes, and the end of the block closes it
        // before the key is asked for.
        QFile empty(webPasswordKeyFile());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    try {
        protectWebPassword(QStringLiteral("x"));
        ADD_FAILURE() << "a new key replaced the damaged file";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("anahtar dosyası bozuk"))) << e.what();
    }
    EXPECT_EQ(QFileInfo(webPasswordKeyFile()).size(), 0) << "left as it was";
    // The trailing star also matches names that merely begin with the key file's name, so a
    // leftover beside it would make the list longer than one entry.
    EXPECT_EQ(QDir(QFileInfo(webPasswordKeyFile()).path()).entryList({QStringLiteral("CorvanaWeb.key*")}, QDir::Files),
              QStringList{QStringLiteral("CorvanaWeb.key")})
        << "no temporary file stays behind";
}
