#include "webedition/Endpoints.h"

#include "sdm/Connections.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"

#include <QDir>

QString corvanaEndpoint()
{
    return ParamGetir(QStringLiteral("CorvanaWeb"), QStringLiteral("Corvana End Point URL"),
                      QStringLiteral("https://corvana-web.example.com/api/"));
}

QString spaEndpoint()
{
    return ParamGetir(QStringLiteral("CorvanaWeb"), QStringLiteral("SPA End Point URL"),
                      QStringLiteral("https://spa.corvana-web.example.com/api/"));
}

QString kpzEndpoint()
{
    return ParamGetir(QStringLiteral("CorvanaWeb"), QStringLiteral("KPZ End Point URL"),
                      QStringLiteral("https://kpz.corvana-web.example.com/api/"));
}

QString trustedCaFile()
{
    const QString file = KurulumAyari(QStringLiteral("CorvanaWeb"), QStringLiteral("CA Sertifika Dosyasi")).trimmed();
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    return QDir(ProgramKlasoru()).filePath(file);
}
