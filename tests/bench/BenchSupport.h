#pragma once

#include "db/TCorvanaDB.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The process's resident memory in kilobytes (VmRSS), 0 where /proc does not tell.
inline long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A SQLite database at `path` holding STOK: `rows` rows of 10 columns (key, code, name,
// price, count, date, flag, long text, a 10-value group, decimal). `shuffled` spreads names
// and prices over the rows so that sorting has work to do.
inline void createStockTable(TCorvanaDB &db, const QString &path, int rows, bool shuffled)
{
    db.CreateIfMissing = true;
    db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    db.Open();
    db.Execute(QStringLiteral("CREATE TABLE STOK (STOKID INT PRIMARY KEY, KODU VARCHAR(20), ADI VARCHAR(50), FIYAT FLOAT, "
                              "ADET INT, TARIH DATETIME, AKTIF BIT, ACIKLAMA VARCHAR(100), GRUP VARCHAR(10), "
                              "ORAN DECIMAL(18,2))"));
    const QString name = shuffled ? QStringLiteral("((i * 7919) % %1)").arg(rows) : QStringLiteral("i");
    const QString price = shuffled ? QStringLiteral("((i * 104729) % 100000) * 1.25") : QStringLiteral("i * 1.25");
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO STOK SELECT i, 'K' || i, 'Stok kalemi ' || %2, %3, i % 97, "
                              "'2024-01-01 10:00:00.000', i % 2, 'Açıklama satırı numara ' || i, 'Grup ' || (i % 10), "
                              "i % 100 / 3.0 FROM n")
                   .arg(rows)
                   .arg(name, price));
}
