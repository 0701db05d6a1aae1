#pragma once

#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/TFSDM.h"
#include "setup/ReportTables.h"
#include "tool/ReportDesigner.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

// A site whose setup database holds the report tables, and the maker's central server as
// a folder of its own: its main database CORVANA and the standard library STD_REPORTS
// beside it, reached through Kurulum.Ini. The report access code is 4968.
class ReportSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        RaporTablolariniHazirla(*sdm->DBSetup);
        QDir().mkpath(program.path(QStringLiteral("Merkez")));
        server(QStringLiteral("CORVANA"));
        RaporTablolariniHazirla(library());
        IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Merkez Sunucu"), QStringLiteral("Baglanti Cumlesi"),
                        QStringLiteral("Provider=SQLite;Initial Catalog=CORVANA;Data Source=Merkez"));
        ini.writeString(QStringLiteral("Raporlar"), QStringLiteral("Rapor Erisim Kodu"), QStringLiteral("4968"));
        ini.flush();
    }

    // A database of the central server's folder, made when missing.
    TCorvanaDB &server(const QString &name)
    {
        auto db = std::make_unique<TCorvanaDB>(QStringLiteral("server-") + name);
        db->CreateIfMissing = true;
        db->setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=%1;Data Source=Merkez").arg(name));
        db->Open();
        m_servers.push_back(std::move(db));
        return *m_servers.back();
    }
    TCorvanaDB &library()
    {
        if (!m_library)
            m_library = &server(QStringLiteral("STD_REPORTS"));
        return *m_library;
    }

    // A new definition on the site's connections, module 1.
    std::unique_ptr<TCvnReportDesigner> newReport(const QString &title = QStringLiteral("Satışlar"))
    {
        auto d = TCvnReportDesigner::CreateNewReport(1, title, QString());
        d->setCnn(sdm->DB);
        d->setCnnList(sdm->DB);
        return d;
    }

    static QVariant scalar(TCorvanaDB &db, const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q = db.Execute(sql, params);
        return q.next() ? q.value(0) : QVariant();
    }
    QVariant siteValue(const QString &column, const QUuid &id)
    {
        return scalar(*sdm->DBSetup, QStringLiteral("SELECT %1 FROM RT_REPORTS WHERE GUID = ?").arg(column),
                      {id.toString(QUuid::WithBraces).toUpper()});
    }
    int siteRows() { return scalar(*sdm->DBSetup, QStringLiteral("SELECT COUNT(*) FROM RT_REPORTS")).toInt(); }
    int libraryRows() { return scalar(library(), QStringLiteral("SELECT COUNT(*) FROM RT_REPORTS")).toInt(); }

    TestProgram program;
    TFSDM *sdm = nullptr;

private:
    std::vector<std::unique_ptr<TCorvanaDB>> m_servers;
    TCorvanaDB *m_library = nullptr;
};
