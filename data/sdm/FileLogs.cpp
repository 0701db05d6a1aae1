/*
 * Writes log lines to files, change rows to the LOG table, and the user's folder and caption list.
 * A file entry gets its cleaned name and a unique key first, then is appended to a log kept open,
 * and is flushed at once unless a batch is alive. The key numbers and the open files each have
 * their own mutex; the first is released before the second is taken, so they are never held
 * together. The database routines do nothing while FSDM is not set.
 */
#include "sdm/FileLogs.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "ini/IniLogFile.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"
#include "text/Formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostInfo>
#include <QLocale>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The numbers already used under the current date-time key of each log file.
struct KeyNumbers {
    QString stamp;
    QSet<int> used;
    int nextAbove = 0;  // the next number above 98, once 10 to 98 are all used
};

// Guards the map of keyNumbers, which freshNumber reads and changes in one step; without it two
// threads could draw the same number.
QMutex &keyMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, KeyNumbers> &keyNumbers()
{
    static QHash<QString, KeyNumbers> h;
    return h;
}

constexpr int kFirstNumber = 10;
constexpr int kLastNumber = 98;

// A random number from 10 to 98 not yet used under `stamp` in this file; once all of them
// are, the numbers above 98 in turn (a transfer writes a thousand lines a second).
int freshNumber(const QString &path, const QString &stamp)
{
    QMutexLocker lock(&keyMutex());
    KeyNumbers &k = keyNumbers()[path];
    // Numbers have to be unique just within one stamp, so a new stamp starts over and the set
    // never grows beyond 89 entries per file.
    if (k.stamp != stamp) {
        k.stamp = stamp;
        k.used.clear();
        k.nextAbove = 0;
    }
    // Past 98 there is nothing left to search, so the numbers simply count up. The 90th entry
    // under one stamp gets 99, the 91st gets 100.
    if (k.nextAbove > kLastNumber)
        return k.nextAbove++;
    QList<int> free;
    for (int n = kFirstNumber; n <= kLastNumber; ++n)
        if (!k.used.contains(n))
            free.append(n);
    if (free.isEmpty()) {
        k.nextAbove = kLastNumber + 1;
        return k.nextAbove++;
    }
    const int n = free.at(QRandomGenerator::global()->bounded(int(free.size())));
    k.used.insert(n);
    return n;
}

// Slashes become dots before the cut, so just a backslash or a colon ends a folder part:
// "C:\a\kasa/2.log" gives "kasa.2.log". With neither present the cut is -1 and the whole name
// stays.
QString logFileName(const QString &fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':')));
    return name.mid(cut + 1);
}

[[noreturn]] void fileError(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        fileError(QStringLiteral("Klasör oluşturulamadı: ") + QDir::toNativeSeparators(path));
}

} // namespace

namespace {

// The log files written in this run, kept open; the most recently written last. A day's
// files follow each other, so a few are enough: the oldest is closed when one more opens.
struct OpenLogs {
    QMutex mutex;
    std::vector<std::unique_ptr<IniLogFile>> files;
    // A count rather than a flag, so that batches may nest or overlap across threads.
    int batches = 0;
};

OpenLogs &openLogs()
{
    static OpenLogs logs;
    return logs;
}

constexpr size_t kOpenLogFiles = 8;

// The caller must hold the mutex of `logs` and use the reference before releasing it, as a later
// call may drop that file. A hit moves to the end (A, B, C becomes B, C, A after a hit on A),
// which leaves the longest unused file in front.
IniLogFile &openLog(OpenLogs &logs, const QString &path)
{
    auto &files = logs.files;
    for (auto it = files.begin(); it != files.end(); ++it)
        if ((*it)->path() == path) {
            std::rotate(it, it + 1, files.end());
            return *files.back();
        }
    if (files.size() >= kOpenLogFiles)
        files.erase(files.begin());
    files.push_back(std::make_unique<IniLogFile>(path));
    return *files.back();
}

template <typename Value>
void writeLogEntry(const QString &fileName, const Value &value)
{
    const QString name = logFileName(fileName);
    if (name.isEmpty())
        return;
    const QString path = ProgramKlasoru() + QStringLiteral("Actions/") + name;
    const QString stamp = TarihSaatMetni(QDateTime::currentDateTime());
    const QString key = stamp + QStringLiteral(" (") + QString::number(freshNumber(path, stamp)) + QLatin1Char(')');
    OpenLogs &logs = openLogs();
    QMutexLocker lock(&logs.mutex);
    IniLogFile &log = openLog(logs, path);
    log.append(QStringLiteral("Liste"), key, value);
    // The count is tested under the lock that the batch destructor holds while it counts down and
    // flushes, so no entry can slip in between those two steps.
    if (logs.batches == 0)
        log.flush();
}

} // namespace

void DosyaLogYaz(const QString &fileName, const QString &line)
{
    writeLogEntry(fileName, QStringView(line));
}

void DosyaLogYaz(const QString &fileName, const QList<QByteArrayView> &utf8Line)
{
    writeLogEntry(fileName, utf8Line);
}

FileLogBatch::FileLogBatch()
{
    OpenLogs &logs = openLogs();
    QMutexLocker lock(&logs.mutex);
    ++logs.batches;
}

FileLogBatch::~FileLogBatch()
{
    OpenLogs &logs = openLogs();
    QMutexLocker lock(&logs.mutex);
    if (--logs.batches == 0)
        for (const auto &log : logs.files)
            log->flush();
}

void LogTablosunaYaz(const QString &table, const QString &recordNo, const QString &operation,
                     const QString &change)
{
    if (!FSDM)
        return;
    // Quotes are taken out before the text is cut to 100 characters, so they do not use up room.
    // Each cut is made before TirnakEkle, which keeps it from cutting into the finished literal.
    QString cleaned = change;
    cleaned.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    const QString user = FSDM->User.left(15) + QLatin1Char('(') + BilgisayarAdiGetir().left(15) + QLatin1Char(')');
    const QString sql =
        QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  (") +
        SQLTarih(QDate::currentDate()) + QLatin1Char(',') + TirnakEkle(UzunSaatMetni(QTime::currentTime())) +
        QLatin1Char(',') + TirnakEkle(table) + QLatin1Char(',') + TirnakEkle(user) + QLatin1Char(',') +
        TirnakEkle(operation.left(25)) + QLatin1Char(',') + TirnakEkle(recordNo) + QLatin1Char(',') +
        TirnakEkle(cleaned.left(100)) + QLatin1Char(')');
    try {
        FSDM->DB->Execute(sql);
    } catch (const EDatabaseError &e) {
        MesajVer(e.message() + QStringLiteral(" (") + sql + QLatin1Char(')'));
    }
}

void LogKullanicisiniAyarla()
{
    if (!FSDM)
        return;
    if (ParamGetir(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1")) !=
        QLatin1String("1"))
        return;
    // The user code is set even when there is no id; an empty id leaves eUserID as it was, and one
    // that is not a number sets it to 0.
    FSDM->DB->eUserCode = FSDM->User + QStringLiteral(" (") + QHostInfo::localHostName() + QLatin1Char(')');
    const QString id = FSDM->UserID.trimmed();
    if (!id.isEmpty())
        FSDM->DB->eUserID = id.toInt();
}

void KullaniciKlasoruHazirla()
{
    const QString users = ProgramKlasoru() + QStringLiteral("Users/");
    makeFolder(users);
    const QString own = users + (FSDM ? FSDM->User : QString()) + QLatin1Char('/');
    makeFolder(own);
    // Set last, so a folder that cannot be created leaves the former value in place.
    KullaniciKlasoru = own;
}

void KullaniciListesineEkle(const QString &caption)
{
    if (FormAdiKaydetModu)
        KullaniciListesineYaz(caption, Qt::CaseSensitive);
}

namespace {

// Captions compared without regard to case, by the Turkish rules as well ("KARTI" and
// "Kartı") as by the general ones ("FILE" and "File").
bool ayniBaslik(const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    if (a.compare(b, cs) == 0)
        return true;
    if (cs == Qt::CaseSensitive)
        return false;
    // Turkish upper-casing turns "ı" into "I" but "i" into "İ", so it matches "Kartı" with "KARTI"
    // yet not "File" with "FILE"; neither comparison can replace the other.
    const QLocale turkish(QLocale::Turkish);
    return turkish.toUpper(a) == turkish.toUpper(b);
}

} // namespace

void KullaniciListesineYaz(const QString &caption, Qt::CaseSensitivity cs)
{
    QFile file(ProgramKlasoru() + QStringLiteral("Users.Cfg"));
    // ReadWrite keeps the content and creates a missing file. Reading everything leaves the
    // position at the end, so the write below appends.
    if (!file.open(QIODevice::ReadWrite))
        fileError(QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(file.fileName()));
    const QByteArray content = file.readAll();
    for (QString line : QString::fromUtf8(content).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (ayniBaslik(line, caption, cs))
            return;
    }
    // If the last line has no line break, one is added first; otherwise the caption would run on
    // from that line and neither would be found again.
    QByteArray added;
    if (!content.isEmpty() && !content.endsWith('\n'))
        added += "\r\n";
    added += caption.toUtf8() + "\r\n";
    if (file.write(added) != added.size())
        fileError(QStringLiteral("Dosyaya yazılamadı: ") + QDir::toNativeSeparators(file.fileName()));
}
