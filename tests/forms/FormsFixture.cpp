#include "FormsFixture.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "lang/LangDict.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/SessionValues.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSqlQuery>

FormsProgram::FormsProgram()
{
    start();
    MetinCevirmeniAyarla(&SozluktenCevir);
    setup().Execute(QStringLiteral(
        "CREATE TABLE LANGDICT (ID INTEGER PRIMARY KEY AUTOINCREMENT, APPNAME VARCHAR(20) COLLATE TURKISH_CI_AS, "
        "TYPE SMALLINT, TR VARCHAR(500) COLLATE TURKISH_CI_AS, EN NVARCHAR(500) COLLATE TURKISH_CI_AS, "
        "NOTE VARCHAR(50) COLLATE TURKISH_CI_AS, DE NVARCHAR(500) COLLATE TURKISH_CI_AS)"));
    setup().Execute(QStringLiteral("CREATE UNIQUE INDEX LANGDICT_IDX ON LANGDICT (APPNAME, TYPE, TR)"));
    db().Execute(QStringLiteral(
        "CREATE TABLE USERD (USERDID INTEGER PRIMARY KEY AUTOINCREMENT, USERID INT, FGRUBU VARCHAR(15), "
        "KODU VARCHAR(15) COLLATE TURKISH_CI_AS, FORM VARCHAR(50) COLLATE TURKISH_CI_AS, LISTE BIT, EKLE BIT, "
        "YENILE BIT, SIL BIT, SEC BIT, COGALT BIT, YAZDIR BIT, RAPOR BIT, DETAY BIT, GORUNTULE BIT)"));
    for (const TabloTanimi &t : StandartTablolar())
        if (t.ad == QLatin1String("FORMLAR") || t.ad == QLatin1String("FORMDETAY"))
            TabloyuTanimdanYarat(db(), t);
    fsdm().UserG = QStringLiteral("GRUP");
    KullaniciSeviyesi = 4;
    YetkiKontroluAktif = true;
    MDISistemAktif = true;
    OzelYetkiYokMesaji.clear();
    YetkiHafizasiniTemizle();
    SQLServerModu = true;
    SemsiTakvimAktif = false;
}

FormsProgram::~FormsProgram()
{
    BekleyenModalCevaplariniTemizle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dil(QStringLiteral("tr"));
    YetkiHafizasiniTemizle();
    KullaniciSeviyesi = 0;
    MetinCevirmeniAyarla(nullptr);
}

TCorvanaDB &FormsProgram::setup()
{
    return *fsdm().DBSetup;
}

void FormsProgram::dil(const QString &code)
{
    DilKodu = code;
    YabanciArayuz = code.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
    if (YabanciArayuz)
        SozluguYukle();
}

void FormsProgram::sozlukSatiri(int type, const QString &tr, const QString &en, const QString &appName)
{
    setup().Execute(QStringLiteral("INSERT INTO LANGDICT (APPNAME, TYPE, TR, EN) VALUES (?, ?, ?, ?)"),
                    {type == 1 ? QVariant() : QVariant(appName), type, tr, en});
}

int FormsProgram::sozlukSatirSayisi(const QString &where)
{
    return deger(setup(), QStringLiteral("SELECT COUNT(*) FROM LANGDICT WHERE ") + where).toInt();
}

QString FormsProgram::deger(TCorvanaDB &db, const QString &sql)
{
    QSqlQuery q = db.Execute(sql);
    return q.next() ? q.value(0).toString() : QString();
}
