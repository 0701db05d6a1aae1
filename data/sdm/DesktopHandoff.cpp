#include "sdm/DesktopHandoff.h"

#include "sdm/Connections.h"
#include "sdm/Messages.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("Masaustu");

const QStringList &openers()
{
    static const QStringList list = {QStringLiteral("xdg-open")};
    return list;
}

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
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// Starts the job's command on one argument; the message names the job when it fails.
bool startJob(const QString &key, const QStringList &fallbacks, const QStringList &extra, const QString &job)
{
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
    if (!setting.isEmpty()) {
        QStringList words = QProcess::splitCommand(setting);
        if (words.isEmpty())
            return {};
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
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments + extra);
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
    startJob(QStringLiteral("Metin Duzenleyici"), openers(), {argumentFor(path)}, QStringLiteral("Metin düzenlemek"));
}

void HesapMakinesiAc()
{
    startJob(QStringLiteral("Hesap Makinesi"), calculators(), {}, QStringLiteral("Hesap makinesi"));
}
