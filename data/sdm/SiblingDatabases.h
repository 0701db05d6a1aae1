#pragma once

#include <QFileInfoList>
#include <QString>

class TCorvanaDB;

// On SQLite a database of the server is a file "<name>.sqlite" in the folder of the
// connection's file (relative folders start at the program folder).

// That folder for a SQLite connection string.
QString sqliteDatabaseFolder(const QString &connectionString);
// The database files of a folder by name, the setup database left out.
QFileInfoList sqliteDatabaseFiles(const QString &folder);
// What a database file holds, read without changing the file.
enum class DatabaseFileKind {
    NotADatabase,  // missing, unreadable, or not a SQLite database
    OtherDatabase, // a SQLite database without the table asked for
    Holds,         // a SQLite database with that table
};
DatabaseFileKind databaseFileKind(const QString &path, const QString &table);
// Makes the database `name` beside the connection's file readable as "[name]..[table]"
// (attached under its name) unless it is attached already; true when attached now.
// Throws EDatabaseError, in the server's words, when there is no such database.
bool attachSiblingDatabase(TCorvanaDB &db, const QString &name);
void detachDatabase(TCorvanaDB &db, const QString &name);
