/*
 * Wraps one SealedSecrets store, bound to the web password's key file and prefix, in four free
 * functions.
 */
#include "webedition/WebPassword.h"

#include "sdm/SealedSecrets.h"

namespace {

// Built on the first call and shared by all four functions, so they use the same key file and
// prefix.
const SealedSecrets &store()
{
    static const SealedSecrets secrets({QStringLiteral("CorvanaWeb.key"), QStringLiteral("CWP1:"),
                                        QStringLiteral("Web şifresinin"), QStringLiteral("web şifresi")});
    return secrets;
}

} // namespace

QString webPasswordKeyFile()
{
    return store().keyFile();
}

bool isProtectedWebPassword(const QString &stored)
{
    return store().isSealed(stored);
}

QString protectWebPassword(const QString &password)
{
    return store().seal(password);
}

QString readWebPassword(const QString &stored)
{
    return store().open(stored);
}
