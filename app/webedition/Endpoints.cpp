/*
 * Looks up the web edition's addresses and certificate file in the settings at each call, keeping
 * no copy here.
 */
#include "webedition/Endpoints.h"

#include "sdm/Connections.h"
#include "sdm/Settings.h"

QString corvanaEndpoint()
{
    // JsonPost appends the resource straight to the base URL, hence the slash that ends each
    // default.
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
    return KurulumDosyasi(QStringLiteral("CorvanaWeb"), QStringLiteral("CA Sertifika Dosyasi"));
}
