/*
 * Reads the server settings from INI files beside the program, composes connection strings from
 * them and sets these on the data module's connections. BaglantiBilgileriniOku fills the shared
 * globals for server, user, password part and database, and BaglantiCumlesiOlustur calls it before
 * it composes a string. The main connection follows a fixed preference: SirketBaglantiCumlesi,
 * then SeciliVeritabaniAdi, then VeritabaniAdi. Values from INI files other than the database one
 * may also be kept in the parameter memory, which IniYaz updates along with the file.
 */
#include "sdm/Connections.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"
#include "text/Sifre.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>

namespace {

// Passed as the default, it lets readOrAdd tell a missing key from one stored empty. A key holding
// this very text would count as missing.
const QString kMissing = QStringLiteral("xyz123");

QString iniPath(const QString &file)
{
    return ProgramKlasoru() + file + QStringLiteral(".Ini");
}

bool isDatabaseIni(const QString &file)
{
    // Covers both names that DBIniDosyaAdi gives, and any other file name beginning with "data" in
    // upper or lower case. Besides the owner-only rule, such files are kept out of the parameter
    // memory.
    return file.toUpper().startsWith(QLatin1String("DATA"));
}

// The file File + ".Ini" in the program folder; the database INI file holds the database
// password and is written for its owner only.
IniFile openIni(const QString &file)
{
    IniFile ini(iniPath(file));
    ini.setOwnerOnly(isDatabaseIni(file));
    return ini;
}

QString iniCacheName(const QString &file)
{
    // The prefix keeps INI values apart from other parameters in the same memory, and the file
    // name keeps equal sections of two files apart.
    return QStringLiteral("INI:") + file;
}

QString sifreBolumuOf(const QString &password)
{
    // Both forms begin and end with a semicolon, so that the part fits between the user ID and the
    // catalog without further separators.
    return password.isEmpty() ? QStringLiteral(";Persist Security Info=False;")
                              : QStringLiteral(";Password=") + adoValue(password) +
                                    QStringLiteral(";Persist Security Info=True;");
}

// The server connection string of the provider, user and server read last, with the
// password part given (see sifreBolumuOf).
QString sunucuBaglantisi(const QString &sifreBolumu, const QString &database)
{
    return QStringLiteral("Provider=") + adoValue(SaglayiciAdi) + QStringLiteral(";User ID=") +
           adoValue(VeritabaniKullanicisi) + sifreBolumu + QStringLiteral("Initial Catalog=") + adoValue(database) +
           QStringLiteral(";Data Source=") + adoValue(SunucuAdi);
}

QString orXXX(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("XXX") : name;
}

// The value under Section/Key; a missing one is the default, which is added to the file
// (written when the caller flushes it).
QString readOrAdd(IniFile &ini, const QString &section, const QString &key, const QString &def)
{
    const QString value = ini.readString(orXXX(section), orXXX(key), kMissing);
    if (value != kMissing)
        return value;
    ini.writeString(orXXX(section), orXXX(key), def);
    return def;
}

// "Pswd Encrypted" decoded. A plain "Numeric Pswd Encrypted" beside an empty one is moved
// into it, encoded, first.
QString storedPassword(IniFile &ini)
{
    const QString section = QStringLiteral("SQL Server Params");
    const QString encryptedKey = QStringLiteral("Pswd Encrypted");
    QString encrypted = readOrAdd(ini, section, encryptedKey, {});
    const QString numeric = readOrAdd(ini, section, QStringLiteral("Numeric Pswd Encrypted"), {});
    if (encrypted.isEmpty() && !numeric.isEmpty()) {
        // A plain password the encoding cannot hold stays where it is.
        if (!unstorablePasswordCharacters(numeric).isEmpty())
            return numeric;
        ini.writeString(section, encryptedKey, Sifrele(numeric));
        // Read back as the file holds it: nothing, when it could not be written.
        encrypted = ini.flush() ? ini.readString(section, encryptedKey) : QString();
    }
    try {
        return SifreyiCoz(encrypted);
    } catch (const PasswordEncodingError &) {
        // Becomes an EDatabaseError, the type this program's database code catches. The message
        // names the file and the key but not the value.
        throw EDatabaseError(QStringLiteral("%1 dosyasındaki \"%2\" değeri bozuk, veritabanı şifresi çözülemedi.")
                                 .arg(QFileInfo(ini.path()).fileName(), encryptedKey));
    }
}

} // namespace

QString IniOku(const QString &file, const QString &section, const QString &key, const QString &def)
{
    const QString s = orXXX(section);
    const QString k = orXXX(key);
    QString value;
    // The database INI skips the memory both here and below, so a change to that file shows on the
    // next read.
    if (!isDatabaseIni(file) && ParamHafizadanOku(s, k, value, iniCacheName(file)))
        return value;
    IniFile ini = openIni(file);
    value = readOrAdd(ini, s, k, def);
    // When the file cannot be written, the default is returned before anything reaches the memory,
    // so the next call tries the file again.
    if (!ini.flush())
        return def;
    if (ParametreleriHafizadaTut && !isDatabaseIni(file))
        ParamHafizayaEkle(s, k, value, iniCacheName(file));
    return value;
}

void IniYaz(const QString &file, const QString &section, const QString &key, const QString &value)
{
    IniFile ini = openIni(file);
    ini.writeString(section.isEmpty() ? QStringLiteral("XXX") : section, key.isEmpty() ? QStringLiteral("XXX") : key,
                    value);
    ini.flush();
    if (!isDatabaseIni(file)) {
        // Without this pair IniOku could go on answering with the old remembered value.
        ParamHafizadanSil(section, key, iniCacheName(file));
        ParamHafizayaEkle(section, key, value, iniCacheName(file));
    }
}

QString DBIniDosyaAdi()
{
    // ProgramTuruMuhasebe has a connection file of its own, so it can point to a different server
    // than the other program kinds.
    return ProgramTuru == ProgramTuruMuhasebe ? QStringLiteral("DataMuh") : QStringLiteral("Database");
}

QString DBIniOku(const QString &section, const QString &key, const QString &def)
{
    return IniOku(DBIniDosyaAdi(), section, key, def);
}

void DBIniYaz(const QString &section, const QString &key, const QString &value)
{
    IniYaz(DBIniDosyaAdi(), section, key, value);
}

QString KurulumAyari(const QString &section, const QString &key)
{
    // Read directly, without readOrAdd, so a missing key is not added to Kurulum.Ini.
    return IniFile(ProgramKlasoru() + QStringLiteral("Kurulum.Ini")).readString(section, key);
}

QString KurulumDosyasi(const QString &section, const QString &key)
{
    const QString file = KurulumAyari(section, key).trimmed();
    // An empty or absolute path passes unchanged; a relative one such as "sql/a.txt" is placed
    // under the program folder.
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    return QDir(ProgramKlasoru()).filePath(file);
}

QString VeritabaniSifresiniOku()
{
    IniFile ini = openIni(DBIniDosyaAdi());
    const QString password = storedPassword(ini);
    // Needed even on a plain read, because storedPassword may have added missing keys.
    ini.flush();
    return password;
}

namespace {

// The password rule: the suite's own instance keeps its password in plain under
// "Numeric Pswd Encrypted" (or uses the deployment's default); other servers use the
// encoded "Pswd Encrypted".
QString sifreKuralinaGoreOku(IniFile &ini, const QString &server)
{
    // With the instance name X, both "PC\X" and "pc\x" take this branch. The emptiness test comes
    // first because an empty text is contained in every server name and would send all servers
    // here.
    if (!SunucuOrnekAdi.isEmpty() && server.contains(SunucuOrnekAdi, Qt::CaseInsensitive)) {
        // A key that is present but empty counts as an empty password; only an absent key falls
        // back to the deployment's default.
        if (ini.contains(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted")))
            return ini.readString(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"));
        return KurulumAyari(QStringLiteral("SQL Server"), QStringLiteral("Varsayilan Ornek Sifresi"));
    }
    return storedPassword(ini);
}

} // namespace

void BaglantiBilgileriniOku()
{
    QString cached;
    // The shortcut needs the parameter to be "1" and server, user and database to be known
    // already; a single empty one forces a full read.
    if (ParamHafizadanOku(QStringLiteral("Database"), QStringLiteral("Baglanti Bilgilerini Hafizadan Oku"), cached) &&
        cached == QLatin1String("1") && !SunucuAdi.isEmpty() && !VeritabaniKullanicisi.isEmpty() &&
        !VeritabaniAdi.isEmpty())
        return;

    // One read of the file; the defaults of missing keys are written back together.
    IniFile ini = openIni(DBIniDosyaAdi());
    const auto read = [&ini](const QString &section, const QString &key, const QString &def) {
        return readOrAdd(ini, section, key, def);
    };
    SQLServerModu = read(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")) ==
                    QLatin1String("1");
    SaglayiciAdi = read(QStringLiteral("Database"), QStringLiteral("SQL Server Prodiver"), QStringLiteral("SQLOLEDB"));
    // readOrAdd returns a key that is present but empty as it is, so the default has to be applied
    // once more.
    if (SaglayiciAdi.isEmpty())
        SaglayiciAdi = QStringLiteral("SQLOLEDB");
    SunucuAdi = read(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), YerelSunucuAdiGetir());
    // The server name must be read before this, since it decides which password rule applies.
    VeritabaniSifresi = sifreKuralinaGoreOku(ini, SunucuAdi);
    VeritabaniKullanicisi = read(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
    ProgramTarihiGeceDegissin = read(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                                     QStringLiteral("1")) == QLatin1String("1");
    SifreBolumu = sifreBolumuOf(VeritabaniSifresi);
    // The name lives in a different place for each mode: among the server parameters for SQL
    // Server, and otherwise as a file path under the program's own section.
    if (SQLServerModu)
        VeritabaniAdi = read(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), {});
    else
        VeritabaniAdi = read(ProgramAdi, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\CORVANA.MDB"));
    ini.flush();
}

QString BaglantiCumlesiOlustur(const QString &database)
{
    BaglantiBilgileriniOku();
    const QString db = database.isEmpty() ? VeritabaniAdi : database;
    // The empty text says that too little is known to connect; BaglantiyiHazirla turns it into
    // false.
    if (VeritabaniKullanicisi.isEmpty() || db.isEmpty() || SunucuAdi.isEmpty())
        return {};
    return sunucuBaglantisi(SifreBolumu, db);
}

bool BaglantiyiHazirla(TCorvanaDB &connection, const QString &name)
{
    connection.Close();
    // A relative file name in a connection string is resolved against the current directory, so
    // that is made the program folder.
    QDir::setCurrent(ProgramKlasoru());
    if (SQLServerModu) {
        connection.setConnectionString(BaglantiCumlesiOlustur(name));
    } else if (!name.isEmpty()) {
        connection.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                       adoValue(ProgramKlasoru() + name) + QStringLiteral(";Persist Security Info=False"));
    }
    // In file mode an empty name leaves the earlier string in place, so true can also mean that
    // the former target still applies.
    return !connection.ConnectionString().isEmpty();
}

void AnaBaglantiyiHazirla()
{
    TCorvanaDB &db = *FSDM->DB;
    // A company string is used whole, and the INI settings are not read at all.
    if (!SirketBaglantiCumlesi.isEmpty()) {
        db.Close();
        db.setConnectionString(SirketBaglantiCumlesi);
        return;
    }
    BaglantiBilgileriniOku();
    const QString name = SeciliVeritabaniAdi.isEmpty() ? VeritabaniAdi : SeciliVeritabaniAdi;
    if (!BaglantiyiHazirla(db, name))
        db.setConnectionString({});
}

QString YerelSunucuAdiGetir()
{
    // The results of an earlier scan are cleared first. When no instance is found the result is
    // empty, and callers pass it on as the default server name.
    SunucuOrnekleri.clear();
    IlkSunucuOrnegi.clear();
    SunucuOrnegiVar = false;
    SunucuOrnekleriniOku();
    return SunucuOrnegiVar ? BilgisayarAdiGetir() + QLatin1Char('\\') + SunucuOrnekAdi : QString();
}

void SunucuOrnekleriniOku()
{
    // Installed SQL Server instances are listed by the Windows registry; this platform has
    // none, so the list stays empty and the server name comes from the INI file.
}

bool VeritabaniVarmi(const QString &name)
{
    // The shared server, password and user globals are overwritten here, but SifreBolumu is not,
    // which is why the string below gets a password part of its own.
    SunucuAdi = DBIniOku(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), YerelSunucuAdiGetir());
    VeritabaniSifresi = VeritabaniSifresiniOku();
    VeritabaniKullanicisi = DBIniOku(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
    const QString cs = sunucuBaglantisi(sifreBolumuOf(VeritabaniSifresi), QStringLiteral("master"));
    const ConnectionString parsed(cs);
    // For SQLite the answer is a file test, and no connection is opened.
    if (parsed.engine() == DbEngine::Sqlite)
        return QFileInfo::exists(parsed.sqliteSiblingFile(ProgramKlasoru(), name));
    try {
        TCorvanaDB &master = *FSDM->ADOdb;
        master.setConnectionString(cs);
        QSqlQuery q = master.Execute(QStringLiteral("SELECT * FROM master.dbo.sysdatabases WHERE name=") + TirnakEkle(name));
        int rows = 0;
        while (q.next())
            ++rows;
        master.Close();
        return rows == 1;
    } catch (const EDatabaseError &) {
        // An unreachable server or a refused login also ends here, so false does not prove that
        // the database is absent.
        return false;
    }
}

QString AktifVeriKaynagiGetir()
{
    const QString cs = FSDM ? FSDM->DB->ConnectionString() : QString();
    const qsizetype at = cs.indexOf(QLatin1String("Data Source="), 0, Qt::CaseInsensitive);
    if (cs.isEmpty() || at < 0)
        return QStringLiteral("No Database Selected");
    // 12 is the length of "Data Source=", so "Data Source=PC1;User ID=a" leaves "PC1;User ID=a",
    // and the cut at the semicolon gives "PC1".
    const QString rest = cs.mid(at + 12);
    const qsizetype semi = rest.indexOf(QLatin1Char(';'));
    return semi < 0 ? QString() : rest.left(semi);
}

QString BaglantiVeritabaniAdi(const TCorvanaDB &connection)
{
    const QString cs = connection.ConnectionString();
    if (cs.isEmpty())
        return {};
    const ConnectionString parsed(cs);
    if (!parsed.initialCatalog().isEmpty())
        return parsed.initialCatalog();
    // Without a catalog the data source is a file, and its name stands in: "DB\CORVANA.MDB" gives
    // "CORVANA.MDB". The backslashes are turned first, because outside Windows QFileInfo splits
    // only at the slash.
    return QFileInfo(QString(parsed.dataSource()).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

bool SirketeBaglan(const QString &sirketId, const QString &userCode, int userId)
{
    // An id of -1 means none was given: a user code is then looked up, and without a code the
    // active user is taken. Any other id is used as it is.
    if (!userCode.isEmpty() && userId == -1)
        userId = SQLLookupInt(QStringLiteral("select USERID\r\n  from [USER]\r\n where KODU = N") + TirnakEkle(userCode));
    else if (userCode.isEmpty() && userId == -1)
        userId = AktifKullaniciID;

    QString suffix;
    // A negative id adds no suffix. Otherwise the user's number travels as the workstation ID, so
    // the server can tell whose session it is.
    if (userId >= 0)
        suffix = QStringLiteral(";Application Name=") +
                 adoValue(QGuiApplication::applicationDisplayName() + QStringLiteral(" - V") + VersiyonGetir()) +
                 QStringLiteral(";Workstation ID=") + QString::number(userId);

    TCorvanaDB &db = *FSDM->DB;
    if (!sirketId.isEmpty()) {
        QSqlQuery q = FSDM->DBSetup->Execute(QStringLiteral("SELECT SIRKETCS FROM SIRKETLER WHERE SIRKETID = ?"),
                                             {sirketId.toLongLong()});
        // An unknown company or an empty stored string changes nothing, and the result then only
        // tells whether the former connection is open.
        if (q.next() && !q.value(0).toString().isEmpty()) {
            SirketBaglantiCumlesi = q.value(0).toString() + suffix;
            db.Close();
            // Emptied so that the old target is not reused; the company string set above is the
            // one AnaBaglantiyiHazirla prefers.
            db.setConnectionString({});
            db.Open();
            OturumBilgisiniGoster();
        }
    } else if (ProgramTuru == ProgramTuruKpz) {
        // Without a company id this program kind stays on its current database and adds the
        // suffix, for which both connections have to be opened again.
        SirketBaglantiCumlesi = db.ConnectionString() + suffix;
        auto reopen = [](TCorvanaDB &c) {
            c.setConnectionString({});
            try {
                c.Open();
            } catch (const EDatabaseError &) {
                // A failed open is closed and tried once more; a second failure goes on to the
                // caller.
                c.Close();
                c.Open();
            }
        };
        reopen(db);
        reopen(*FSDM->DBSetup);
    }
    return db.Connected();
}

QString BaglantiCumlesiSec()
{
    // A cancelled composer gives no text, so that nothing is stored.
    QString composed;
    const auto &window = formKancalari().baglantiCumlesi;
    // A hook that is not set counts as a cancel.
    if (!window || !window(composed))
        return {};
    return composed;
}
