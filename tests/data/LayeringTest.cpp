#include "db/ConnectionSettings.h"
#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "sdm/ProgramKlasoru.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The connection layer stands under the data module: it includes no header of the data
// module, the base tables, the forms or the program.
TEST(Layering, ConnectionLayerIncludesNothingFromAbove)
{
    const QRegularExpression upward(QStringLiteral(R"(#include\s+"(sdm|setup|formml|formdlg|login|opener|lang|webedition|migration)/)"));
    QStringList offenders;
    QDirIterator it(QStringLiteral(CORVANA_SOURCE_DIR "/data/db"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")});
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        for (const auto &line : text.split(QLatin1Char('\n')))
            if (upward.match(line).hasMatch())
                offenders << QFileInfo(f).fileName() + QStringLiteral(": ") + line.trimmed();
    }
    EXPECT_GT(files, 10);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// What the data module hands down is what the connection layer uses: the program folder
// that a relative SQLite path starts from, and the date format of dates held as text.
TEST(Layering, ConnectionLayerUsesTheValuesHandedDown)
{
    QTemporaryDir dir;
    const ConnectionLayerSettings saved = connectionLayerSettings();
    ProgramKlasorunuAyarla(dir.path());
    EXPECT_EQ(connectionLayerProgramFolder(), QDir(dir.path()).absolutePath() + QLatin1Char('/'));
    {
        TCorvanaDB db(QStringLiteral("layering"));
        db.CreateIfMissing = true;
        db.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=LAYER;Data Source=DB"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        db.Open();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("DB/LAYER.sqlite"))));

        connectionLayerSettings().shortDateFormat = QStringLiteral("yyyy/MM/dd");
        DataSet ds;
        ds.setConnection(&db);
        ds.setCommandText(QStringLiteral("SELECT '31.12.2024' AS T"));
        ds.Open();
        EXPECT_FALSE(ds.FieldByName(QStringLiteral("T")).AsDateTime().isValid())
            << "a text date in another format than the one handed down does not read";
        ds.Close();
        ds.setCommandText(QStringLiteral("SELECT '2024/12/31' AS T"));
        ds.Open();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("T")).AsDateTime().date(), QDate(2024, 12, 31));
        ds.Close();
        db.Close();
    }
    connectionLayerSettings() = saved;
}
