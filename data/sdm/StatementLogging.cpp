/*
 * Records what the database connections execute, driven by their before and after events.
 * Statements on the main connection can go to the trace, to an in-memory timing list and, once a
 * logged transaction has begun, to tables written through the setup connection.
 * DBBeginTransComplete opens such a log entry under a new id, DBWillExecute adds statements to it,
 * and commit or rollback writes its result. For the setup connection the start of each statement
 * is remembered, so that a slow one can be written to the change log when it completes.
 */
#include "sdm/StatementLogging.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"
#include "text/Formats.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

bool UzunSqlLogAktif = false;
double UzunSqlAltLimiti = 3;

namespace {

// `first` is set once and is the zero point of the total time; `previous` moves with each line and
// gives the gap since the line before. lastForm is a QPointer, so it turns null when the window is
// destroyed instead of dangling.
struct TimingState {
    QList<SureIzSatiri> lines;
    QPointer<QWidget> lastForm;
    QDateTime first;
    QDateTime previous;
};

TimingState &timing()
{
    static TimingState s;
    return s;
}

// The start of the setup connection's running statement, for the slow-statement row.
struct SetupStatement {
    // Only one statement is remembered: a new one overwrites it, which is why the completion
    // handler compares the text.
    QDateTime start;
    QString text;
};

SetupStatement &setupStatement()
{
    static SetupStatement s;
    return s;
}

QString clock(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss.zzz"));
}

// A list in the comma text form: items with blanks, commas or quotes are double-quoted.
QString commaText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        // An empty item is quoted too, or it would disappear between the commas. The items a, b c
        // and x"y become a,"b c","x""y".
        if (item.isEmpty() || item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(',')) ||
            item.contains(QLatin1Char('"')))
            out << QLatin1Char('"') + QString(item).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        else
            out << item;
    }
    return out.join(QLatin1Char(','));
}

} // namespace

// With first 10:00:00.000, previous 10:00:02.000 and now 10:00:02.250, the total reads "2 sn 250
// sl" and the lost time 00:00:00.250. The text is padded to 30 characters but never cut.
QString SureIzSatiriOlustur(const QString &text, const QDateTime &first, const QDateTime &previous,
                            const QDateTime &now)
{
    const qint64 sinceFirst = first.msecsTo(now);
    const qint64 lost = previous.msecsTo(now);
    // The remainder keeps the gap within one day, the range a QTime can hold, so a gap of 25 hours
    // shows as 01:00:00.000.
    return text.leftJustified(30, QLatin1Char(' ')) + QLatin1Char('~') + clock(previous.time()) + QLatin1Char('/') +
           clock(now.time()) + QStringLiteral(" ~ Süre: ") + QString::number(sinceFirst / 1000) +
           QStringLiteral(" sn ") + QString::number(sinceFirst % 1000) + QStringLiteral(" sl   Kayıp Süre : ") +
           clock(QTime::fromMSecsSinceStartOfDay(int(lost % (24LL * 3600 * 1000))));
}

void SureIzEkle(const QString &text, int kind)
{
    if (!SqlZamanlamaIzi)
        return;
    TimingState &s = timing();
    const QDateTime now = QDateTime::currentDateTime();
    QWidget *active = QApplication::activeWindow();
    // A heading line of kind 3 is added only when the active window has changed, so the lines
    // after it belong to that window. Losing the active window is remembered too, so coming back
    // to the same form gives a new heading.
    if (active != s.lastForm) {
        s.lastForm = active;
        if (active)
            s.lines.append({active->objectName() + QStringLiteral(" - ") + active->windowTitle(), 3});
    }
    // The first line is its own starting point, so both its total and its lost time are zero.
    if (!s.first.isValid()) {
        s.first = now;
        s.previous = now;
    }
    s.lines.append({SureIzSatiriOlustur(text, s.first, s.previous, now), kind});
    s.previous = now;
}

void SureIzEkleSQL(const QString &text)
{
    SureIzEkle(text, 1);
}

const QList<SureIzSatiri> &SureIzListesi()
{
    return timing().lines;
}

void TFSDM::DBWillExecute(TCorvanaDB &, const QString &sql)
{
    if (KullaniciSeviyesi > 5 && TakipAktif)
        TakipYaz(sql);
    // The same text is added again by DBExecuteComplete. With no line in between, the lost time on
    // the second line is the time the statement itself took.
    if (SqlZamanlamaIzi)
        SureIzEkleSQL(sql);
    // Both values are bound, so quotes inside the logged statement need no treatment.
    if (StartedTramsLog)
        DBSetup->Execute(QStringLiteral("INSERT INTO TRANSACTION_SQLS (UUID, SQL) VALUES (?, ?)"),
                         {QStringLiteral("{") + TransLogId + QStringLiteral("}"), sql});
}

void TFSDM::DBExecuteComplete(TCorvanaDB &, const QString &sql, int, const QString &)
{
    if (SqlZamanlamaIzi)
        SureIzEkleSQL(sql);
}

void TFSDM::DBBeginTransComplete(TCorvanaDB &)
{
    // The setting is read at the start of each transaction, normally from the cache, and only the
    // exact text "1" turns the log on.
    if (ParamGetir(QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("0")) !=
        QLatin1String("1"))
        return;
    // The id and the flag are set before the row is written; DBWillExecute and IslemKaydiniKapat
    // rely on both.
    TransLogId = GUIDOlustur();
    StartedTramsLog = true;
    // The setup database reaches its own table by its plain name on SQLite.
    const QString table = DBSetup->engine() == DbEngine::Sqlite ? QStringLiteral("TRANSACTION_LOG")
                                                                : QStringLiteral("VESNOSETUP..TRANSACTION_LOG");
    DBSetup->Execute(QStringLiteral("INSERT INTO ") + table +
                     QStringLiteral(" (UUID, PROGRAM, KULLANICI, BILGISAYAR) VALUES \r(") + TirnakEkle(TransLogId) +
                     QLatin1Char(',') + TirnakEkle(QApplication::applicationDisplayName()) + QLatin1Char(',') +
                     TirnakEkle(User) + QLatin1Char(',') + TirnakEkle(BilgisayarAdiGetir()) + QLatin1Char(')'));
}

void TFSDM::DBCommitTransComplete(TCorvanaDB &sender, const QString &error)
{
    IslemKaydiniKapat(QStringLiteral("Commit"), error, sender.objectName());
}

void TFSDM::DBRollbackTransComplete(TCorvanaDB &sender, const QString &error)
{
    IslemKaydiniKapat(QStringLiteral("Rollback"), error, sender.objectName());
}

void TFSDM::IslemKaydiniKapat(const QString &result, const QString &error, const QString &source)
{
    // Commits and rollbacks that come before any logged transaction have no row to update.
    if (!StartedTramsLog)
        return;
    QStringList lines;
    if (!error.isEmpty()) {
        // The texts are placed between single quotes in the statement below, so an apostrophe in
        // the error would end the literal early; it becomes a backtick.
        auto clean = [](QString t) { return t.replace(QLatin1Char('\''), QLatin1Char('`')); };
        lines << QStringLiteral("Number : ") << QStringLiteral("Source : ") + clean(source)
              << QStringLiteral("Description : ") + clean(error) << QStringLiteral("SQLState : ");
    }
    // Without an error `lines` is empty, and SONUC_LOG becomes an empty text.
    DBSetup->Execute(FormatMetni(QStringLiteral("UPDATE TRANSACTION_LOG SET BITIS = %s, SONUC = '%s', SONUC_LOG = '%s' "
                                                "WHERE UUID = '%s' "),
                                 {SQLTarihSaat(QDateTime::currentDateTime()), result, commaText(lines), TransLogId}));
    // The entry stays open: statements after the end go on under the same id until the
    // next transaction begins a new one.
}

void TFSDM::DBSetupWillExecute(TCorvanaDB &, const QString &sql)
{
    if (KullaniciSeviyesi > 5 && TakipAktif)
        TakipYaz(sql);
    if (UzunSqlLogAktif)
        setupStatement() = {QDateTime::currentDateTime(), sql};
}

void TFSDM::DBSetupExecuteComplete(TCorvanaDB &, const QString &sql, int, const QString &)
{
    // Statements that write to a LOG table are left out, so that logging does not give rise to
    // more logging.
    if (!UzunSqlLogAktif || sql.contains(QLatin1String("INSERT INTO LOG")))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const double elapsed = setupStatement().start.msecsTo(now) / 1000.0;
    // The limit itself is not slow: with 3 seconds, 3.0 is passed over and 3.2 is logged. A
    // different text means that another statement has started since, so the remembered start does
    // not belong to this one.
    if (!(elapsed > UzunSqlAltLimiti) || sql != setupStatement().text)
        return;
    const QString statement =
        QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (") +
        SQLTarih(now) + QLatin1Char(',') + TirnakEkle(UzunSaatMetni(now.time())) + QLatin1Char(',') +
        TirnakEkle(DB->eUserCode.left(15)) + QLatin1Char(',') + TirnakEkle(QStringLiteral("SQLTEST")) +
        QLatin1Char(',') + TirnakEkle(QStringLiteral("UZUNZAMAN")) + QStringLiteral(",0,") +
        TirnakEkle(QStringLiteral("Sure (sn): ") + QString::number(elapsed)) + QLatin1Char(',') +
        TirnakEkle(QString(sql).replace(QLatin1Char('\''), QLatin1Char('"'))) + QLatin1Char(')');
    // The change log lives in the company database; the setup database has no LOG table.
    try {
        // A database error here is caught and shown as a message, since the statement being
        // reported has already completed and must not appear to fail because of its log row.
        DB->Execute(statement);
    } catch (const EDatabaseError &e) {
        MesajVer(MetniCevir(QStringLiteral("SQL Loga Kaydedilemedi")) + QStringLiteral("; ") + statement +
                 QLatin1Char('\r') + e.message());
    }
}
