#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One statement on a SQLite connection through SQLite's own interface, for work that runs
// a statement many times: prepared once, run again with new values, each value bound as it
// is (no placeholder names, no conversion through Qt's driver). Failures are thrown as
// EDatabaseError with SQLite's text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds the value to the 1-based parameter: NULL, a whole number, a float, bytes as a
    // blob, anything else as its text.
    void bind(int index, const QVariant &value);
    // Makes the statement ready to run again (the bound values stay until bound anew).
    void reset();
    // The next row; false when there is none.
    bool next();

    int columns() const;
    QString name(int column) const;
    QString declaredType(int column) const;
    // The column of the current row as Qt's driver gives it: a qlonglong, a double, a
    // QString, a QByteArray, or null.
    QVariant value(int column) const;
    // The rows the last finished command changed.
    int changes() const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
