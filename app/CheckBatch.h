#pragma once

#include "migration/PageXml.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// One batch of the transfer check: the keys read from the table, the text each is asked
// about in, and the batch key that a key of the web edition's reply names.
//
// A key is asked about in the text its page carried (a date-time as 2026-01-01T00:00:00,
// a DECIMAL(10,2) as 12.50, a bit as 0 or 1), so that a web edition that compares keys as
// text finds it. A reply's key names a batch key when it stands for the same value of the
// key column's type: a date-time with a blank or a T and with or without milliseconds, a
// number with or without trailing zeros, a bit as 0/1 or False/True, a fixed-length text
// with or without its padding. Texts match exactly first, then regardless of case.
class CheckBatch {
public:
    CheckBatch(QVariantList keys, const PageValueFormat &format);

    // The keys as the table holds them, in the order read.
    const QVariantList &keys() const { return m_keys; }
    // The "IDS" of the existing-keys request: each key's page text as an SQL string
    // literal (as TirnakEkle writes it), joined by commas.
    QString ids() const;
    // The position of the batch key that the reply's key stands for; -1 for none.
    int find(const QString &replyKey) const;

private:
    QString normalized(const QString &text) const;

    QVariantList m_keys;
    PageValueFormat m_format;
    QStringList m_texts;
    QHash<QString, int> m_exact;
    mutable QHash<QString, int> m_folded;  // made at the first key not found as written
};
