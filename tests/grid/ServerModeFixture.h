#pragma once

#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "grid/ServerModeSource.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// A started program with a generated table of accounts on SQLite for the server mode:
// `kRows` rows keyed by ID, names repeating in several spellings (the Turkish
// case-insensitive collation makes "Ali", "ali" and "ALİ" equal), ten cities and some
// rows without a city, amounts repeating and some missing.
class ServerModeFixture : public ::testing::Test {
protected:
    static constexpr int kRows = 1234;

    void SetUp() override
    {
        program.start();
        db().Execute(QStringLiteral(
            "CREATE TABLE HESAP (ID INTEGER PRIMARY KEY, ADI VARCHAR(30) COLLATE TURKISH_CI_AS, "
            "SEHIR VARCHAR(20) COLLATE TURKISH_CI_AS, TUTAR FLOAT, ADET INT, TARIH DATETIME, AKTIF BIT)"));
        static const char *const names[] = {"Ali",   "ali",    "ALİ",   "Çağla", "Şule",  "Irmak", "ırmak",
                                            "İsmail", "Can",    "Zeynep", "Ümit",  "Öykü",  "Emre",  "Deniz",
                                            "Gül",   "Hakan",  "Berk"};
        static const char *const cities[] = {"ANKARA", "İZMİR", "BURSA", "ÇORUM", "ADANA", "ŞIRNAK", "İSTANBUL",
                                             "KONYA",  "UŞAK",  "VAN"};
        db().BeginTrans();
        for (int i = 1; i <= kRows; ++i) {
            const QVariant city = i % 11 == 0 ? QVariant() : QVariant(QString::fromUtf8(cities[(i * 7) % 10]));
            const QVariant amount = i % 13 == 0 ? QVariant() : QVariant(double((i * 37) % 50) + (i % 4 == 0 ? 0.5 : 0));
            db().Execute(QStringLiteral("INSERT INTO HESAP VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {i, QString::fromUtf8(names[(i * 5) % 17]), city, amount, i % 5,
                          QDate(2024, 1, 1).addDays(i % 30).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")),
                          i % 3 == 0 ? 1 : 0});
        }
        db().CommitTrans();
    }

    TCorvanaDB &db() { return program.db(); }

    std::unique_ptr<ServerModeSource> source(const QString &sql = QStringLiteral("SELECT * FROM HESAP"),
                                             const QString &keys = QStringLiteral("ID"))
    {
        auto s = std::make_unique<ServerModeSource>();
        s->setConnection(db());
        s->setSql(sql);
        s->setKeyFieldNames(keys);
        return s;
    }

    // The IDs of a query, in its order.
    QList<qint64> ids(const QString &sql, const QVariantList &params = {})
    {
        QList<qint64> out;
        QSqlQuery q = db().Execute(sql, params);
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }

    TestProgram program;
};
