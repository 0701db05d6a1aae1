/*
 * Reads and writes text settings in the CONFIG table through the data module's connection and
 * remembers them in a program-wide cache. CONFIG reads end in ayarOku, which asks the cache first,
 * then the table, and stores the given default when the row is missing. Writes end in ParamKaydet,
 * which replaces the row in one transaction and only then renews the cache entry. The per-computer
 * variants go the same way with the computer's name put before the section. Form definition files
 * are separate: they are read from and written to an INI file on each call and never touch the
 * cache.
 */
#include "sdm/Settings.h"

#include "db/DbError.h"
#include "db/SqliteExtensions.h"
#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"
#include "ini/IniFile.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"
#include "text/Formats.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>

#include <optional>

namespace {

// Stays without a value until the first entry is added, so that "no cache yet" can be told from a
// cache that was emptied.
std::optional<QHash<QString, QString>> &cache()
{
    static std::optional<QHash<QString, QString>> c;
    return c;
}

// Used for both the cache key and the SQL, so an empty program name and ParamProgramAdi given by
// name reach the same row and the same entry.
QString progOrDefault(const QString &progName)
{
    return progName.isEmpty() ? ParamProgramAdi : progName;
}

QString cacheKey(const QString &section, const QString &key, const QString &progName)
{
    // Case-insensitive like the database's comparison of the same columns.
    return turkishFold(progOrDefault(progName)) + QChar(0x1F) + turkishFold(section) + QLatin1Char(' ') +
           turkishFold(key);
}

} // namespace

void ParamHafizayaEkle(const QString &section, const QString &key, const QString &value, const QString &progName)
{
    if (!cache())
        cache().emplace();
    const QString k = cacheKey(section, key, progName);
    // The first value added stays: adding under an existing key changes nothing. Whoever wants to
    // replace a value must call ParamHafizadanSil first, as ParamKaydet does.
    if (!cache()->contains(k))
        cache()->insert(k, value);
}

// Looks only in the cache and never in CONFIG. On false, `value` is left untouched, so the caller
// can go on to its own source.
bool ParamHafizadanOku(const QString &section, const QString &key, QString &value, const QString &progName)
{
    if (!ParametreleriHafizadaTut || !cache())
        return false;
    const auto it = cache()->constFind(cacheKey(section, key, progName));
    if (it == cache()->constEnd())
        return false;
    value = *it;
    if (ParametreleriEkrandaGoster)
        TakipYaz(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") + value);
    return true;
}

void ParamHafizadanSil(const QString &section, const QString &key, const QString &progName)
{
    if (!cache())
        return;
    try {
        cache()->remove(cacheKey(section, key, progName));
    } catch (const std::exception &) {
        // An entry that could not be removed would go on answering reads with the old value, so
        // the user is told to restart the program.
        MesajVer(QStringLiteral("Hafızadan Silinemedi ; Programı Açıp Kapatınız : ") + section + QLatin1Char(' ') + key);
    }
}

// False means that no cache had been created yet; clearing one that exists gives true even when it
// held nothing.
bool ParamHafizasiniTemizle()
{
    if (!cache())
        return false;
    cache()->clear();
    return true;
}

namespace {

// The settings trace shows a secret's value as stars.
QString ayarOku(const QString &section, const QString &key, const QString &def, const QString &progName, bool secret)
{
    // Without a data module the answer is an empty text, not the default, and nothing is cached.
    if (!FSDM)
        return {};
    // A hit returns before the trace below, so a setting is traced here when it is read from the
    // table and not on each repeated read.
    if (cache()) {
        const auto it = cache()->constFind(cacheKey(section, key, progName));
        if (it != cache()->constEnd())
            return *it;
    }

    const QString p = progOrDefault(progName);
    const QString sql = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=") +
                        TirnakEkle(p) + QStringLiteral(" AND SECTIONSTR=") + TirnakEkle(section) +
                        QStringLiteral(" AND KEYNAME=") + TirnakEkle(key);
    QString result;
    try {
        QSqlQuery q = FSDM->DB->Execute(sql);
        if (q.next()) {
            // A row holding NULL counts as present and gives an empty text; the default is only
            // for a missing row.
            result = q.value(2).isNull() ? QString() : q.value(2).toString();
        } else {
            result = def;
            try {
                FSDM->DB->Execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") +
                                  TirnakEkle(p) + QLatin1Char(',') + TirnakEkle(section) + QLatin1Char(',') +
                                  TirnakEkle(key) + QLatin1Char(',') + TirnakEkle(def) + QLatin1Char(')'));
            } catch (const EDatabaseError &e) {
                // Failing to store the default does not fail the read: the default is still cached
                // and returned, so the insert is not tried again while that entry lives.
                DurumCubuguYaz(QStringLiteral("Config tablosuna yazilamadi: ") + e.message(), 0);
            }
        }
    } catch (const EDatabaseError &e) {
        // A read that failed is not an answer: nothing is cached, so the next read asks again.
        DurumCubuguYaz(e.message(), 0);
        return {};
    }
    if (ParametreleriEkrandaGoster)
        TakipYaz(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") +
                 (secret ? QStringLiteral("****") : result));
    ParamHafizayaEkle(section, key, result, progName);
    return result;
}

} // namespace

QString ParamOku(const QString &section, const QString &key, const QString &def, const QString &progName)
{
    return ayarOku(section, key, def, progName, false);
}

QString GizliParamGetir(const QString &section, const QString &key, const QString &def)
{
    return ayarOku(section, key, def, {}, true);
}

QString ParamGetir(const QString &section, const QString &key, const QString &def, const QString &progName)
{
    return ParamOku(section, key, def, progName);
}

// Deletes and inserts instead of updating, so it works the same whether the row exists or not.
// Without a data module it does nothing and gives no message.
void ParamKaydet(const QString &section, const QString &key, const QString &value, const QString &progName)
{
    if (!FSDM)
        return;
    const QString p = TirnakEkle(progOrDefault(progName));
    const QString s = TirnakEkle(section);
    const QString k = TirnakEkle(key);
    TCorvanaDB &db = *FSDM->DB;
    // The delete and the insert go together: a failed insert must not lose the old value.
    try {
        TransactionScope transaction(db);
        db.Execute(QStringLiteral("DELETE FROM [CONFIG] WHERE PROGNAME=") + p + QStringLiteral(" AND SECTIONSTR=") + s +
                   QStringLiteral(" AND KEYNAME=") + k);
        db.Execute(QStringLiteral("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") + p +
                   QStringLiteral(" , ") + s + QStringLiteral(", ") + k + QStringLiteral(", ") + TirnakEkle(value) +
                   QLatin1Char(')'));
        transaction.commit();
    } catch (const EDatabaseError &e) {
        MesajVer(e.message());
        // Leaving here skips the cache update, so an entry cached earlier keeps its value from
        // before the failed write.
        return;
    }
    // The removal must come before the add, because ParamHafizayaEkle keeps an existing entry.
    // With "5" cached and "7" saved, the add alone would leave "5" answering reads.
    ParamHafizadanSil(section, key, progName);
    ParamHafizayaEkle(section, key, value, progName);
}

void ParamYaz(const QString &section, const QString &key, const QString &value)
{
    ParamKaydet(section, key, value, {});
}

QString PCParamGetir(const QString &section, const QString &key, const QString &def)
{
    // The computer's name becomes part of the section: on a computer named PC1 the section "Liste"
    // is stored as "PC1-Liste", so each computer has its own row.
    return ParamGetir(BilgisayarAdiGetir() + QLatin1Char('-') + section, key, def);
}

void PCParamYaz(const QString &section, const QString &key, const QString &value)
{
    const QString pcSection = BilgisayarAdiGetir() + QLatin1Char('-') + section;
    ParamYaz(pcSection, key, value);
    // Drops the entry that ParamKaydet has just cached, so the next read of this setting goes to
    // CONFIG again.
    ParamHafizadanSil(pcSection, key);
}

// Reads a number whose stored text may have a decimal comma. With "1,5" stored, t becomes "1.5"
// and the user is asked whether to save it in that form; t is what gets converted whether the user
// agrees or not. Text that cannot be converted gives a message and 0, not the default.
double ParamSayiGetir(const QString &section, const QString &key, const QString &def)
{
    const QString s = ParamGetir(section, key, def);
    QString t = s;
    if (s.contains(QLatin1Char(','))) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (OnayAl(QStringLiteral("Parametre Degistirildi\n\r") + section + QStringLiteral(" > ") + key +
                   QStringLiteral("\n\r") + QStringLiteral("Once : ") + s + QStringLiteral(" >> Sonra : ") + t +
                   QStringLiteral("\n\r") + QStringLiteral("Yeni degere gore duzeltilsin mi?")))
            ParamYaz(section, key, t);
    }
    double d = 0;
    if (!MetniSayiyaCevir(t, &d)) {
        MesajVer(QStringLiteral("Parametre Okunamadi. Denetim Masasında Bölgesel Ayarlardan Ondalık Ayıracanı "
                                "Düzeltiniz.\n\r") +
                 section + QStringLiteral(" > ") + key + QStringLiteral(" : ") + t + QStringLiteral("\n\r") +
                 QStringLiteral("0 olarak kabul edildi."));
        return 0;
    }
    return d;
}

QString TanimDosyasiYolu(const QString &name)
{
    // Run on every call, since writing a definition file needs the folder; mkpath also succeeds
    // when the folder is already there.
    QDir().mkpath(ProgramYolu(QStringLiteral("Tnm")));
    return ProgramYolu(QStringLiteral("Tnm/") + name + QStringLiteral(".Tnm"));
}

QString TanimDosyasiOku(const QString &name, const QString &section, const QString &key, const QString &def)
{
    // An empty section or key is read and written under the fixed name XXX, so the INI entry
    // always has a name.
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    IniFile ini(TanimDosyasiYolu(name), IniFile::NewFile::Windows1254);
    const QString v = ini.readString(s, k);
    // An empty value is treated like a missing one: the default is written over it and returned,
    // so an entry left blank in the file cannot stand for "empty" when the default is not.
    if (!v.isEmpty())
        return v;
    ini.writeString(s, k, def);
    ini.flush();
    return def;
}
