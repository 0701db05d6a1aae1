/*
 * Gives each export test a started program, a known hotel name and an opener that records its
 * arguments instead of showing anything. SetUp writes the opener's path to the ini file before a
 * test exports, and a test then reads openedList() to see which file was opened. dataSet() builds
 * the input in memory.
 */
#pragma once

#include "ArgumentRecorder.h"
#include "TestProgram.h"

#include "dataset/MemoryDataSet.h"
#include "ini/IniFile.h"
#include "sdm/StartupValues.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

// A started program whose desktop opener is an argument recorder, and the datasets the
// export tests fill in memory.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.start();
        OtelAdi = QStringLiteral("Deniz Otel");
        // The path stored here and the one given to ArgumentRecorderYaz must stay the same,
        // otherwise the export would start something other than the recorder.
        IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Dosya Acici"), program.path(QStringLiteral("acici.sh")));
        ASSERT_TRUE(ini.flush());
        ArgumentRecorderYaz(program.path(QStringLiteral("acici.sh")), openedList());
    }

    // OtelAdi is a global and would carry the name into the next test.
    void TearDown() override { OtelAdi.clear(); }

    // Tests take the absence of this file as proof that the opener did not run.
    QString openedList() const { return program.path(QStringLiteral("acilan.txt")); }
    QString exportFolder() const { return program.path(QStringLiteral("EXPORT/")); }

    struct FieldSpec {
        FieldSpec(const QString &n, TFieldType t = TFieldType::ftWideString, bool v = true, const QString &l = {})
            : name(n), type(t), visible(v), label(l)
        {
        }
        QString name;
        TFieldType type;
        bool visible;
        QString label;
    };

    // A dataset of the given fields holding the rows, on its first row.
    std::unique_ptr<MemoryDataSet> dataSet(const QList<FieldSpec> &fields, const QList<QVariantList> &rows)
    {
        auto ds = std::make_unique<MemoryDataSet>();
        for (const FieldSpec &f : fields) {
            // Only text fields get a length, 50 characters; the other types pass 0.
            FieldDef &def = ds->AddField(f.name, f.type, f.type == TFieldType::ftWideString ? 50 : 0);
            def.visible = f.visible;
            def.displayLabel = f.label;
        }
        ds->Open();
        for (const QVariantList &row : rows) {
            ds->Append();
            // Runs over the values given, so a row may be shorter than the field list but not
            // longer. An empty {} is stored as null.
            for (int i = 0; i < row.size(); ++i)
                ds->Fields(i).setValue(row.at(i));
            ds->Post();
        }
        ds->First();
        return ds;
    }

    TestProgram program;
};
