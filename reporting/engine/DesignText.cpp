/*
 * Converts a design between its stored bytes and its text. Decoding settles compression first,
 * then the byte-order mark, then the encoding, and notes each in the StoredDocument; encoding uses
 * the same record to undo the steps in reverse order. A step that cannot be done throws
 * ReportError, so a document record may be partly filled after a failure.
 */
#include "engine/DesignText.h"

#include "engine/Gzip.h"
#include "engine/ReportError.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace report {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

QString refusal()
{
    return QStringLiteral("The design is encrypted or is not a report design; it was not loaded.");
}

// The encoding the XML declaration names, read from the ASCII start of the bytes.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Latin-1 maps each byte to one character, so this cannot fail whatever the bytes are. Only
    // the first 256 are searched for the declaration.
    const QString start = QString::fromLatin1(bytes.left(256));
    const QRegularExpressionMatch m = declaration.match(start);
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray("UTF-8");
}

// Empty or entirely blank text gives false.
bool startsLikeXml(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        return c == QLatin1Char('<');
    }
    return false;
}

} // namespace

bool StoredDocument::asciiOnly() const
{
    // The test ignores case: "utf-8" and "UTF-16LE" can hold any character, while "windows-1254"
    // counts as ASCII only.
    return !encoding.toUpper().startsWith("UTF");
}

QString decodeDesign(const QByteArray &stored, StoredDocument *doc)
{
    QByteArray bytes = stored;
    doc->compressed = gzip::hasSignature(bytes);
    if (doc->compressed)
        bytes = gzip::inflate(bytes);

    QByteArray encoding;
    // The length of the mark to drop, 3 bytes for UTF-8 and 2 for UTF-16; 0 also means that none
    // was found.
    qsizetype skip = 0;
    doc->bom = false;
    if (bytes.startsWith(kUtf8Bom)) {
        encoding = "UTF-8";
        skip = kUtf8Bom.size();
    } else if (bytes.startsWith(kUtf16LeBom)) {
        encoding = "UTF-16LE";
        skip = kUtf16LeBom.size();
    } else if (bytes.startsWith(kUtf16BeBom)) {
        encoding = "UTF-16BE";
        skip = kUtf16BeBom.size();
    }
    doc->bom = skip > 0;
    if (!doc->bom) {
        // Without a byte-order mark a design is ASCII-based text starting with markup.
        if (!startsLikeXml(QString::fromLatin1(bytes.left(64))))
            throw ReportError(refusal());
        encoding = declaredEncoding(bytes);
    }
    // All bytes go through in one call, so no decoder state has to be carried over to a later one.
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw ReportError(QStringLiteral("The design's encoding \"%1\" is not known; it was not loaded.")
                              .arg(QString::fromLatin1(encoding)));
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        throw ReportError(QStringLiteral("The design is not valid %1 text; it was not loaded.")
                              .arg(QString::fromLatin1(encoding)));
    // Checked again on the decoded text, since bytes with a byte-order mark skipped the first
    // check.
    if (!startsLikeXml(text))
        throw ReportError(refusal());
    doc->encoding = encoding;
    return text;
}

QByteArray encodeDesign(const QString &text, const StoredDocument &doc)
{
    // WriteBom puts back the mark that decoding dropped.
    QStringEncoder encoder(doc.encoding.constData(), doc.bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    if (!encoder.isValid())
        throw ReportError(QStringLiteral("The design's encoding \"%1\" is not known").arg(QString::fromLatin1(doc.encoding)));
    QByteArray bytes = encoder.encode(text);
    // Some encoders substitute what they cannot map without flagging it: the round trip tells.
    if (encoder.hasError() || (doc.asciiOnly() && QString(QStringDecoder(doc.encoding.constData()).decode(bytes)) != text))
        throw ReportError(QStringLiteral("The design holds characters that %1 cannot store").arg(QString::fromLatin1(doc.encoding)));
    // Compression comes last, as inflating came first.
    return doc.compressed ? gzip::deflate(bytes) : bytes;
}

} // namespace report
