#pragma once

#include "ScriptedMessageSink.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TFSDM;
class TCorvanaDB;

// A program folder in a temporary directory with a Database.Ini that points at SQLite
// databases under DB/ (company HOTEL and the setup database VESNOSETUP, both created with
// the base tables), and, after start(), the data module FSDM connected to them.
class TestProgram {
public:
    explicit TestProgram(const QString &companyDatabase = QStringLiteral("HOTEL"));
    ~TestProgram();

    QString folder() const;                 // with trailing '/'
    QString path(const QString &relative) const;
    // Creates an empty SQLite database DB/<name>.sqlite with the base company tables.
    void createCompanyDatabase(const QString &name);
    // Creates the data module (it connects through the INI file).
    TFSDM &start();
    TFSDM &fsdm() { return *m_fsdm; }
    TCorvanaDB &db();
    ScriptedMessageSink &sink() { return *m_sink; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedMessageSink> m_sink;
    std::unique_ptr<TFSDM> m_fsdm;
};
