/*
 * Builds a small working installation for a test: program folder, global settings, INI file and
 * seeded SQLite databases. The constructor prepares all of it but does not connect; start() then
 * creates the data module, and fsdm() and db() may be used only after that. The settings are
 * globals of the process, so they are reset at both ends of the object's life, and two such
 * objects should not be alive at once.
 */
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/Globals.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "setup/BaseSchema.h"

#include <QDir>

TestProgram::TestProgram(const QString &companyDatabase) : m_sink(std::make_unique<ScriptedMessageSink>())
{
    ProgramKlasorunuAyarla(m_dir.path());
    // Clears what an earlier test in the same process may have left behind.
    ParamHafizasiniTemizle();
    SirketBaglantiCumlesi.clear();
    SeciliVeritabaniAdi.clear();
    ProgramTuru = ProgramTuruOtel;
    ProgramAdi = QStringLiteral("Hotel");
    ParamProgramAdi = QStringLiteral("HOTEL");
    DilKodu = QStringLiteral("tr");
    YabanciArayuz = false;
    // SQLite creates a database file but not its folder, so this comes before the databases are
    // made.
    QDir().mkpath(path(QStringLiteral("DB")));

    IniFile ini(path(QStringLiteral("Database.Ini")));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server Prodiver"), QStringLiteral("SQLite"));
    ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("DB"));
    ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
    ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), companyDatabase);
    ini.flush();

    createCompanyDatabase(companyDatabase);
    TCorvanaDB setup(QStringLiteral("seed"));
    setup.CreateIfMissing = true;
    setup.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=VESNOSETUP;Data Source=DB"));
    KurulumTemelTablolariniHazirla(setup);
}

TestProgram::~TestProgram()
{
    // The data module goes first, while the globals, the message sink and the folder with its
    // databases still exist.
    m_fsdm.reset();
    ParamHafizasiniTemizle();
    SirketBaglantiCumlesi.clear();
    SeciliVeritabaniAdi.clear();
}

QString TestProgram::folder() const
{
    return QDir(m_dir.path()).absolutePath() + QLatin1Char('/');
}

QString TestProgram::path(const QString &relative) const
{
    return folder() + relative;
}

void TestProgram::createCompanyDatabase(const QString &name)
{
    TCorvanaDB db(QStringLiteral("seed"));
    db.CreateIfMissing = true;
    // For "HOTEL" this gives "Provider=SQLite;Initial Catalog=HOTEL;Data Source=DB", with the same
    // DB that the INI file names as its server.
    db.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=%1;Data Source=DB").arg(name));
    SirketTemelTablolariniHazirla(db);
}

TFSDM &TestProgram::start()
{
    // On a second call the new module is built before the old one is destroyed, and references to
    // the old one become invalid.
    m_fsdm = std::make_unique<TFSDM>();
    return *m_fsdm;
}

TCorvanaDB &TestProgram::db()
{
    return *m_fsdm->DB;
}
