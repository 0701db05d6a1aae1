/*
 * Keeps one row per user in ERISIM, holding the date, time, branch and status of the latest
 * access. ErisimKaydet first checks that recording applies, then has the tables created, and only
 * then looks up the user's id and updates or inserts the row. The ids are joined into the SQL as
 * digits behind a literal 0, so an empty id still gives a valid number.
 */
#include "sdm/AccessRecord.h"

#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Ids go into the statements after a literal 0; only their digits may.
QString digits(QString id)
{
    // The minus sign goes too. "12" ends up as 012, which SQL reads as 12, and an empty text as 0.
    return id.remove(QRegularExpression(QStringLiteral("[^0-9]")));
}

} // namespace

void ErisimVeOtelTablolariniHazirla()
{
    // The column text closes a parenthesis it does not open, so TabloYoksaYarat has to supply the
    // start of the statement. STATU is one character wide, which limits what ErisimKaydet may be
    // given.
    TabloYoksaYarat(QStringLiteral("ERISIM"), QStringLiteral("ERISIMID"),
                    QStringLiteral("[ERISIMID] [int] IDENTITY (1, 1) NOT NULL , [USERID] [int] NULL , "
                                   "[SUBEID] [int] NULL , [TARIH] [datetime] NULL , [SAAT] [datetime] NULL , "
                                   "[STATU] [nvarchar] (1) NULL ) ON [PRIMARY] "));
    TabloYoksaYarat(QStringLiteral("OTEL"), QStringLiteral("OTEL"),
                    QStringLiteral("[OTEL] [nvarchar] (50) NOT NULL , [ODASAYI] [int] NULL , [KISISAYI] [int] NULL , "
                                   "[UNVAN] [nvarchar] (250) NULL , [ADRES] [nvarchar] (250) NULL , "
                                   "[VD] [nvarchar] (30) NULL , [VDNO] [nvarchar] (15) NULL , "
                                   "[YETKILI] [nvarchar] (20) NULL , [TEL] [nvarchar] (20) NULL , "
                                   "[FAX] [nvarchar] (50) NULL , [CEP] [nvarchar] (20) NULL , "
                                   "[OTELADI] [nvarchar] (50) NULL ) ON [PRIMARY] "));
}

void ErisimKaydet(const QString &statu)
{
    if (!SQLServerModu || !FSDM)
        return;
    if (ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1")) !=
        QLatin1String("1"))
        return;
    ErisimVeOtelTablolariniHazirla();
    // A lookup that yields no digits makes the id 0, so such accesses share the row of USERID 0.
    const QString u = digits(SQLLookup(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=") + TirnakEkle(FSDM->User)));
    const QString branch = digits(KullaniciSubeID);
    // Date and time come from one reading of the clock, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = SQLTarih(now);
    const QString time = SQLSaat(QStringLiteral("HH:MM:SS"), now);
    if (QRaporAc(QStringLiteral("SELECT * FROM ERISIM WHERE USERID=0") + u))
        QCalistir(QStringLiteral("UPDATE ERISIM SET TARIH=") + date + QStringLiteral(",SAAT=") + time +
                  QStringLiteral(",SUBEID=0") + branch + QStringLiteral(",STATU=") + TirnakEkle(statu) +
                  QStringLiteral(" WHERE USERID=0") + u);
    else
        QCalistir(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (0") + u +
                  QLatin1Char(',') + date + QLatin1Char(',') + time + QStringLiteral(",0") + branch +
                  QLatin1Char(',') + TirnakEkle(statu) + QStringLiteral(") "));
}
