// Prepares the embedded default next to the program on its first run: a Database.Ini
// that points at SQLite databases in DB/, the company database HOTEL and the setup
// database VESNOSETUP with the tables the program needs. Existing files are kept.
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/ProgramKlasoru.h"
#include "setup/BaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = ProgramKlasoru();
    const QString iniPath = folder + QStringLiteral("Database.Ini");
    if (!QFile::exists(iniPath)) {
        IniFile ini(iniPath);
        ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server Prodiver"), QStringLiteral("SQLite"));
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
        TCorvanaDB company(QStringLiteral("demo"));
        company.CreateIfMissing = true;
        company.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=HOTEL;Data Source=DB"));
        SirketTemelTablolariniHazirla(company);
        TCorvanaDB setup(QStringLiteral("demo-setup"));
        setup.CreateIfMissing = true;
        setup.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=VESNOSETUP;Data Source=DB"));
        KurulumTemelTablolariniHazirla(setup);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
