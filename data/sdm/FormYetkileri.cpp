/*
 * Answers rights questions from a cache that is filled from USERD on demand. A test looks up the
 * group and form key, loads the rights string if it is absent, splits it into codes and searches
 * for the wanted one. A missing row falls back to defaults by user level, while a failed read
 * leaves no new entry. A cached string stays until it is reloaded or the cache is cleared, so a
 * changed USERD row or user level has no effect on it before then.
 */
#include "sdm/FormYetkileri.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"

#include <QHash>

#include <optional>

bool YetkiKontroluAktif = true;
bool MDISistemAktif = true;
QString OzelYetkiYokMesaji;
// Goes into the SQL text unquoted, so it must hold a plain column name.
QString FormAlanAdi = QStringLiteral(" FORM ");
QString SubeKosulu;
QString SecilenKayit;

namespace {

// An empty optional means the cache was never created, which is not the same as a created cache
// without entries; YetkiHafizasiniTemizle reports the difference.
std::optional<QHash<QString, QString>> &cache()
{
    static std::optional<QHash<QString, QString>> c;
    return c;
}

// The USERD columns in the order of their codes 1 to 10.
const char *const kColumns[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY", "GORUNTULE"};

QString cacheKey(const QString &group, const QString &formKey)
{
    return group + QLatin1Char('-') + formKey;
}

// Keeps a missing row, which earns default rights, apart from a failed read, which must not be
// cached.
enum class Okuma { Satir, SatirYok, Hata };

// One USERD row as a rights string.
Okuma readRights(const QString &group, const QString &formKey, QString &rights)
{
    QStringList columns;
    for (const char *c : kColumns)
        columns << QString::fromLatin1(c);
    DataSet q;
    try {
        q.setConnection(&mainConnection());
        q.setCommandText(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(" FROM USERD WHERE KODU = ") + TirnakEkle(group) + QStringLiteral(" AND ") +
                         FormAlanAdi + QStringLiteral(" = ") + TirnakEkle(formKey));
        q.Open();
    } catch (const EDatabaseError &e) {
        HataKaydet(e.message());
        return Okuma::Hata;
    }
    if (q.IsEmpty())
        return Okuma::SatirYok;
    rights.clear();
    // The select list was built from kColumns, so field i has code i + 1. A row with LISTE, YENILE
    // and GORUNTULE set gives "1310".
    for (int i = 0; i < columns.size(); ++i)
        if (q.Fields(i).AsBoolean())
            rights += QString::number(i + 1);
    return Okuma::Satir;
}

} // namespace

QStringList YetkiKodlari(const QString &rightsString)
{
    // Codes are 1 to 10 and "0" occurs only in "10", so the string splits one way.
    QStringList codes;
    for (qsizetype i = 0; i < rightsString.size(); ++i) {
        // "1310" splits into 1, 3 and 10. The length test keeps a "1" at the very end from looking
        // past the string.
        if (rightsString[i] == QLatin1Char('1') && i + 1 < rightsString.size() && rightsString[i + 1] == QLatin1Char('0')) {
            codes << QStringLiteral("10");
            ++i;
        } else {
            codes << QString(rightsString[i]);
        }
    }
    return codes;
}

// The levels add up: level 3 gives "1" + "256789" + "3" = "12567893". The codes need not be in
// order, since they are split and searched. Level 0 or below gives no rights.
QString VarsayilanYetkiMetni(int level)
{
    QString s;
    if (level >= 1)
        s += QStringLiteral("1");
    if (level >= 2)
        s += QStringLiteral("256789");
    if (level >= 3)
        s += QStringLiteral("3");
    if (level >= 4)
        s += QStringLiteral("4");
    return s;
}

QString VarsayilanMenuYetkiMetni(int level)
{
    return level >= 1 ? QStringLiteral("123456789") : QString();
}

void YetkiMetniOlustur(const QString &group, const QString &formKey, const QString &code)
{
    if (!cache())
        cache().emplace();
    QString rights;
    switch (readRights(group, formKey, rights)) {
    case Okuma::Hata:
        return;
    case Okuma::SatirYok:
        // The default follows the level in KullaniciSeviyesi, whichever group was asked for.
        rights = VarsayilanYetkiMetni(KullaniciSeviyesi);
        break;
    case Okuma::Satir:
        break;
    }
    // An empty rights string is stored too, so a group without rights is not read again at every
    // test.
    cache()->insert(cacheKey(group, formKey), rights);

    if (code != QLatin1String(YetkiListe))
        return;
    const QString menuKey = formKey + QStringLiteral(" MENU");
    QString menuRights;
    switch (readRights(group, menuKey, menuRights)) {
    case Okuma::Hata:
        return;
    case Okuma::SatirYok:
        menuRights = VarsayilanMenuYetkiMetni(KullaniciSeviyesi);
        break;
    case Okuma::Satir:
        break;
    }
    cache()->insert(cacheKey(group, menuKey), menuRights);
}

bool YetkiVarmi(const QString &group, const QString &formKey, const QString &code)
{
    const QString key = cacheKey(group, formKey);
    if (!cache() || !cache()->contains(key))
        YetkiMetniOlustur(group, formKey, code);
    // The key is still absent when the read failed; the right is then refused, and the next test
    // tries the read again.
    if (!cache() || !cache()->contains(key))
        return false;
    return YetkiKodlari(cache()->value(key)).contains(code);
}

bool AcmaYetkisiVarmi(const QString &group, const QString &formKey)
{
    return YetkiVarmi(group, formKey, QString::fromLatin1(YetkiListe));
}

bool YenilemeYetkisiVarmi(const QString &group, const QString &formKey)
{
    return YetkiVarmi(group, formKey, QString::fromLatin1(YetkiYenile));
}

bool SecmeYetkisiVarmi(const QString &group, const QString &formKey)
{
    return YetkiVarmi(group, formKey, QString::fromLatin1(YetkiSec));
}

bool YetkiHafizasiniTemizle()
{
    if (!cache())
        return false;
    cache()->clear();
    return true;
}

void SubeKosulunuAyarla()
{
    // Without a branch the condition is always true, so it can still be joined with AND. Branch
    // "3" gives " (SUBEID=03 OR SUBEID IS NULL OR SUBEID=0) ", which also lets through rows that
    // belong to no branch.
    SubeKosulu = KullaniciSubeID.isEmpty()
                     ? QStringLiteral(" 1=1 ")
                     : QStringLiteral(" (SUBEID=0") + KullaniciSubeID + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
}
