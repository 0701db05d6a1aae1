#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The least a program can do to move a table to the web edition: read each page by key
// with SQLite's own interface, write its XML and the hex of the XML's UTF-16LE bytes,
// and POST the page request on one kept-alive socket. What the migration's page loop
// does beyond this is its own cost; the benchmark prints the two rates side by side.
struct ReferenceRun {
    qint64 rows = 0;
    qint64 pages = 0;
    qint64 ms = 0;
    // The hex of the first page, to compare with what the migration procedure writes.
    QByteArray firstPage;
    // Empty when every page went out and came back accepted.
    QString failure;
};

struct ReferenceTable {
    QString databaseFile;
    QString table;
    QString key;            // an integer key column
    QString sqliteCondition;  // ANDed to the read, in SQLite's own words
    QByteArray token;
    QByteArray spName;
    int pageSize = 300;
};

ReferenceRun referenceLoop(const ReferenceTable &table, const QUrl &endpoint);
