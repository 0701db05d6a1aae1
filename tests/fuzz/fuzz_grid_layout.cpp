// Stored grid layouts as a hostile file holds them, in both carriers (a report's saved view
// as a byte stream, a layout file's INI section): a layout that reads is written and reads
// back as the same layout, its filter included; anything else reads as no layout.
#include "FuzzCheck.h"

#include "grid/GridLayout.h"
#include "ini/IniFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

namespace {

void roundTrip(const GridLayout &layout)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeGridLayout(out, QStringLiteral("view"), layout);
    }
    QDataStream in(bytes);
    QString name;
    const std::optional<GridLayout> again = readGridLayout(in, &name);
    FUZZ_CHECK(again.has_value(), "a written layout does not read");
    FUZZ_CHECK(name == QStringLiteral("view"), "the layout's name did not read back");
    FUZZ_CHECK(gridLayoutEntries(*again) == gridLayoutEntries(layout), "a written layout reads as another");
    FUZZ_CHECK(again->filter == layout.filter, "the filter reads as another");
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the carrier: even, a byte stream; odd, an INI file.
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    std::optional<GridLayout> layout;
    if (data[0] % 2 == 0) {
        QDataStream in(bytes);
        layout = readGridLayout(in);
    } else {
        const QString path = folder().filePath(QStringLiteral("layout.ini"));
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "cannot write the file");
        f.close();
        const IniFile ini(path);
        for (const QString &section : ini.sections())
            if (const std::optional<GridLayout> read = readGridLayout(ini, section); read && !layout)
                layout = read;
    }
    if (layout)
        roundTrip(*layout);
    return 0;
}
