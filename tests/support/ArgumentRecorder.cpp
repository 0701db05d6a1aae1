/*
 * Writes a shell script that records its arguments in a file, then waits for that file and splits
 * it back into a list. The output path links the two halves, and the script's final rename signals
 * that the recording is done.
 */
#include "ArgumentRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

void ArgumentRecorderYaz(const QString &path, const QString &out, int exitCode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written aside and moved in place, so that the file appears complete.
    const QByteArray target = out.toUtf8();
    // Quoting "$@" keeps an argument with spaces on one line. The target sits in single quotes, so
    // its path must not contain one.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + target + ".tmp'\n/bin/mv '" + target +
                 ".tmp' '" + target + "'\nexit " + QByteArray::number(exitCode) + "\n");
    script.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QStringList ArgumentRecorderOku(const QString &out)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 5000)) << out.toStdString();
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Each argument ends in a newline; without the chop, "a\nb\n" would give a third, empty entry.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}
