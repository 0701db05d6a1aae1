#pragma once

#include "LocalFtpServer.h"
#include "TestProgram.h"

#include "formml/FormMLU.h"
#include "ftp/StdFtp.h"
#include "ftp/TFStdFtp.h"
#include "ini/IniFile.h"
#include "sdm/FtpAktarimi.h"
#include "sdm/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

// The lines of a window's memo.
inline QStringList memoLines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A started program whose FTP site is a local server (its account password an
// installation value), with the transfers registered and the pauses gone.
class FtpTest : public ::testing::Test {
protected:
    static constexpr const char *kSection = "ftp params";

    void SetUp() override
    {
        program.start();
        ftpSureleri() = {0, 0, 0, 5};
        internetYokMu() = [] { return false; };
        kurulum(QStringLiteral("password II"), LocalFtpServer::Options().password);
        FtpAktarimlariniKur();
    }

    void TearDown() override
    {
        FormuSerbestBirak(FStdFtp);
        FtpAktarimlariniKaydet({}, {});
        ftpSureleri() = {};
    }

    void kurulum(const QString &key, const QString &value, const QString &section = QString::fromLatin1(kSection))
    {
        IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(section, key, value);
        ASSERT_TRUE(ini.flush());
    }

    static void ayar(const QString &key, const QString &value) { ParamYaz(QString::fromLatin1(kSection), key, value); }

    // A server with the installation's account; its address becomes the host setting.
    std::unique_ptr<LocalFtpServer> server(const LocalFtpServer::Options &options = LocalFtpServer::Options())
    {
        auto s = std::make_unique<LocalFtpServer>(options);
        if (s->error().isEmpty()) {
            ayar(QStringLiteral("host II"), QStringLiteral("127.0.0.1:%1").arg(s->port()));
            ayar(QStringLiteral("username II"), options.user);
        }
        return s;
    }

    QString local(const QString &relative) const { return program.path(relative); }
    bool writeLocal(const QString &relative, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(local(relative)).absolutePath());
        QFile f(local(relative));
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }
    QByteArray readLocal(const QString &relative) const
    {
        QFile f(local(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The names in a local folder that match a pattern.
    QStringList localNames(const QString &folder, const QString &pattern = QStringLiteral(".*")) const
    {
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
        QStringList out;
        for (const QString &n : QDir(local(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
            if (re.match(n).hasMatch())
                out << n;
        return out;
    }

    TestProgram program;
};

// Remembers what the transfer window showed when a message came up (the window of an
// upload is gone by the time the routine returns).
class WindowWatchingSink : public ScriptedMessageSink {
public:
    void showMessage(const QString &text) override
    {
        if (FStdFtp) {
            green << memoLines(FStdFtp->mmGeldi);
            pink << memoLines(FStdFtp->mmGelmedi);
        }
        ScriptedMessageSink::showMessage(text);
    }
    QStringList green;
    QStringList pink;
};

// The time stamp of a backup name: dd_MM_yyyy__HH_mm_ss.
inline const QString kStamp = QStringLiteral("\\d{2}_\\d{2}_\\d{4}__\\d{2}_\\d{2}_\\d{2}");
