/*
 * Holds the table layouts of two databases as static data and turns a layout into either T-SQL
 * column text or dataset fields. The two list functions build their tables once and hand out
 * references to them. TabloSutunlari takes a definition to the text behind CREATE TABLE, and
 * addDefinitionFields takes the same definition to the fields of a DataSet. Both fall back to one
 * shared default length, so column and field agree. Field order carries meaning: the first field
 * is the key and the one column that refuses NULL, except for the two report tables, whose text
 * comes from elsewhere.
 */
#include "setup/TableDefinitions.h"

#include "db/DataSet.h"
#include "db/SqlDialect.h"
#include "setup/ReportTables.h"

namespace {

// A size of zero or less counts as not given and becomes 20. AlanTipi and addDefinitionFields both
// ask here; a default changed in just one of them would make the dataset's field longer or shorter
// than its column.
int textSize(const AlanTanimi &alan)
{
    return alan.boyut > 0 ? alan.boyut : 20;
}

// The dataset's counterpart of AlanTipi: a new AlanTuru value needs a case in both switches, or
// the column and the field will disagree.
TFieldType fieldType(AlanTuru tur)
{
    switch (tur) {
    case AlanTuru::Metin: return TFieldType::ftWideString;
    case AlanTuru::Memo: return TFieldType::ftWideMemo;
    case AlanTuru::Tamsayi: return TFieldType::ftInteger;
    case AlanTuru::KucukTamsayi: return TFieldType::ftSmallint;
    case AlanTuru::BuyukTamsayi: return TFieldType::ftLargeint;
    case AlanTuru::OtoArtan: return TFieldType::ftAutoInc;
    case AlanTuru::Guid: return TFieldType::ftGuid;
    case AlanTuru::TarihSaat: return TFieldType::ftDateTime;
    case AlanTuru::Mantiksal: return TFieldType::ftBoolean;
    case AlanTuru::Ondalik: return TFieldType::ftFloat;
    }
    // Reached only by a value without a case above; the switch has no default, so a compiler can
    // warn about a missing one.
    return TFieldType::ftUnknown;
}

} // namespace

// The size counts for Metin only: metin("KODU", 15) gives NVARCHAR(15), while the boyut of any
// other kind is ignored.
QString AlanTipi(const AlanTanimi &alan)
{
    switch (alan.tur) {
    case AlanTuru::Metin: return QStringLiteral("NVARCHAR(%1)").arg(textSize(alan));
    // NTEXT takes no length, and SQL Server accepts it neither in an equality comparison nor as an
    // index key, so a Memo field does not suit the first place of a definition.
    case AlanTuru::Memo: return QStringLiteral("NTEXT");
    case AlanTuru::Tamsayi: return QStringLiteral("INT");
    case AlanTuru::KucukTamsayi: return QStringLiteral("SMALLINT");
    case AlanTuru::BuyukTamsayi: return QStringLiteral("BIGINT");
    // The identity clause is part of the type text, counting from 1 in steps of 1. SQL Server
    // allows one identity column per table, so a definition can hold one OtoArtan field at most.
    case AlanTuru::OtoArtan: return QStringLiteral("INT IDENTITY(1,1)");
    case AlanTuru::Guid: return QStringLiteral("UNIQUEIDENTIFIER");
    case AlanTuru::TarihSaat: return QStringLiteral("DATETIME");
    case AlanTuru::Mantiksal: return QStringLiteral("BIT");
    case AlanTuru::Ondalik: return QStringLiteral("FLOAT");
    }
    return {};
}

// The text begins behind the opening parenthesis, which the caller writes, and brings the closing
// one itself. LANGCODE, for example, gives "[LANGCODE] NVARCHAR(3) NOT NULL , [LANGNAME]
// NVARCHAR(20) NULL ) ON [PRIMARY] ".
QString TabloSutunlari(const TabloTanimi &tablo)
{
    // For the two report tables the field list in `tablo` is not read here. A column added to
    // their definitions below must therefore be added to the bodies in ReportTables too, or the
    // created table will lack it.
    if (tablo.ad == QLatin1String("RT_REPORTS"))
        return RaporlarTablosuGovdesi();
    if (tablo.ad == QLatin1String("RT_USERRIGHTS"))
        return RaporHaklariTablosuGovdesi();
    // Only index 0 gets NOT NULL, and no PRIMARY KEY constraint or default is written. Moving
    // another field to the front of a definition changes which column refuses NULL. The definition
    // needs at least one field for the statement to be complete.
    QStringList columns;
    for (qsizetype i = 0; i < tablo.alanlar.size(); ++i)
        columns << SqlDialect::quoteIdentifier(tablo.alanlar[i].ad) + QLatin1Char(' ') + AlanTipi(tablo.alanlar[i]) +
                       (i == 0 ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
    return columns.join(QStringLiteral(" , ")) + QStringLiteral(" ) ON [PRIMARY] ");
}

// Fields are added in definition order, the key first. Only text fields pass a length; the other
// kinds pass 0, since their type alone settles their size.
void addDefinitionFields(DataSet &dataSet, const TabloTanimi &tablo)
{
    for (const AlanTanimi &a : tablo.alanlar)
        dataSet.AddField(a.ad, fieldType(a.tur), a.tur == AlanTuru::Metin ? textSize(a) : 0);
}

namespace {

// The name is read as Latin-1, so the literals have to stay plain ASCII: a letter stored as two
// UTF-8 bytes would become two characters of the column name.
AlanTanimi metin(const char *ad, int boyut = 20)
{
    return {QString::fromLatin1(ad), AlanTuru::Metin, boyut};
}

// Leaves the size at 0, which suits the kinds without a length; a Metin field made this way would
// get the 20 characters of textSize.
AlanTanimi alan(const char *ad, AlanTuru tur)
{
    return {QString::fromLatin1(ad), tur, 0};
}

// The report table's columns in their order, its key GUID first as the definitions have it.
QList<AlanTanimi> raporlarAlanlari()
{
    using T = AlanTuru;
    // The key is text of 50 characters, not the Guid kind, so it becomes NVARCHAR and a wide
    // string field.
    QList<AlanTanimi> out{metin("GUID", 50)};
    for (const char *c : {"KULLANICI_ID", "SOL", "UST", "GENISLIK", "YUKSEKLIK"})
        out << alan(c, T::Tamsayi);
    out << metin("BASLIK", 50) << alan("MESAJ", T::Memo) << alan("SILINDI", T::Mantiksal);
    for (const char *c : {"RENK", "GORUNURLUK", "YENI_MI"})
        out << alan(c, T::Tamsayi);
    // REPORTID is the identity although it stands in the middle of the list; RT_USERRIGHTS points
    // to a report by this number, not by the GUID.
    out << alan("TARIH", T::TarihSaat) << alan("FIRMAID", T::Tamsayi) << alan("STAKIPID", T::Tamsayi)
        << alan("REPORTID", T::OtoArtan) << alan("REPORTTYPE", T::Tamsayi) << alan("MODULEID", T::Tamsayi)
        << metin("TITLE", 100);
    for (const char *c : {"SQL", "GRIDDESIGN", "FRDESIGN", "PAGEDESIGN"})
        out << alan(c, T::Memo);
    out << metin("STYLESNAME", 50) << alan("DEFAULTFORMAT", T::Tamsayi) << alan("PARENTID", T::Tamsayi);
    // Gives VIEW1 to VIEW5. The numbered names are built at run time as QString, so the fields are
    // written out as AlanTanimi instead of through the helpers, which take a literal.
    for (int i = 1; i <= 5; ++i)
        out << AlanTanimi{QStringLiteral("VIEW%1").arg(i), T::Memo, 0};
    out << alan("ORDERNO", T::Tamsayi);
    for (int i = 1; i <= 5; ++i)
        out << AlanTanimi{QStringLiteral("VIEW%1_TITLE").arg(i), T::Metin, 50};
    out << alan("PIVOTDESIGN", T::Memo);
    for (int i = 1; i <= 5; ++i)
        out << AlanTanimi{QStringLiteral("PIVOT_VIEW%1").arg(i), T::Memo, 0};
    out << metin("MASTERGUID", 50) << metin("KEYFIELDS", 50) << metin("RPRNAME", 255);
    return out;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference; C++ makes this first initialization of a local static thread-safe.
const QList<TabloTanimi> &KurulumTablolari()
{
    using T = AlanTuru;
    // Since no defaults are generated, a table whose first field is not OtoArtan, such as REPORTS
    // with its UUID, needs that value supplied with each inserted row. The names RT_REPORTS and
    // RT_USERRIGHTS must match the literals in TabloSutunlari; under another name they would be
    // built by the first-field rule.
    static const QList<TabloTanimi> tables = {
        {QStringLiteral("SAYACLAR"), {metin("TABLENAME", 50), alan("SIRANO", T::Tamsayi)}},
        {QStringLiteral("OPTIONS"),
         {alan("ID", T::OtoArtan), metin("NAME", 200), metin("VALUE", 50), metin("SECTION", 200), alan("CREATED", T::TarihSaat),
          alan("MODIFIED", T::TarihSaat), alan("ACTIVE", T::Mantiksal), alan("DELETED", T::Mantiksal)}},
        {QStringLiteral("CITIES"), {alan("ID", T::OtoArtan), metin("COUNTRY_CODE"), metin("NAME"), metin("CODE", 10)}},
        {QStringLiteral("EFATURA_FIRMA"),
         {alan("ID", T::OtoArtan), metin("VDNO", 50), metin("KODU", 250), metin("UNVANI", 500), metin("TIPI", 10),
          alan("KAYITTARIHI", T::TarihSaat)}},
        {QStringLiteral("LANGCODE"), {metin("LANGCODE", 3), metin("LANGNAME")}},
        {QStringLiteral("LANGDICT"),
         {alan("ID", T::OtoArtan), metin("APPNAME"), alan("TYPE", T::KucukTamsayi), metin("TR", 500), metin("EN", 500),
          metin("NOTE", 50), metin("DE", 500), metin("NL", 500), metin("FR", 500), metin("RU", 500), metin("IT", 500),
          metin("AR", 500), metin("FA", 500)}},
        {QStringLiteral("REPORTS"),
         {alan("UUID", T::Guid), alan("MODULID", T::Tamsayi), metin("FORMCLASS", 50), metin("REPORTNAME", 100),
          alan("XML", T::Memo), alan("DELETED", T::Mantiksal), alan("CREATED", T::TarihSaat)}},
        {QStringLiteral("RT_REPORTS"), raporlarAlanlari()},
        {QStringLiteral("RT_USERRIGHTS"),
         {alan("RT_USERRIGHTSID", T::OtoArtan), metin("USERCODE", 15), alan("RIGHTS", T::KucukTamsayi),
          alan("REPORTID", T::Tamsayi)}},
        {QStringLiteral("SIRKETLER"),
         {alan("SIRKETID", T::OtoArtan), metin("SIRKETADI", 50), metin("SIRKETCS", 500), alan("KPZVERSION", T::KucukTamsayi),
          alan("MODUL", T::KucukTamsayi)}},
        {QStringLiteral("SIRKETLER_YETKI"),
         {alan("SIRKETYETKIID", T::OtoArtan), alan("SIRKETID", T::Tamsayi), metin("DATABASE", 50),
          metin("KULLANICILAR", 500)}},
        {QStringLiteral("TRANSACTION_LOG"),
         {alan("UUID", T::Guid), metin("PROGRAM", 50), metin("KULLANICI", 50), metin("BILGISAYAR", 50),
          alan("BASLANGIC", T::TarihSaat), alan("BITIS", T::TarihSaat), metin("SONUC", 10), alan("SONUC_LOG", T::Memo)}},
        {QStringLiteral("TRANSACTION_SQLS"),
         {alan("ID", T::OtoArtan), alan("UUID", T::Guid), alan("SQL", T::Memo), alan("SAAT", T::TarihSaat)}},
        {QStringLiteral("KDVMUAFTANIM"),
         {alan("ID", T::OtoArtan), metin("KODU", 10), metin("ACIKLAMA", 2000), metin("ORAN", 10), alan("TIP", T::Tamsayi)}},
        {QStringLiteral("FATURA_TEVORAN"),
         {metin("TEVORAN", 5), metin("TEVKANUNKODU"), metin("TEVKANUNACIKLAMA", 2000), metin("TEVKANUNPERCENT", 10)}},
        {QStringLiteral("LOCATIONS"),
         {alan("ID", T::OtoArtan), metin("NAME", 50), alan("REFID", T::Tamsayi), alan("REFTYPE", T::KucukTamsayi)}},
        {QStringLiteral("DESIGNES"),
         {alan("ID", T::OtoArtan), alan("MODULID", T::Tamsayi), metin("LANG", 2), alan("USERID", T::Tamsayi),
          metin("FORMCLASS", 50), metin("OBJECTNAME", 50), alan("XML", T::Memo)}},
        {QStringLiteral("VERGIKODLARI"), {metin("KODU", 4), metin("ADI", 100), metin("KISALTMA", 50)}},
    };
    return tables;
}

// Built once like the setup tables, but inside a lambda, because some field lists are completed by
// loops and an initializer list cannot hold those.
const QList<TabloTanimi> &StandartTablolar()
{
    using T = AlanTuru;
    static const QList<TabloTanimi> tables = [] {
        QList<AlanTanimi> user = {alan("USERID", T::OtoArtan), metin("KODU", 15), metin("ADI", 50), metin("SIFRESI", 50),
                                  alan("SIFRESIFRELI", T::Mantiksal), metin("DIL", 5), metin("GRUBU", 15),
                                  alan("YGRUBU", T::KucukTamsayi), alan("YETKISI", T::KucukTamsayi)};
        // Appends sixteen SMALLINT columns between YETKISI and PASIF; the order of the names here
        // is the order of the columns in the created table.
        for (const char *c : {"YETKISIOTEL", "YETKISIPOS", "YETKISIKPZ", "YETKISIPERSONEL", "YETKISITAVIRA", "ONBURO", "POS",
                              "KPZ", "PERSONEL", "TAVIRA", "MUHASEBE", "STOK", "SANTRAL", "RAPORLAR", "SATINALMA", "MERVOL"})
            user << alan(c, T::KucukTamsayi);
        user << alan("PASIF", T::Mantiksal) << alan("SUBEID", T::Tamsayi) << metin("SKODU", 500)
             << metin("MASRAFMERKEZLERI", 500) << metin("OZELKODLAR", 500) << metin("GOREVI", 50)
             << alan("MUHONAY", T::Tamsayi) << alan("DEPARTID", T::Tamsayi) << alan("USERGRUPID", T::Tamsayi)
             << alan("COKLUCALISMA", T::KucukTamsayi) << metin("ESIFRESI", 50);
        // USERDID numbers the rows of this table itself, while USERID is a plain integer that
        // repeats the user's number. No foreign key is generated, so the server does not remove
        // these rows along with their user.
        QList<AlanTanimi> rights = {alan("USERDID", T::OtoArtan), alan("USERID", T::Tamsayi), metin("FGRUBU", 15),
                                    metin("KODU", 15), metin("FORM", 50)};
        // These ten BIT columns allow NULL, so a reader has to expect a third state besides 0 and
        // 1.
        for (const char *c : {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY", "GORUNTULE"})
            rights << alan(c, T::Mantiksal);
        // Not const, unlike the lists after it: the rate columns are appended further down.
        QList<AlanTanimi> rates = {alan("DOVIZISLID", T::OtoArtan), alan("TARIH", T::TarihSaat), metin("KODU", 5)};
        // Keyed by the text FORMADI, not by a number. FORMDETAY carries the same name with the
        // same 50 characters; shortening one of them alone would keep the longer names from
        // matching.
        const QList<AlanTanimi> forms = {
            metin("FORMADI", 50), metin("CAPTION", 100), alan("WSTATE", T::KucukTamsayi), alan("MAXKAYIT", T::Tamsayi),
            metin("LBASLIK", 100), metin("KBASLIK", 100), metin("DBASLIK", 100), alan("LGIRIS", T::KucukTamsayi),
            alan("DGIRIS", T::KucukTamsayi), metin("TARIHALANI", 15), metin("TABALAN", 15),
            alan("TABGENISLIK", T::Tamsayi), metin("TABSQL", 250), metin("TABS", 150), metin("ETABLENAME", 50),
            metin("ECOLUMNS", 100), metin("EORDER", 15), metin("ZORUNLUALAN", 100), metin("ETIKETLER", 250),
            alan("RDBDDIZAYN", T::Memo), alan("DBDDIZAYN", T::Memo), alan("WIDTH", T::Tamsayi),
            alan("HEIGHT", T::Tamsayi), alan("ETIKETPASIF", T::Tamsayi), alan("TASARIMAKTIF", T::Tamsayi),
            alan("KAYITSAYFASIAKTIF", T::Tamsayi), metin("DETAYTABLO", 30), metin("DETAYKEY", 30),
            metin("MASTERKEY", 30), alan("FSCRIPT", T::Memo), alan("SCRIPTEVENTS", T::Memo), metin("CLASSNAME", 50),
            alan("KAYITAKTIF", T::Tamsayi), metin("EFILTER", 150), alan("TARIHARALIGI", T::Tamsayi),
            alan("FLEFT", T::Tamsayi), alan("FTOP", T::Tamsayi)};
        // One row per designed field of a form; deleted with the form's design by the list form.
        const QList<AlanTanimi> formFields = {
            alan("FORMDETAYID", T::Tamsayi), metin("FORMADI", 50), metin("SAHIBI", 50), metin("TABLOADI", 50),
            metin("ALANADI", 50), metin("ALANTIPI", 25), alan("ALANUZUNLUK", T::Tamsayi), metin("ALANETIKETI", 100),
            alan("ETIKETUZAKLIGI", T::Tamsayi), alan("UST", T::Tamsayi), alan("SOL", T::Tamsayi),
            alan("YUKSEKLIK", T::Tamsayi), alan("GENISLIK", T::Tamsayi), alan("GORUNUR", T::Mantiksal),
            alan("SIRALAMA", T::Tamsayi), metin("LTABLOSQL", 255), metin("LLISTEALANI", 50), metin("LKEYALANI", 50),
            metin("SECIMLISTESI", 255), metin("OBJEADI", 100), metin("CLASSNAME", 100), metin("PARENT", 100),
            metin("LVERIKAYNAGI", 50), metin("CAPTION", 50)};
        // The address book; its column NOT is a keyword, quoted wherever it is named.
        const QList<AlanTanimi> addressBook = {
            alan("COUNTER", T::OtoArtan), metin("ADISOYADI", 50), metin("DYERI", 15), metin("BABAADI", 15),
            alan("DTARIHI", T::TarihSaat), metin("CINSIYETI", 20), metin("YAZISMA", 2), metin("NOT", 1500),
            metin("FIRMA", 100), metin("ISADRES", 55), metin("ISADRES2", 40), metin("ISADRES3", 20), metin("ISPKODU", 7),
            metin("VD", 25), metin("VDNO", 15), metin("EMAIL", 50), metin("ISTEL", 20), metin("ISTEL2", 14),
            metin("ISTEL3", 14), metin("ISFAXNO", 14), metin("CEPTEL", 14), metin("EVADRES", 40), metin("EVADRES2", 40),
            metin("EVADRES3", 20), metin("EVPKODU", 7), metin("EVTEL", 14), metin("EVFAX", 14), metin("GRUBU", 10),
            metin("GOREVI", 15), metin("ARACTEL", 14), metin("NOTLAR", 255), metin("WEB", 100), metin("OzelKod1", 15),
            metin("OzelKod2", 15)};
        // Has to run before the return below, which copies `rates` into its table. The columns are
        // FLOAT, a binary type, so a rate such as 0.1 is held as the nearest value and not
        // exactly.
        for (const char *c : {"KUR1", "KUR2", "KUR3", "KUR4", "MBDOVSATIS", "MBEFALIS", "MBEFSATIS"})
            rates << alan(c, T::Ondalik);
        // USER is a reserved word in T-SQL, so the table name needs quoting in each statement that
        // names it; TabloSutunlari quotes column names only. SUBEID in SUBELER is a plain integer
        // and must be supplied on insert, whereas USERID in USER is counted by the server.
        return QList<TabloTanimi>{
            {QStringLiteral("USER"), user},
            {QStringLiteral("USERD"), rights},
            {QStringLiteral("SUBELER"),
             {alan("SUBEID", T::Tamsayi), metin("SUBEKODU", 10), metin("SUBEADI", 50), metin("HOTELCONNSTR", 250),
              metin("PERSONELCONNSTR", 250), metin("KPZCONNSTR", 250)}},
            {QStringLiteral("DOVIZ"), {metin("KODU", 5), metin("ADI", 25)}},
            {QStringLiteral("DOVIZISL"), rates},
            {QStringLiteral("MESAJ"),
             {alan("MESAJID", T::OtoArtan), alan("TARIH", T::TarihSaat), alan("OKUNDU", T::Mantiksal),
              metin("GONDEREN", 15), metin("ALAN", 15), metin("MESAJ", 500)}},
            {QStringLiteral("FORMLAR"), forms},
            {QStringLiteral("FORMDETAY"), formFields},
            {QStringLiteral("REHBER"), addressBook},
        };
    }();
    return tables;
}
