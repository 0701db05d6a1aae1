#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A page of the web edition's page request read back into rows: the HEXBIN text is the
// UTF-16LE bytes of root-less XML, one <TBL> element per row, one child per non-NULL
// column. Written independently of the program's serializer, so that tests compare two
// readings of the format.
using PeerRow = QMap<QString, QString>;

class PageDecodeError : public std::runtime_error {
public:
    explicit PageDecodeError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

QList<PeerRow> decodeHexBinPage(const QString &hexBin);
// The same from the hex digits as bytes.
QList<PeerRow> decodeHexBinPage(QByteArrayView hexBin);
// Only the key of every row, for a peer that keeps nothing else (the benchmark's): each
// <TBL> element must hold exactly one element of the key column. Only the keys are
// decoded; the rest of the page is read as hex, not checked.
QStringList decodeHexBinKeys(QByteArrayView hexBin, const QString &keyColumn);
