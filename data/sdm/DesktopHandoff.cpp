/*
 * Finds and starts the desktop's programs for opening files, editing text, calculating and sending
 * mail. Each job asks DesktopCommandFor for its command, which comes from the installation setting
 * or from a list of usual programs. The simple jobs go through startJob, which starts the program
 * detached and shows failures as messages. Mail takes its own path: it checks the recipients
 * first, waits for the program to end and gives the reason for a failure back to the caller.
 * MailEkiKlasoru keeps its chosen folder for the whole run and clears out leftovers from earlier
 * ones.
 */
#include "sdm/DesktopHandoff.h"

#include "mail/MailAddress.h"
#include "sdm/Connections.h"
#include "sdm/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Masaustu");

const QStringList &openers()
{
    static const QStringList list = {QStringLiteral("xdg-open")};
    return list;
}

const QStringList &mailPrograms()
{
    static const QStringList list = {QStringLiteral("xdg-email")};
    return list;
}

// When this run started: attachments older than this were handed on by an earlier run.
const QDateTime kRunStarted = QDateTime::currentDateTime();

// The order is the order of preference, as the first one found is used.
const QStringList &calculators()
{
    static const QStringList list = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                     QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
                                     QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    return list;
}

// The program as an absolute path: a path is taken as it is when it exists, a bare name is
// looked up on the PATH. Empty when there is no such program.
QString findProgram(const QString &program)
{
    // A relative path is resolved against the current working directory.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// Starts the job's command on one argument; the message names the job when it fails.
bool startJob(const QString &key, const QStringList &fallbacks, const QStringList &extra, const QString &job)
{
    // A missing program and a failed start get different messages: the first tells the user which
    // setting to write, the second gives the system's reason.
    const DesktopCommand command = DesktopCommandFor(key, fallbacks);
    if (!command.isValid()) {
        MesajVer(job + QStringLiteral(" için bir program bulunamadı. Kurulum.Ini dosyasında [") + kSection +
                 QStringLiteral("] bölümüne \"") + key + QStringLiteral("\" ayarını yazınız."));
        return false;
    }
    QString error;
    if (StartDesktopCommand(command, extra, &error))
        return true;
    MesajVer(job + QStringLiteral(" başlatılamadı: ") + error);
    return false;
}

// A local path as an absolute one (so that no path reads as an option of the program);
// addresses with a scheme as they are.
QString argumentFor(const QString &pathOrUrl)
{
    if (pathOrUrl.contains(QStringLiteral("://")) || pathOrUrl.startsWith(QLatin1String("mailto:")))
        return pathOrUrl;
    return QFileInfo(pathOrUrl).absoluteFilePath();
}

} // namespace

DesktopCommand DesktopCommandFor(const QString &key, const QStringList &fallbacks)
{
    const QString setting = KurulumAyari(kSection, key).trimmed();
    // A setting that is present decides alone. If its program cannot be found the result is
    // invalid, and the fallbacks are not tried.
    if (!setting.isEmpty()) {
        QStringList words = QProcess::splitCommand(setting);
        if (words.isEmpty())
            return {};
        // takeFirst removes the program, so the words that remain are exactly its arguments.
        const QString program = findProgram(words.takeFirst());
        if (program.isEmpty())
            return {};
        return {program, words};
    }
    for (const QString &name : fallbacks)
        if (const QString program = findProgram(name); !program.isEmpty())
            return {program, {}};
    return {};
}

bool StartDesktopCommand(const DesktopCommand &command, const QStringList &extra, QString *error)
{
    // This object only carries the start settings; the detached program lives on after it is
    // destroyed.
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments + extra);
    // The program reads end-of-file at once instead of sharing this process's input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    if (error)
        *error = command.program + QStringLiteral(": ") + process.errorString();
    return false;
}

bool MasaustundeAc(const QString &pathOrUrl)
{
    return startJob(QStringLiteral("Dosya Acici"), openers(), {argumentFor(pathOrUrl)}, QStringLiteral("Dosya açmak"));
}

void NotePadAc(const QString &path)
{
    // Shares the opener list with MasaustundeAc, but under its own setting, so an editor can be
    // chosen apart from the general opener.
    startJob(QStringLiteral("Metin Duzenleyici"), openers(), {argumentFor(path)}, QStringLiteral("Metin düzenlemek"));
}

void HesapMakinesiAc()
{
    startJob(QStringLiteral("Hesap Makinesi"), calculators(), {}, QStringLiteral("Hesap makinesi"));
}

int MasaustuMailGonder(const QString &konu, const QString &govde, const QString &ekDosya, const QStringList &alicilar,
                       QString *hata)
{
    const auto fail = [hata](const QString &reason) {
        if (hata)
            *hata = reason;
        return -1;
    };
    // All recipients are checked before the program is looked up, so one bad entry stops the whole
    // mail. An entry may yield several addresses or none.
    QStringList addresses;
    for (const QString &entry : alicilar) {
        QList<MailAddress> parsed;
        QString error;
        if (!parseMailAddresses(entry, &parsed, &error))
            return fail(error);
        for (const MailAddress &a : parsed) {
            // The program would take "-..." as an option and "mailto:..." as a whole message.
            if (a.address.startsWith(QLatin1Char('-')) || a.address.contains(QLatin1Char(':')))
                return fail(QStringLiteral("\"%1\" bir e-posta adresi değil").arg(a.address));
            addresses << a.address;
        }
    }
    const DesktopCommand command = DesktopCommandFor(QStringLiteral("Mail Programi"), mailPrograms());
    if (!command.isValid())
        return fail(QStringLiteral("Mail programı bulunamadı. Kurulum.Ini dosyasında [%1] bölümüne \"Mail Programi\" ayarını yazınız.")
                        .arg(kSection));
    // The setting's own arguments come first, then the options with their values, and the
    // addresses last.
    QStringList arguments = command.arguments;
    arguments << QStringLiteral("--utf8") << QStringLiteral("--subject") << konu << QStringLiteral("--body") << govde;
    if (!ekDosya.isEmpty())
        arguments << QStringLiteral("--attach") << QFileInfo(ekDosya).absoluteFilePath();
    arguments << addresses;

    QProcess process;
    process.setProgram(command.program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    // Connected before the start, so that an early end is not missed.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        // A program that fails to start gives no finished signal, and the loop would wait forever.
        // After a crash finished does follow, so other errors need no quit here.
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    // If the start has already failed, quit was called before the loop ran and would have no
    // effect, so the loop is entered only while the process is active. User input is held back
    // meanwhile, but painting goes on.
    if (process.state() != QProcess::NotRunning && QCoreApplication::instance())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    else if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    // The exit code means nothing in these two cases, so they are reported as -1 with a reason.
    if (process.error() == QProcess::FailedToStart || process.exitStatus() == QProcess::CrashExit)
        return fail(command.program + QStringLiteral(": ") + process.errorString());
    return process.exitCode();
}

QString MailEkiKlasoru()
{
    // Both last for the whole run: folder is the current choice, cleaned the folder that was last
    // swept.
    static QString folder;
    static QString cleaned;
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The user id gives each user a separate name that stays the same between runs, so a later run
    // finds what an earlier one left.
    const QString path = QDir(temp).filePath(QStringLiteral("corvana-mail-%1").arg(::getuid()));
    // The result is not tested, because the folder usually exists already; the check below decides
    // whether it can be used.
    QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(path);
    // The temporary folder is shared, so the name may belong to another user or be a link to
    // somewhere else. isDir follows links, hence the separate test.
    if (info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid()) {
        // A folder that was there before may have wider permissions than mkdir would have given
        // it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        folder = path;
    } else if (folder.isEmpty() || folder == path) {
        // Someone else holds the name in the shared folder: this run uses a folder of its own.
        QByteArray pattern = QFile::encodeName(QDir(temp).filePath(QStringLiteral("corvana-mail-XXXXXX")));
        // mkdtemp writes the final name over the X's in the buffer, so pattern holds the real path
        // afterwards. If it fails, the temporary folder itself is used.
        folder = ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : temp;
    }
    // Each chosen folder is swept once, but never the temporary folder itself, which holds other
    // programs' files.
    if (cleaned != folder && folder != temp) {
        cleaned = folder;
        const QDir dir(folder);
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            // Entries changed since the start belong to this run, and a mail program may still be
            // reading them.
            if (entry.lastModified() >= kRunStarted)
                continue;
            // A link to a folder is removed as a link; going into it would delete files outside
            // this folder.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
    }
    return folder;
}
