/*
 * Builds the SQL that prepares hotel tables for the transfer; nothing here runs a statement. One
 * list of column descriptions yields both the SQL Server and the SQLite form of HOTEL_DAILY and
 * the list of columns its update must set, so a column is added in one place. The other functions
 * return single statements, with a variant per engine where the syntax differs. Some depend on
 * each other's order: the daily rows are deleted, inserted and then updated, and the accounting
 * copy must exist before its index and key.
 */
#include "migration/MigrationSchema.h"

#include <QList>

namespace {

const QString kBreak = QStringLiteral("\r\n");

enum class ColumnType { Int, Decimal, Float, Computed };

// One column of HOTEL_DAILY. The rule stays empty for a stored column, and its type is then enough
// to write the definition.
struct HotelDailyColumn {
    QString name;
    ColumnType type;
    QString rule;  // computed columns, in the engine's syntax
    // hotelDailyCreateSqlite reads this to declare a type for the column. SQL Server derives the
    // type from the rule itself.
    bool exactDecimal = false;  // a computed column whose SQL Server type is decimal
};

// Splits a list of names at spaces. Long lists are written as adjacent literals, so each piece but
// the last must end in a space, or two names would run together.
QStringList words(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The order here is the order in which the generated currency columns appear in the table.
const QStringList kCurrencies = {QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("USD")};

// Brackets the name without doubling a "]" inside it, which suits the fixed column names of this
// code. Names from outside go through SqlDialect::quoteIdentifier.
QString b(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// x / NULLIF(y, 0); on SQLite a decimal numerator is made real first, as SQL Server
// divides decimals without truncating.
QString divide(const QString &x, const QString &y, bool sqlite, bool realNumerator)
{
    // SQLite keeps a whole number in a decimal column as an integer, so 5 / 2 would give 2; with
    // the cast it gives 2.5. A zero divisor becomes NULL on both engines, and so does the result,
    // instead of raising an error.
    const QString numerator = sqlite && realNumerator ? QStringLiteral("CAST(%1 AS REAL)").arg(b(x)) : b(x);
    return sqlite ? QStringLiteral("%1 / NULLIF(%2, 0)").arg(numerator, b(y))
                  : QStringLiteral("%1/NULLIF(%2,(0))").arg(numerator, b(y));
}

// Makes a missing part count as 0, since a sum with NULL in it would itself be NULL.
QString ifNull(const QString &x, bool sqlite)
{
    return sqlite ? QStringLiteral("IFNULL(%1, 0)").arg(x) : QStringLiteral("ISNULL(%1,(0))").arg(x);
}

// The computed columns that follow the board revenues, in table order. Except for the group marked
// exact, they are declared FLOAT on SQLite.
QList<HotelDailyColumn> computedAfterBoard(bool sqlite)
{
    QList<HotelDailyColumn> out;
    auto add = [&](const QString &name, const QString &rule, bool exact = false) {
        out.append({name, ColumnType::Computed, rule, exact});
    };
    // Applies the net to gross ratio to the revenue in one currency: gross 100, net 90 and 50 in
    // EUR give 90 / 100 * 50 = 45. A gross of 0 gives NULL.
    auto netShare = [&](const QString &revenue, const QString &c) {
        return QStringLiteral("(%1)*%2").arg(divide(revenue + QStringLiteral("_NET"), revenue, sqlite, true),
                                            b(revenue + QLatin1Char('_') + c));
    };
    // Every operand here is a decimal column, so the result is decimal as well and is marked
    // exact. The board revenues further down are FLOAT and are not.
    for (const QString &c : kCurrencies)
        add(QStringLiteral("REVENUEACCOMMODATION_NET_") + c, netShare(QStringLiteral("REVENUEACCOMMODATION"), c), true);
    // Converts an amount by the day's rate: 350 at a EURRATE of 35 gives 10. No cast is needed on
    // SQLite, because the rate columns are FLOAT, which already makes the division real.
    for (const QString &x : words("REVENUEALCOHOL REVENUEALCOHOL_NET REVENUEBEVERAGE REVENUEBEVERAGE_NET REVENUEFOOD "
                                  "REVENUEFOOD_NET REVENUEOTHER REVENUEOTHER_NET"))
        for (const QString &c : kCurrencies)
            add(x + QLatin1Char('_') + c, divide(x, c + QStringLiteral("RATE"), sqlite, false));
    // Either part may be missing: accommodation 80 with no board gives 80, and both missing give
    // 0.
    add(QStringLiteral("REVENUEACCANDBOARD"),
        ifNull(b(QStringLiteral("REVENUEACCOMMODATION")), sqlite) + QLatin1Char('+') +
            ifNull(b(QStringLiteral("REVENUEBOARD")), sqlite));
    add(QStringLiteral("REVENUEACCANDBOARD_NET"),
        ifNull(b(QStringLiteral("REVENUEACCOMMODATION_NET")), sqlite) + QLatin1Char('+') +
            ifNull(b(QStringLiteral("REVENUEBOARD_NET")), sqlite));
    for (const QString &c : kCurrencies)
        add(QStringLiteral("REVENUEACCANDBOARD_") + c,
            ifNull(b(QStringLiteral("REVENUEACCOMMODATION_") + c), sqlite) + QLatin1Char('+') +
                ifNull(b(QStringLiteral("REVENUEBOARD_") + c), sqlite));
    // The ratio is written out again instead of naming REVENUEACCOMMODATION_NET_EUR and its like,
    // because SQL Server does not let one computed column refer to another.
    for (const QString &c : kCurrencies)
        add(QStringLiteral("REVENUEACCANDBOARD_NET_") + c,
            ifNull(netShare(QStringLiteral("REVENUEACCOMMODATION"), c), sqlite) + QLatin1Char('+') +
                ifNull(netShare(QStringLiteral("REVENUEBOARD"), c), sqlite));
    for (const QString &c : kCurrencies)
        add(QStringLiteral("REVENUEBOARD_NET_") + c, netShare(QStringLiteral("REVENUEBOARD"), c));
    return out;
}

// Here the currency is the outer loop, so the order is REVENUETAX_EUR, REVENUETAX_NET_EUR,
// REVENUETAX_GBP and so on, unlike the groups above, which finish one amount before the next.
QList<HotelDailyColumn> computedAfterTax(bool sqlite)
{
    QList<HotelDailyColumn> out;
    for (const QString &c : kCurrencies)
        for (const QString &x : {QStringLiteral("REVENUETAX"), QStringLiteral("REVENUETAX_NET")})
            out.append({x + QLatin1Char('_') + c, ColumnType::Computed,
                        divide(x, c + QStringLiteral("RATE"), sqlite, false)});
    return out;
}

// Every column after DATE up to LASTUPDATE_DATE, in table order.
QList<HotelDailyColumn> hotelDailyColumns(bool sqlite)
{
    // The engine changes the rules of computed columns and nothing else; names, types and order
    // are the same for both. ID, HOTELID, DATE and the two closing columns are written by the
    // callers.
    QList<HotelDailyColumn> out;
    auto plain = [&](const char *names, ColumnType type) {
        for (const QString &n : words(names))
            out.append({n, type, {}});
    };
    plain("ROOMCAPACITY TOTAL_OCCUPIEDROOM RES_OCCUPIEDROOM BLOCK_OCCUPIEDROOM CLOSEDROOM OOSROOM AVAILABLEROOM "
          "BEDCAPACITY ADULT CHD BABY AVAILABLEBED WAITINGROOM NORMALROOM SHAREROOM DAILYUSEROOM GROUPROOM "
          "INDIVIDUALROOM SOLDROOM COMPROOM HUSEROOM COMING_ROOM COMING_ADULT COMING_CHILD LEAVING_ROOM LEAVING_ADULT "
          "LEAVING_CHILD",
          ColumnType::Int);
    plain("ROOMREVENUE", ColumnType::Decimal);
    plain("AVG_ROOMRATE", ColumnType::Float);
    plain("OCCUPANCY_PERCENT BED_PERCENT AVG_LOS PAYMENTCASH PAYMENTCREDITCARD PAYMENTCITYLEDGER PAYMENTDISCOUNT "
          "PAYMENTTICKET PAYMENTWIRETRANSFER REVENUEFOOD REVENUEBEVERAGE REVENUEOTHER REVENUEACCOMMODATION "
          "REVENUEFOOD_NET REVENUEBEVERAGE_NET REVENUEOTHER_NET REVENUEACCOMMODATION_NET",
          ColumnType::Decimal);
    plain("SOLDADULT COMPADULT HUSEADULT", ColumnType::Int);
    plain("REVENUEALCOHOL REVENUEALCOHOL_NET", ColumnType::Decimal);
    plain("WALKOUTROOM NOSHOWROOM ONTRIPROOM VIRTUALROOM CHD1 CHD2 FREECHILD PAIDCHILD", ColumnType::Int);
    plain("REVENUEACCOMMODATION_USD REVENUEACCOMMODATION_EUR REVENUEACCOMMODATION_GBP", ColumnType::Decimal);
    plain("EURRATE GBPRATE USDRATE REVENUEBOARD REVENUEBOARD_NET REVENUEBOARD_EUR REVENUEBOARD_GBP REVENUEBOARD_USD",
          ColumnType::Float);
    // The computed columns are inserted at their place in the table, not collected at the end.
    out += computedAfterBoard(sqlite);
    plain("SUBSTATE_DEFINITEROOM SUBSTATE_TENTATIVEROOM SUBSTATE_OPTIONALROOM SUBSTATE_PENDINGROOM "
          "SUBSTATE_PAYMENTWAITINGROOM",
          ColumnType::Int);
    plain("REVENUETAX REVENUETAX_NET", ColumnType::Float);
    out += computedAfterTax(sqlite);
    plain("SALES_RESCOUNT SALES_ROOMNIGHT SALES_PAXNIGHT", ColumnType::Int);
    plain("SALES_ROOMOCCUPANCY SALES_BEDOCCUPANCY SALES_ROOMREVENUE", ColumnType::Float);
    plain("CANCEL_RESCOUNT CANCEL_ROOMNIGHT CANCEL_PAXNIGHT", ColumnType::Int);
    plain("CANCEL_ROOMOCCUPANCY CANCEL_BEDOCCUPANCY CANCEL_ROOMREVENUE", ColumnType::Float);
    return out;
}

// The stored columns that the update from GYRAP sets, with their source; every other
// stored column is set to 0.
const QList<QPair<QString, QString>> &gyrapMapping()
{
    // The left names must be spelled as in hotelDailyColumns, because hotelDailyUpdateSql compares
    // them to decide which columns still need a 0. A computed column must not be listed, as
    // neither engine accepts an assignment to one. G is the alias that both forms of the update
    // give to GYRAP.
    static const QList<QPair<QString, QString>> m = {
        {"ROOMCAPACITY", "G.ODASAYISI"}, {"TOTAL_OCCUPIEDROOM", "G.DODA"}, {"RES_OCCUPIEDROOM", "G.DODA"},
        {"CLOSEDROOM", "G.ODAOOI"}, {"OOSROOM", "G.ODAOOO"}, {"AVAILABLEROOM", "G.ODASAYISI-G.DODA"},
        {"BEDCAPACITY", "G.KISISAYISI"}, {"ADULT", "G.DKISI"}, {"CHD", "G.DCCK"}, {"BABY", "G.DBBK"},
        {"DAILYUSEROOM", "G.DAYUSEODA"}, {"SOLDROOM", "G.SDODA"}, {"COMPROOM", "G.CDODA"}, {"HUSEROOM", "G.HDODA"},
        {"COMING_ROOM", "G.GHOGIR"}, {"COMING_ADULT", "G.GHKGIR"}, {"LEAVING_ROOM", "G.GHOAYR"},
        {"LEAVING_ADULT", "G.GHKAYR"}, {"ROOMREVENUE", "G.ODA"}, {"REVENUEACCOMMODATION", "G.ODA"},
        {"AVG_ROOMRATE", "G.XDODAY"}, {"OCCUPANCY_PERCENT", "G.DODA/G.ODASAYISI"},
        {"BED_PERCENT", "G.DKISI/G.KISISAYISI"}, {"PAYMENTCASH", "G.TAHSILAT"}, {"PAYMENTCITYLEDGER", "G.KREDI"},
        {"PAYMENTDISCOUNT", "G.INDIRIM"}, {"REVENUEFOOD", "G.FBYIYECEK"}, {"REVENUEBEVERAGE", "G.FBICECEK"},
        {"REVENUEOTHER", "G.DIGER"}, {"REVENUEFOOD_NET", "G.FBYIYECEKNET"}, {"REVENUEBEVERAGE_NET", "G.FBICECEKNET"},
        {"REVENUEOTHER_NET", "G.DIGERNET"}, {"REVENUEACCOMMODATION_NET", "G.ODANET"}, {"SOLDADULT", "G.SDKISI"},
        {"COMPADULT", "G.CDKISI"}, {"HUSEADULT", "G.HDKISI"}, {"NOSHOWROOM", "G.GHONSW"}, {"CHD1", "G.DCCK1"},
        {"CHD2", "G.DCCK2"}, {"FREECHILD", "G.DFREE"}};
    return m;
}

// The condition is empty or starts with a connective such as AND, which the leading 1=1 makes
// valid. An empty one therefore selects every row. The parentheses keep an OR inside the group,
// and the line break stops a trailing line comment from hiding the closing one.
QString conditionClause(const QString &condition)
{
    return QStringLiteral(" WHERE (1=1 ") + condition + QStringLiteral("\r\n)");
}

} // namespace

// Returns the definition from the first column to the filegroup. It closes a parenthesis that it
// does not open, so the caller puts the CREATE TABLE with its opening parenthesis in front.
QString hotelDailyColumnsSqlServer()
{
    QStringList lines;
    lines << QStringLiteral("[ID] [int] IDENTITY(1,1) NOT NULL") << QStringLiteral("[HOTELID] [int] NOT NULL")
          << QStringLiteral("[DATE] [date] NOT NULL");
    for (const HotelDailyColumn &c : hotelDailyColumns(false)) {
        switch (c.type) {
        case ColumnType::Int: lines << b(c.name) + QStringLiteral(" [int] NULL"); break;
        case ColumnType::Decimal: lines << b(c.name) + QStringLiteral(" [decimal](19, 2) NULL"); break;
        case ColumnType::Float: lines << b(c.name) + QStringLiteral(" [float] NULL"); break;
        case ColumnType::Computed:
            // PERSISTED stores the value with the row, as STORED does in the SQLite form.
            lines << b(c.name) + QStringLiteral(" AS (") + c.rule + QStringLiteral(") PERSISTED");
            break;
        }
    }
    // Both columns are NOT NULL without a default here. hotelDailyInsertSql does not name them, so
    // lastUpdateDateDefaultSql and isMigrateDefaultSql must have run before rows are inserted.
    lines << QStringLiteral("[LASTUPDATE_DATE] [datetime] NOT NULL") << QStringLiteral("[ISMIGRATE] [bit] NOT NULL");
    return lines.join(QLatin1Char(',') + kBreak) + QStringLiteral(")") + kBreak + QStringLiteral(" ON [PRIMARY] ");
}

// Unlike the SQL Server form, this is a complete statement with its defaults included, because
// SQLite cannot add a default to an existing column.
QString hotelDailyCreateSqlite()
{
    QStringList lines;
    lines << QStringLiteral("[ID] INTEGER PRIMARY KEY AUTOINCREMENT") << QStringLiteral("[HOTELID] INT NOT NULL")
          << QStringLiteral("[DATE] DATE NOT NULL");
    for (const HotelDailyColumn &c : hotelDailyColumns(true)) {
        switch (c.type) {
        case ColumnType::Int: lines << b(c.name) + QStringLiteral(" INT"); break;
        case ColumnType::Decimal: lines << b(c.name) + QStringLiteral(" DECIMAL(19, 2)"); break;
        case ColumnType::Float: lines << b(c.name) + QStringLiteral(" FLOAT"); break;
        case ColumnType::Computed:
            // The declared type decides how SQLite stores the result. DECIMAL(38, 6) marks the
            // columns whose SQL Server counterpart is decimal.
            lines << b(c.name) + (c.exactDecimal ? QStringLiteral(" DECIMAL(38, 6)") : QStringLiteral(" FLOAT")) +
                         QStringLiteral(" GENERATED ALWAYS AS (") + c.rule + QStringLiteral(") STORED");
            break;
        }
    }
    // In SQLite 'now' is UTC, which matches getutcdate() on SQL Server, and %f adds the
    // milliseconds to the seconds.
    lines << QStringLiteral("[LASTUPDATE_DATE] DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now'))")
          << QStringLiteral("[ISMIGRATE] BIT NOT NULL DEFAULT 0");
    return QStringLiteral("CREATE TABLE [HOTEL_DAILY] (") + kBreak + lines.join(QLatin1Char(',') + kBreak) +
           QLatin1Char(')');
}

QString lastUpdateDateDefaultSql()
{
    return QStringLiteral("ALTER TABLE [dbo].[HOTEL_DAILY] ADD CONSTRAINT [DF_HOTEL_DAILY_LASTUPDATE_DATE] "
                          "DEFAULT (getutcdate()) FOR [LASTUPDATE_DATE]");
}

QString isMigrateDefaultSql()
{
    return QStringLiteral("ALTER TABLE [dbo].[HOTEL_DAILY] ADD CONSTRAINT [DF_HOTEL_DAILY_ISMIGRATE] "
                          "DEFAULT ((0)) FOR [ISMIGRATE]");
}

// Sets the flag for agencies that have a price and never clears it, so an agency whose prices were
// removed keeps its 1.
QString kontratiVarUpdateSql()
{
    return QStringLiteral("UPDATE ACENTA SET KONTRATIVAR = 1 WHERE ACENTAID IN (SELECT ACENTAID FROM ACENTA_FIYAT)");
}

// On SQLite the collation is set on the column, so comparisons with UNVAN follow its Turkish
// rules. On SQL Server the column takes the database's default collation.
QString misUnvanCreateSql(DbEngine engine)
{
    return engine == DbEngine::Sqlite ? QStringLiteral("CREATE TABLE [MISUNVAN] ([UNVAN] NVARCHAR(100) COLLATE TURKISH_CI_AS)")
                                      : QStringLiteral("CREATE TABLE [MISUNVAN] ([UNVAN] NVARCHAR(100) NULL)");
}

// Adds the guests' titles that are still missing, so it can be repeated without creating
// duplicates. The sample guests give Bay, Bayan, Dr. and Mr.
QString misUnvanFillSql()
{
    return QStringLiteral("INSERT INTO MISUNVAN (UNVAN) SELECT DISTINCT M.KUNVAN FROM MISAFIR M WITH (NOLOCK) "
                          "WHERE M.KUNVAN IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MISUNVAN U WHERE U.UNVAN = M.KUNVAN) "
                          "ORDER BY M.KUNVAN");
}

namespace {

// Shared by both engines, so the copies have the same columns in the same order. FISISLEMID,
// TARIH, FISID and HESAPID must stay in it, because qmuhIndexSql uses them.
const char *kQmuhColumns = "FISISLEMID, TARIH, HESAPKODU, BORC, ALACAK, DBORC, DALACAK, ACIKLAMA, KUR, VADE, FISID, "
                           "HESAPID, ALTCARIID, DOVIZ, MASMERID, PROJEID";

} // namespace

// Creates and fills the copy in one statement, which fails if the table is already there. The cast
// gives the flag column a type although every value starts as NULL. On SQLite the rows are
// numbered here, while on SQL Server the ID arrives with qmuhKeySql.
QString qmuhCopySql(DbEngine engine)
{
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("CREATE TABLE [QMUH_HESAPISL_AKTAR] AS SELECT %1, CAST(NULL AS BIT) AS WEBAKTARILDI, "
                              "ROW_NUMBER() OVER (ORDER BY FISISLEMID) AS ID FROM [QMUH_HESAPISL]")
            .arg(QLatin1String(kQmuhColumns));
    return QStringLiteral("SELECT %1, CAST(NULL AS BIT) AS WEBAKTARILDI INTO [dbo].[QMUH_HESAPISL_AKTAR] "
                          "FROM [dbo].[QMUH_HESAPISL]")
        .arg(QLatin1String(kQmuhColumns));
}

QString qmuhIndexSql(DbEngine engine)
{
    // SQLite indexes have no INCLUDE, so there the index holds the key column alone. On SQL Server
    // the three included columns can be read without going to the table.
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("CREATE INDEX [IX_FISISLEMID] ON [QMUH_HESAPISL_AKTAR] ([FISISLEMID] ASC)");
    return QStringLiteral("CREATE NONCLUSTERED INDEX [IX_FISISLEMID] ON [dbo].[QMUH_HESAPISL_AKTAR] ([FISISLEMID] ASC) "
                          "INCLUDE ([TARIH], [FISID], [HESAPID])");
}

// Runs after qmuhCopySql on both engines. On SQL Server, adding the identity column also numbers
// the rows already copied.
QString qmuhKeySql(DbEngine engine)
{
    // SQLite cannot add a key column to a table; the copy numbered its rows and the
    // numbers become the key here.
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("CREATE UNIQUE INDEX [PK_QMUH_HESAPISL_AKTAR] ON [QMUH_HESAPISL_AKTAR] ([ID])");
    return QStringLiteral("ALTER TABLE [dbo].[QMUH_HESAPISL_AKTAR] ADD [ID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY");
}

// The ISNULL test covers both NULL and an empty title. Of the sample agencies, ETS and OTELZ get
// their code as title and the other two keep theirs.
QString acentaTitleSql()
{
    return QStringLiteral("UPDATE ACENTA SET UNVANI = KODU WHERE ISNULL(UNVANI, '') = ''");
}

// In the sample data DBL has no name and becomes 'DBL', while SUIT keeps 'Süit'.
QString odaTipNameSql()
{
    return QStringLiteral("UPDATE ODATIP SET ODATIPADI = ODATIP WHERE ISNULL(ODATIPADI, '') = ''");
}

// The sample board type HB has an empty description and gets 'HB'.
QString pansiyonTipNameSql()
{
    return QStringLiteral("UPDATE PANTIPI SET ACIKLAMA = PANTIPI WHERE ISNULL(ACIKLAMA, '') = ''");
}

// Accepts an agency that refers to itself or has a contract flag. Of the sample agencies, 1, 2 and
// 4 refer to themselves, while 3 points to 2 and would need the flag, so kontratiVarUpdateSql has
// to run before this is evaluated. The OR is not in parentheses, so a caller that adds another
// condition must supply them.
QString acentaRateCodeCondition()
{
    return QStringLiteral("ACENTAID = FACENTASTDID OR KONTRATIVAR = 1");
}

// Clears the flag of every row, including rows already marked 1, unlike resetUnconfirmedFlagsSql.
QString acentaRateCodeClearFlagsSql()
{
    return QStringLiteral("UPDATE ACENTA_RATE_CODE SET WEBAKTARILDI = NULL");
}

// The first of three steps that rebuild the daily rows. The same condition belongs in all three,
// and an empty one deletes the whole table.
QString hotelDailyDeleteSql(const QString &condition)
{
    return QStringLiteral("DELETE FROM HOTEL_DAILY") + conditionClause(condition);
}

// Adds a bare row per GYRAP day, with hotel number 1, for hotelDailyUpdateSql to fill. It does not
// look for existing days, so the delete has to come first or days would appear twice.
QString hotelDailyInsertSql(const QString &condition)
{
    QString gyrapCondition = condition;
    // GYRAP calls its day column TARIH, so DATE >= '2024-07-01' becomes TARIH >= '2024-07-01'. The
    // replacement is textual and case-sensitive.
    gyrapCondition.replace(QLatin1String("DATE"), QLatin1String("TARIH"));
    return QStringLiteral("INSERT INTO HOTEL_DAILY (HOTELID, [DATE]) SELECT 1, TARIH FROM GYRAP") +
           conditionClause(gyrapCondition);
}

// Sets every stored column after DATE: mapped ones from GYRAP, the rest to 0, so no NULL from the
// bare insert remains in a column without a source.
QString hotelDailyUpdateSql(DbEngine engine, const QString &condition)
{
    QStringList sets;
    QStringList mapped;
    for (const auto &m : gyrapMapping()) {
        sets << b(m.first) + QStringLiteral(" = ") + m.second;
        mapped << m.first;
    }
    // ISMIGRATE and LASTUPDATE_DATE are not part of hotelDailyColumns, so they are set here by
    // hand and are not assigned a second time by the loop below.
    sets << QStringLiteral("[ISMIGRATE] = 1");
    // SQL Server reads 0 as the datetime 1900-01-01 00:00, so both forms store the same moment.
    sets << (engine == DbEngine::Sqlite ? QStringLiteral("[LASTUPDATE_DATE] = '1900-01-01 00:00:00.000'")
                                        : QStringLiteral("[LASTUPDATE_DATE] = 0"));
    // Computed columns cannot be assigned, and a mapped column must not appear twice in the SET
    // list.
    for (const HotelDailyColumn &c : hotelDailyColumns(engine == DbEngine::Sqlite))
        if (c.type != ColumnType::Computed && !mapped.contains(c.name))
            sets << b(c.name) + QStringLiteral(" = 0");
    const QString setList = sets.join(QStringLiteral(",") + kBreak + QStringLiteral("  "));
    // SQLite's UPDATE names the table itself and does not repeat it under FROM, so the join on the
    // day moves into the WHERE clause. The condition keeps its own parentheses after the AND.
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("UPDATE HOTEL_DAILY SET") + kBreak + QStringLiteral("  ") + setList + kBreak +
               QStringLiteral("FROM GYRAP AS G WHERE HOTEL_DAILY.[DATE] = G.TARIH AND (1=1 ") + condition +
               QStringLiteral("\r\n)");
    return QStringLiteral("UPDATE H SET") + kBreak + QStringLiteral("  ") + setList + kBreak +
           QStringLiteral("FROM HOTEL_DAILY H INNER JOIN GYRAP G ON H.[DATE] = G.TARIH") + conditionClause(condition);
}

QString ntextColumnsSql(DbEngine engine, const QString &table)
{
    // A query that returns no rows lets the caller run the same loop on both engines; on SQLite
    // there is nothing to convert.
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("SELECT NULL WHERE 1=0");
    // Type 99 is ntext and 'U' limits the search to user tables. The table name is compared as a
    // value here, so it is quoted as text and not as an identifier.
    return QStringLiteral("SELECT C.name FROM syscolumns C INNER JOIN sysobjects O ON O.id = C.id "
                          "WHERE O.name = %1 AND O.xtype = 'U' AND C.xtype = 99")
        .arg(SqlDialect::quoteText(table));
}

// Meant for the columns that ntextColumnsSql finds. Both names are quoted as identifiers, so
// spaces or reserved words in them do no harm.
QString ntextToNvarcharSql(const QString &table, const QString &column)
{
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 NVARCHAR(MAX)")
        .arg(SqlDialect::quoteIdentifier(table), SqlDialect::quoteIdentifier(column));
}

// Rows marked 0 return to NULL, and rows marked 1 are not touched. The table needs its
// WEBAKTARILDI column, which JSONdanTabloGetir adds for each listed table.
QString resetUnconfirmedFlagsSql(const QString &table)
{
    return QStringLiteral("UPDATE %1 SET WEBAKTARILDI = NULL WHERE WEBAKTARILDI = 0").arg(SqlDialect::quoteIdentifier(table));
}

// Turns KODU = ''A'' into KODU = 'A', the form that conditionRefusal expects. Apply it once: a
// second pass would reduce a genuine empty literal '' to a single quote.
QString singleQuotes(const QString &condition)
{
    QString c = condition;
    return c.replace(QLatin1String("''"), QLatin1String("'"));
}
