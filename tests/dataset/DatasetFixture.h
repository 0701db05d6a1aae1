#pragma once

#include "TestProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

// A started program (FSDM on a SQLite HOTEL database) with helpers to run SQL and to
// record the statements the main connection runs.
class DatasetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.start();
        TCorvanaDB &db = program.db();
        previous = db.OnWillExecute;
        db.OnWillExecute = [this](TCorvanaDB &c, const QString &sql) {
            if (recording)
                statements << sql;
            if (previous)
                previous(c, sql);
        };
    }
    void TearDown() override { program.db().OnWillExecute = previous; }

    TCorvanaDB &db() { return program.db(); }
    void exec(const QString &sql, const QVariantList &params = {}) { db().Execute(sql, params); }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q = db().Execute(sql, params);
        return q.next() ? q.value(0) : QVariant();
    }
    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where).toInt();
    }
    // Audit rows of the datasets (the start-up and the slow-statement log write rows of their own).
    int auditRows() { return count(QStringLiteral("LOG"), QStringLiteral("ISLEM IN ('YENILE', 'SIL')")); }
    // Statements run while recording, without the catalog reads of the row writer.
    QStringList writes() const
    {
        QStringList out;
        for (const QString &s : statements)
            if (!s.contains(QLatin1String("pragma_table_xinfo")) && !s.startsWith(QLatin1String("SELECT")))
                out << s;
        return out;
    }
    void record()
    {
        statements.clear();
        recording = true;
    }

    TestProgram program;
    QStringList statements;
    bool recording = false;
    std::function<void(TCorvanaDB &, const QString &)> previous;
};
