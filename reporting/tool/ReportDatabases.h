#pragma once

#include <QString>

#include <memory>

class TCorvanaDB;

// The databases that hold report definitions: the site's setup database and the maker's
// standard report library on its central server. Statements name the table with its
// database ("VESNOSETUP..RT_REPORTS"), so they run on whichever connection reaches it.
inline const QString kSiteReportsDatabase = QStringLiteral("VESNOSETUP");
inline const QString kStandardReportsDatabase = QStringLiteral("STD_REPORTS");

// "<database>..<table>".
QString ReportTableName(const QString &database, const QString &table = QStringLiteral("RT_REPORTS"));

// Makes "<database>..<table>" readable on the connection: on SQLite the database's file
// beside the connection's is attached when it is not yet; nothing on SQL Server. Throws
// EDatabaseError, in the server's words, when there is no such database.
void ReachReportDatabase(TCorvanaDB &db, const QString &database);

// A connection of its own to the maker's central server (installation setting "Merkez
// Sunucu" / "Baglanti Cumlesi"), opened without a login prompt, the standard library
// reachable on it. Throws EDatabaseError when the server cannot be reached.
std::unique_ptr<TCorvanaDB> OpenMakerServerConnection();
