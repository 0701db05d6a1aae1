#pragma once

#include "TestTls.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A local peer written in Python (a script of this folder run by Debian's own interpreter,
// which has the server packages): the script prints "PORT n" on its first line once it
// listens on 127.0.0.1, and stops when its standard input ends, at the latest when this
// object goes.
class PythonPeer {
public:
    PythonPeer() = default;
    ~PythonPeer();
    PythonPeer(const PythonPeer &) = delete;
    PythonPeer &operator=(const PythonPeer &) = delete;

    // Starts the script of this folder with the arguments; the port it listens on, or 0
    // with the reason in `error`. With `errorFile` the script's own log goes there.
    int start(const QString &script, const QStringList &arguments, const QString &errorFile, QString *error);

    // Writes a server's certificate and key into a folder and adds "--cert" and "--key"
    // with their files to the arguments; false when there is no certificate.
    static bool addIdentity(const TlsIdentity &identity, const QString &folder, QStringList *arguments);

    // The JSON objects a peer wrote into a file, one a line, in order; with `key` only
    // those whose `key` is `value`.
    static QList<QJsonObject> jsonLines(const QString &file, const QString &key = {}, const QString &value = {});

private:
    QProcess m_process;
};
