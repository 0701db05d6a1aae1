#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Statement logging of the main and setup connections: the SQL timing trace, the
// transaction log in the setup database and the slow-statement rows. The handlers
// themselves are members of TFSDM (DBWillExecute, DBSetupExecuteComplete, ...).

// The slow-statement switch and its limit in seconds, read at start-up.
extern bool UzunSqlLogAktif;
extern double UzunSqlAltLimiti;

// One line of the SQL timing trace with its kind (1 a statement, 3 a form change).
struct SureIzSatiri {
    QString text;
    int kind = 0;
};

// Appends a timing line while the timing switch (SqlZamanlamaIzi) is on.
void SureIzEkle(const QString &text, int kind);
void SureIzEkleSQL(const QString &text);
// The trace of this run (empty until the switch is turned on).
const QList<SureIzSatiri> &SureIzListesi();

// The pieces of one timing line: the text padded to 30 characters, the previous and the
// current time, the whole seconds and milliseconds since the first line, and the time lost
// since the previous line.
QString SureIzSatiriOlustur(const QString &text, const QDateTime &first, const QDateTime &previous,
                            const QDateTime &now);
