#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;

// Small utilities of the data module.

// Filters are given in the original's "Description|*.ext|..." form or Qt's form.
QString DosyaKaydetmeDiyalogu(const QString &filter, const QString &title);
QString DosyaAcmaDiyalogu(const QString &filter, const QString &title);
QString GUIDOlustur();
QString VersiyonGetir();
QString BilgisayarAdiOku();
QString BilgisayarAdiGetir();
bool HostBilgisiGetir(QString &hostName, QString &address, QString &errorText);
// Values of one column in the selected rows (selection order), else the focused row.
QStringList SeciliSatirDegerleri(const QAbstractItemView *view, int columnIndex);
void DilTasarimDosyasiHazirla(const QString &fileName, const QString &folder);

// The folder program folder + name + "/", created when missing.
QString AltKlasorGetir(const QString &name);
bool DosyaKopyala(const QString &from, const QString &to);
