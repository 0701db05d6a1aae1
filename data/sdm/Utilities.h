#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;

// Small utilities of the data module.

// Filters are given in the original's "Description|*.ext|..." form or Qt's form.
// "Text files|*.txt|All|*.*" -> "Text files (*.txt);;All (*)"; Qt filters pass unchanged.
QString DosyaFiltresi(const QString &filter);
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

// The folder program folder + name + "/", created when missing; a folder of that name in
// another letter case is the folder.
QString AltKlasorGetir(const QString &name);
// Copies a file over the target through a temporary file in the target's folder, so that
// the target is replaced only by a complete copy. A failure while copying is shown as a
// message and gives false (the old target stays); a source or target that cannot be
// opened throws std::runtime_error with its path and reason.
bool DosyaKopyala(const QString &from, const QString &to);
