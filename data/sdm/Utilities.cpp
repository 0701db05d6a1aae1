#include "sdm/Utilities.h"

#include "sdm/Globals.h"
#include "sdm/ProgramKlasoru.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHostAddress>
#include <QHostInfo>
#include <QItemSelectionModel>
#include <QSysInfo>
#include <QUuid>

namespace {

// "Text files|*.txt|All|*.*" -> "Text files (*.txt);;All (*.*)"; Qt filters pass unchanged.
QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

} // namespace

QString DosyaKaydetmeDiyalogu(const QString &filter, const QString &title)
{
    return QFileDialog::getSaveFileName(nullptr, title, ProgramKlasoru(), qtFilter(filter));
}

QString DosyaAcmaDiyalogu(const QString &filter, const QString &title)
{
    return QFileDialog::getOpenFileName(nullptr, title, ProgramKlasoru(), qtFilter(filter));
}

QString GUIDOlustur()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString VersiyonGetir()
{
    return QStringLiteral(CORVANA_VERSION);
}

QString BilgisayarAdiOku()
{
    return QSysInfo::machineHostName().left(256);
}

QString BilgisayarAdiGetir()
{
    return QSysInfo::machineHostName().left(50);
}

bool HostBilgisiGetir(QString &hostName, QString &address, QString &errorText)
{
    errorText.clear();
    hostName = QHostInfo::localHostName().left(100);
    if (hostName.isEmpty())
        return false;
    address.clear();
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            address = a.toString();
            break;
        }
    }
    return true;
}

QStringList SeciliSatirDegerleri(const QAbstractItemView *view, int columnIndex)
{
    QStringList out;
    if (!view || !view->model())
        return out;
    const int column = qMax(0, columnIndex);
    const QAbstractItemModel *model = view->model();
    if (const QItemSelectionModel *sel = view->selectionModel(); sel && sel->hasSelection()) {
        // Selection order: the order the ranges were selected in, rows within a range downwards.
        QList<int> rows;
        for (const QItemSelectionRange &range : sel->selection())
            for (int r = range.top(); r <= range.bottom(); ++r)
                if (!rows.contains(r))
                    rows << r;
        for (int r : rows)
            out << model->index(r, column).data().toString();
        return out;
    }
    const QModelIndex current = view->currentIndex();
    if (current.isValid())
        out << model->index(current.row(), column).data().toString();
    return out;
}

QString AltKlasorGetir(const QString &name)
{
    const QString folder = ProgramKlasoru() + name + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

bool DosyaKopyala(const QString &from, const QString &to)
{
    if (QFile::exists(to))
        QFile::remove(to);
    return QFile::copy(from, to);
}

void DilTasarimDosyasiHazirla(const QString &fileName, const QString &folder)
{
    if (!YabanciArayuz)
        return;
    const QString lang = DilKodu.toLower();
    const QString target = AltKlasorGetir(folder + QLatin1Char('_') + lang) + fileName;
    if (QFile::exists(target))
        return;
    const QString turkish = AltKlasorGetir(folder) + fileName;
    if (DilKodu.toUpper() != QLatin1String("EN")) {
        const QString english = AltKlasorGetir(folder + QStringLiteral("_en")) + fileName;
        if (QFile::exists(english))
            DosyaKopyala(english, target);
        else if (QFile::exists(turkish))
            DosyaKopyala(turkish, target);
    } else if (QFile::exists(turkish)) {
        DosyaKopyala(turkish, target);
    }
}
