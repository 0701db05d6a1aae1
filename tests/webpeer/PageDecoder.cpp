#include "PageDecoder.h"

#include <QXmlStreamReader>

namespace {

QString utf16FromHex(const QString &hex)
{
    if (hex.size() % 4 != 0)
        throw PageDecodeError(QStringLiteral("HEXBIN length %1 is not a whole number of UTF-16 units").arg(hex.size()));
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() * 2 != hex.size())
        throw PageDecodeError(QStringLiteral("HEXBIN holds a character that is not a hex digit"));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}

} // namespace

QList<PeerRow> decodeHexBinPage(const QString &hexBin)
{
    for (const QChar c : hexBin)
        if (c.isLower())
            throw PageDecodeError(QStringLiteral("HEXBIN must be upper-case hex"));
    const QString xml = utf16FromHex(hexBin);
    QXmlStreamReader reader(QStringLiteral("<PAGE>") + xml + QStringLiteral("</PAGE>"));
    QList<PeerRow> rows;
    reader.readNextStartElement();  // PAGE
    while (reader.readNextStartElement()) {
        if (reader.name() != u"TBL")
            throw PageDecodeError(QStringLiteral("unexpected element ") + reader.name().toString());
        PeerRow row;
        while (reader.readNextStartElement()) {
            const QString name = reader.name().toString();
            row.insert(name, reader.readElementText());
        }
        rows.append(row);
    }
    if (reader.hasError())
        throw PageDecodeError(QStringLiteral("XML: ") + reader.errorString());
    return rows;
}
