#pragma once

#include <QByteArray>
#include <QStringList>

namespace soap {

// Replaces every secret in a logged message, as written and in its XML-escaped forms, by "****".
QByteArray maskSecrets(const QByteArray &message, const QStringList &secrets);

}  // namespace soap
