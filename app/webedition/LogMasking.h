#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// Keeps passwords and login tokens out of every log: the string value of each JSON member
// named "Password" or "LoginToken" becomes "***". Everything else, line breaks included,
// is left as it is, so the text may be a request, a reply, a failure text quoting a reply,
// or plain text that holds no JSON at all.
QString maskSecrets(const QString &text);
// The same for UTF-8 bytes, as the pieces of the masked text: the bytes' own spans around
// the masks, so that a page of megabytes is logged without a copy.
QList<QByteArrayView> maskedPieces(QByteArrayView utf8);
