#pragma once

#include "db/TCorvanaDB.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A connection of its own on a new SQLite file, without the data module.
class SqliteConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.CreateIfMissing = true;
        db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("t.sqlite")));
        db.Open();
    }
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q = db.Execute(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    QTemporaryDir dir;
    TCorvanaDB db{QStringLiteral("t")};
};
