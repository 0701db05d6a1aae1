/*
 * Helpers that mostly stand between the program and Qt: file dialogs, machine and host names,
 * GUIDs, selected grid values, and files under the program folder. Both dialogs pass their filter
 * through DosyaFiltresi and start in the program folder. DilTasarimDosyasiHazirla builds on
 * AltKlasorGetir for its folders and on DosyaKopyala for the copy, so what that copy throws or
 * shows reaches its caller too.
 */
#include "sdm/Utilities.h"

#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHostAddress>
#include <QHostInfo>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QSysInfo>
#include <QUuid>

#include <stdexcept>

QString DosyaFiltresi(const QString &filter)
{
    // Without a bar the text is in Qt's form already, or empty, and goes through untouched.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Pieces come in pairs of description and masks; i + 1 < size drops a last description that
    // has no masks.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Masks are parted by semicolons here and by blanks in Qt: "Pictures|*.png;*.jpg" becomes
        // "Pictures (*.png *.jpg)".
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file there, also those without an extension.
        for (QString &mask : masks)
            if (mask.trimmed() == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        out << parts[i] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString DosyaKaydetmeDiyalogu(const QString &filter, const QString &title)
{
    // An empty result means the user cancelled.
    return QFileDialog::getSaveFileName(nullptr, title, ProgramKlasoru(), DosyaFiltresi(filter));
}

QString DosyaAcmaDiyalogu(const QString &filter, const QString &title)
{
    return QFileDialog::getOpenFileName(nullptr, title, ProgramKlasoru(), DosyaFiltresi(filter));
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
    // Stays set for the caller even when the address lookup below finds nothing.
    hostName = QHostInfo::localHostName().left(100);
    if (hostName.isEmpty())
        return false;
    address.clear();
    // The lookup blocks the calling thread until it ends. A host without an IPv4 address still
    // gives true, with address empty.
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
    // A negative column index reads the first column.
    const int column = qMax(0, columnIndex);
    const QAbstractItemModel *model = view->model();
    // Ranges may share rows, so a row is taken only the first time it turns up: ranges 3-4 and
    // then 1-3 give 3, 4, 1, 2.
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
    // Ends in a slash, so callers append the file name directly.
    const QString folder = ProgramYolu(name) + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

bool DosyaKopyala(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(from) +
                                  QStringLiteral(" (") + source.errorString() + QLatin1Char(')'))
                                     .toStdString());
    // The copy goes to a temporary file beside the target, which replaces the target only
    // once it is complete: a failure leaves the old target as it was.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw std::runtime_error((QStringLiteral("Dosya oluşturulamadı: ") + QDir::toNativeSeparators(to) +
                                  QStringLiteral(" (") + target.errorString() + QLatin1Char(')'))
                                     .toStdString());
    QString failure;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // Reads at most 64 KB at a time, so memory use does not grow with the file. Zero is the
        // end of the source, a negative count a read error.
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0) {
            failure = source.errorString();
            break;
        }
        if (n == 0)
            break;
        if (target.write(buffer.constData(), n) != n) {
            failure = target.errorString();
            break;
        }
    }
    // Only an error-free copy is committed, and the commit itself can still fail.
    if (failure.isEmpty() && !target.commit())
        failure = target.errorString();
    if (failure.isEmpty())
        return true;
    target.cancelWriting();
    MesajVer(QStringLiteral("Dosya kopyalanamadı: ") + QDir::toNativeSeparators(from) + QStringLiteral(" -> ") +
             QDir::toNativeSeparators(to) + QStringLiteral(" (") + failure + QLatin1Char(')'));
    return false;
}

void DilTasarimDosyasiHazirla(const QString &fileName, const QString &folder)
{
    if (!YabanciArayuz)
        return;
    const QString lang = DilKodu.toLower();
    const QString target = AltKlasorGetir(folder + QLatin1Char('_') + lang) + fileName;
    // A design file that is already there is kept, so this language's copy is made once.
    if (QFile::exists(target))
        return;
    const QString turkish = AltKlasorGetir(folder) + fileName;
    // Other languages start from the English file and fall back to the Turkish one; for "DE" the
    // target folder ends in "_de". For EN the English file is the target itself, so Turkish is the
    // one source left. With no source nothing is copied.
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
