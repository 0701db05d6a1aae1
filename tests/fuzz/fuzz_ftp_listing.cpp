// Folder listings as a hostile FTP server sends them (MLSD and LIST): the same entries
// however the listing is cut into lines received apart, never the folder itself or its
// parent, and the names the download accepts are single path components.
#include "FuzzCheck.h"

#include "ftp/FtpListing.h"

namespace {

void check(const QList<FtpEntry> &entries)
{
    for (const FtpEntry &e : entries) {
        FUZZ_CHECK(e.name != QLatin1String(".") && e.name != QLatin1String(".."), "the folder or its parent listed");
        if (usableRemoteName(e.name))
            FUZZ_CHECK(!e.name.contains(QLatin1Char('/')) && !e.name.contains(QLatin1Char('\\')) &&
                           !e.name.contains(QChar(0)),
                       QStringLiteral("an unusable name passed: ") + e.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzzBytes(data, size);
    const QList<FtpEntry> mlsd = parseMlsdListing(text);
    const QList<FtpEntry> list = parseListListing(text);
    check(mlsd);
    check(list);

    // Cut after a line end chosen by the first byte: the two halves list the same entries.
    const qsizetype wanted = size > 0 ? qsizetype(data[0]) * text.size() / 256 : 0;
    const qsizetype cut = text.indexOf('\n', wanted);
    if (cut >= 0) {
        const QByteArray first = text.left(cut + 1);
        const QByteArray second = text.mid(cut + 1);
        FUZZ_CHECK(parseMlsdListing(first) + parseMlsdListing(second) == mlsd, "MLSD entries depend on where lines arrive");
        FUZZ_CHECK(parseListListing(first) + parseListListing(second) == list, "LIST entries depend on where lines arrive");
    }
    return 0;
}
