#pragma once

#include <QString>

// The online translation service (settings of section "Language": "Translate API Url", the
// service's scheme and host, and "Translate API Key"). The translation of one text from
// the language `source` to `target` (codes as the service knows them), or an empty text:
// nothing is asked for an empty code or a blank text, and a missing setting, an unreachable
// service, an error status, a reply that is not the service's JSON or one without a
// translation all give an empty text. The step trace shows the request with the key
// replaced by asterisks.
QString TranslateText(const QString &source, const QString &target, const QString &text, int timeoutMs = 30000);

// The text as the request carries it: every "%" removed, then each byte of its UTF-8 form
// other than letters, digits, "-", ".", "_" and "~" as "%" and two upper-case hex digits.
QString CeviriMetniKodla(const QString &text);
// The first translation of the service's JSON reply ("data" / "translations" / "translatedText").
QString CeviriCevabi(const QByteArray &reply);
