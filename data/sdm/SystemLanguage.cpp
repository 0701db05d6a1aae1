/*
 * Decides whether the system language counts as Turkish by searching its name for fixed marks; a
 * process-wide override takes precedence while it is not empty.
 */
#include "sdm/SystemLanguage.h"

#include "sdm/Messages.h"

#include <QStringList>

namespace {

QString &overriddenName()
{
    static QString name;
    return name;
}

} // namespace

void SistemDiliAdiniAyarla(const QString &name)
{
    overriddenName() = name;
}

bool SistemDiliTurkceMi()
{
    const QString name = overriddenName().isEmpty() ? SistemDiliAdiGetir() : overriddenName();
    // The search is case-sensitive, so capital and title-case spellings are both listed; "turkish"
    // in lower case would not match.
    static const QStringList marks = {QStringLiteral("TURKISH"), QStringLiteral("TURKEY"), QStringLiteral("TÜRKİYE"),
                                      QStringLiteral("TÜRKÇE"),  QStringLiteral("Turkish"), QStringLiteral("Turkey"),
                                      QStringLiteral("Türkiye"), QStringLiteral("Türkçe")};
    for (const QString &mark : marks)
        if (name.contains(mark))
            return true;
    return false;
}
