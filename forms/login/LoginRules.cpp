/*
 * Holds the login rules that several dialogs share: how passwords are compared and stored, which
 * group may enter the program and at what level, and which companies a user may choose. Switches
 * under "Yetkilendirme" turn the entry and level rules on; each of these first prepares the user
 * table through once, then reads the column that belongs to ProgramTuru. KullaniciyiYenidenDenetle
 * runs both on the group row after a change of database and then renews the session values in
 * FSDM. Refusals go through HataVer, which shows the message and leaves by an exception.
 */
#include "login/LoginRules.h"

#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "text/Sifre.h"

#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>

namespace {

const QString kYetkilendirme = QStringLiteral("Yetkilendirme");

bool isOne(const QString &v)
{
    return v == QLatin1String("1");
}

// Runs a preparation of the user table once per database (a CONFIG flag records it).
void once(const QString &flag, const QStringList &statements)
{
    if (isOne(ParamGetir(kYetkilendirme, flag, QStringLiteral("0"))))
        return;
    for (const QString &sql : statements)
        QSessizCalistir(sql);
    // Written last, so a run broken off earlier starts again from the first statement; the
    // statements given here must therefore bear being repeated.
    ParamYaz(kYetkilendirme, flag, QStringLiteral("1"));
}

int intOf(DataSet &row, const QString &column)
{
    const Field f = row.FindField(column);
    return f.isValid() ? f.AsInteger() : 0;
}

} // namespace

QString GeciciSifre()
{
    return ParamGetir(QStringLiteral("Login"), QStringLiteral("Gecici Sifre"), QStringLiteral("123"));
}

void BuyukHarfeCevir(QLineEdit *edit)
{
    // An ordinary conversion would turn "ali" into "ALI"; the Turkish one gives "ALİ".
    const QString upper = QLocale(QLocale::Turkish).toUpper(edit->text());
    // setText moves the cursor to the end, hence the saved position; text already in upper case is
    // left alone.
    if (upper != edit->text()) {
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    }
}

QString BeklenenSifre(const QString &stored)
{
    if (!KullaniciSifreleriSifreli)
        return stored;
    try {
        return SifreyiCoz(stored).toUpper();
    } catch (const PasswordEncodingError &) {
        // A damaged value is no password: nothing typed can match it.
        HataVer(QStringLiteral("Kullanıcının kayıtlı şifresi bozuk, çözülemedi. Şifrenin yeniden verilmesi için "
                               "yöneticinize başvurunuz."));
    }
}

void SaklanabilirSifreDenetle(const QString &password)
{
    if (!KullaniciSifreleriSifreli)
        return;
    const QString message = unstorablePasswordMessage(password);
    if (!message.isEmpty())
        HataVer(message);
}

QString SaklanacakSifre(const QString &password)
{
    return KullaniciSifreleriSifreli ? Sifrele(password) : password;
}

void ModulGirisYetkisiniDenetle(DataSet &groupRow)
{
    if (!isOne(ParamGetir(kYetkilendirme, QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"), QStringLiteral("0"))))
        return;
    QStringList prepare;
    for (const char *column : {"KPZ", "ONBURO", "POS", "TAVIRA", "PERSONEL"}) {
        const QString c = QString::fromLatin1(column);
        // The first statement opens KPZ, for instance, to rows where it was never set. The second
        // opens it to all rows when no row has a 1, so that the limit does not start with a
        // program closed to everyone.
        prepare << QStringLiteral("UPDATE [USER] SET %1=1 WHERE %1 IS NULL").arg(c)
                << QStringLiteral("UPDATE [USER] SET %1=1 WHERE (SELECT COUNT(*) FROM [USER] WHERE %1=1)=0").arg(c);
    }
    once(QStringLiteral("Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2"), prepare);

    QString column;
    switch (ProgramTuru) {
    case ProgramTuruKpz: column = QStringLiteral("KPZ"); break;
    case ProgramTuruOtel: column = QStringLiteral("ONBURO"); break;
    case ProgramTuruPos: column = QStringLiteral("POS"); break;
    case ProgramTuruHastane: column = QStringLiteral("TAVIRA"); break;
    case ProgramTuruPersonel: column = QStringLiteral("PERSONEL"); break;
    // A program kind without a column of its own has no entry limit.
    default: return;
    }
    if (intOf(groupRow, column) == 0)
        HataVer(QStringLiteral("Bu Programa Giriş İzniniz Yok!."));
}

int KullaniciSeviyesiniBul(DataSet &groupRow)
{
    if (!isOne(ParamGetir(kYetkilendirme, QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"), QStringLiteral("0"))))
        return intOf(groupRow, QStringLiteral("YETKISI"));
    QStringList prepare;
    for (const char *column : {"YETKISIOTEL", "YETKISIPOS", "YETKISIKPZ", "YETKISIPERSONEL", "YETKISITAVIRA"})
        prepare << QStringLiteral("UPDATE [USER] SET %1=YETKISI WHERE %1 IS NULL").arg(QString::fromLatin1(column));
    once(QStringLiteral("Modul Bazinda Yetki Seviyesi On Hazirlik Yapildi v1"), prepare);
    QString column;
    switch (ProgramTuru) {
    case ProgramTuruOtel: column = QStringLiteral("YETKISIOTEL"); break;
    case ProgramTuruKpz: column = QStringLiteral("YETKISIKPZ"); break;
    case ProgramTuruPos: column = QStringLiteral("YETKISIPOS"); break;
    case ProgramTuruHastane: column = QStringLiteral("YETKISITAVIRA"); break;
    case ProgramTuruPersonel: column = QStringLiteral("YETKISIPERSONEL"); break;
    default: return intOf(groupRow, QStringLiteral("YETKISI"));
    }
    // The row was read before the preparation filled the empty module levels from YETKISI.
    const Field f = groupRow.FindField(column);
    // So a level that is still null in this row gets the YETKISI value the preparation wrote to
    // the table, and a column the database lacks falls back the same way.
    return f.isValid() && !f.IsNull() ? f.AsInteger() : intOf(groupRow, QStringLiteral("YETKISI"));
}

bool KullaniciyiYenidenDenetle()
{
    // The stored password is bound, never written into the statement that traces and logs show.
    auto user = std::make_unique<DataSet>();
    user->setConnection(FSDM->DB);
    user->setCommandText(QStringLiteral("SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=:KODU AND "
                                        "(SIFRESI=:SIFRESI OR SIFRESI IS NULL)"));
    user->Parameters.insert(QStringLiteral("KODU"), FSDM->User);
    user->Parameters.insert(QStringLiteral("SIFRESI"), FSDM->UserSifre);
    user->Open();
    if (user->IsEmpty())
        return false;
    const Field pasif = user->FindField(QStringLiteral("PASIF"));
    if (pasif.isValid() && pasif.AsBoolean())
        return false;
    QString group = user->FieldByName(QStringLiteral("GRUBU")).AsString();
    // A user without a group is a group of his own, so his own row gives the rights and the level.
    if (group.isEmpty())
        group = FSDM->User;
    auto groupRow = SQLAc(QStringLiteral("SELECT * FROM [USER] WHERE KODU=N") + TirnakEkle(group));
    // The refusal has already been shown; the exception is turned into false so that the caller
    // can offer a new login.
    try {
        ModulGirisYetkisiniDenetle(*groupRow);
    } catch (const SilentAbort &) {
        return false;
    }
    // Session values change only from here on, so a refused user leaves the former ones in place.
    FSDM->UserG = group;
    FSDM->UserName = user->FieldByName(QStringLiteral("ADI")).AsString();
    KullaniciSeviyesi = KullaniciSeviyesiniBul(*groupRow);
    FSDM->UserID = user->FieldByName(QStringLiteral("USERID")).AsString();
    AktifKullaniciID = FSDM->UserID.toInt();
    return true;
}

QString SirketFiltresi(const QString &userCode)
{
    // With user code ALI the search is for ",ALI,", which is found in ",ALI,VELI," but not in
    // ",ALIM,". The condition names SIRKETLER.SIRKETID, so it fits only a query that reads
    // SIRKETLER under that name.
    return QStringLiteral("(ISNULL(MODUL,0)=") + QString::number(ProgramTuru) + QStringLiteral(")") +
           QStringLiteral(" AND ") +
           QStringLiteral(" (SIRKETID IN (SELECT SIRKETID FROM SIRKETLER_YETKI WHERE CHARINDEX(") +
           TirnakEkle(QLatin1Char(',') + userCode + QLatin1Char(',')) + QStringLiteral(",KULLANICILAR)>0) OR ") +
           QStringLiteral("  NOT EXISTS(SELECT SIRKETID FROM SIRKETLER_YETKI WHERE SIRKETID=SIRKETLER.SIRKETID))");
}

bool SirketSecilebilir(const QString &sirketId, const QString &userCode)
{
    bool ok = false;
    // Text that is not a whole number, the empty text included, can name no company and is refused
    // without a query.
    const qlonglong id = sirketId.toLongLong(&ok);
    if (!ok)
        return false;
    QSqlQuery q = FSDM->DBSetup->Execute(QStringLiteral("SELECT SIRKETID FROM SIRKETLER WHERE SIRKETID=? AND ") +
                                             SirketFiltresi(userCode),
                                         {id});
    return q.next();
}
