#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// A design may run statements on the company database through AdoExec, and designs arrive
// from the FTP site and the template service. Before a design runs its first statement the
// user sees the statement and decides; a yes is kept on this computer for that design's
// content ("Rapor SQL Onayi" / its SHA-256), so a changed design asks again. A no holds
// for the rest of the host's life and is asked again next time.
class AdoExecOnayi {
public:
    // Whether the design whose stored form is `design` may run `sql`.
    bool izinVar(const QByteArray &design, const QString &sql);

private:
    QHash<QByteArray, bool> m_cevaplar;
};
