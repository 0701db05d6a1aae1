/*
 * Sends a statement either to a shared query component of the data module, when its text counts as
 * a query, or to the connection as a command. The runners differ mainly in the component they use,
 * the time-out and where an error goes. openInto and execute turn database errors into text, so
 * that the calling runner can log, show, trace or drop it; commands in runOnMain bypass this and
 * throw. The report openers and DataSetAc answer whether there are rows, so false can mean an
 * empty result as well as a failure.
 */
#include "sdm/QueryRunners.h"

#include "dataset/TDDSet.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/EConvertError.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QApplication>

#include <optional>

namespace {

// The SQL-wait cursor while a runner works; the arrow cursor afterwards.
class SqlWaitCursor {
public:
    SqlWaitCursor()
    {
        if (qApp && !QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~SqlWaitCursor()
    {
        if (!qApp)
            return;
        // Empties the whole cursor stack, not just the one pushed above, so the arrow is back even
        // if a caller had set its own override.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    SqlWaitCursor(const SqlWaitCursor &) = delete;
    SqlWaitCursor &operator=(const SqlWaitCursor &) = delete;
};

DataSet &shared(TDDSet *TFSDM::*member)
{
    return *(dataModule().*member);
}

// Opens `sql` into `ds`; the error text when it fails.
std::optional<QString> openInto(DataSet &ds, TCorvanaDB &connection, const QString &sql)
{
    SqlWaitCursor cursor;
    try {
        // Closed before the connection and text change, so the previous rows are gone even when
        // the new open fails.
        ds.Close();
        ds.setConnection(&connection);
        ds.setCommandText(sql);
        ds.Open();
        return std::nullopt;
    } catch (const EDatabaseError &e) {
        return e.message();
    }
}

// Executes `sql` on the connection with its own command time-out; the error text when it fails.
std::optional<QString> execute(TCorvanaDB &connection, const QString &sql)
{
    SqlWaitCursor cursor;
    try {
        connection.Execute(sql);
        return std::nullopt;
    } catch (const EDatabaseError &e) {
        return e.message();
    }
}

// A lost connection is closed rather than reported, so that its next use connects again.
bool closedAsLost(TCorvanaDB &connection, const QString &error)
{
    // The loss is recognised by the message text alone: the word with its capital and the trailing
    // blank must match exactly.
    if (!error.contains(QStringLiteral("Bağlantı ")))
        return false;
    connection.Close();
    return true;
}

QString queryFailedText(const QString &error)
{
    return MetniCevir(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + error;
}

// q2 and q3 run under the report time-out, on the component and on the main connection;
// q5 and q6 have no time-out of their own.
void runOnMain(TDDSet *TFSDM::*member, const QString &sql, bool reportTimeout)
{
    // Read before anything is touched: a setting that is not a number throws here and leaves
    // component and connection as they were.
    const std::optional<int> timeout = reportTimeout ? std::optional<int>(RaporZamanAsimi()) : std::nullopt;
    TCorvanaDB &db = mainConnection();
    DataSet &ds = shared(member);
    if (IsSelectText(sql)) {
        if (timeout)
            ds.CommandTimeout = *timeout;
        if (const auto error = openInto(ds, db, sql))
            MesajVer(queryFailedText(*error));
        return;
    }
    if (timeout)
        db.CommandTimeout = *timeout;
    SqlWaitCursor cursor;
    // Not caught here, so the error reaches the caller; the cursor object restores the arrow while
    // the exception passes.
    db.Execute(sql);
}

bool openReport(DataSet &ds, TCorvanaDB &connection, const QString &sql)
{
    if (const auto error = openInto(ds, connection, sql)) {
        if (!closedAsLost(connection, *error))
            HataKaydet(queryFailedText(*error));
        return false;
    }
    return !ds.IsEmpty();
}

} // namespace

int RaporZamanAsimi()
{
    const QString text = ParamOku(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"));
    bool ok = false;
    // " 120 " is read as 120, while "5 min" throws.
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return seconds;
}

bool IsSelectText(const QString &text)
{
    // The search is case-sensitive, so callers that accept lower case pass an upper-cased copy.
    // "(SELECT" is found at 1 and passes; with three blanks in front, SELECT is found at 3 and the
    // text runs as a command.
    const qsizetype at = text.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

bool QCalistir(const QString &sql, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    // Without a database name the time-outs stay as they are and the setting is not read.
    const bool withTimeout = !VeritabaniAdi.isEmpty();
    if (IsSelectText(sql.toUpper())) {
        DataSet &ds = shared(&TFSDM::q);
        if (withTimeout)
            ds.CommandTimeout = RaporZamanAsimi();
        const auto error = openInto(ds, db, sql);
        if (!error)
            return true;
        if (!closedAsLost(db, *error))
            HataKaydet(queryFailedText(*error));
        return false;
    }
    if (withTimeout)
        db.CommandTimeout = RaporZamanAsimi();
    const auto error = execute(db, sql);
    if (!error)
        return true;
    HataKaydet(*error + QLatin1Char(' ') + sql);
    return false;
}

bool QSessizCalistir(const QString &sql, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    if (IsSelectText(sql.toUpper()))
        return !openInto(shared(&TFSDM::q), db, sql);
    const auto error = execute(db, sql);
    if (!error)
        return true;
    TakipYaz(QStringLiteral("***********************          Hata : ") + *error + QLatin1Char('\r') + sql, true);
    return false;
}

void QLCalistir(const QString &sql, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    if (IsSelectText(sql.trimmed().toUpper())) {
        if (const auto error = openInto(shared(&TFSDM::qL), db, sql)) {
            if (!closedAsLost(db, *error))
                HataKaydet(queryFailedText(*error));
            HataKaydet(*error);
        }
        return;
    }
    if (const auto error = execute(db, sql))
        HataKaydet(*error + QLatin1Char(' ') + sql);
}

void Q2Calistir(const QString &sql)
{
    runOnMain(&TFSDM::q2, sql, true);
}

void Q3Calistir(const QString &sql)
{
    runOnMain(&TFSDM::q3, sql, true);
}

void Q5Calistir(const QString &sql)
{
    runOnMain(&TFSDM::q5, sql, false);
}

void Q6Calistir(const QString &sql)
{
    runOnMain(&TFSDM::q6, sql, false);
}

bool QRaporAc(const QString &sql, TCorvanaDB *connection)
{
    return openReport(shared(&TFSDM::qRapor), connectionOrMain(connection), sql);
}

bool QRaporSessizAc(const QString &sql)
{
    DataSet &ds = shared(&TFSDM::qRapor);
    if (const auto error = openInto(ds, mainConnection(), sql)) {
        DurumCubuguYaz(*error, 0);
        return false;
    }
    return !ds.IsEmpty();
}

bool QRaporTarihAc(const QString &sql)
{
    return openReport(shared(&TFSDM::qRaporTarih), mainConnection(), sql);
}

bool DataSetAc(DataSet *&dataSet, const QString &sql, TCorvanaDB *connection)
{
    // The new component stays in the caller's pointer even if the open fails below.
    if (!dataSet)
        dataSet = new TDDSet(FSDM);
    TCorvanaDB &db = connectionOrMain(connection);
    QString error;
    try {
        dataSet->Close();
        dataSet->setConnection(&db);
        dataSet->CommandTimeout = RaporZamanAsimi();
        dataSet->setCommandText(sql);
        // Declared inside the try, so the arrow is back before the catch blocks and any error box.
        SqlWaitCursor cursor;
        dataSet->Open();
        return !dataSet->IsEmpty();
    } catch (const EDatabaseError &e) {
        error = e.message();
    } catch (const EConvertError &e) {
        error = e.message();
    }
    // Closing makes the next use connect again; a connection that holds an open
    // transaction is kept, or the caller's uncommitted work would be rolled back with it.
    if (!db.InTransaction())
        db.Close();
    // Last, because showing the error may abort and never return; the connection has been dealt
    // with by then.
    HataKaydet(error);
    return false;
}

bool DataSetAc(TDDSet *&dataSet, const QString &sql, TCorvanaDB *connection)
{
    if (!dataSet)
        dataSet = new TDDSet(FSDM);
    // Already non-null here, so the call below reuses the component and never puts a new one into
    // this local copy.
    DataSet *ds = dataSet;
    return DataSetAc(ds, sql, connection);
}
