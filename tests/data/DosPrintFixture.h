#pragma once

#include "TestProgram.h"

#include "ini/IniFile.h"
#include "sdm/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <gtest/gtest.h>

// A started program whose installation prints to files: the printer "Nokta" is the folder
// Yazicilar/Nokta beside the program, and each job lands there as a numbered file. The
// temporary folder is the program's own, so that parallel tests never share print files.
class DosPrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        m_previousTemp = qgetenv("TMPDIR");
        QDir().mkpath(program.path(QStringLiteral("tmp")));
        qputenv("TMPDIR", program.path(QStringLiteral("tmp")).toLocal8Bit());
        IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Arka Uc"), QStringLiteral("Dosya"));
        ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Klasor"), QStringLiteral("Yazicilar"));
        ini.flush();
        QDir().mkpath(program.path(QStringLiteral("Yazicilar/Nokta")));
        program.start();
    }
    void TearDown() override
    {
        if (m_hadTemp)
            qputenv("TMPDIR", m_previousTemp);
        else
            qunsetenv("TMPDIR");
    }

    // The bytes of every job sent to Nokta, in order.
    QList<QByteArray> jobs() const
    {
        QList<QByteArray> out;
        const QDir dir(program.path(QStringLiteral("Yazicilar/Nokta")));
        for (const QString &name : dir.entryList({QStringLiteral("*.prn")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            out << f.readAll();
        }
        return out;
    }

    static void printerSetting(const QString &key, const QString &value)
    {
        PCParamYaz(QStringLiteral("Printer"), key, value);
    }

    // Lines "L000", "L001", ...
    static QStringList numberedLines(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
        return lines;
    }

    TestProgram program;

private:
    bool m_hadTemp = false;
    QByteArray m_previousTemp;
};

// The print file of numbered lines ("L000", ...): condensed print on the first line, the
// text of `after` right after a line's own text, and the closing form feed.
inline QByteArray expectedFile(int lineCount, const QMap<int, QByteArray> &after = {})
{
    QByteArray out;
    for (int i = 0; i < lineCount; ++i) {
        out += "L" + QByteArray::number(i).rightJustified(3, '0');
        if (i == 0)
            out += '\x0f';
        out += after.value(i) + "\r\n";
    }
    return out + "\x0c\r\n";
}

// A page break followed by the two heading lines.
inline QByteArray breakWithHeadings(const QByteArray &head1, const QByteArray &head2)
{
    return "\x0c\r\n" + head1 + "\r\n" + head2;
}
