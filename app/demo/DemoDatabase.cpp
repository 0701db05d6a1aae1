// Prepares the embedded default next to the program on its first run: a Database.Ini
// that points at SQLite databases in DB/, two company databases (HOTEL and HOTEL2)
// registered as companies, and the setup database VESNOSETUP, with the tables the program
// and its login need. The user table starts empty, so the first login adds the first user
// "S". Each company holds a small sample hotel to transfer. Existing files and rows are
// kept.
#include "SampleHotel.h"
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/ProgramKlasoru.h"
#include "setup/BaseSchema.h"
#include "setup/TableDefinitions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

namespace {

const char *const kCompanies[][2] = {{"HOTEL", "Demo Otel"}, {"HOTEL2", "Demo Otel 2"}};

QString companyConnection(const QString &database)
{
    return QStringLiteral("Provider=SQLite;Initial Catalog=%1;Data Source=DB").arg(database);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = ProgramKlasoru();
    const QString iniPath = folder + QStringLiteral("Database.Ini");
    if (!QFile::exists(iniPath)) {
        IniFile ini(iniPath);
        ini.setOwnerOnly(true);
        ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server Prodiver"), QStringLiteral("SQLite"));
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Sirket Secim Listesi Aktif"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("DB"));
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
        ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("HOTEL"));
        if (!ini.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(iniPath));
            return 1;
        }
    }
    QDir().mkpath(folder + QStringLiteral("DB"));
    try {
        for (const auto &company : kCompanies) {
            TCorvanaDB db(QStringLiteral("demo"));
            db.CreateIfMissing = true;
            db.setConnectionString(companyConnection(QString::fromLatin1(company[0])));
            SirketTemelTablolariniHazirla(db);
            TablolariTanimdanYarat(db, StandartTablolar());
            OrnekOtelHazirla(db);
        }
        TCorvanaDB setup(QStringLiteral("demo-setup"));
        setup.CreateIfMissing = true;
        setup.setConnectionString(companyConnection(QStringLiteral("VESNOSETUP")));
        KurulumTemelTablolariniHazirla(setup);
        TablolariTanimdanYarat(setup, KurulumTablolari());
        QSqlQuery registered = setup.Execute(QStringLiteral("SELECT COUNT(*) FROM SIRKETLER"));
        if (registered.next() && registered.value(0).toInt() == 0)
            for (const auto &company : kCompanies)
                setup.Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS, KPZVERSION, MODUL) "
                                             "VALUES (?, ?, 1, 1)"),
                              {QString::fromUtf8(company[1]), companyConnection(QString::fromLatin1(company[0]))});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
