/*
 * Translates Turkish texts through two in-memory dictionaries, one for captions and one for
 * messages, backed by table LANGDICT in the setup database. A caption missing from memory is
 * written to the table with an empty translation, while a missing message is queried and kept only
 * if a translated row turns up. SozluguYukle has to run before other foreign-language statements,
 * since it creates the language column they name. SozluktenCevir and SozluktenGeriCevir go by
 * YabanciArayuz, whereas loading, adding and the message query go by DilKodu, so the two globals
 * must agree.
 */
#include "lang/LangDict.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "opener/FormAc.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"

#include <QHash>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Keys are equal when they are the same text ignoring the case of ASCII letters.
class Sozluk {
public:
    bool contains(const QString &key) const { return m_entries.contains(fold(key)); }
    // An unknown key and a key stored with an empty translation both give an empty text; contains
    // tells them apart.
    QString value(const QString &key) const { return m_entries.value(fold(key)).second; }
    // Adds unless present.
    void add(const QString &key, const QString &value)
    {
        const QString k = fold(key);
        if (!m_entries.contains(k)) {
            // The spelling as given is stored beside the value, because the hash key is folded and
            // keyOf has to return the original.
            m_entries.insert(k, {key, value});
            m_order.append(k);
        }
    }
    void set(const QString &key, const QString &value)
    {
        const QString k = fold(key);
        // Only a new key joins m_order, so changing a translation keeps the entry's place in
        // keyOf's search and lists no key twice.
        if (!m_entries.contains(k))
            m_order.append(k);
        m_entries.insert(k, {key, value});
    }
    void clear()
    {
        m_entries.clear();
        m_order.clear();
    }
    // The first key, in the order entries were added, whose value is exactly `value`.
    bool keyOf(const QString &value, QString &key) const
    {
        // QHash has no defined iteration order, so the search walks m_order; when two keys share a
        // translation, the one added first wins.
        for (const QString &k : m_order) {
            const auto &e = m_entries[k];
            if (e.second == value) {
                key = e.first;
                return true;
            }
        }
        return false;
    }

private:
    static QString fold(const QString &key)
    {
        QString s = key;
        for (QChar &c : s)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
        return s;
    }
    QHash<QString, QPair<QString, QString>> m_entries;
    QStringList m_order;
};

Sozluk &baslikSozlugu()
{
    // Built on first call and kept until exit, so use does not depend on the initialisation order
    // of other globals.
    static Sozluk s;
    return s;
}

Sozluk &mesajSozlugu()
{
    static Sozluk s;
    return s;
}

// A QPointer turns null when the form is destroyed, so SozlukKaynakFormu never returns a dangling
// pointer.
QPointer<QWidget> kaynakForm;

TCorvanaDB &setupDb()
{
    // Dereferenced without a test: the data module and its DBSetup connection must exist before
    // any table access here.
    return *dataModule().DBSetup;
}

bool turkceArayuz()
{
    return DilKodu.trimmed().isEmpty() || DilKodu.toUpper() == QLatin1String("TR");
}

// The language's column of LANGDICT, bracket-quoted.
QString dilSutunu()
{
    // A code such as " en " gives the column EN, the same name SozluguYukle tests for and creates.
    return SqlDialect::quoteIdentifier(DilKodu.trimmed().toUpper());
}

// The rows of the kind that stand for the key: a message row whose key or translation is
// the key, or this program's caption row of the key.
QString turKosulu(bool isMessage, const QString &key, bool orTranslation)
{
    const QString k = TirnakEkle(key);
    if (isMessage)
        return QStringLiteral("TYPE = 1 AND (TR = ") + k + QStringLiteral(" OR ") + dilSutunu() + QStringLiteral(" = ") + k +
               QLatin1Char(')');
    // A row whose APPNAME is null does not satisfy this equality, although SozluguYukle loads such
    // rows as captions too.
    QString c = QStringLiteral("APPNAME = ") + TirnakEkle(SozlukUygulamaAdi()) + QStringLiteral(" AND TYPE = 0 AND ");
    if (orTranslation)
        return c + QStringLiteral("(TR = ") + k + QStringLiteral(" OR ") + dilSutunu() + QStringLiteral(" = ") + k + QLatin1Char(')');
    return c + QStringLiteral("TR = ") + k;
}

// Inserts the entry unless a row of the kind stands for the key; the rows inserted.
int ekle(bool isMessage, const QString &key, const QString &translation, bool existsOnTranslationToo)
{
    // The existence test is part of the INSERT itself, so one statement both checks and adds; a
    // result of zero is what sends SozlukGuncelle on to its UPDATE.
    TCorvanaDB &db = setupDb();
    QString sql = db.dialect().insertIgnoringDuplicates() + QStringLiteral(" INTO LANGDICT ");
    if (isMessage)
        sql += QStringLiteral("(TYPE, TR, ") + dilSutunu() + QStringLiteral(") SELECT 1, ");
    else
        sql += QStringLiteral("(APPNAME, TYPE, TR, ") + dilSutunu() + QStringLiteral(") SELECT ") +
               TirnakEkle(SozlukUygulamaAdi()) + QStringLiteral(", 0, ");
    sql += TirnakEkle(key) + QStringLiteral(", ") + TirnakEkle(translation) +
           QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM LANGDICT WHERE ") +
           turKosulu(isMessage, key, existsOnTranslationToo) + QLatin1Char(')');
    return SQLCalistir(sql, &db);
}

void izEkle(const QString &text)
{
    if (text.contains(QLatin1String("Ekle")))
        TakipYaz(text);
}

} // namespace

QString SozlukUygulamaAdi()
{
    switch (ProgramTuru) {
    case ProgramTuruOtel:
        return QStringLiteral("CORVANAV4");
    case ProgramTuruPos:
        return QStringLiteral("POS");
    case ProgramTuruKpz:
        return QStringLiteral("KPZ");
    default:
        return {};
    }
}

QString SozluktenCevir(const QString &text, bool isMessage)
{
    if (!YabanciArayuz)
        return text;
    const QString key = TurkceKarakterTemizle(text);
    if (isMessage)
        return mesajSozlugu().contains(key) ? mesajSozlugu().value(key) : MesajSozlugundenBul(key);
    // Presence is tested, not a non-empty value: SozlugeEkle below caches the unknown caption with
    // an empty translation, and this test then stops the next lookup from inserting it again.
    if (baslikSozlugu().contains(key))
        return baslikSozlugu().value(key);
    TakipYaz(TirnakEkle(key) + QStringLiteral(" no in dictionary !"));
    SozlugeEkle(key, false, QString());
    return {};
}

QString MesajSozlugundenBul(const QString &key)
{
    QString result = key;
    if (turkceArayuz())
        return result;
    // The <> '' condition drops empty and null translations alike, so an untranslated message
    // comes back as its key. Such a miss is not cached and is queried again next time.
    auto q = SQLAc(QStringLiteral("SELECT TR, ") + dilSutunu() + QStringLiteral(" FROM LANGDICT WHERE TR = ") +
                       TirnakEkle(key) + QStringLiteral(" AND TYPE = 1 AND ") + dilSutunu() +
                       QStringLiteral(" <> '' ORDER BY TR"),
                   &setupDb());
    for (q->First(); !q->Eof(); q->Next()) {
        const QString tr = q->Fields(0).AsString();
        if (!mesajSozlugu().contains(tr)) {
            mesajSozlugu().add(tr, q->Fields(1).AsString());
            result = q->Fields(1).AsString();
        }
    }
    return result;
}

void SozluguYukle()
{
    if (turkceArayuz())
        return;
    TCorvanaDB &db = setupDb();
    QString lastKey;
    try {
        // The impossible condition returns no rows but still describes the columns, which is all
        // the test below needs.
        const QSqlRecord columns = db.Execute(QStringLiteral("SELECT * FROM LANGDICT WHERE 1 = 0")).record();
        if (columns.indexOf(DilKodu.trimmed().toUpper()) < 0) {
            QString sql = QStringLiteral("ALTER TABLE LANGDICT ADD ") + dilSutunu() + QStringLiteral(" NVARCHAR(500)");
            // The collation has to stand between the type and the closing NULL, which is why NULL
            // is appended separately.
            if (db.engine() == DbEngine::Sqlite)
                sql += QStringLiteral(" COLLATE TURKISH_CI_AS");
            SQLCalistir(sql + QStringLiteral(" NULL"), &db);
        }
        baslikSozlugu().clear();
        auto q = SQLAc(QStringLiteral("SELECT TR, ") + dilSutunu() +
                           QStringLiteral(" FROM LANGDICT WHERE (APPNAME = ") + TirnakEkle(SozlukUygulamaAdi()) +
                           QStringLiteral(" OR APPNAME IS NULL) AND TYPE = 0 AND ") + dilSutunu() +
                           QStringLiteral(" <> '' ORDER BY TR"),
                       &db);
        for (q->First(); !q->Eof(); q->Next()) {
            lastKey = q->Fields(0).AsString();
            // Keys are normalised as in SozluktenCevir, or lookups would miss them. If two TR
            // values normalise to the same key, the first in TR order stays.
            baslikSozlugu().add(TurkceKarakterTemizle(lastKey), q->Fields(1).AsString());
        }
    } catch (const EDatabaseError &e) {
        // The last key read is appended to show how far loading got; it is empty if the failure
        // came before the first row.
        throw EDatabaseError(e.message() + QLatin1Char('\r') + lastKey);
    }
    // Messages cached for an earlier language must go; they are fetched again on demand.
    mesajSozlugu().clear();
}

void SozlugeEkle(const QString &text, bool isMessage, const QString &translation)
{
    if (text.isEmpty() || turkceArayuz())
        return;
    izEkle(text);
    const QString key = TurkceKarakterTemizle(text);
    TakipYaz(QStringLiteral("Add Translation :") + key);
    if (key.trimmed().isEmpty())
        return;
    // The last argument matters only for captions: false means that a row counts as present by its
    // TR alone, not by a translation equal to the key.
    if (ekle(isMessage, key, translation, isMessage) > 0)
        TakipYaz(QStringLiteral("Add Translation :") + key);
    Sozluk &s = isMessage ? mesajSozlugu() : baslikSozlugu();
    s.add(key, translation);
}

void SozlukGuncelle(const QString &text, bool isMessage, const QString &translation)
{
    if (text.isEmpty())
        return;
    izEkle(text);
    const QString key = TurkceKarakterTemizle(text);
    // A blank translation is ignored, so this function cannot erase an existing one.
    if (translation.trimmed().isEmpty() || key.trimmed().isEmpty())
        return;
    int affected = ekle(isMessage, key, translation, true);
    // Nothing inserted means a row already stands for the key, so its translation is overwritten
    // instead.
    if (affected == 0) {
        QString where = isMessage ? QStringLiteral("TYPE = 1")
                                  : QStringLiteral("APPNAME = ") + TirnakEkle(SozlukUygulamaAdi()) +
                                        QStringLiteral(" AND TYPE = 0");
        affected = SQLCalistir(QStringLiteral("UPDATE LANGDICT SET ") + dilSutunu() + QStringLiteral(" = ") +
                                   TirnakEkle(translation) + QStringLiteral(" WHERE ") + where +
                                   QStringLiteral(" AND TR = ") + TirnakEkle(key),
                               &setupDb());
    }
    if (affected > 0)
        TakipYaz(QStringLiteral("Add Translation :") + key);
    (isMessage ? mesajSozlugu() : baslikSozlugu()).set(key, translation);
}

QString SozluktenGeriCevir(const QString &text)
{
    QString key;
    if (YabanciArayuz && baslikSozlugu().keyOf(text, key))
        return key;
    return text;
}

void SozlukEditorunuAc(QWidget *form)
{
    if (!SQLServerModu)
        return;
    // Stored before the class lookup, so the form is remembered even if no editor is registered.
    kaynakForm = form;
    const FormSinifi *editor = FormSinifiBul(QStringLiteral("TFLangDict"));
    if (!editor)
        return;
    QPointer<QWidget> f;
    FormAc(*editor, f, 0, QString(), false, nullptr);
}

QWidget *SozlukKaynakFormu()
{
    return kaynakForm;
}
