/*
 * Packs and unpacks gzip data in memory with zlib, passing the output through a fixed buffer on
 * the stack. Each direction hands zlib the whole input at once and collects output until the
 * stream ends. Failures become ReportErrors, and once a stream is initialised it is ended before
 * the function returns or throws.
 */
#include "engine/Gzip.h"

#include "engine/ReportError.h"

#include <zlib.h>

namespace report::gzip {
namespace {

constexpr int kGzipWindow = 15 + 16;  // the largest window, with the gzip header and trailer
constexpr int kChunk = 64 * 1024;

QString zlibMessage(const z_stream &zs, int code)
{
    // zlib leaves msg null for some failures, in which case the numeric code is shown.
    return zs.msg ? QString::fromLatin1(zs.msg) : QStringLiteral("zlib error %1").arg(code);
}

} // namespace

bool hasSignature(const QByteArray &bytes)
{
    // The casts matter where char is signed: there the byte 0x8B would read as -117 and not match.
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B;
}

QByteArray inflate(const QByteArray &compressed)
{
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindow) != Z_OK)
        throw ReportError(QStringLiteral("The compressed design cannot be read: %1").arg(zlibMessage(zs, Z_VERSION_ERROR)));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    QByteArray out;
    char buffer[kChunk];
    int code = Z_OK;
    while (true) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = kChunk;
        code = ::inflate(&zs, Z_NO_FLUSH);
        // Checked before the append, so the result does not grow past the limit even by one chunk.
        // The part in parentheses is what this round produced: with 65436 bytes of the buffer left
        // free, it is 100.
        if (out.size() + (kChunk - qsizetype(zs.avail_out)) > kMostInflatedBytes) {
            inflateEnd(&zs);
            throw ReportError(QStringLiteral("The compressed design inflates to more than %1 MB; it was not loaded.")
                                  .arg(kMostInflatedBytes / (1024 * 1024)));
        }
        out.append(buffer, kChunk - int(zs.avail_out));
        if (code == Z_STREAM_END) {
            // Further gzip members follow one another; an end without input left is the end.
            if (zs.avail_in == 0)
                break;
            // The reset leaves the input position alone, so the next member is read from where
            // this one ended and its output joins the same result. Trailing bytes that are not
            // gzip fail the header check in the next round.
            code = inflateReset(&zs);
        }
        // Empty input ends here too, since zlib reports a buffer error when it can make no
        // progress.
        if (code != Z_OK) {
            const QString message = zlibMessage(zs, code);
            inflateEnd(&zs);
            throw ReportError(QStringLiteral("The compressed design cannot be read: %1").arg(message));
        }
        // Input used up with room left in the buffer means that no more output can come, so the
        // data is cut short. With a full buffer there may be output pending, and the loop goes
        // round again.
        if (zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw ReportError(QStringLiteral("The compressed design cannot be read: it ends too early"));
        }
    }
    inflateEnd(&zs);
    return out;
}

QByteArray deflate(const QByteArray &plain)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ReportError(QStringLiteral("The design cannot be compressed"));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    QByteArray out;
    char buffer[kChunk];
    int code = Z_OK;
    // Z_FINISH returns Z_OK while output is still waiting for room, and Z_STREAM_END once the
    // trailer is written. Empty input still produces a complete gzip stream.
    do {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = kChunk;
        code = ::deflate(&zs, Z_FINISH);
        out.append(buffer, kChunk - int(zs.avail_out));
    } while (code == Z_OK);
    // Ended before the result is tested, so zlib's memory is released on failure as well.
    deflateEnd(&zs);
    if (code != Z_STREAM_END)
        throw ReportError(QStringLiteral("The design cannot be compressed"));
    return out;
}

} // namespace report::gzip
