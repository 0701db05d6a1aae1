#include "db/ConnectionSettings.h"
#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "sdm/ProgramKlasoru.h"
#include "text/Formats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The floors of the program, bottom up, as docs/architecture.md draws them: for each folder
// of sources, the folders its files may include besides their own. "forms/*" stands for
// every subfolder of forms without a row of its own; "@name" for a group below.
struct Floor {
    const char *folder;
    const char *mayUse;
};

const Floor kFloors[] = {
    // The data library, floor by floor: the ground services, then what stands on them only,
    // then the datasets, the export writer and the table definitions, then the data module.
    {"data/text", ""},
    {"data/files", ""},
    {"data/net", ""},
    {"data/print", ""},
    {"data/messages", ""},
    {"data/ini", "@ground"},
    {"data/mail", "@ground"},
    {"data/rpr", "@ground"},
    {"data/db", "@ground"},
    {"data/dataset", "@ground @connection"},
    {"data/export", "@ground @connection"},
    {"data/setup", "@ground @connection"},
    {"data/sdm", "@ground @connection @datasets"},
    // The SOAP runtime is a library of its own beside the data library.
    {"data/soap", ""},
    // The grid is the forms' lowest library; the other folders of the forms are one floor.
    {"forms/grid", "@data"},
    {"forms", "@data data/soap @forms"},
    {"forms/*", "@data data/soap @forms"},
    {"reporting/engine", "@data"},
    {"reporting/output", "@data @forms"},
    {"reporting/ftp", "@data @forms"},
    {"reporting/preview", "@data @forms reporting/engine"},
    {"reporting/designer", "@data @forms reporting/engine reporting/preview"},
    {"reporting/hosts", "@data @forms reporting/engine reporting/preview reporting/designer"},
    {"reporting/raportas", "@data @forms reporting/output"},
    {"reporting/tool", "@data @forms reporting/engine reporting/preview reporting/designer"},
    {"services", "data/soap @services"},
    {"services/*", "data/soap @services"},
    // The address book and the SMS form: windows over the SMS client.
    {"services/rehber", "@data @forms data/soap @services"},
    {"einvoice", "@data data/soap @einvoice"},
    {"einvoice/*", "@data data/soap @einvoice"},
    {"app", "@data @forms reporting/ftp reporting/hosts reporting/output reporting/raportas services/rehber @app"},
    {"app/*", "@data @forms reporting/ftp reporting/hosts reporting/output reporting/raportas services/rehber @app"},
    // The demonstration database tool links the data library only.
    {"app/demo", "@data"},
};

const char *const kTops[] = {"data", "forms", "reporting", "services", "einvoice", "app"};

QString sourceRoot()
{
    return QStringLiteral(CORVANA_SOURCE_DIR);
}

// Every folder holding sources, from the top of the tree ("data/db", "forms", ...).
QStringList sourceFolders()
{
    QStringList out;
    for (const char *top : kTops) {
        const QDir dir(sourceRoot() + QLatin1Char('/') + QLatin1String(top));
        const auto holdsSources = [](const QDir &d) {
            return !d.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files).isEmpty();
        };
        const QString name = QLatin1String(top);
        if (holdsSources(dir))
            out << name;
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (holdsSources(QDir(dir.filePath(sub))))
                out << name + QLatin1Char('/') + sub;
    }
    return out;
}

class Floors {
public:
    explicit Floors(const QStringList &folders) : m_folders(folders)
    {
        for (const QString &folder : folders)
            if (folder.contains(QLatin1Char('/')))
                m_byRoom.insert(folder.section(QLatin1Char('/'), 1), folder);
        const auto under = [&](const QString &top, const QStringList &except = {}) {
            QStringList out;
            for (const QString &f : folders)
                if ((f == top || f.startsWith(top + QLatin1Char('/'))) && !except.contains(f))
                    out << f;
            return out;
        };
        m_groups[QStringLiteral("ground")] = QStringList{QStringLiteral("data/text"), QStringLiteral("data/files"),
                                                         QStringLiteral("data/net"), QStringLiteral("data/print"),
                                                         QStringLiteral("data/messages")};
        m_groups[QStringLiteral("connection")] = QStringList{QStringLiteral("data/ini"), QStringLiteral("data/mail"),
                                                             QStringLiteral("data/rpr"), QStringLiteral("data/db")};
        m_groups[QStringLiteral("datasets")] =
            QStringList{QStringLiteral("data/dataset"), QStringLiteral("data/export"), QStringLiteral("data/setup")};
        m_groups[QStringLiteral("data")] = under(QStringLiteral("data"), {QStringLiteral("data/soap")});
        m_groups[QStringLiteral("forms")] = under(QStringLiteral("forms"));
        // The address book's windows stand above the clients.
        m_groups[QStringLiteral("services")] = under(QStringLiteral("services"), {QStringLiteral("services/rehber")});
        m_groups[QStringLiteral("einvoice")] = under(QStringLiteral("einvoice"));
        m_groups[QStringLiteral("app")] = under(QStringLiteral("app"), {QStringLiteral("app/demo")});
    }

    // The row of a folder: its own, else its top's "top/*"; null when it has none.
    const Floor *rowOf(const QString &folder) const
    {
        for (const Floor &f : kFloors)
            if (folder == QLatin1String(f.folder))
                return &f;
        const QString wildcard = folder.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/*");
        if (!folder.contains(QLatin1Char('/')))
            return nullptr;
        for (const Floor &f : kFloors)
            if (wildcard == QLatin1String(f.folder))
                return &f;
        return nullptr;
    }

    QStringList allowed(const QString &folder) const
    {
        QStringList out{folder};
        const Floor *row = rowOf(folder);
        if (!row)
            return out;
        for (const QString &word : QString::fromLatin1(row->mayUse).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out << (word.startsWith(QLatin1Char('@')) ? m_groups.value(word.mid(1)) : QStringList{word});
        return out;
    }

    // The folder an include path names: "db/DataSet.h" is data/db, "forms/grid/X.h" forms/grid.
    // Empty for a path of no folder of the tree (a library's own header, or no folder at all).
    QString folderOf(const QString &include) const
    {
        const QStringList parts = include.split(QLatin1Char('/'));
        if (parts.size() < 2)
            return {};
        for (const char *top : kTops)
            if (parts[0] == QLatin1String(top)) {
                const QString sub = parts[0] + QLatin1Char('/') + parts[1];
                return parts.size() > 2 && m_folders.contains(sub) ? sub : parts[0];
            }
        return m_byRoom.value(parts[0], parts[0] == QLatin1String("tests") ? QStringLiteral("tests") : QString());
    }

    // The includes of a file of `folder` that reach a folder it may not use.
    QStringList offenders(const QString &folder, const QString &text) const
    {
        static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]+)[">])"),
                                                QRegularExpression::MultilineOption);
        const QStringList mayUse = allowed(folder);
        QStringList out;
        for (auto it = include.globalMatch(text); it.hasNext();) {
            const QString path = it.next().captured(1);
            const QString target = folderOf(path);
            if (!target.isEmpty() && !mayUse.contains(target))
                out << path + QStringLiteral(" (") + target + QLatin1Char(')');
        }
        return out;
    }

private:
    QStringList m_folders;
    QHash<QString, QString> m_byRoom;  // "db" -> "data/db"
    QHash<QString, QStringList> m_groups;
};

} // namespace

// Every folder of sources stands on a floor: a new folder is placed before it is used.
TEST(Layering, EveryFolderOfSourcesHasItsFloor)
{
    const QStringList folders = sourceFolders();
    EXPECT_GT(folders.size(), 40);
    const Floors floors(folders);
    QStringList missing;
    for (const QString &folder : folders)
        if (!floors.rowOf(folder))
            missing << folder;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    for (const Floor &row : kFloors)
        if (!QString::fromLatin1(row.folder).endsWith(QLatin1Char('*')))
            EXPECT_TRUE(folders.contains(QLatin1String(row.folder))) << row.folder << " has no sources";
}

// No file includes a header of a folder above its own, nor of one beside it that its floor
// does not name.
TEST(Layering, NoFolderIncludesFromAFloorAboveIt)
{
    const QStringList folders = sourceFolders();
    const Floors floors(folders);
    QStringList offenders;
    int files = 0;
    for (const QString &folder : folders) {
        QDirIterator it(sourceRoot() + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            ++files;
            for (const QString &o : floors.offenders(folder, QString::fromUtf8(f.readAll())))
                offenders << folder + QLatin1Char('/') + QFileInfo(f).fileName() + QStringLiteral(": ") + o;
        }
    }
    EXPECT_GT(files, 500);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// The check refuses what would run upward and lets through what stands on a lower floor.
TEST(Layering, TheCheckTellsAnUpwardIncludeFromADownwardOne)
{
    const Floors floors(sourceFolders());
    const struct {
        const char *name;
        const char *folder;
        const char *include;
        bool refused;
    } cases[] = {
        {"connection layer reaching the data module", "data/db", "sdm/TFSDM.h", true},
        {"connection layer reaching the datasets", "data/db", "dataset/TDDSet.h", true},
        {"dataset reaching the data module", "data/dataset", "sdm/Messages.h", true},
        {"export writer reaching the data module", "data/export", "sdm/Globals.h", true},
        {"table definitions reaching the data module", "data/setup", "sdm/SchemaHelpers.h", true},
        {"ground service reaching the connection layer", "data/text", "db/DataSet.h", true},
        {"ground services beside each other", "data/messages", "text/Formats.h", true},
        {"SOAP runtime reaching the data library", "data/soap", "db/DataSet.h", true},
        {"data library reaching the forms", "data/sdm", "formml/FormMLU.h", true},
        {"data library reaching the forms by full path", "data/sdm", "forms/grid/DataGrid.h", true},
        {"grid reaching the forms above it", "forms/grid", "dbctrls/TDBEdit.h", true},
        {"report engine reaching the forms", "reporting/engine", "formml/FormMLU.h", true},
        {"report engine reaching its preview", "reporting/engine", "preview/ReportPreview.h", true},
        {"preview reaching the text report output", "reporting/preview", "output/TFDosCikti.h", true},
        {"a client reaching the data module", "services/kps", "sdm/TFSDM.h", true},
        {"the demo tool reaching the forms", "app/demo", "opener/FormAcici.h", true},
        {"source reaching the tests", "data/db", "tests/support/TestProgram.h", true},
        {"dataset on the connection layer", "data/dataset", "db/DataSet.h", false},
        {"dataset on the ground services", "data/dataset", "messages/MessageSink.h", false},
        {"connection layer on the formats", "data/db", "text/Formats.h", false},
        {"data module on the table definitions", "data/sdm", "setup/TableDefinitions.h", false},
        {"grid on the data module", "forms/grid", "sdm/Messages.h", false},
        {"forms beside each other", "forms/stdado", "grid/DataGrid.h", false},
        {"preview on the report engine", "reporting/preview", "engine/Report.h", false},
        {"an outside header", "data/db", "sqlite3.h", false},
    };
    for (const auto &c : cases) {
        const QString text = QStringLiteral("#include \"%1\"\n").arg(QLatin1String(c.include));
        EXPECT_EQ(!floors.offenders(QLatin1String(c.folder), text).isEmpty(), c.refused) << c.name;
    }
}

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
// that a relative SQLite path starts from; dates held as text read in the program's formats.
TEST(Layering, ConnectionLayerUsesTheValuesHandedDown)
{
    QTemporaryDir dir;
    const ConnectionLayerSettings saved = connectionLayerSettings();
    const ProgramFormatlari savedFormats = Formatlar();
    ProgramKlasorunuAyarla(dir.path());
    EXPECT_EQ(connectionLayerProgramFolder(), QDir(dir.path()).absolutePath() + QLatin1Char('/'));
    {
        TCorvanaDB db(QStringLiteral("layering"));
        db.CreateIfMissing = true;
        db.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=LAYER;Data Source=DB"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        db.Open();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("DB/LAYER.sqlite"))));

        Formatlar().kisaTarih = QStringLiteral("yyyy/MM/dd");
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
    Formatlar() = savedFormats;
    connectionLayerSettings() = saved;
}
