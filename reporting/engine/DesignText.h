#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// How a design's text was stored: compressed or not, its encoding and byte-order mark, what
// stood before and after its root element, and the text and the bytes it was read from.
// A design made in code is UTF-8 text with an XML declaration, not compressed.
struct StoredDocument {
    bool compressed = false;
    QByteArray encoding = "UTF-8";
    bool bom = false;
    QString prolog = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    QString epilog;

    QString readText;
    QByteArray readBytes;
    bool readCompressed = false;

    // Whether characters outside ASCII must be written as character references.
    bool asciiOnly() const;
};

// The design's text from its stored bytes: inflated when they start with the gzip signature,
// decoded by the byte-order mark or the XML declaration's encoding (UTF-8 without either).
// Fills `doc` with how the bytes were stored. Throws ReportError for bytes that are neither
// design text nor a compressed design (an encrypted design) and for text its encoding
// cannot decode.
QString decodeDesign(const QByteArray &bytes, StoredDocument *doc);

// The bytes of a design's text, stored as `doc` says.
QByteArray encodeDesign(const QString &text, const StoredDocument &doc);

} // namespace report
