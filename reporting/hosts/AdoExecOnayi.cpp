/*
 * Looks for an answer in memory first, then in the stored setting, and asks the user last; the
 * result goes back into memory for later statements of that design.
 */
#include "hosts/AdoExecOnayi.h"

#include "sdm/Messages.h"
#include "sdm/Settings.h"

#include <QCryptographicHash>

bool AdoExecOnayi::izinVar(const QByteArray &design, const QString &sql)
{
    const QByteArray key = QCryptographicHash::hash(design, QCryptographicHash::Sha256).toHex();
    const auto known = m_cevaplar.constFind(key);
    // A remembered no also returns here, so a script that repeats its statements in a loop does
    // not ask repeatedly.
    if (known != m_cevaplar.constEnd())
        return *known;
    const QString section = QStringLiteral("Rapor SQL Onayi");
    const QString name = QString::fromLatin1(key);
    bool izin = PCParamGetir(section, name, QStringLiteral("0")) == QLatin1String("1");
    if (!izin) {
        izin = OnayAl(QStringLiteral("Bu rapor tasarımı veritabanında şu komutu çalıştırmak istiyor:\n\n") + sql +
                      QStringLiteral("\n\nTasarımın komutları çalıştırılsın mı?"));
        if (izin)
            PCParamYaz(section, name, QStringLiteral("1"));
    }
    m_cevaplar.insert(key, izin);
    return izin;
}
