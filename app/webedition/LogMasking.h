#pragma once

#include <QString>

// Keeps passwords and login tokens out of every log: the string value of each JSON member
// named "Password" or "LoginToken" becomes "***". Everything else, line breaks included,
// is left as it is, so the text may be a request, a reply, a failure text quoting a reply,
// or plain text that holds no JSON at all.
QString maskSecrets(const QString &text);
