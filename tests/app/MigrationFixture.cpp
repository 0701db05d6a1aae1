/*
 * Prepares the surroundings of a migration test and drives the form through its own handlers.
 * SetUp fixes the log clock, starts the program, creates the tables and stores the peer's address
 * before it builds the form, so all of them are in place whenever the form first reads them. The
 * helpers then query the program's own database, the form's log memo or its files, so a test sees
 * results where the program leaves them.
 */
#include "MigrationFixture.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "webedition/LogClock.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSqlQuery>

void createHotelTables(TCorvanaDB &db)
{
    for (const char *sql : {
             "CREATE TABLE ACENTA (ACENTAID INTEGER PRIMARY KEY, KODU VARCHAR(20) COLLATE TURKISH_CI_AS, "
             "UNVANI VARCHAR(60) COLLATE TURKISH_CI_AS, FACENTASTDID INT)",
             "CREATE TABLE ACENTA_FIYAT (ID INTEGER PRIMARY KEY, ACENTAID INT)",
             "CREATE TABLE MISAFIR (MISAFIRID INTEGER PRIMARY KEY, ADI VARCHAR(50) COLLATE TURKISH_CI_AS, "
             "KUNVAN VARCHAR(20) COLLATE TURKISH_CI_AS)",
             "CREATE TABLE ODATIP (ODATIP VARCHAR(10) COLLATE TURKISH_CI_AS PRIMARY KEY, ODATIPADI VARCHAR(50) COLLATE "
             "TURKISH_CI_AS)",
             "CREATE TABLE PANTIPI (PANTIPI VARCHAR(10) COLLATE TURKISH_CI_AS PRIMARY KEY, ACIKLAMA VARCHAR(50) COLLATE "
             "TURKISH_CI_AS)",
         })
        db.Execute(QString::fromUtf8(sql));
}

void MigrationFixture::SetUp()
{
    setLogClock([] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); });
    program.start();
    createHotelTables(program.db());
    ParamYaz(QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), peer.url());
    form = std::make_unique<TFCorvanaWebeAktar>();
}

void MigrationFixture::TearDown()
{
    // The form goes first, so anything it logs while being destroyed still gets the fixed date.
    form.reset();
    setLogClock({});
}

void MigrationFixture::show()
{
    form->FormShow(nullptr);
}

void MigrationFixture::login()
{
    form->txtTenant->setText(QStringLiteral("1"));
    form->txtUserCode->setText(QStringLiteral("admin"));
    form->txtPassword->setText(QStringLiteral("secret"));
    form->btnLoginClick(form->btnLogin);
    // A failed ASSERT leaves only login(); readyToTransfer() would still carry on.
    ASSERT_EQ(form->TokenStr, QStringLiteral("TOKEN-123"));
}

void MigrationFixture::readyToTransfer()
{
    show();
    login();
    form->RequestTimeoutMs = 2000;
}

QVariant MigrationFixture::scalar(const QString &sql)
{
    QSqlQuery q = program.db().Execute(sql);
    // No row gives an invalid QVariant, which count() turns into 0.
    return q.next() ? q.value(0) : QVariant();
}

void MigrationFixture::exec(const QString &sql, const QVariantList &params)
{
    program.db().Execute(sql, params);
}

QStringList MigrationFixture::memoLines() const
{
    const QString text = form->mmLog->toPlainText();
    // Splitting an empty text would yield one empty line instead of none.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString MigrationFixture::actionsFile(const QString &name) const
{
    QFile f(program.path(QStringLiteral("Actions/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void click(const std::function<void()> &handler, ScriptedMessageSink &sink)
{
    try {
        // SilentAbort is swallowed without a record, so errors() then holds only what the handler
        // itself reported.
        handler();
    } catch (const SilentAbort &) {
    } catch (const EDatabaseError &e) {
        sink.showError(e.message());
    } catch (const std::exception &e) {
        // As the application's failure handler shows it.
        sink.showError(QString::fromUtf8(e.what()));
    }
}
