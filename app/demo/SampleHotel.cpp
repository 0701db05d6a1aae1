/*
 * Fills a company database with sample data in steps that can be repeated. Tables go through a
 * helper that creates and fills each one as a unit, settings through one that inserts a missing
 * key, and the address book is filled when it is empty. Each step makes its own check, so a later
 * run adds what is missing and leaves the rest. CONFIG and REHBER are read without being created,
 * so the base tables must be prepared first.
 */
#include "SampleHotel.h"

#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// The dialect supplies the catalogue query for the engine; one returned row means that the table
// exists.
bool exists(TCorvanaDB &db, const QString &table)
{
    return db.Execute(db.dialect().tableExistsSql(table)).next();
}

// Creates a table and inserts its rows, each given as the inside of a VALUES list. No column names
// are written, so a row needs a value for each column in the order of the CREATE statement.
void table(TCorvanaDB &db, const QString &name, const QString &create, const QStringList &rows)
{
    // The test is by name alone: a table that exists with other columns or no rows is not touched.
    if (exists(db, name))
        return;
    // Creation and rows share one transaction. Without it, a failure halfway could leave a partly
    // filled table, which the test above would take for finished on the next run.
    TransactionScope transaction(db);
    db.Execute(create);
    // The row becomes part of the SQL text, so its literals must already be quoted: 'O''Brien' is
    // stored as O'Brien.
    for (const QString &row : rows)
        db.Execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(name, row));
    transaction.commit();
}

// A setting of the program, unless it is set already.
void setting(TCorvanaDB &db, const QString &section, const QString &key, const QString &value)
{
    // The presence of the row decides, not its value, so a setting that was deliberately emptied
    // is not filled again.
    QSqlQuery set = db.Execute(
        QStringLiteral("SELECT 1 FROM CONFIG WHERE PROGNAME = 'HOTEL' AND SECTIONSTR = ? AND KEYNAME = ?"), {section, key});
    if (!set.next())
        db.Execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('HOTEL', ?, ?, ?)"),
                   {section, key, value});
}

} // namespace

// The tables declare no foreign keys, so the ids in the sample rows must be kept in step by hand:
// a reservation's guest, agency, room type and board type each have to appear in their own table.
void OrnekOtelHazirla(TCorvanaDB &db)
{
    // The last two agencies have a NULL and an empty title, the two cases that acentaTitleSql
    // fills from KODU.
    table(db, QStringLiteral("ACENTA"),
          QStringLiteral("CREATE TABLE [ACENTA] (ACENTAID INTEGER PRIMARY KEY, KODU VARCHAR(20) COLLATE TURKISH_CI_AS, "
                         "UNVANI VARCHAR(60) COLLATE TURKISH_CI_AS, FACENTASTDID INT, KOMISYON DECIMAL(19,2), "
                         "KAYITTARIHI DATETIME)"),
          {QStringLiteral("1, 'DIREKT', 'Direkt Satış', 1, 0, '2024-01-02 09:30:00.000'"),
           QStringLiteral("2, 'TUI', 'TUI Türkiye & Co.', 2, 12.5, '2024-02-10 14:00:00.000'"),
           QStringLiteral("3, 'ETS', NULL, 2, 8, '2024-03-15 11:45:00.000'"),
           QStringLiteral("4, 'OTELZ', '', 4, 10.75, NULL")});
    // Agencies 2 and 4 have prices, 1 and 3 have none, so kontratiVarUpdateSql has agencies of
    // both kinds to tell apart.
    table(db, QStringLiteral("ACENTA_FIYAT"),
          QStringLiteral("CREATE TABLE [ACENTA_FIYAT] (FIYATID INTEGER PRIMARY KEY, ACENTAID INT, ODATIP VARCHAR(10) "
                         "COLLATE TURKISH_CI_AS, FIYAT DECIMAL(19,2))"),
          {QStringLiteral("1, 2, 'DBL', 120"), QStringLiteral("2, 2, 'SGL', 95.5"), QStringLiteral("3, 4, 'DBL', 110")});
    // KUNVAN holds four different titles, which misUnvanFillSql collects. One note contains angle
    // brackets, which have to be escaped when the row is written as XML.
    table(db, QStringLiteral("MISAFIR"),
          QStringLiteral("CREATE TABLE [MISAFIR] (MISAFIRID INTEGER PRIMARY KEY, ADI VARCHAR(50) COLLATE TURKISH_CI_AS, "
                         "SOYADI VARCHAR(50) COLLATE TURKISH_CI_AS, KUNVAN VARCHAR(20) COLLATE TURKISH_CI_AS, "
                         "DOGUMTARIHI DATE, NOTLAR TEXT COLLATE TURKISH_CI_AS)"),
          {QStringLiteral("1, 'Ayşe', 'Yılmaz', 'Bayan', '1985-04-12', 'Deniz manzaralı oda ister'"),
           QStringLiteral("2, 'Şükrü', 'Öztürk', 'Bay', '1972-11-30', NULL"),
           QStringLiteral("3, 'İlkay', 'Çelik', 'Dr.', NULL, 'Geç çıkış <14:00>'"),
           QStringLiteral("4, 'John', 'O''Brien', 'Mr.', '1990-01-01', NULL")});
    table(db, QStringLiteral("ODATIP"),
          QStringLiteral("CREATE TABLE [ODATIP] (ODATIP VARCHAR(10) COLLATE TURKISH_CI_AS PRIMARY KEY, ODATIPADI "
                         "VARCHAR(50) COLLATE TURKISH_CI_AS, KAPASITE INT)"),
          {QStringLiteral("'SGL', 'Tek Kişilik', 1"), QStringLiteral("'DBL', NULL, 2"), QStringLiteral("'SUIT', 'Süit', 4")});
    table(db, QStringLiteral("PANTIPI"),
          QStringLiteral("CREATE TABLE [PANTIPI] (PANTIPI VARCHAR(10) COLLATE TURKISH_CI_AS PRIMARY KEY, ACIKLAMA "
                         "VARCHAR(50) COLLATE TURKISH_CI_AS)"),
          {QStringLiteral("'BB', 'Oda Kahvaltı'"), QStringLiteral("'HB', ''"), QStringLiteral("'AI', 'Her Şey Dahil'")});
    // The reservations: the table by which the database choice knows a hotel's database.
    table(db, QStringLiteral("RES"),
          QStringLiteral("CREATE TABLE [RES] (RESID INTEGER PRIMARY KEY, MISAFIRID INT, ACENTAID INT, ODATIP VARCHAR(10) "
                         "COLLATE TURKISH_CI_AS, PANTIPI VARCHAR(10) COLLATE TURKISH_CI_AS, GIRISTARIHI DATE, "
                         "CIKISTARIHI DATE)"),
          {QStringLiteral("1, 1, 2, 'DBL', 'HB', '2024-07-01', '2024-07-08'"),
           QStringLiteral("2, 4, 1, 'SGL', 'BB', '2024-08-15', '2024-08-17'")});

    setting(db, QStringLiteral("CorvanaWeb"), QStringLiteral("End Point URL"), QString::fromLatin1(kDemoEndpoint));

    // The address book, and the SMS account at the demo's gateways (the password is asked).
    QSqlQuery people = db.Execute(QStringLiteral("SELECT COUNT(*) FROM REHBER"));
    // One existing entry is enough to keep all the sample people out, so they never mix with a
    // user's own address book.
    if (people.next() && people.value(0).toInt() == 0) {
        TransactionScope transaction(db);
        for (const QString &row :
             {QStringLiteral("'Ayşe Yılmaz', 'DENİZ TURİZM', 'MÜDÜR', '05321110001', 'ayse@example.com', 'VIP', "
                             "'www.example.com'"),
              QStringLiteral("'Şükrü Öztürk', 'KORDON OTEL', 'ŞEF', '05321110002', 'sukru@example.com', 'BASIN', NULL"),
              QStringLiteral("'İlkay Çelik', NULL, NULL, NULL, 'ilkay@example.com', 'PROTOKOL', NULL"),
              QStringLiteral("'John O''Brien', 'TUI', 'SALES', '05321110004', NULL, 'YURTDISI', 'https://www.example.org'")})
            db.Execute(QStringLiteral("INSERT INTO REHBER (ADISOYADI, FIRMA, GOREVI, CEPTEL, EMAIL, GRUBU, WEB) VALUES (") +
                       row + QLatin1Char(')'));
        transaction.commit();
    }
    // Keeps the first three parts between slashes, which are "http:", an empty part and the host
    // with its port. That drops the path of the endpoint, and each gateway's own path is added
    // below.
    const QString sms = QString::fromLatin1(kDemoEndpoint).section(QLatin1Char('/'), 0, 2);
    setting(db, QStringLiteral("CRMSMS"), QStringLiteral("Mobilus SMS Adresi"), sms + QStringLiteral("/com.mobilus"));
    setting(db, QStringLiteral("CRMSMS"), QStringLiteral("TTMesaj Servis Adresi"), sms + QStringLiteral("/service1.asmx"));
    setting(db, QStringLiteral("SMS"), QStringLiteral("SMS Kullanıcı Kodu"), QStringLiteral("CORVANA"));
    setting(db, QStringLiteral("SMS"), QStringLiteral("SMS Şirket"), QStringLiteral("DM0001"));
}
