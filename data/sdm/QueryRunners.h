#pragma once

#include <QString>

class DataSet;
class TDDSet;
class TCorvanaDB;

// Runners on the data module's shared query components (FSDM->q, q2, ...): a text that
// is a query is opened into the component, where the caller reads its rows until the next
// call on the same component; any other text is executed as a command. A null
// connection means the main connection FSDM->DB.
//
// A text counts as a query when "SELECT" first occurs in it within its first three
// characters (see IsSelectText).

// The report time-out: "Raporlar" / "Zaman Asimi Suresi" (default 300) in seconds.
// Throws EConvertError when the setting is not a whole number.
int RaporZamanAsimi();

// True when "SELECT" first occurs in `text` at index 0, 1 or 2.
bool IsSelectText(const QString &text);

// On q, upper-cased SELECT test. Open failures and command failures go to the error
// channel (HataKaydet); a lost connection is closed instead of reported. Returns true when
// the statement ran.
bool QCalistir(const QString &sql, TCorvanaDB *connection = nullptr);
// On q, upper-cased SELECT test. Errors are only traced. Returns true when the statement ran.
bool QSessizCalistir(const QString &sql, TCorvanaDB *connection = nullptr);
// On qL, trimmed and upper-cased SELECT test.
void QLCalistir(const QString &sql, TCorvanaDB *connection = nullptr);
// On q2/q3 (report time-out) and q5/q6, on the main connection, SELECT test on the text
// as given. An open failure is shown; a command failure reaches the caller.
void Q2Calistir(const QString &sql);
void Q3Calistir(const QString &sql);
void Q5Calistir(const QString &sql);
void Q6Calistir(const QString &sql);

// Always opened on qRapor; true when it has rows. A failure goes to the error channel.
bool QRaporAc(const QString &sql, TCorvanaDB *connection = nullptr);
// On qRapor and the main connection; a failure only reaches status-bar panel 0.
bool QRaporSessizAc(const QString &sql);
// As QRaporAc, on qRaporTarih and the main connection.
bool QRaporTarihAc(const QString &sql);

// Opens `sql` into `dataSet`, creating a TDDSet owned by FSDM when it is null (the caller
// frees it). True when it has at least one row; an error goes to the error channel and
// gives false.
bool DataSetAc(DataSet *&dataSet, const QString &sql, TCorvanaDB *connection = nullptr);
bool DataSetAc(TDDSet *&dataSet, const QString &sql, TCorvanaDB *connection = nullptr);
