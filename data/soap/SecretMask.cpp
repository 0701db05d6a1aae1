#include "soap/SecretMask.h"

#include "soap/XmlTree.h"

#include <algorithm>

namespace soap {

QByteArray maskSecrets(const QByteArray &message, const QStringList &secrets)
{
    QStringList forms;
    for (const QString &secret : secrets) {
        if (secret.isEmpty())
            continue;
        for (const QString &form : {secret, escapeXmlText(secret), escapeXmlAttribute(secret)})
            if (!forms.contains(form))
                forms << form;
    }
    // Longer forms first, so that a secret inside another is not left half masked.
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QByteArray masked = message;
    for (const QString &form : forms)
        masked.replace(form.toUtf8(), QByteArrayLiteral("****"));
    return masked;
}

}  // namespace soap
