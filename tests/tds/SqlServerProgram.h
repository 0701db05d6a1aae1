#pragma once

#include "LocalTdsServer.h"
#include "TestProgram.h"

#include <QJsonArray>
#include <QString>

#include <memory>

// The program started on its SQLite databases, its main connection then moved to the
// scripted SQL Server through a company's stored connection string, as the login dialog's
// company choice does. The server answers the session set-up of the move and then the
// test's own steps.
class SqlServerProgram {
public:
    explicit SqlServerProgram(const QJsonArray &steps, const QJsonArray &autoReplies = {});

    TestProgram program;
    std::unique_ptr<LocalTdsServer> server;
    bool connected = false;

    // What the main connection sends when it connects: the session set-up, the data
    // module's after-connect statement and the status line's question for the business date.
    static QJsonArray connectSteps();
    // The company string of the scripted server.
    static QString companyString(const LocalTdsServer &server, const QString &password);
};
