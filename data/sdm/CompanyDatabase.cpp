/*
 * Creates databases and fills them with tables from in-memory definitions. A definition list
 * becomes a module of datasets, TanimModulundenTabloYarat walks that module, and TabloyuOlustur
 * creates each table from its first field and then opens the dataset to widen it. DMDatabaseYarat
 * runs the whole path for a new company: it reads the server settings, creates the database,
 * selects it through SeciliVeritabaniAdi, builds the tables and registers the company in
 * VESNOSETUP. KurulumVeritabaniYarat does similar work for the setup database. SQLite takes its
 * own branch, because a database is a file there.
 */
#include "sdm/CompanyDatabase.h"

#include "dataset/CounterProcedure.h"
#include "dataset/TDDSet.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/LanguageTables.h"
#include "sdm/Messages.h"
#include "sdm/MetinSor.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"
#include "setup/ReportTables.h"
#include "setup/TableDefinitions.h"

#include <QObject>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The column clause of a table's first field, by the field's type; empty for a type that
// cannot be a key.
QString keyClause(const FieldDef &f)
{
    // Each clause carries the closing parenthesis of the column list, so nothing but the quoted
    // column name may stand before it and no further column can follow. A string key of size 20
    // gives " NVARCHAR(20) NOT NULL ) ON [PRIMARY] ".
    switch (f.dataType) {
    case TFieldType::ftGuid: return QStringLiteral(" [uniqueidentifier] NOT NULL DEFAULT (newid())) ON [PRIMARY] ");
    case TFieldType::ftInteger: return QStringLiteral(" INT NOT NULL ) ON [PRIMARY] ");
    case TFieldType::ftLargeint: return QStringLiteral(" BIGINT NOT NULL ) ON [PRIMARY] ");
    case TFieldType::ftSmallint: return QStringLiteral(" SMALLINT NOT NULL ) ON [PRIMARY] ");
    case TFieldType::ftAutoInc: return QStringLiteral(" INT IDENTITY(1,1) NOT NULL ) ON [PRIMARY] ");
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: return QStringLiteral(" DATETIME NOT NULL ) ON [PRIMARY] ");
    case TFieldType::ftString:
    case TFieldType::ftWideString:
        return QStringLiteral(" NVARCHAR(") + QString::number(f.size) + QStringLiteral(") NOT NULL ) ON [PRIMARY] ");
    default: return {};
    }
}

// Selects the keys whose counter row TabloyuOlustur renews; identity keys count as integers too.
bool isIntegerKey(TFieldType t)
{
    return t == TFieldType::ftInteger || t == TFieldType::ftSmallint || t == TFieldType::ftLargeint ||
           t == TFieldType::ftAutoInc;
}

// SIRANO holds the next free number. The UPDATE reads and raises it in one statement, so no other
// caller comes in between: with SIRANO at 7 the caller gets 7 and 8 is stored. Without a counter
// row the number is the table's highest key plus one, so a maximum of 41 returns 42 and stores 43;
// with no field name or no such table it is 1. QUOTENAME keeps both names identifiers inside the
// dynamic statement.
const QString kSpreadId2Body = QStringLiteral(
    "(@TNAME NVARCHAR(255), @FIELDNAME NVARCHAR(50) = '', @NEWID INT OUTPUT)\r\n"
    "AS\r\n"
    "BEGIN\r\n"
    "  SET NOCOUNT ON\r\n"
    "  UPDATE SAYACLAR SET @NEWID = SIRANO, SIRANO = SIRANO + 1 WHERE TABLENAME = @TNAME\r\n"
    "  IF @@ROWCOUNT = 0\r\n"
    "  BEGIN\r\n"
    "    IF ISNULL(@FIELDNAME, '') = '' OR OBJECT_ID(@TNAME) IS NULL\r\n"
    "    BEGIN\r\n"
    "      SET @NEWID = 1\r\n"
    "      INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (@TNAME, 2)\r\n"
    "    END\r\n"
    "    ELSE\r\n"
    "    BEGIN\r\n"
    "      DECLARE @SQL NVARCHAR(4000)\r\n"
    "      SET @SQL = N'SELECT @MAX = ISNULL(MAX(' + QUOTENAME(@FIELDNAME) + N'), 0) FROM ' + QUOTENAME(@TNAME)\r\n"
    "      EXEC sp_executesql @SQL, N'@MAX INT OUTPUT', @MAX = @NEWID OUTPUT\r\n"
    "      SET @NEWID = @NEWID + 1\r\n"
    "      DELETE FROM SAYACLAR WHERE TABLENAME = @TNAME\r\n"
    "      INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (@TNAME, @NEWID + 1)\r\n"
    "    END\r\n"
    "  END\r\n"
    "END");

// The data module's own datasets of the counter and settings tables.
QList<TabloTanimi> dataModuleTables()
{
    using T = AlanTuru;
    // The first entry of each field list becomes the key: TABLENAME for SAYACLAR and the identity
    // CONFIGID for CONFIG.
    return {{QStringLiteral("SAYACLAR"), {{QStringLiteral("TABLENAME"), T::Metin, 50}, {QStringLiteral("SIRANO"), T::Tamsayi, 0}}},
            {QStringLiteral("CONFIG"),
             {{QStringLiteral("CONFIGID"), T::OtoArtan, 0},
              {QStringLiteral("PROGNAME"), T::Metin, 50},
              {QStringLiteral("SECTIONSTR"), T::Metin, 200},
              {QStringLiteral("KEYNAME"), T::Metin, 200},
              {QStringLiteral("VALUESTR"), T::Metin, 200},
              {QStringLiteral("TYPES"), T::KucukTamsayi, 0},
              {QStringLiteral("ALTERNATIVES"), T::Metin, 255}}}};
}

// The master database's connection string of the configured server.
QString masterConnection()
{
    // The configured provider is kept only when it resolves to SQLite; otherwise SQLOLEDB takes
    // its place.
    const QString provider = ConnectionString(QStringLiteral("Provider=") + SaglayiciAdi).engine() == DbEngine::Sqlite
                                 ? SaglayiciAdi
                                 : QStringLiteral("SQLOLEDB");
    // SifreBolumu brings its own semicolons at both ends, so none is added around it.
    // BaglantiBilgileriniOku fills it and the other globals used here, and has to run first.
    return QStringLiteral("Provider=") + adoValue(provider) + QStringLiteral(";User ID=") + adoValue(VeritabaniKullanicisi) +
           SifreBolumu + QStringLiteral("Initial Catalog=master;Data Source=") + adoValue(SunucuAdi);
}

bool onSqlite()
{
    return ConnectionString(masterConnection()).engine() == DbEngine::Sqlite;
}

// A SQLite database is a file beside the others; it is created by opening it.
void createSqliteDatabase(const QString &name)
{
    TCorvanaDB db(QStringLiteral("create"));
    // Set before Open, the call that makes the file. Only the catalog is swapped in the parsed
    // string, so provider and data source stay those of the configured server.
    db.CreateIfMissing = true;
    ConnectionString cs(masterConnection());
    cs.set(QStringLiteral("Initial Catalog"), name);
    db.setConnectionString(cs.toString());
    db.Open();
}

} // namespace

void TabloyuTanimdanYarat(TCorvanaDB &db, const TabloTanimi &tablo)
{
    // The definition must have at least one field, since the first one names the key.
    TabloYoksaYarat(tablo.ad, tablo.alanlar.first().ad, TabloSutunlari(tablo), &db);
}

void TablolariTanimdanYarat(TCorvanaDB &db, const QList<TabloTanimi> &tables)
{
    for (const TabloTanimi &t : tables)
        TabloyuTanimdanYarat(db, t);
}

bool VeritabaniAdiGecerli(const QString &name)
{
    // Letters and digits of any alphabet pass, so Turkish names work, while slashes, quotes,
    // brackets and semicolons do not. "A..B" fails on the double dot. The trim comparison turns
    // away "A " and also a trailing line break, which the $ of the pattern would let through.
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}\\p{N}_\\-. ]+$"));
    return allowed.match(name).hasMatch() && !name.contains(QStringLiteral("..")) && name.trimmed() == name;
}

std::unique_ptr<QObject> TanimModuluOlustur(const QList<TabloTanimi> &tables, TCorvanaDB *connection)
{
    auto module = std::make_unique<QObject>();
    for (const TabloTanimi &t : tables) {
        // The module is the parent of its datasets, so they are deleted with the returned pointer.
        // The connection is only borrowed.
        auto *ds = new TDDSet(module.get());
        ds->setObjectName(QLatin1Char('t') + t.ad);
        ds->eTableName = t.ad;
        ds->setConnection(connection);
        addDefinitionFields(*ds, t);
    }
    return module;
}

std::unique_ptr<QObject> TFDMSTDTABLO()
{
    return TanimModuluOlustur(StandartTablolar(), FSDM->DB);
}

std::unique_ptr<QObject> TFDMSETUPTABLO()
{
    // The module's create event: the setup database is made when missing.
    if (!VeritabaniVarmi(QStringLiteral("VESNOSETUP")))
        KurulumVeritabaniYarat();
    // The report tables' keys and identity are more than the first-field rule states.
    try {
        // A database error here is shown and the module is still returned, so the remaining setup
        // tables can be created.
        RaporTablolariniHazirla(*FSDM->DBSetup);
    } catch (const EDatabaseError &e) {
        MesajVer(e.message());
    }
    return TanimModuluOlustur(KurulumTablolari(), FSDM->DBSetup);
}

void TabloyuOlustur(TDDSet &d)
{
    d.Close();
    d.setCommandText({});
    const QString table = d.TableNameFind();
    // A dataset without design fields or without a table name creates nothing and stays closed.
    if (!d.hasDesignFields() || table.isEmpty())
        return;
    BekleFormuGoster(table + QStringLiteral(" is checked now..."));
    try {
        const FieldDef &first = d.designFields().first();
        const QString clause = keyClause(first);
        if (clause.isEmpty())
            return;
        TabloYoksaYarat(table, first.name, SqlDialect::quoteIdentifier(first.name) + clause, d.Connection());
        // The condition selects no rows: the dataset is opened for its schema repair, not for its
        // data.
        d.eFilter = QStringLiteral("1=0");
        d.OpenFix();
        // The counter of an integer key is seeded from the table while the dataset is open
        // (its counter lookup names the key field then).
        if (isIntegerKey(first.dataType)) {
            // Removing the old row makes the counter start from the keys now in the table instead
            // of a number left by an earlier table of the same name.
            QCalistir(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME]=") + TirnakEkle(table), d.Connection());
            d.SayacBul();
        }
        d.Close();
    } catch (const EDatabaseError &e) {
        // Errors whose text contains "expecting:" pass in silence and others are shown; either way
        // the caller can go on with its next table.
        if (!e.message().contains(QLatin1String("expecting:")))
            MesajVer(e.message());
    }
}

void TanimModulundenTabloYarat(const TanimModuluSinifi &moduleClass)
{
    std::unique_ptr<QObject> module = moduleClass();
    for (TDDSet *d : module->findChildren<TDDSet *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!ViewMi(d->eTableName))
            TabloyuOlustur(*d);
        // The procedure works on SAYACLAR, so it is created on the connection that holds the
        // table, and only after the table itself.
        if (d->eTableName.toUpper() == QLatin1String("SAYACLAR"))
            SayacProseduruYarat(d->Connection());
    }
    module.reset();
    // TabloyuOlustur shows the wait window for each table without closing it, so it is closed once
    // here, after the last.
    BekleFormuKapat();
}

void SayacProseduruYarat(TCorvanaDB *connection)
{
    TCorvanaDB *c = connection ? connection : FSDM->DB;
    registerCounterProcedure();
    // The connection's name is part of the version text, so the main and setup connections each
    // get their own procedure. A changed body needs a new number in place of the 2 to be created
    // again.
    SQLNesnesiYarat(QStringLiteral("2 ") + c->objectName(), QStringLiteral("SPREADID2"), kSpreadId2Body, false, true, c);
}

bool NesneOzelligiVarmi(const QString &name, const QString &property)
{
    TCorvanaDB &db = *FSDM->DB;
    if (db.engine() == DbEngine::Sqlite) {
        // The catalog answers the one property this program asks.
        if (property.compare(QLatin1String("IsView"), Qt::CaseInsensitive) != 0)
            return false;
        return db.Execute(db.dialect().viewExistsSql(name)).next();
    }
    // OBJECTPROPERTY answers 1, 0 or NULL, and an unknown name gives no row; only 1 counts as
    // having the property. The brackets let a name with blanks resolve.
    return SQLLookupInt(QStringLiteral("select OBJECTPROPERTY(id, N") + TirnakEkle(property) +
                        QStringLiteral(") SONUC  from dbo.sysobjects where id = object_id(N") +
                        TirnakEkle(QLatin1Char('[') + name + QLatin1Char(']')) + QLatin1Char(')')) == 1;
}

bool ViewMi(const QString &name)
{
    return NesneOzelligiVarmi(name, QStringLiteral("IsView"));
}

void KurulumVeritabaniYarat()
{
    DBSQLKlasoruGetir();
    BaglantiBilgileriniOku();
    if (onSqlite()) {
        createSqliteDatabase(QStringLiteral("VESNOSETUP"));
        // The main connection reaches the setup database once it opens again.
        FSDM->DB->Close();
    } else {
        bool failed = false;
        for (const char *sql :
             {"CREATE DATABASE [VESNOSETUP] COLLATE Turkish_CI_AS", "ALTER  DATABASE [VESNOSETUP] SET RECOVERY SIMPLE",
              "ALTER  DATABASE [VESNOSETUP] MODIFY FILE (NAME = VESNOSETUP    , SIZE = 30MB, FILEGROWTH = 10%)",
              "ALTER  DATABASE [VESNOSETUP] MODIFY FILE (NAME = VESNOSETUP_log, SIZE =  5MB, FILEGROWTH = 10%)"}) {
            // Each statement has its own try, so a refused size or recovery setting does not stop
            // the ones after it.
            try {
                FSDM->DB->Execute(QString::fromLatin1(sql));
            } catch (const EDatabaseError &) {
                failed = true;
            }
        }
        // A failure alone does not mean the database is absent, since an ALTER may have failed
        // after the CREATE succeeded. The plain CREATE, without a collation, runs only when the
        // database is really missing.
        if (failed && !VeritabaniVarmi(QStringLiteral("VESNOSETUP"))) {
            try {
                FSDM->DB->Execute(QStringLiteral("CREATE DATABASE VESNOSETUP"));
            } catch (const EDatabaseError &e) {
                MesajVer(QStringLiteral("Can not create VESNOSETUP Database. ") + e.message());
            }
        }
    }
    TCorvanaDB &setup = *FSDM->DBSetup;
    try {
        // Closed first, so that Open connects to the database just made. SAYACLAR is created here
        // by hand, before the module pass, because seeding the integer keys of the other tables
        // needs it.
        setup.Close();
        setup.Open();
        setup.Execute(setup.engine() == DbEngine::SqlServer
                          ? QStringLiteral("CREATE TABLE [SAYACLAR] ([TABLENAME] nvarchar(50) NOT NULL, [SIRANO] int NULL, "
                                           "CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED ([TABLENAME]))")
                          : QStringLiteral("CREATE TABLE [SAYACLAR] ([TABLENAME] VARCHAR(50) COLLATE TURKISH_CI_AS NOT NULL "
                                           "CONSTRAINT [PK_SAYACLAR] PRIMARY KEY, [SIRANO] int NULL)"));
    } catch (const EDatabaseError &e) {
        // When SAYACLAR exists already, the error is shown and the set-up goes on with the other
        // tables.
        MesajVer(e.message());
    }
    TanimModulundenTabloYarat(&TFDMSETUPTABLO);
    DilTablolariniHazirla();
}

bool TFSDM::DMDatabaseYarat(const QString &sk, const QString &vers, const QString &modul)
{
    if (!SQLServerModu)
        HataVer(QStringLiteral("SQL Server Gereklidir."));
    QString name = sk;
    if (name.isEmpty()) {
        // A blank answer returns false before any connection or database has been touched.
        MetinSor(MetniCevir(QStringLiteral("Şirket Adını Giriniz ")), name);
        if (name.trimmed().isEmpty())
            return false;
    }
    // The name becomes a database or a file of its own: nothing of it may act as SQL or a path.
    if (!VeritabaniAdiGecerli(name))
        HataVer(QStringLiteral("Geçersiz veritabanı adı: ") + name);

    BaglantiBilgileriniOku();
    if (onSqlite()) {
        if (VeritabaniVarmi(name))
            HataVer(QStringLiteral("Bu veritabanı zaten mevcut!"));
        createSqliteDatabase(name);
    } else {
        ADOdb->setConnectionString(masterConnection());
        QSqlQuery existing =
            ADOdb->Execute(QStringLiteral("SELECT * FROM master.dbo.sysdatabases WHERE name=") + TirnakEkle(name));
        int rows = 0;
        while (existing.next())
            ++rows;
        if (rows == 1) {
            // Closed before the error is raised, so the connection is not left open on master.
            ADOdb->Close();
            HataVer(QStringLiteral("Bu veritabanı zaten mevcut!"));
        }
        // CREATE DATABASE takes no parameter for its name, so the name goes in as a quoted
        // identifier here, and as a quoted literal in the lookup above.
        const QString quoted = SqlDialect::quoteIdentifier(name);
        ADOdb->Execute(QStringLiteral("CREATE DATABASE ") + quoted + QStringLiteral(" COLLATE Turkish_CI_AS "));
        ADOdb->Execute(QStringLiteral("ALTER  DATABASE ") + quoted + QStringLiteral("  SET RECOVERY SIMPLE   "));
    }
    ADOdb->Close();
    DB->Close();

    // AnaBaglantiyiHazirla prefers this string to SeciliVeritabaniAdi, so a leftover one would
    // send the new tables into the former company's database. DB was closed above so that its next
    // open can take up the new name.
    SirketBaglantiCumlesi.clear();
    SeciliVeritabaniAdi = name;

    // These tables come before the standard ones, whose integer keys are seeded through SAYACLAR.
    // Within the list SAYACLAR also stands ahead of CONFIG, whose identity key needs it too.
    const std::unique_ptr<QObject> own = TanimModuluOlustur(dataModuleTables(), DB);
    for (TDDSet *table : own->findChildren<TDDSet *>())
        TabloyuOlustur(*table);
    TanimModulundenTabloYarat(&TFDMSTDTABLO);
    DatabaseGenelBakimYapilmali = true;

    if (!VeritabaniVarmi(QStringLiteral("VESNOSETUP")))
        KurulumVeritabaniYarat();
    TanimModulundenTabloYarat(&TFDMSETUPTABLO);

    // Registered as a company. The connection string may hold a password: it goes as a
    // parameter, never into a statement text that a trace or log keeps.
    bool ok = false;
    // Kind and version arrive as text; one that is not a number is stored as NULL instead of 0.
    const int kind = modul.toInt(&ok);
    const QVariant modulValue = ok ? QVariant(kind) : QVariant();
    const int version = vers.toInt(&ok);
    const QVariant versValue = ok ? QVariant(version) : QVariant();
    const QVariantList values = {name, DB->ConnectionString(), versValue, modulValue};
    // SQL Server reaches the setup database from the main connection by its three-part name; the
    // other engine needs the setup connection for the same insert.
    if (DB->engine() == DbEngine::SqlServer)
        DB->Execute(QStringLiteral("IF (SELECT COUNT(*) FROM master.dbo.SYSDATABASES WHERE name='VESNOSETUP')=1 \r "
                                   "INSERT INTO VESNOSETUP.DBO.SIRKETLER (SIRKETADI,SIRKETCS,KPZVERSION,MODUL) VALUES "
                                   "(?,?,?,?)"),
                    values);
    else if (VeritabaniVarmi(QStringLiteral("VESNOSETUP")))
        DBSetup->Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS,KPZVERSION,MODUL) VALUES (?,?,?,?)"),
                         values);

    // With no default database yet, the new one becomes the default without a question; otherwise
    // the user decides.
    if (VeritabaniAdi.isEmpty() || OnayAl(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
        DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), name);
    DB->Close();
    OturumBilgisiniGoster();
    // Once this is empty, AnaBaglantiyiHazirla goes back to VeritabaniAdi. The new database was
    // selected only while it was being built and registered.
    SeciliVeritabaniAdi.clear();
    return true;
}
