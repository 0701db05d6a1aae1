#pragma once

#include "CloseUpComboBox.h"
#include "CorvanaWebeAktar.h"
#include "LogMemo.h"
#include "TestProgram.h"
#include "WebPeer.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

class TCorvanaDB;

// A small hotel: the tables the main form's start-up and the preparation statements touch.
void createHotelTables(TCorvanaDB &db);

// A program folder with a SQLite hotel database, the data module, the main form and a
// local web edition that the form's endpoint points at. The form is not shown until a
// test calls show(). The clock of the daily log files stands on 16 December 2026, so
// their names are known (AktarimLog_2026_12_16.log, HttpIstek_16.12.2026.log).
class MigrationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the form's show handler (start-up settings and schema).
    void show();
    // Logs in with the peer's credentials.
    void login();
    // The form shown and logged in, ready to transfer, its web requests short of patience.
    void readyToTransfer();

    QVariant scalar(const QString &sql);
    int count(const QString &sql) { return scalar(sql).toInt(); }
    void exec(const QString &sql, const QVariantList &params = {});
    QStringList memoLines() const;
    // The text of a file in Actions/, empty when missing.
    QString actionsFile(const QString &name) const;
    QStringList errors() { return program.sink().errors(); }
    QStringList messages() { return program.sink().messages(); }

    TestProgram program;
    WebPeer peer;
    std::unique_ptr<TFCorvanaWebeAktar> form;
};

// Runs a handler as a click would: the silent abort of an error box ends it quietly,
// another failure is shown by the standard failure handler (recorded as an error).
void click(const std::function<void()> &handler, ScriptedMessageSink &sink);
